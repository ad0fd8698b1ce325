#!/usr/bin/env python3
"""Query-parameter fuzz of the ranking server: the server's memory before and after.

Seeds SCORES scores over 90 days (SQLite), then sends REQUESTS finds with random where, order,
limit, skip and count values from 8 keep-alive clients: deep skips, long and odd order lists
(each a new SQL text), unknown operators and fields, period queries at the largest page. Prints
the server's resident memory (VmRSS; RssAnon is the heap, RssFile the database pages mapped in)
before, every quarter and after, its peak (VmHWM), the answers by status and the slowest answer.

Usage: bench/server/query-fuzz.py [--requests N] [--scores N] [--db postgresql://...]
Needs build/bin/ringwash-server. With --db the database must be empty or the server's own.
"""
import argparse
import http.client
import json
import os
import random
import shutil
import sqlite3
import subprocess
import sys
import tempfile
import threading
import time
import urllib.parse
from collections import Counter
from datetime import date, timedelta

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
BIN = os.path.join(ROOT, "build", "bin", "ringwash-server")
CLIENTS = 8
DAYS = 90


def day_text(d):
    return d.strftime("%y/%m/%d ") + ["Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"][d.weekday()]


def start_server(work, db):
    config = os.path.join(work, "server.toml")
    with open(config, "w") as f:
        f.write('access_log = "off"\nthreads = 64\n[rate_limits]\nsignup_per_ip = 0\nlogin_per_ip = 0\n'
                'login_per_user = 0\nscore_per_ip = 0\nscore_per_user = 0\n[verification]\nenabled = false\n')
    out = open(os.path.join(work, "server.out"), "w+")
    proc = subprocess.Popen([BIN, "--config", config, "--db", db, "--listen", "127.0.0.1:0"],
                            stdout=out, stderr=open(os.path.join(work, "server.err"), "w"))
    for _ in range(200):
        out.seek(0)
        text = out.read()
        if "listening on" in text:
            return proc, int(text.strip().rsplit(":", 1)[1])
        if proc.poll() is not None:
            break
        time.sleep(0.05)
    sys.exit("the server did not start: " + open(os.path.join(work, "server.err")).read())


def stop_server(proc):
    proc.terminate()
    proc.wait(timeout=30)


def seed_sqlite(path, scores):
    today = date.today()
    db = sqlite3.connect(path)
    db.execute("PRAGMA synchronous=OFF")
    rows = ((f"f{i:09d}", random.randint(1, 1_000_000), f"P{i % 5000}",
             day_text(today - timedelta(days=DAYS - 1 - i * DAYS // scores)), 0, 0) for i in range(scores))
    db.executemany("INSERT INTO scores (object_id, score, name, date, created_at, updated_at) VALUES (?,?,?,?,?,?)", rows)
    db.execute("INSERT OR IGNORE INTO score_days (date) SELECT DISTINCT date FROM scores")
    db.commit()
    db.execute("ANALYZE")
    db.close()


def memory(pid):
    fields = {}
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            key, _, value = line.partition(":")
            fields[key] = value.strip()
    return fields["VmRSS"], fields["VmHWM"], fields["RssAnon"], fields["RssFile"]


FIELDS = ["score", "name", "date", "objectId", "createdAt", "updatedAt", "nope", "seq", "_id"]
OPS = ["$gt", "$gte", "$lt", "$lte", "$ne", "$eq", "$in", "$regex", "$where", "$exists"]


def random_value(rng):
    return rng.choice([rng.randint(-10**12, 10**12), rng.randint(0, 10**6), "x" * rng.randint(0, 300),
                       day_text(date.today() - timedelta(days=rng.randint(0, DAYS))), None, True, [1, 2], {"a": 1}])


def random_params(rng):
    today = date.today()
    params = {}
    kind = rng.random()
    if kind < 0.3:  # a period at the deepest pages: the costliest question that is allowed
        start = today - timedelta(days=rng.choice([6, 30, 89]))
        params["where"] = json.dumps({"date": {"$gte": start.strftime("%y/%m/%d"), "$lt": "99/99/99"}})
        params["order"] = "-score"
        params["limit"] = str(rng.choice([100, 1000]))
        params["skip"] = str(rng.choice([0, 500, 1000, 1001, 10**6, 10**9]))
    else:
        where = {}
        for field in rng.sample(FIELDS, rng.randint(0, 3)):
            where[field] = random_value(rng) if rng.random() < 0.3 else {rng.choice(OPS): random_value(rng)}
        if where or rng.random() < 0.5:
            params["where"] = json.dumps(where) if rng.random() < 0.95 else '{"broken":'
        keys = [("-" if rng.random() < 0.5 else "") + rng.choice(FIELDS[:6]) for _ in range(rng.randint(1, 8))]
        params["order"] = ",".join(keys)  # mostly a new SQL text each time
        params["limit"] = rng.choice(["0", "1", "100", "1000", "1000000000", "-1", "x", ""])
        params["skip"] = rng.choice(["0", "1", "999", "1000", "1001", "1000000", "1000000000", "abc", ""])
        if rng.random() < 0.2:
            params["count"] = rng.choice(["1", "true", "0"])
    return params


def client(port, count, seed, statuses, slowest, lock):
    rng = random.Random(seed)
    conn = http.client.HTTPConnection("127.0.0.1", port, timeout=60)
    for _ in range(count):
        query = urllib.parse.urlencode({k: v for k, v in random_params(rng).items() if v != ""})
        started = time.perf_counter()
        conn.request("GET", "/parse/classes/Score?" + query, headers={"X-Parse-Application-Id": "ringwash"})
        response = conn.getresponse()
        response.read()
        took = time.perf_counter() - started
        with lock:
            statuses[response.status] += 1
            if took > slowest[0]:
                slowest[:] = [took, query[:120]]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--requests", type=int, default=20000)
    parser.add_argument("--scores", type=int, default=1_000_000)
    parser.add_argument("--db", help="a postgresql:// address instead of a fresh SQLite file")
    args = parser.parse_args()
    if not os.access(BIN, os.X_OK):
        sys.exit("build the server first: cmake --build --preset release --target ringwash-server")
    work = tempfile.mkdtemp(prefix="rw-fuzz-")
    try:
        db = args.db or "sqlite:" + os.path.join(work, "ranking.db")
        proc, _ = start_server(work, db)
        stop_server(proc)
        if not args.db:
            print(f"seeding {args.scores} scores over {DAYS} days ...", file=sys.stderr)
            seed_sqlite(db[len("sqlite:"):], args.scores)
        proc, port = start_server(work, db)
        statuses, slowest, lock = Counter(), [0.0, ""], threading.Lock()
        # Warm up as many clients as the run uses: each reader connection maps the database file in.
        warm = [threading.Thread(target=client, args=(port, 100, c, Counter(), [0.0, ""], lock)) for c in range(CLIENTS)]
        for t in warm:
            t.start()
        for t in warm:
            t.join()
        print(f"{'requests':>10} {'VmRSS':>12} {'VmHWM':>12} {'RssAnon':>12} {'RssFile':>12}")
        print(f"{0:>10} " + " ".join(f"{m:>12}" for m in memory(proc.pid)))
        started = time.perf_counter()
        per_quarter = args.requests // 4
        for quarter in range(1, 5):
            threads = [threading.Thread(target=client, args=(port, per_quarter // CLIENTS, quarter * 100 + c,
                                                              statuses, slowest, lock)) for c in range(CLIENTS)]
            for t in threads:
                t.start()
            for t in threads:
                t.join()
            print(f"{quarter * per_quarter:>10} " + " ".join(f"{m:>12}" for m in memory(proc.pid)))
        elapsed = time.perf_counter() - started
        print(f"answers by status: {dict(sorted(statuses.items()))}; {sum(statuses.values()) / elapsed:.0f} requests/s "
              f"from {CLIENTS} clients; slowest {slowest[0] * 1000:.1f} ms ({slowest[1]})")
        stop_server(proc)
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
