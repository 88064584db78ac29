#include "engine/core/Reflect.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>

namespace sb {

std::string formatFloat(double v) {
  if (std::isnan(v)) return "nan";
  if (std::isinf(v)) return v > 0 ? "inf" : "-inf";
  char buf[64];
  // Shortest text that reads back as the same float.
  for (int prec = 6; prec <= 9; ++prec) {
    std::snprintf(buf, sizeof buf, "%.*g", prec, v);
    if (static_cast<float>(std::strtod(buf, nullptr)) == static_cast<float>(v)) break;
  }
  return buf;
}

namespace {
// "(a, b, c)" built by appending: GCC 12 at -O3 takes "(" + text for an overlapping
// copy (a false -Wrestrict).
std::string tuple(std::initializer_list<float> parts) {
  std::string s = "(";
  bool first = true;
  for (float p : parts) {
    if (!first) s += ", ";
    s += formatFloat(p);
    first = false;
  }
  s += ')';
  return s;
}
}  // namespace

std::string formatVec3(Vec3 v) {
  return tuple({v.x, v.y, v.z});
}

std::string formatColor(Color c) {
  return tuple({c.r, c.g, c.b, c.a});
}

std::optional<double> parseNumber(const std::string& s) {
  if (s.empty()) return std::nullopt;
  errno = 0;
  char* end = nullptr;
  double v = std::strtod(s.c_str(), &end);
  if (errno != 0 || end != s.c_str() + s.size()) return std::nullopt;
  return v;
}

}  // namespace sb
