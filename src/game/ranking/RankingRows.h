// What the ranking board shows, without the widgets: which array and title a list has, the rows
// (places shared by equal scores, blank "---" rows up to 10, the player's own and the new score
// marked), the date text of a row and the period's dates. The board and its rows call these.
#pragma once

#include <span>
#include <string>

#include "game/controller/RankingTestObject.h"

namespace rw {

class RankingRows {
 public:
  // The lists of the board, in the board's order.
  enum class Kind { Monthly = 0, Weekly = 1, Dayly = 2, PrevMonthly = 3, PrevWeekly = 4, PrevDayly = 5, Player = 6 };
  // A row's background.
  enum class BGType { Normal = 0, YourScore = 1, NewScore = 2 };

  static constexpr int kRanjingMaxNums = 100;
  static constexpr int kPlayerRanjingMaxNums = 10;
  static constexpr int kBrankNums = 10;
  static constexpr const char* kBrankText = "---";

  struct Row {
    bool visible = false;
    bool blank = false;  // shown as "---" with only its place
    int place = 0;
    std::string name;
    int score = 0;
    std::string date;
    BGType bgType = BGType::Normal;
  };

  static const char* TitleKey(Kind kind);
  static int RowCount(Kind kind) { return kind == Kind::Player ? kPlayerRanjingMaxNums : kRanjingMaxNums; }
  // The backend period of a list (Player has none; Today is returned for it).
  static RankingTestObject::Period PeriodOf(Kind kind);
  // The period switch: a list and its previous period swap; Player stays.
  static Kind OtherPeriod(Kind kind);

  // Fills every row from the records (best first); rows past rowCount are hidden.
  static void Fill(std::span<const RankingTestObject::Score> records, Kind kind, const std::string& userName,
                   int newScoreIdx, int rowCount, std::span<Row> rows);
  // "DATE\n12/23", or "DATE\n26/12/23" for the player's own list.
  static std::string ToDateStr(const RankingTestObject::Score& score, Kind kind);
  // The period's dates for the server's date text, e.g. "12/20-12/26"; empty for Player.
  static std::string ToRankingDuration(Kind kind, const std::string& today);
};

}  // namespace rw
