// A planted data race, built only in the thread sanitizer's tree: two threads add
// to one counter with no lock. ./check's thread-sanitizer pass runs it with the
// same options and suppressions as the tests and fails unless the race is
// reported, so the suppressions can never hide a race in code of the game's own.
#include <cstdio>
#include <thread>

namespace {

int coins = 0;  // shared, unguarded: the race

void payFifty() {
  for (int i = 0; i < 1000; ++i) coins += 50;
}

}  // namespace

int main() {
  std::thread a(payFifty), b(payFifty);
  a.join();
  b.join();
  std::printf("coins %d\n", coins);
  return 0;
}
