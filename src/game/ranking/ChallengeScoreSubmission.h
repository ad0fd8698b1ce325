// The connecting step of a challenge score: the server date, today's, this week's and this month's
// lists, the decision, and the new "Score" object when the score enters one of them. It runs as a
// timed sequence on the level manager and ends in NetWorkError, Result_OutOfRank or Result_RankIn;
// running it again after an error repeats every request. Notices are the caller's.
#pragma once

#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/Sequence.h"
#include "game/ranking/ChallengeScoreProcess.h"
#include "game/ranking/ServerData.h"

namespace rw {

class ChallengeScoreSubmission {
 public:
  using State = ChallengeScoreProcess::ChallengeScoreProcessState;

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

 private:
  ServerData& _serverData;
  std::string _userName;
  int _finalScore;
  State _state = State::ConnectingServer;
  ChallengeScoreProcess::Ranks _ranks;
  int _submittedCount = 0;
  std::shared_ptr<ChallengeScoreSubmission*> _alive = std::make_shared<ChallengeScoreSubmission*>(this);
};

}  // namespace rw
