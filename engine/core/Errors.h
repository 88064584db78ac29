// Errors that game code raises by reading through an empty or destroyed scene
// reference, or outside an array. The engine catches them at the hook, button
// handler or timed invoke that raised them, logs one line and goes on.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace sb {

class ScriptError : public std::runtime_error {
 public:
  ScriptError(const std::string& kind, const std::string& what)
      : std::runtime_error(what), kind_(kind) {}
  const std::string& kind() const { return kind_; }

 private:
  std::string kind_;
};

class NullReferenceError : public ScriptError {
 public:
  explicit NullReferenceError(const std::string& what) : ScriptError("null reference", what) {}
};

class IndexError : public ScriptError {
 public:
  explicit IndexError(const std::string& what) : ScriptError("index out of range", what) {}
};

// A vector whose element access is checked: an index outside it raises IndexError.
// Scene-set arrays of components use this type.
template <class T>
class Array {
 public:
  Array() = default;
  Array(std::initializer_list<T> init) : items_(init) {}
  explicit Array(std::vector<T> items) : items_(std::move(items)) {}

  T& operator[](long i) { return items_[check(i)]; }
  const T& operator[](long i) const { return items_[check(i)]; }
  int size() const { return static_cast<int>(items_.size()); }
  bool empty() const { return items_.empty(); }
  void push_back(T v) { items_.push_back(std::move(v)); }
  void resize(int n) { items_.resize(static_cast<size_t>(n)); }
  void clear() { items_.clear(); }
  auto begin() { return items_.begin(); }
  auto end() { return items_.end(); }
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }
  std::vector<T>& vector() { return items_; }
  const std::vector<T>& vector() const { return items_; }

 private:
  size_t check(long i) const {
    if (i < 0 || static_cast<size_t>(i) >= items_.size())
      throw IndexError("index " + std::to_string(i) + " outside an array of " +
                       std::to_string(items_.size()));
    return static_cast<size_t>(i);
  }
  std::vector<T> items_;
};

}  // namespace sb
