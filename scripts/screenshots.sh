#!/usr/bin/env bash
# Regenerates the front-end and play-scene screenshots in docs/screenshots/ (every screen in Japanese
# and English) from headless runs of the release build: a seeded save folder (sqlite3), taps by label,
# one frame kept, then shrunk to 360x640 with the same Cairo PNG code the game writes with.
# Usage: scripts/screenshots.sh [build-dir]   (default: build; needs ringwash, game_tests and bench_balance)
# FULL_SIZE_DIR=/tmp/shots keeps the 1080x1920 frames there too, for a closer look.
# ONLY='level_*' remakes just the shots whose names match that pattern.
set -euo pipefail

ROOT=$(cd "$(dirname "$0")/.." && pwd)
BIN=${1:-$ROOT/build}/bin
OUT=$ROOT/docs/screenshots
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy

# The shrinker: 1080x1920 in, a third of each side out, box-filtered.
cat >"$WORK/shrink.c" <<'C'
#include <cairo.h>
#include <stdio.h>
int main(int argc, char** argv) {
  if (argc != 3) return 2;
  cairo_surface_t* in = cairo_image_surface_create_from_png(argv[1]);
  if (cairo_surface_status(in) != CAIRO_STATUS_SUCCESS) { fprintf(stderr, "cannot read %s\n", argv[1]); return 1; }
  int w = cairo_image_surface_get_width(in) / 3, h = cairo_image_surface_get_height(in) / 3;
  cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
  cairo_t* cr = cairo_create(out);
  cairo_scale(cr, 1.0 / 3, 1.0 / 3);
  cairo_set_source_surface(cr, in, 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
  cairo_paint(cr);
  cairo_destroy(cr);
  int status = cairo_surface_write_to_png(out, argv[2]) != CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(out);
  cairo_surface_destroy(in);
  return status;
}
C
cc -O2 -o "$WORK/shrink" "$WORK/shrink.c" $(pkg-config --cflags --libs cairo)

# seed DIR LANGUAGE OPENED_STAGE FLAG NAME: a save record as the game stores it (fields left out take
# their defaults when the game reads it).
seed() {
  mkdir -p "$1"
  sqlite3 "$1/ringwash.db" <<SQL
CREATE TABLE IF NOT EXISTS records(key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL);
INSERT OR REPLACE INTO records VALUES('SaveData', '{"_maxContinue":2,"_openedStageIdx":$3,"_language":$2,
  "_seVolume":0.8,"_bgmVolume":0.6,"_userName":"$5","_flag":$4}');
SQL
}

# taps "FRAME=LABEL" ...: a headless script tapping controls by their shown label.
taps() {
  for t in "$@"; do printf '[[tap]]\nframe = %s\ntarget = "%s"\n' "${t%%=*}" "${t#*=}"; done
}
# keys "FRAME=KEY" ...: scripted key presses (F1 opens the developer panels of a --debug run).
keys() {
  for k in "$@"; do printf '[[key]]\nframe = %s\nkey = "%s"\n' "${k%%=*}" "${k#*=}"; done
}
# typed FRAME TEXT: text typed into the focused field (TOML escapes, e.g. \u0001).
typed() { printf '[[text]]\nframe = %s\ntext = "%s"\n' "$1" "$2"; }
# A tap anywhere (the title screen).
TITLE_TAP=$'[[touch]]\nframe = 20\nphase = "began"\nx = 0.5\ny = 0.5\n[[touch]]\nframe = 22\nphase = "ended"\nx = 0.5\ny = 0.5\n'

# shoot NAME FRAME SAVE_DIR SCRIPT [ringwash options...]
shoot() {
  local name=$1 frame=$2 save=$3 script=$4
  shift 4
  # shellcheck disable=SC2053 # ONLY is a pattern
  [[ $name == ${ONLY:-*} ]] || return 0
  printf '%s' "$script" >"$WORK/$name.toml"
  "$BIN/ringwash" --headless --seed 7 --frames $((frame + 1)) --save-dir "$save" --script "$WORK/$name.toml" \
    --screenshot "$frame=$WORK/$name.png" "$@" >"$WORK/$name.log" 2>&1 || { cat "$WORK/$name.log"; exit 1; }
  "$WORK/shrink" "$WORK/$name.png" "$OUT/$name.png"
  if [ -n "${FULL_SIZE_DIR:-}" ]; then mkdir -p "$FULL_SIZE_DIR" && cp "$WORK/$name.png" "$FULL_SIZE_DIR/"; fi
  echo "docs/screenshots/$name.png"
}

# tutorial_next FRAME ...: the tutorial page's button pressed at each frame.
tutorial_next() {
  for f in "$@"; do printf '[[tap]]\nframe = %s\ntarget = "TutorialNext"\n' "$f"; done
}
# dither FROM TO: short touches on the left and the right half by turns, so the cleaner turns on the
# spot and the wall cells the viruses strike decay unattended.
dither() {
  local f
  for ((f = $1; f < $2; f += 24)); do
    printf '[[touch]]\nframe = %s\nphase = "%s"\nx = %s\ny = 0.6\n' $f began 0.25 $((f + 10)) ended 0.25 \
      $((f + 12)) began 0.75 $((f + 22)) ended 0.75
  done
}
# Play-scene runs: stage 2 - 1 (index 3) with its one tutorial page, dithered from the start until a
# cell dies (danger 964, dead 1005, a touch after 1125 would skip the storm: storm 1170 - 1290,
# banner 1300 - 1380, then the continue screen with the advert offer 1370). Left alone the cleaner
# soon dies, so the busy field, the flush and the clear are the player bot's run of stage 2 - 2
# (index 4; flush 4330 - 4450, clear 4950, banner 5170 - 5290, "NextLevel" 5303 - 5424), and the busy
# challenge its run on seed 5. The start captions last as long as their text, so the bot plays in the
# shot's language (bot_run, in the loop below).
PLAY=(--scene TestLevel --mode stage --stage 3)
WALL_DEATH="$(tutorial_next 100)"$'\n'"$(dither 240 1100)"
BOT_STAGE=(--scene TestLevel --mode stage --stage 4)
# bot_run STAGE SEED: the player bot's touches as a headless script, played in $lang.
bot_run() {
  SDL_VIDEODRIVER=offscreen "$BIN/bench_balance" --job player "$1" "$2" --language "$lang" --script-out "$WORK/bot.toml" >/dev/null
  cat "$WORK/bot.toml"
}

# ending_after_play: world 9 played from stage select to the ending (the cleaner left to itself, made
# invincible on the developer panel first), then the title that follows: ending_, title_after_ending_.
ending_after_play() {
  # shellcheck disable=SC2053 # ONLY is a pattern
  [[ ending_$lang == ${ONLY:-*} || title_after_ending_$lang == ${ONLY:-*} ]] || return 0
  local d="$WORK/save-ending-$lang" f script
  rm -rf "$d"
  seed "$d" $L 26 $((LANGUAGE_CHOSEN | MODE_NOTICE_SEEN)) "NO NAME"
  sqlite3 "$d/ringwash.db" "UPDATE records SET value = json_set(value, '$._maxContinue', 9)"
  script="$TITLE_TAP$(keys 120=F1 180=F1 210=F1)"$'\n'
  script+="$(taps 150=_isPlayerInvinsible "260=$STAGE")"$'\n'
  # Four flicks up the world list bring world 9 into view.
  for f in 440 470 500 530; do
    script+=$(printf '[[touch]]\nframe = %s\nphase = "began"\nx = 0.5\ny = 0.8\n' $f)$'\n'
    for i in 1 2 3 4 5 6; do
      script+=$(printf '[[touch]]\nframe = %s\nphase = "moved"\nx = 0.5\ny = 0.%s\n' $((f + i)) $((8 - i)))$'\n'
    done
    script+=$(printf '[[touch]]\nframe = %s\nphase = "ended"\nx = 0.5\ny = 0.2\n' $((f + 7)))$'\n'
  done
  # "Ending" loads at 35005.
  script+="$(taps "600=STAGE 9")"$'\n''[[touch]]'$'\nframe = 35906\nphase = "began"\nx = 0.5\ny = 0.5\n'
  script+='[[touch]]'$'\nframe = 35908\nphase = "ended"\nx = 0.5\ny = 0.5\n'
  printf '%s' "$script" >"$WORK/ending-$lang.toml"
  "$BIN/ringwash" --headless --debug --seed 7 --frames 36206 --save-dir "$d" --script "$WORK/ending-$lang.toml" \
    --screenshot "35506=$WORK/ending_$lang.png" --screenshot "35996=$WORK/title_after_ending_$lang.png" \
    >"$WORK/ending-$lang.log" 2>&1 || { cat "$WORK/ending-$lang.log"; exit 1; }
  for f in ending title_after_ending; do
    "$WORK/shrink" "$WORK/${f}_$lang.png" "$OUT/${f}_$lang.png"
    if [ -n "${FULL_SIZE_DIR:-}" ]; then mkdir -p "$FULL_SIZE_DIR" && cp "$WORK/${f}_$lang.png" "$FULL_SIZE_DIR/"; fi
    echo "docs/screenshots/${f}_$lang.png"
  done
}

readonly LANGUAGE_CHOSEN=16 MODE_NOTICE_SEEN=8
for lang in ja en; do
  if [ $lang = ja ]; then
    L=0 JA_EN="日本語" STAGE="ステージモード" CHALLENGE="チャレンジモード" OPTION="オプション" CREDIT="クレジット" DELETE="データ消去"
  else
    L=1 JA_EN="English" STAGE="Stage Mode" CHALLENGE="Challenge Mode" OPTION="Options" CREDIT="Credits" DELETE="Delete Data"
  fi
  s() { local d="$WORK/save-$1-$lang"; rm -rf "$d"; seed "$d" $L "${@:2}"; echo "$d"; }
  BOT_STAGE_RUN=$(bot_run 4 1)
  BOT_CHALLENGE_RUN=$(bot_run -1 5)
  shoot "title_$lang" 90 "$(s title 0 $LANGUAGE_CHOSEN "NO NAME")" ""
  fresh="$WORK/save-fresh-$lang"
  rm -rf "$fresh"
  shoot "language_$lang" 80 "$fresh" "$TITLE_TAP$(taps "50=$JA_EN")"
  shoot "language_unchosen_$lang" 45 "$(s unchosen 0 0 "NO NAME")" "$TITLE_TAP"
  shoot "topmenu_top_$lang" 230 "$(s top 0 $LANGUAGE_CHOSEN "NO NAME")" "$TITLE_TAP"
  shoot "topmenu_challenge_$lang" 300 "$(s challenge 0 $LANGUAGE_CHOSEN "Mika")" "$TITLE_TAP$(taps "220=$CHALLENGE")"
  shoot "first_challenge_notice_$lang" 300 "$(s notice 0 $LANGUAGE_CHOSEN "NO NAME")" "$TITLE_TAP$(taps "220=$CHALLENGE")"
  shoot "name_dialog_$lang" 360 "$(s name 0 $LANGUAGE_CHOSEN "NO NAME")" "$TITLE_TAP$(taps "220=$CHALLENGE" "300=OK")"
  # The name refused before sending: a control character, then an emoji (🍣).
  name_typed="$TITLE_TAP$(taps "220=$CHALLENGE" "300=OK" 340=NameField)"$'\n'
  shoot "name_bad_char_$lang" 420 "$(s badchar 0 $LANGUAGE_CHOSEN "NO NAME")" \
    "$name_typed$(typed 345 'a\u0001')"$'\n'"$(taps 350=RegisterButton)"
  shoot "name_undrawable_$lang" 420 "$(s undrawable 0 $LANGUAGE_CHOSEN "NO NAME")" \
    "$name_typed$(typed 345 '\U0001F363ab')"$'\n'"$(taps 350=RegisterButton)"
  shoot "topmenu_options_$lang" 300 "$(s options 0 $LANGUAGE_CHOSEN "NO NAME")" "$TITLE_TAP$(taps "220=$OPTION")"
  shoot "credits_$lang" 340 "$(s credits 0 $LANGUAGE_CHOSEN "NO NAME")" "$TITLE_TAP$(taps "220=$OPTION" "300=$CREDIT")"
  shoot "delete_data_$lang" 340 "$(s delete 0 $LANGUAGE_CHOSEN "NO NAME")" "$TITLE_TAP$(taps "220=$OPTION" "300=$DELETE")"
  shoot "stage_select_notice_$lang" 470 "$(s stagenotice 7 $LANGUAGE_CHOSEN "NO NAME")" "$TITLE_TAP$(taps "220=$STAGE")"
  shoot "stage_select_$lang" 470 "$(s stages 7 $((LANGUAGE_CHOSEN | MODE_NOTICE_SEEN)) "NO NAME")" \
    "$TITLE_TAP$(taps "220=$STAGE")"
  # After real play: stage 2 - 2 cleared by the player bot, then the caption of 2 - 3.
  shoot "next_level_$lang" 5360 "$(s next 3 $LANGUAGE_CHOSEN "NO NAME")" "$BOT_STAGE_RUN" "${BOT_STAGE[@]}"
  ending_after_play

  # level NAME FRAME SCRIPT [ringwash options...]: a play-scene shot from a fresh save (worlds 1 - 2 open).
  level() { shoot "level_$1_$lang" "$2" "$(s level 3 $LANGUAGE_CHOSEN "NO NAME")" "${@:3}"; }
  level tutorial_move 90 "" --scene TestLevel --mode stage --stage 0
  level tutorial_decay 150 "$(tutorial_next 100)" --scene TestLevel --mode stage --stage 0
  level tutorial_red 210 "$(tutorial_next 100 160)" --scene TestLevel --mode stage --stage 0
  level ready 270 "$(tutorial_next 100 160 220)" --scene TestLevel --mode stage --stage 0
  level start 330 "$(tutorial_next 100 160 220)" --scene TestLevel --mode stage --stage 0
  level tutorial_yellow 90 "" --scene TestLevel --mode stage --stage 1
  level tutorial_flush 150 "$(tutorial_next 100)" --scene TestLevel --mode stage --stage 1
  level tutorial_blue 90 "" "${PLAY[@]}"
  level challenge_ready 110 "" --scene TestLevel --mode challenge
  level challenge_busy 8200 "$BOT_CHALLENGE_RUN" --scene TestLevel --mode challenge --seed 5
  level busy 2700 "$BOT_STAGE_RUN" "${BOT_STAGE[@]}"
  # The developer panels over the same busy field (a --debug run, F1 once and twice).
  level debug_options_play 2730 "$BOT_STAGE_RUN"$'\n'"$(keys 2720=F1)" "${BOT_STAGE[@]}" --debug
  level debug_tuning_play 2730 "$BOT_STAGE_RUN"$'\n'"$(keys 2700=F1 2720=F1)" "${BOT_STAGE[@]}" --debug
  level flush 4410 "$BOT_STAGE_RUN" "${BOT_STAGE[@]}"
  level stage_clear 5220 "$BOT_STAGE_RUN" "${BOT_STAGE[@]}"
  level pause 640 "$(tutorial_next 100)"$'\n'"$(taps "600=SettingButtonUI")" "${PLAY[@]}"
  level decay 970 "$WALL_DEATH" "${PLAY[@]}"
  level storm 1246 "$WALL_DEATH" "${PLAY[@]}"
  level game_over 1356 "$WALL_DEATH" "${PLAY[@]}"
  level continue 1450 "$WALL_DEATH" "${PLAY[@]}"
  level continue_reward 1850 "$WALL_DEATH"$'\n'"$(taps 1470=LuckyAdsWatch)" "${PLAY[@]}"
  level challenge_board 1890 "$(dither 200 1250)" --scene TestLevel --mode challenge
  level challenge_continue 2300 "$(dither 200 1250)"$'\n'"$(taps 1900=RankingNext)" --scene TestLevel --mode challenge
done

# The developer panels (F1 in a --debug run) are drawn by their own test, which keeps its frames.
# shellcheck disable=SC2053
[[ debug_options_ja == ${ONLY:-*} ]] || exit 0
RINGWASH_SHOTS="$WORK/panels" "$BIN/game_tests" --gtest_filter='AdvertAndDebugPanelsDrawTest.*' >"$WORK/panels.log" 2>&1 ||
  { cat "$WORK/panels.log"; exit 1; }
for f in debug-options-ja debug-options-en debug-tuning-ja debug-tuning-en; do
  "$WORK/shrink" "$WORK/panels/$f.png" "$OUT/${f//-/_}.png"
  echo "docs/screenshots/${f//-/_}.png"
done
