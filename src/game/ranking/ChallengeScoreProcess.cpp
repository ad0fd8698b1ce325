// Ranks, the private list, the submission decision and the place text.
#include "game/ranking/ChallengeScoreProcess.h"

#include <algorithm>

#include "game/controller/Localize.h"

namespace rw {

// Places a new score in the month, week and day lists, and from those ranks decides whether to
// submit it and what place text to show. The lists are expected in descending order. The private
// list is handled apart, in a fixed number of slots.
const char* ChallengeScoreProcess::StateName(ChallengeScoreProcessState state) {
  switch (state) {
    case ChallengeScoreProcessState::ConnectingServer: return "ConnectingServer";
    case ChallengeScoreProcessState::NetWorkError: return "NetWorkError";
    case ChallengeScoreProcessState::Result_RankIn: return "Result_RankIn";
    case ChallengeScoreProcessState::Result_OutOfRank: return "Result_OutOfRank";
    case ChallengeScoreProcessState::Result_NotSendScore: return "Result_NotSendScore";
    case ChallengeScoreProcessState::Finished: return "Finished";
  }
  return "";
}

// The index is the insertion place after any equal scores, the rank is the start of that tie, both
// from 0. For 90, 80, 80, 70 a new 80 gets index 3 and rank 1. If no stored score is lower, as in
// an empty list, both are -1.
void ChallengeScoreProcess::CalcRank(int& oRank, int& oIdx, std::span<const Score> rankingScores, int newScore) {
  int groupStart = 0;
  for (size_t i = 0; i < rankingScores.size(); ++i) {
    const int at = static_cast<int>(i);
    if (rankingScores[i].score < newScore) {
      oIdx = at;
      oRank = (i > 0 && rankingScores[i - 1].score == newScore) ? groupStart : at;
      return;
    }
    if (i > 0 && rankingScores[i].score != rankingScores[i - 1].score) groupStart = at;
  }
  oRank = -1;
  oIdx = -1;
}

ChallengeScoreProcess::Rank ChallengeScoreProcess::CalcRank(std::span<const Score> rankingScores, int newScore) {
  Rank result;
  CalcRank(result.rank, result.idx, rankingScores, newScore);
  return result;
}

ChallengeScoreProcess::Ranks ChallengeScoreProcess::CalcRanks(const ServerData::Ranking& month,
                                                              const ServerData::Ranking& week,
                                                              const ServerData::Ranking& day, int newScore) {
  return {CalcRank(month, newScore), CalcRank(week, newScore), CalcRank(day, newScore)};
}

bool ChallengeScoreProcess::FilePrivateScore(std::span<Score> privateScores, const Score& record) {
  // An equal score goes in front of the older one, and the last slot drops out: 40 filed into 50,
  // 40, 30 gives 50, new 40, old 40. An empty list returns before the shift.
  const auto slot = std::find_if(privateScores.begin(), privateScores.end(),
                                 [&](const Score& stored) { return stored.score <= record.score; });
  if (slot == privateScores.end()) return false;
  std::move_backward(slot, privateScores.end() - 1, privateScores.end());
  *slot = record;
  return true;
}

bool ChallengeScoreProcess::ShouldSubmit(int finalScore, const Ranks& ranks) {
  return finalScore >= 1 && (ranks.month.Entered() || ranks.week.Entered() || ranks.day.Entered());
}

std::string ChallengeScoreProcess::PlaceText(const Ranks& ranks) {
  std::string text;
  const auto add = [&](const Rank& rank, const char* key) {
    if (!rank.Entered()) return;
    // Ranks count from 0, so 1 is added for display. With no list entered the text stays empty.
    text += "\n" + Localize::GetText(key) + " " + std::to_string(rank.rank + 1) + " " + Localize::GetText("Place");
  };
  add(ranks.month, "Monthly");
  add(ranks.week, "Weekly");
  add(ranks.day, "Today");
  return text;
}

std::vector<ChallengeScoreProcess::Score> ChallengeScoreProcess::MergedList(const ServerData::Ranking& list,
                                                                            const Score& newRecord) {
  std::vector<Score> merged(list.begin(), list.end());
  merged.push_back(newRecord);
  // Stable sorting leaves the new record behind equal scores, which agrees with the index from
  // CalcRank.
  std::stable_sort(merged.begin(), merged.end(), [](const Score& a, const Score& b) { return a.score > b.score; });
  return merged;
}

}  // namespace rw
