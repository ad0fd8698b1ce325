#!/usr/bin/env bash
# Regenerates docs/screenshots/ranking_*.png: every ranking screen in Japanese and English, headless,
# against a ringwash-server of this build filled with sample scores (today, this week, this month
# and the periods before), small PNGs of 360x640.
# Usage: scripts/ranking-screenshots.sh [OUTPUT_DIR]   (from the repository root, after a build)
set -euo pipefail

out=${1:-docs/screenshots}
bin=${RINGWASH_BIN:-build/bin}
work=$(mktemp -d /tmp/rw-ranking-shots-XXXXXX)
server_pid=
cleanup() {
  if [[ -n $server_pid ]]; then kill "$server_pid" 2>/dev/null || true; wait "$server_pid" 2>/dev/null || true; fi
  [[ -n ${KEEP_WORK:-} ]] || rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$out"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy LC_ALL=C

# The default rate limits leave room for the few sign-ups and scores below.
printf 'access_log = "off"\npassword_hash = "minimal"\n[verification]\nenabled = false\n' >"$work/server.toml"

start_server() {
  "$bin/ringwash-server" --config "$work/server.toml" --db "sqlite:$work/ranking.db" --listen 127.0.0.1:0 \
    >"$work/server.out" 2>"$work/server.err" &
  server_pid=$!
  for _ in $(seq 100); do
    port=$(sed -n 's/.*listening on .*:\([0-9]*\)$/\1/p' "$work/server.out")
    [[ -n $port ]] && break
    sleep 0.1
  done
  [[ -n $port ]] || { cat "$work/server.err"; exit 1; }
  url="http://127.0.0.1:$port/parse"
}
stop_server() { kill "$server_pid"; wait "$server_pid" || true; server_pid=; }

# The first start makes the schema; the sample scores go straight into the file, then it starts again.
start_server
stop_server
today=$(date -u +%F)
day() { date -u -d "$today $1 days" +'%y/%m/%d %a'; }
seq_no=0
score() {  # score NAME POINTS DAYS_FROM_TODAY
  local date
  date=$(day "$2")
  seq_no=$((seq_no + 1))
  printf "INSERT INTO scores (object_id, score, name, date, created_at, updated_at) VALUES ('shot%06d', %d, '%s', '%s', 0, 0);\n" \
    "$seq_no" "$3" "$1" "$date"
  printf "INSERT INTO score_days (date) VALUES ('%s') ON CONFLICT (date) DO NOTHING;\n" "$date"
}
{
  # Today: a tie, the widest names that fit the 10-character rule, and the player's own score.
  score "そうじ王" 0 12500; score "WWWWWWWWWW" 0 9800; score "ＷＷＷＷＷＷＷＷＷＷ" 0 8700
  score "あわあわ" 0 7600; score "Bubbles" 0 7600; score "ミカ" 0 4820; score "CleanKid" 0 3900
  # Earlier this week and this month; yesterday, last week and last month.
  for n in 1 2 3; do score "ミカ" -$n $((5200 + n * 300)); score "Rin" -$n $((15000 - n * 800)); done
  for n in 4 6 8 10 12 14 16 18 20; do score "まわる$n" -$n $((20000 - n * 500)); done
  score "ミカ" -9 16100; score "Sparkle" -11 21000
  for n in 30 33 36 40 45; do score "せんげつ$n" -$n $((30000 - n * 100)); done
} | sqlite3 "$work/ranking.db"
start_server

# A save with a registered name, a chosen language and the player's own ten best.
make_save() {  # make_save DIR LANGUAGE(0 ja, 1 en) NAME
  mkdir -p "$1"
  local scores="" n
  for n in 0 1 2 3 4 5 6 7 8 9; do
    local points=$((16100 - n * 1300)) date
    date=$(day "-$((n * 9))")
    [[ -n $scores ]] && scores+=","
    scores+="{\"name\":\"$3\",\"score\":$points,\"registerDate\":\"$date\",\"dayOfTheWeek\":\"${date#* }\","
    scores+="\"year\":$((10#${date:0:2})),\"month\":$((10#${date:3:2})),\"day\":$((10#${date:6:2}))}"
  done
  sqlite3 "$1/ringwash.db" <<EOF
CREATE TABLE IF NOT EXISTS records(key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL);
INSERT OR REPLACE INTO records VALUES ('SaveData', '{"_maxContinue":2,"_openedStageIdx":0,"_language":$2,"_seVolume":1.0,"_bgmVolume":1.0,"_userName":"$3","_flag":24,"_privateScores":[$scores]}');
EOF
}

# run NAME SAVE_DIR SERVER_URL FRAMES SCRIPT_TEXT ARGS... ; SHOTS holds "FRAME=tag" pairs
run() {
  local name=$1 dir=$2 server=$3 frames=$4 script=$5
  shift 5
  { printf "%s\n" "$script"; for f in ${PROBES:-}; do printf "[[probe]]\nframe = %d\n" "$f"; done; } >"$work/$name.toml"
  local shots=() pair
  for pair in $SHOTS; do shots+=(--screenshot "${pair%%=*}=$work/ranking_${pair#*=}.png"); done
  "$bin/ringwash" --headless --seed 2 --frames "$frames" --save-dir "$dir" --server "$server" --events \
    --script "$work/$name.toml" "${shots[@]}" "$@" >"$work/$name.events" 2>"$work/$name.err" || { cat "$work/$name.err"; exit 1; }
}
tap() { printf '[[tap]]\nframe = %d\ntarget = "%s"\n' "$1" "$2"; }
touch_at() { printf '[[touch]]\nframe = %d\nphase = "began"\nx = %s\ny = %s\n[[touch]]\nframe = %d\nphase = "ended"\nx = %s\ny = %s\n' \
  "$1" "$2" "$3" $(($1 + 3)) "$2" "$3"; }
type_text() { printf '[[text]]\nframe = %d\ntext = "%s"\n' "$1" "$2"; }

dead=http://127.0.0.1:9/parse  # nothing listens there: every request is refused
for lang in ja en; do
  code=0; [[ $lang == en ]] && code=1

  # The ranking scene from the top menu: connecting, today's list, each tab, the previous period,
  # the player's own ten best; then the error look with no server to reach.
  to_ranking() { touch_at 20 0.5 0.5; tap 200 TopMenuButton1; tap 290 TopMenuButton1; }
  make_save "$work/board-$lang" $code "ミカ"
  SHOTS="426=connecting_$lang 440=today_$lang 510=month_$lang 530=week_$lang 550=prev_week_$lang 570=mine_$lang" \
    run board-$lang "$work/board-$lang" "$url" 571 \
    "$(to_ranking; tap 500 TabMonthly; tap 520 TabWeekly; tap 540 ChangeDurationButton; tap 560 TabPlayer)"
  SHOTS="440=error_$lang" run error-$lang "$work/board-$lang" "$dead" 441 "$(to_ranking)"

  # The name dialog from the top menu: the first-time notice, a name typed, too long, taken, no network.
  curl -s -o /dev/null -H 'X-Parse-Application-Id: ringwash' -H 'Content-Type: application/json' \
    -d '{"username":"そうじ王","password":"abcdefghijkl"}' "$url/users"
  name_script() {  # the name to type
    touch_at 20 0.5 0.5; tap 200 TopMenuButton1; tap 320 OK; tap 340 NameField; type_text 345 "$1"
    tap 350 RegisterButton
  }
  make_save "$work/name-$lang" $code "NO NAME"
  SHOTS="310=name_notice_$lang 348=name_dialog_$lang 360=name_too_long_$lang" \
    run name-$lang "$work/name-$lang" "$url" 361 "$(name_script "そうじ王のライバル123")"
  SHOTS="352=name_connecting_$lang 360=name_used_$lang" run used-$lang "$work/name-$lang" "$url" 361 "$(name_script "そうじ王")"
  SHOTS="360=name_network_$lang" run net-$lang "$work/name-$lang" "$dead" 361 "$(name_script "Mika")"

  # A challenge after registering: the rank-in notice with the places, then the board with the new
  # score highlighted among today's scores (the first start's language choice, as a new player). A
  # finger held on the right half dashes round the ring for a score; let go, the runner soon dies
  # (the game over banner 2700, the connecting notice 2729 - 2735 while the score goes up).
  name=Mika; lang_y=0.588; [[ $lang == ja ]] && { name=ミカ; lang_y=0.469; }
  play="$(touch_at 20 0.5 0.5; touch_at 40 0.5 $lang_y; touch_at 60 0.5 0.729; tap 200 TopMenuButton1; tap 320 OK
    tap 340 NameField; type_text 345 "$name"; tap 350 RegisterButton; tap 380 OK; tap 460 TopMenuButton0
    printf '[[touch]]\nframe = 840\nphase = "began"\nx = 0.75\ny = 0.5\n[[touch]]\nframe = 2000\nphase = "ended"\nx = 0.75\ny = 0.5\n')"
  mkdir -p "$work/rankin-$lang"
  SHOTS="2731=play_connecting_$lang 2890=rankin_$lang 3010=result_board_$lang" run rankin-$lang "$work/rankin-$lang" "$url" 3011 "$play"

  # The same challenge with no server to reach: the network error, then the retry question (the taps
  # stop before the death at 1280, so none skips a notice).
  direct="$(side=0; for f in $(seq 300 90 1260); do touch_at "$f" $([[ $side == 1 ]] && echo 0.75 || echo 0.25) 0.5; side=$((1 - side)); done)"
  make_save "$work/retry-$lang" $code "NO NAME"
  SHOTS="1700=play_network_error_$lang 1850=retry_question_$lang" run retry-$lang "$work/retry-$lang" "$dead" 1851 "$direct" --scene TestLevel --mode challenge
done

for png in "$work"/ranking_*.png; do convert "$png" -resize 360x640 -strip -colors 256 "$out/$(basename "$png")"; done
ls -l "$out"/ranking_*.png
