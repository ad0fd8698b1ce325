// Counts every global C++ allocation between Start and Stop, for tests and benchmarks that prove a
// steady loop allocates nothing. Linking this replaces the process's operator new and delete.
#pragma once

namespace rw::test {

class AllocationCounter {
 public:
  // False under AddressSanitizer, which owns the allocator: nothing is counted there.
  static bool Available();
  static void Start();  // resets the count
  static long Stop();   // the count since Start
  static long Count();
  // The value of Time::frameCount at the first counted allocation (-1: none), for a failure message.
  static long FirstFrame();
};

}  // namespace rw::test
