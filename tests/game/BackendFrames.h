// Drives a world frame by frame the way the game loop does for backend work: finished answers are
// delivered first, then the frame runs. Waits end with a test failure instead of hanging.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "backend/ParseClient.h"
#include "engine/Time.h"
#include "engine/World.h"

namespace rw::test {

class BackendFrames {
 public:
  class Host : public Component {};

  explicit BackendFrames(ParseClient* client) : _client(client) { Time::Reset(); }

  void SetClient(ParseClient* client) { _client = client; }
  Host& HostComponent() { return _host; }

  template <class Pred>
  void FramesUntil(Pred pred, std::chrono::seconds limit = std::chrono::seconds(20)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!pred() && std::chrono::steady_clock::now() < end) {
      if (_client) _client->DeliverFinished();
      _world.Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(pred()) << "timed out";
  }
  // Runs a sequence on the host to its end.
  void Run(Sequence sequence) {
    const SequenceId id = _host.StartSequence(std::move(sequence));
    FramesUntil([&] { return !_host.IsSequenceRunning(id); });
  }
  // Waits for one save-style callback.
  std::optional<BackendError> Wait(const std::function<void(ParseClient::SaveCallback)>& call) {
    bool done = false;
    std::optional<BackendError> result;
    call([&](const std::optional<BackendError>& error) {
      result = error;
      done = true;
    });
    FramesUntil([&] { return done; });
    return result;
  }

 private:
  ParseClient* _client;
  World _world;
  Host& _host = _world.CreateObject("host").AddComponent<Host>();
};

}  // namespace rw::test
