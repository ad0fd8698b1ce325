#!/usr/bin/env python3
"""Holds hostile connections open against a ringwash-server on loopback, for bench/server/run.sh:
IDLE keep-alive connections (each asks once, then sits silent) and SLOW clients sending a body
one byte a second. A connection the server closes is opened again at once, so the load stays
what was asked for. Prints "held IDLE SLOW" once all are open, then a line every second; stops by
itself after --seconds."""
import argparse
import asyncio
import resource
import sys

HEALTH = b"GET /parse/health HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"
SLOW_HEAD = (b"POST /parse/classes/Score HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Parse-Application-Id: ringwash\r\n"
             b"Content-Type: application/json\r\nContent-Length: 4000\r\n\r\n")


class Counts:
    def __init__(self):
        self.idle = 0
        self.slow = 0
        self.reopened = 0


async def idle_client(host, port, counts):
    while True:
        try:
            reader, writer = await asyncio.open_connection(host, port)
            writer.write(HEALTH)
            await reader.readuntil(b"\r\n\r\n")
            counts.idle += 1
            try:
                await reader.read()  # until the server lets go
            finally:
                counts.idle -= 1
            writer.close()
        except (OSError, asyncio.IncompleteReadError, asyncio.LimitOverrunError):
            await asyncio.sleep(0.05)
        counts.reopened += 1


async def slow_client(host, port, counts):
    while True:
        try:
            reader, writer = await asyncio.open_connection(host, port)
            writer.write(SLOW_HEAD)
            counts.slow += 1
            try:
                while not reader.at_eof():
                    writer.write(b" ")
                    await writer.drain()
                    try:
                        await asyncio.wait_for(reader.read(4096), 1.0)
                    except asyncio.TimeoutError:
                        pass
            finally:
                counts.slow -= 1
            writer.close()
        except OSError:
            await asyncio.sleep(0.05)
        counts.reopened += 1


async def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("port", type=int)
    parser.add_argument("--host", default="127.0.0.1")
    parser.add_argument("--idle", type=int, default=10000)
    parser.add_argument("--slow", type=int, default=500)
    parser.add_argument("--seconds", type=float, default=120)
    args = parser.parse_args()
    soft, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
    resource.setrlimit(resource.RLIMIT_NOFILE, (hard, hard))
    counts = Counts()
    tasks = []
    for i in range(args.idle):
        tasks.append(asyncio.create_task(idle_client(args.host, args.port, counts)))
        if i % 500 == 0:
            await asyncio.sleep(0)  # let the first ones connect before the backlog fills
    tasks += [asyncio.create_task(slow_client(args.host, args.port, counts)) for _ in range(args.slow)]
    loop = asyncio.get_running_loop()
    end = loop.time() + args.seconds
    announced = False
    while loop.time() < end:
        await asyncio.sleep(0.2 if not announced else 1.0)
        if not announced and counts.idle >= args.idle * 0.98 and counts.slow >= args.slow:
            print(f"held {counts.idle} {counts.slow}", flush=True)
            announced = True
        elif announced:
            print(f"holding {counts.idle} {counts.slow} reopened {counts.reopened}", flush=True)
    for task in tasks:
        task.cancel()


if __name__ == "__main__":
    try:
        asyncio.run(main())
    except KeyboardInterrupt:
        sys.exit(0)
