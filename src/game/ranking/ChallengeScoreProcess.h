// What happens to a challenge score after game over, as plain steps the level manager drives:
// filing it among the player's ten best, its place in a ranking, whether it is sent, the places
// announced, and the lists the board shows with it. The networking part is ChallengeScoreSubmission.
#pragma once

#include <array>
#include <span>
#include <string>
#include <vector>

#include "game/controller/RankingTestObject.h"
#include "game/ranking/ServerData.h"

namespace rw {

class ChallengeScoreProcess {
 public:
  using Score = RankingTestObject::Score;

  // The level manager's sequence state.
  enum class ChallengeScoreProcessState {
    ConnectingServer = 0,
    NetWorkError = 1,
    Result_RankIn = 2,
    Result_OutOfRank = 3,
    Result_NotSendScore = 4,
    Finished = 5,
  };
  // The state's own name, e.g. "Result_RankIn" (headless probes).
  static const char* StateName(ChallengeScoreProcessState state);

  // Place (0-based, shared by equal scores) and insertion index (after equal scores) in one list.
  struct Rank {
    int rank = -1;
    int idx = -1;
    bool Entered() const { return rank >= 0; }
  };
  struct Ranks {
    Rank month;
    Rank week;
    Rank day;
  };

  // Both -1 when the score enters no slot (every stored score is at least as high).
  static void CalcRank(int& oRank, int& oIdx, std::span<const Score> rankingScores, int newScore);
  static Rank CalcRank(std::span<const Score> rankingScores, int newScore);
  static Ranks CalcRanks(const ServerData::Ranking& month, const ServerData::Ranking& week,
                         const ServerData::Ranking& day, int newScore);

  // Puts the record into the first slot whose score is at most its own, moving later ones down
  // (the last drops out). False when every stored score is higher: then nothing changes.
  template <size_t N>
  static bool FilePrivateScore(std::array<Score, N>& privateScores, const Score& record) {
    return FilePrivateScore(std::span<Score>(privateScores), record);
  }
  static bool FilePrivateScore(std::span<Score> privateScores, const Score& record);

  // Sent only when positive and entering at least one of the three lists.
  static bool ShouldSubmit(int finalScore, const Ranks& ranks);

  // "\n<Monthly> 3 <Place>" for each list entered, month, week, day in that order; texts localized.
  static std::string PlaceText(const Ranks& ranks);

  // The list with the new record added after every equal score, highest first (for the board).
  static std::vector<Score> MergedList(const ServerData::Ranking& list, const Score& newRecord);
};

}  // namespace rw
