// The game's cue table: one constant per cue (its number in the cue sheet), the nested enumeration
// that numbers them 0 to 36, and the name each cue has in the sheet.
#pragma once

#include <array>
#include <string_view>

namespace rw {

// Gives one cue three linked identities: a number, a position in a dense enumeration and a text
// name. The numbers rise but have gaps, so they cannot index an array, while the positions run
// without gaps and can. kEntries joins the two, since the row at index i describes the enumerator
// with value i. A path from an enumerator to its sheet number or name therefore goes through
// kEntries, and a new cue needs its constant, its enumerator and its row added at matching places.
class CueSheet_0 {
 public:
  // Gaps are normal here: 1 is followed by 6, and 48 by 50. The order follows the number and not
  // the name, so the enemy voices run 01, 03, 04, 02 for 39, 40, 41, 42. Sorting them by name
  // would break nothing here, but renumbering them would point at other cues.
  static constexpr int SE_ENEMYCOLLIDINGWITHWALL = 1;
  static constexpr int SE_UI_SWITCH = 6;
  static constexpr int SE_UI_PUSH = 7;
  static constexpr int SE_WATERCLEANING = 8;
  static constexpr int MSC_LEVEL1 = 12;
  static constexpr int MSC_LEVEL2 = 15;
  static constexpr int MSC_LEVEL3 = 16;
  static constexpr int MSC_MAIN = 18;
  static constexpr int MSC_STAGESELECT = 19;
  static constexpr int MSC_RANKING = 22;
  static constexpr int JGL_MISSED = 25;
  static constexpr int MSC_GAMEOVER = 27;
  static constexpr int JGL_STAGECLEAR = 30;
  static constexpr int MSC_STAGECLEARALL = 31;
  static constexpr int SE_ENEMYSHOT = 34;
  static constexpr int SE_JUMP = 36;
  static constexpr int SE_PLAYERDESTROYED = 37;
  static constexpr int SE_PLAYERDASH = 38;
  static constexpr int SE_ENEMYVOICE01 = 39;
  static constexpr int SE_ENEMYVOICE03 = 40;
  static constexpr int SE_ENEMYVOICE04 = 41;
  static constexpr int SE_ENEMYVOICE02 = 42;
  static constexpr int SE_CLEAN = 43;
  static constexpr int SE_ENEMYDEATH = 44;
  static constexpr int SE_FOOTSTEP = 45;
  static constexpr int SE_REVERSE = 46;
  static constexpr int SE_LIFEUP = 47;
  static constexpr int SE_LIFEDOWN = 48;
  static constexpr int SE_LIFEUPMAX = 50;
  static constexpr int JGL_LUCKYBONUS = 51;
  static constexpr int SE_EXPLOSION = 52;
  static constexpr int SE_ALART = 53;
  static constexpr int SE_ALARTFINISH = 54;
  static constexpr int MSC_STAGECLEARPRE = 55;
  static constexpr int JGL_RANKIN = 56;
  static constexpr int SE_READY = 57;
  static constexpr int SE_START = 58;

  // Casting an enumerator to int gives its position, not its cue number. SE_JUMP is position 15
  // but number 36, and position 36 is SE_START, whose number is 58. Mixing the two up still
  // compiles after a cast and selects another cue.
  enum class Cue {
    SE_ENEMYCOLLIDINGWITHWALL, SE_UI_SWITCH, SE_UI_PUSH, SE_WATERCLEANING, MSC_LEVEL1, MSC_LEVEL2,
    MSC_LEVEL3, MSC_MAIN, MSC_STAGESELECT, MSC_RANKING, JGL_MISSED, MSC_GAMEOVER, JGL_STAGECLEAR,
    MSC_STAGECLEARALL, SE_ENEMYSHOT, SE_JUMP, SE_PLAYERDESTROYED, SE_PLAYERDASH, SE_ENEMYVOICE01,
    SE_ENEMYVOICE03, SE_ENEMYVOICE04, SE_ENEMYVOICE02, SE_CLEAN, SE_ENEMYDEATH, SE_FOOTSTEP,
    SE_REVERSE, SE_LIFEUP, SE_LIFEDOWN, SE_LIFEUPMAX, JGL_LUCKYBONUS, SE_EXPLOSION, SE_ALART,
    SE_ALARTFINISH, MSC_STAGECLEARPRE, JGL_RANKIN, SE_READY, SE_START,
  };

  // One row of the join between the constant's spelling, its number and the sheet's own spelling.
  // The two spellings differ in case, as in SE_UI_PUSH and se_UI_Push, so one cannot stand in for
  // the other in an exact comparison.
  struct Entry {
    std::string_view constant;
    int number;
    std::string_view cueName;
  };
  // In enumeration order; the sheet must hold every one of them under this number and name.
  static constexpr std::array<Entry, 37> kEntries{{
      {"SE_ENEMYCOLLIDINGWITHWALL", 1, "se_EnemyCollidingWithWall"},
      {"SE_UI_SWITCH", 6, "se_UI_Switch"},
      {"SE_UI_PUSH", 7, "se_UI_Push"},
      {"SE_WATERCLEANING", 8, "se_WaterCleaning"},
      {"MSC_LEVEL1", 12, "msc_Level1"},
      {"MSC_LEVEL2", 15, "msc_Level2"},
      {"MSC_LEVEL3", 16, "msc_Level3"},
      {"MSC_MAIN", 18, "msc_Main"},
      {"MSC_STAGESELECT", 19, "msc_StageSelect"},
      {"MSC_RANKING", 22, "msc_Ranking"},
      {"JGL_MISSED", 25, "jgl_Missed"},
      {"MSC_GAMEOVER", 27, "msc_GameOver"},
      {"JGL_STAGECLEAR", 30, "jgl_StageClear"},
      {"MSC_STAGECLEARALL", 31, "msc_StageClearAll"},
      {"SE_ENEMYSHOT", 34, "se_EnemyShot"},
      {"SE_JUMP", 36, "se_Jump"},
      {"SE_PLAYERDESTROYED", 37, "se_PlayerDestroyed"},
      {"SE_PLAYERDASH", 38, "se_PlayerDash"},
      {"SE_ENEMYVOICE01", 39, "se_EnemyVoice01"},
      {"SE_ENEMYVOICE03", 40, "se_EnemyVoice03"},
      {"SE_ENEMYVOICE04", 41, "se_EnemyVoice04"},
      {"SE_ENEMYVOICE02", 42, "se_EnemyVoice02"},
      {"SE_CLEAN", 43, "se_Clean"},
      {"SE_ENEMYDEATH", 44, "se_EnemyDeath"},
      {"SE_FOOTSTEP", 45, "se_Footstep"},
      {"SE_REVERSE", 46, "se_Reverse"},
      {"SE_LIFEUP", 47, "se_LifeUp"},
      {"SE_LIFEDOWN", 48, "se_LifeDown"},
      {"SE_LIFEUPMAX", 50, "se_LifeUpMax"},
      {"JGL_LUCKYBONUS", 51, "jgl_LuckyBonus"},
      {"SE_EXPLOSION", 52, "se_Explosion"},
      {"SE_ALART", 53, "se_Alart"},
      {"SE_ALARTFINISH", 54, "se_AlartFinish"},
      {"MSC_STAGECLEARPRE", 55, "msc_StageClearPre"},
      {"JGL_RANKIN", 56, "jgl_RankIn"},
      {"SE_READY", 57, "se_Ready"},
      {"SE_START", 58, "se_Start"},
  }};
  // Played by name only (each challenge cycle advance); it has no constant.
  static constexpr std::string_view kBellCueName = "se_bell";
};

}  // namespace rw
