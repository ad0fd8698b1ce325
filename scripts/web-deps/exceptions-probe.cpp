// Checks the web runtime the game relies on: wasm exceptions thrown and caught across frames
// (with destructors run on the way), rethrown from a coroutine into its awaiter, and
// <experimental/coroutine> symmetric transfer deep enough to need wasm tail calls.
// Built and run by scripts/build-web-deps.sh, which compares the output.
#include <cstdio>
#include <exception>
#include <experimental/coroutine>
#include <stdexcept>
#include <string>
#include <utility>

namespace co = std::experimental;

namespace {

int s_unwound = 0;

struct CountsUnwind {
  ~CountsUnwind() { ++s_unwound; }
};

[[gnu::noinline]] int Leaf(int depth) {
  CountsUnwind guard;
  if (depth == 0) throw std::runtime_error("thrown three frames down");
  return Leaf(depth - 1) + 1;
}

[[gnu::noinline]] int Middle() {
  CountsUnwind guard;
  return Leaf(2);
}

// A lazily started task; finishing resumes the awaiter by symmetric transfer.
class Task {
 public:
  struct promise_type {
    co::coroutine_handle<> continuation;
    std::exception_ptr error;
    int value = 0;

    Task get_return_object() { return Task(Handle::from_promise(*this)); }
    co::suspend_always initial_suspend() noexcept { return {}; }
    auto final_suspend() noexcept {
      struct Resume {
        bool await_ready() noexcept { return false; }
        co::coroutine_handle<> await_suspend(Handle done) noexcept {
          auto next = done.promise().continuation;
          return next ? next : co::noop_coroutine();
        }
        void await_resume() noexcept {}
      };
      return Resume{};
    }
    void return_value(int v) { value = v; }
    void unhandled_exception() { error = std::current_exception(); }
  };
  using Handle = co::coroutine_handle<promise_type>;

  explicit Task(Handle h) : _handle(h) {}
  Task(Task&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
  Task(const Task&) = delete;
  ~Task() {
    if (_handle) _handle.destroy();
  }

  bool await_ready() const noexcept { return false; }
  co::coroutine_handle<> await_suspend(co::coroutine_handle<> awaiter) noexcept {
    _handle.promise().continuation = awaiter;
    return _handle;
  }
  int await_resume() {
    if (_handle.promise().error) std::rethrow_exception(_handle.promise().error);
    return _handle.promise().value;
  }

  int Run() {
    _handle.resume();
    return await_resume();
  }

 private:
  Handle _handle;
};

Task One(int i) { co_return i % 3; }

Task Failing() {
  throw std::logic_error("thrown inside a coroutine");
  co_return 0;
}

// Each child finishes at once and transfers back: without tail calls the stack overflows.
Task Sum(int count) {
  int total = 0;
  for (int i = 0; i < count; ++i) total += co_await One(i);
  co_return total;
}

Task Outer() {
  try {
    co_await Failing();
  } catch (const std::logic_error& e) {
    std::printf("coroutine: caught '%s'\n", e.what());
  }
  co_return co_await Sum(1000000);
}

}  // namespace

int main() {
  try {
    Middle();
  } catch (const std::exception& e) {
    std::printf("frames: caught '%s', %d destructors ran\n", e.what(), s_unwound);
  }
  try {
    std::stoi(std::string("not a number"));
  } catch (const std::invalid_argument&) {
    std::printf("libc++: caught std::invalid_argument\n");
  }
  std::printf("symmetric transfer: sum %d\n", Outer().Run());
  return 0;
}
