#!/usr/bin/env python3
"""A balance run's script, replayed by the game headless, plays the same run: a tutorial stage (its
pages turned by the script's taps) ends on the same frame of play with the same outcome and score.
Usage: replay-bench-script.py BIN_DIR"""
import json
import os
import shutil
import subprocess
import sys
import tempfile

STAGE, SEED = "1", "1"  # 1 - 2: two tutorial pages before play


def main():
    bin_dir = sys.argv[1]
    tmp = tempfile.mkdtemp(prefix="ringwash-replay-")
    try:
        env = dict(os.environ, SDL_VIDEODRIVER="offscreen", TMPDIR=tmp, HOME=tmp)
        script = os.path.join(tmp, "run.toml")
        bench = subprocess.run([os.path.join(bin_dir, "bench_balance"), "--job", "player", STAGE, SEED,
                                "--max-seconds", "200", "--script-out", script],
                               env=env, capture_output=True, text=True, timeout=120)
        assert bench.returncode == 0, bench.stderr
        result = next(l for l in bench.stdout.splitlines() if l.startswith("RESULT ")).split()
        cleared, died, seconds, score = result[1] == "1", result[2] == "1", float(result[3]), int(result[4])
        assert cleared or died, "the bench's run ended: " + " ".join(result)
        with open(script) as f:
            text = f.read()
        assert '[[tap]]\nframe = ' in text and 'target = "TutorialNext"' in text, "the script turns the pages"
        frames = int(seconds * 60) + 600
        with open(script, "a") as f:
            f.writelines("[[probe]]\nframe = %d\n" % n for n in range(1, frames))
        game = subprocess.run([os.path.join(bin_dir, "ringwash"), "--headless", "--scene", "TestLevel", "--mode",
                               "stage", "--stage", STAGE, "--seed", SEED, "--script", script, "--frames",
                               str(frames), "--events", "--save-dir", os.path.join(tmp, "save"), "--server",
                               "http://127.0.0.1:9"], env=env, capture_output=True, text=True, timeout=240)
        assert game.returncode == 0, game.stderr[-2000:]
        probes = [e for e in map(json.loads, game.stdout.splitlines())
                  if e.get("event") == "probe" and e.get("scene") == "TestLevel"]
        started = [p for p in probes if p.get("started")]
        assert started, "play started: the tutorial pages were turned"
        end = next(p for p in started if p["_hasGameClearStarted"] or p["_hasGameOverStarted"])
        assert end["_hasGameClearStarted"] == cleared and end["_hasGameOverStarted"] == died, end
        # The bench counts play from the frame after the one in which play starts.
        play_frames = end["frame"] - started[0]["frame"]
        assert play_frames == round(seconds * 60), "ended after %d frames of play, the bench %.2f s" % (
            play_frames, seconds)
        assert end["score"] == score, "score %d, the bench's %d" % (end["score"], score)
        print("replayed: %s after %d frames, score %d" % ("cleared" if cleared else "died", play_frames, score))
    finally:
        shutil.rmtree(tmp, ignore_errors=True)


if __name__ == "__main__":
    main()
