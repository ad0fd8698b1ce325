// A list of handlers a control calls (press, value changed). Handlers may add or remove handlers
// while it runs; the change applies from the next call.
#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace rw {

template <class... Args>
class UiEvent {
 public:
  using Handler = std::function<void(Args...)>;
  void AddListener(Handler handler) { _handlers.push_back(std::move(handler)); }
  void RemoveAllListeners() { _handlers.clear(); }
  size_t ListenerCount() const { return _handlers.size(); }
  void Invoke(Args... args) const {
    const std::vector<Handler> snapshot = _handlers;
    for (const Handler& h : snapshot)
      if (h) h(args...);
  }

 private:
  std::vector<Handler> _handlers;
};

}  // namespace rw
