// The connecting step of a challenge score: the server date, today's, this week's and this month's
// lists, the decision, and the new "Score" object when the score enters one of them (a run seeded
// by a server's ticket first uploads its record, and the Score points at it with the ticket). It
// runs as a timed sequence on the level manager and ends in NetWorkError, Result_OutOfRank,
// Result_NotSendScore (the server refused the run: sending it again cannot help) or Result_RankIn;
// running it again after an error repeats every request. Notices are the caller's.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/Component.h"
#include "engine/Sequence.h"
#include "game/ranking/ChallengeScoreProcess.h"
#include "game/ranking/ServerData.h"

namespace rw {

class ChallengeScoreSubmission {
 public:
  using State = ChallengeScoreProcess::ChallengeScoreProcessState;
  // The uploaded record's name; the server makes it unique.
  static constexpr const char* kRecordFileName = "run.rwr";
  // How a server that verifies runs starts the message of a run it refused ("Run refused: <reason>.").
  static constexpr const char* kRunRefused = "Run refused: ";

  ChallengeScoreSubmission(ServerData& serverData, std::string userName, int finalScore);
  ChallengeScoreSubmission(const ChallengeScoreSubmission&) = delete;
  ChallengeScoreSubmission& operator=(const ChallengeScoreSubmission&) = delete;

  Sequence ConnectingServer(Component& owner);

  State CurrentState() const { return _state; }
  int FinalScore() const { return _finalScore; }
  // The ranks the decision was made on (valid once the three lists have arrived).
  const ChallengeScoreProcess::Ranks& Ranks() const { return _ranks; }
  // Scores sent so far (one per successful submission).
  int SubmittedCount() const { return _submittedCount; }
  // Why the last attempt failed: the server refused the run (it did not verify, its ticket was
  // spent or not its own), or it is too busy now (every verifier at work, a rate limit): try later.
  bool Refused() const;
  bool Busy() const;

 private:
  ServerData& _serverData;
  std::string _userName;
  int _finalScore;
  State _state = State::ConnectingServer;
  ChallengeScoreProcess::Ranks _ranks;
  int _submittedCount = 0;
  std::optional<BackendError> _failure;
  std::shared_ptr<ChallengeScoreSubmission*> _alive = std::make_shared<ChallengeScoreSubmission*>(this);
};

}  // namespace rw
