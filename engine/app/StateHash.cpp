// The state hash: what a replayed or undrawn run must reproduce exactly.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>

#include "engine/app/App.h"
#include "engine/core/Core.h"
#include "engine/physics/Physics.h"
#include "engine/prefs/Prefs.h"

namespace sb::app {

namespace {

// FNV-1a over the bytes fed to it.
class Hasher {
 public:
  void bytes(const void* p, size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i) {
      h_ ^= b[i];
      h_ *= 1099511628211ull;
    }
  }
  void integer(int64_t v) { bytes(&v, sizeof v); }
  void text(const std::string& s) {
    integer(static_cast<int64_t>(s.size()));
    bytes(s.data(), s.size());
  }
  // Rounded to 1e-5, so the last bits of a float do not count; not-a-number and
  // the infinities each hash as one value of their own.
  void number(double v) {
    if (std::isnan(v)) return integer(INT64_MIN);
    if (std::isinf(v)) return integer(v > 0 ? INT64_MAX : INT64_MIN + 1);
    integer(std::llround(std::clamp(v, -9e12, 9e12) * 1e5));
  }
  void vec(Vec3 v) {
    number(v.x);
    number(v.y);
    number(v.z);
  }
  uint64_t value() const { return h_; }

 private:
  uint64_t h_ = 14695981039346656037ull;
};

// The bodies' part of the hash.
void hashBodies(Hasher& h) {
  for (auto& ref : findAll<Rigidbody>()) {
    auto b = ref.lock();
    if (!b || b->scenery) continue;
    h.text(b->object().path());
    // The object's pose: the body's after every step, and a teleport at once.
    Transform t = b->object().transform();
    h.vec(t.position());
    Quat q = t.rotation();
    h.number(q.x);
    h.number(q.y);
    h.number(q.z);
    h.number(q.w);
    h.vec(b->velocity());
    h.vec(b->angularVelocity());
  }
}

}  // namespace

uint64_t bodyHash() {
  Hasher h;
  hashBodies(h);
  return h.value();
}

uint64_t stateHash() {
  Hasher h;
  hashBodies(h);
  h.number(time::time());
  h.integer(static_cast<int64_t>(time::frameCount()));
  for (const prefs::Entry& e : prefs::entries()) {
    h.text(e.key);
    h.integer(e.isText ? 1 : 0);
    if (e.isText)
      h.text(e.text);
    else
      h.integer(e.value);
  }
  return h.value();
}

namespace {
std::string hex(uint64_t v) {
  char buf[17];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
  return buf;
}
}  // namespace

std::string stateHashHex() {
  return hex(stateHash());
}

std::string bodyHashHex() {
  return hex(bodyHash());
}

}  // namespace sb::app
