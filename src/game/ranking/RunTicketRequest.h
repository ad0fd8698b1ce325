// The run ticket a challenge asks for before it starts: the server's seed for the run and the
// ticket its score is sent with. Offline, on a server without the function (code 141) or one that
// serves another build, nothing is offered and the run stays a local one.
#pragma once

#include <functional>

#include "backend/ParseClient.h"
#include "game/controller/RunEvents.h"

namespace rw {

class RunTicketRequest {
 public:
  static constexpr const char* kFunction = "runTicket";

  // Asks for a ticket for the recorder's build; `done` runs once the answer is handled (a ticket is
  // then offered to the next run). False, with nothing sent, when the app records no runs or no
  // one is logged in.
  static bool SendAsync(ParseClient& client, std::function<void()> done);
  // The ticket a runTicket result holds: a non-empty id and a seed in the generator's range.
  static std::optional<RunEvents::Ticket> FromResult(const nlohmann::json& result);
};

}  // namespace rw
