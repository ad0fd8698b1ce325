// Replacement global allocation functions that count while counting is on.
#include "AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/Time.h"

// The replacement operators pair malloc with free on purpose.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {
std::atomic<long> g_allocations{0};
std::atomic<bool> g_counting{false};
std::atomic<long> g_firstFrame{-1};
}  // namespace

namespace rw::test {

#if defined(__SANITIZE_ADDRESS__)
bool AllocationCounter::Available() { return false; }
#else
bool AllocationCounter::Available() { return true; }
#endif

void AllocationCounter::Start() {
  g_allocations = 0;
  g_firstFrame = -1;
  g_counting = true;
}

long AllocationCounter::Stop() {
  g_counting = false;
  return g_allocations.load();
}

long AllocationCounter::Count() { return g_allocations.load(); }
long AllocationCounter::FirstFrame() { return g_firstFrame.load(); }

}  // namespace rw::test

#if !defined(__SANITIZE_ADDRESS__)
namespace {
void* CountedMalloc(std::size_t size) {
  if (g_counting.load(std::memory_order_relaxed) && g_allocations.fetch_add(1, std::memory_order_relaxed) == 0)
    g_firstFrame = rw::Time::frameCount;
  return std::malloc(size ? size : 1);
}
}  // namespace

void* operator new(std::size_t size) {
  if (void* p = CountedMalloc(size)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
// System libraries (the GL driver) use the nothrow forms; they must pair with the same free.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return CountedMalloc(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return CountedMalloc(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
#endif
