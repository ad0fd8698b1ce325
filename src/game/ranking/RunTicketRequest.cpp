// The runTicket call and the check of its answer.
#include "game/ranking/RunTicketRequest.h"

#include <cstdint>
#include <limits>

#include "engine/Log.h"

namespace rw {

// Asks the server for a run ticket and offers it to the next run if the answer passes FromResult.
// Without a build, a logged-in user or a session token it returns false and done is never called.
// Once sent, done runs after every answer, errors and malformed tickets included, and by then a
// good ticket has already been offered.
bool RunTicketRequest::SendAsync(ParseClient& client, std::function<void()> done) {
  const std::string& build = RunEvents::CurrentRecording().build;
  if (build.empty() || !client.CurrentUser() || client.SessionToken().empty()) return false;
  client.CallFunctionAsync(kFunction, {{"build", build}},
                           [done = std::move(done)](const std::optional<BackendError>& error, const nlohmann::json& result) {
                             if (error) {
                               Log::Info("No run ticket (code " + std::to_string(error->code) + ": " + error->message +
                                         "); the run stays on this device");
                             } else if (const auto ticket = FromResult(result)) {
                               RunEvents::OfferTicket(*ticket);
                             } else {
                               Log::Warning("The server's run ticket is not one; the run stays on this device");
                             }
                             done();
                           });
  return true;
}

std::optional<RunEvents::Ticket> RunTicketRequest::FromResult(const nlohmann::json& result) {
  if (!result.is_object()) return std::nullopt;
  const auto id = result.find("ticket");
  const auto seed = result.find("seed");
  if (id == result.end() || !id->is_string() || id->get_ref<const std::string&>().empty()) return std::nullopt;
  if (seed == result.end() || !seed->is_number_integer()) return std::nullopt;
  // Read as 64 bits so the range can be checked before narrowing: 4294967295 passes, while
  // 4294967296 would wrap to seed 0 and is refused.
  const auto value = seed->get<int64_t>();
  if (value < 0 || value > std::numeric_limits<uint32_t>::max()) return std::nullopt;
  return RunEvents::Ticket{id->get<std::string>(), static_cast<uint32_t>(value)};
}

}  // namespace rw
