// A list of handlers a control calls (press, value changed). A handler may remove all handlers
// (the rest of this call is skipped) or add some (called from the next call). Calling allocates nothing.
#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace rw {

template <class... Args>
class UiEvent {
 public:
  using Handler = std::function<void(Args...)>;

  void AddListener(Handler handler) {
    if (_depth > 0) {
      _added.push_back(std::move(handler));
      return;
    }
    _handlers.push_back(std::move(handler));
  }
  void RemoveAllListeners() {
    if (_depth > 0) {
      _clearPending = true;
      _added.clear();
      return;
    }
    _handlers.clear();
  }
  size_t ListenerCount() const { return (_clearPending ? 0 : _handlers.size()) + _added.size(); }

  void Invoke(Args... args) {
    ++_depth;
    for (size_t i = 0; i < _handlers.size() && !_clearPending; ++i)
      if (_handlers[i]) _handlers[i](args...);
    if (--_depth == 0) {
      if (_clearPending) _handlers.clear();
      _clearPending = false;
      for (Handler& h : _added) _handlers.push_back(std::move(h));
      _added.clear();
    }
  }

 private:
  std::vector<Handler> _handlers;
  std::vector<Handler> _added;  // during a call
  int _depth = 0;
  bool _clearPending = false;
};

}  // namespace rw
