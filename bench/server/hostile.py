#!/usr/bin/env python3
"""Holds hostile connections open against a ringwash-server on loopback, for bench/server/run.sh:
IDLE keep-alive connections (each asks once, then sits silent) and SLOW clients sending a body
one byte a second. They come from many loopback addresses (127.x.y.z, one per --per-address
clients), as a crowd would, so neither the server's per-address cap nor one address's ports limit
them. A connection the server closes is opened again at once, so the load stays what was asked
for. Spread over enough processes to stay under each one's descriptor limit.

Prints "held IDLE SLOW" once (nearly) all are open, then a line a second: the connections held
(answered and still open), how many were opened again, and, with --server-pid, the sockets the
server itself holds. At the end, "held during the run" gives the least, mean and most of those.
Stops by itself after --seconds."""
import argparse
import asyncio
import multiprocessing
import os
import resource
import signal
import socket
import sys
import time

HEALTH = b"GET /parse/health HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"
SLOW_HEAD = (b"POST /parse/classes/Score HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Parse-Application-Id: ringwash\r\n"
             b"Content-Type: application/json\r\nContent-Length: 4000\r\n\r\n")
IP_BIND_ADDRESS_NO_PORT = 24  # Linux: the port is chosen at connect, per destination
DESCRIPTORS_PER_PROCESS = 15000


def source_address(index):
    """127.1.0.1 onwards: one loopback address per group of clients."""
    n = index + 1
    return f"127.{1 + (n >> 16) % 254}.{(n >> 8) & 255}.{n & 255}"


async def open_from(host, port, source):
    sock = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    try:
        sock.setsockopt(socket.SOL_IP, IP_BIND_ADDRESS_NO_PORT, 1)
        sock.bind((source, 0))
        sock.setblocking(False)
        await asyncio.get_running_loop().sock_connect(sock, (host, port))
    except OSError:
        sock.close()
        raise
    return await asyncio.open_connection(sock=sock)


async def idle_client(host, port, source, counts):
    while True:
        try:
            reader, writer = await open_from(host, port, source)
            writer.write(HEALTH)
            await reader.readuntil(b"\r\n\r\n")
            with counts["idle"].get_lock():
                counts["idle"].value += 1
            try:
                await reader.read()  # until the server lets go
            finally:
                with counts["idle"].get_lock():
                    counts["idle"].value -= 1
            writer.close()
        except (OSError, asyncio.IncompleteReadError, asyncio.LimitOverrunError):
            await asyncio.sleep(0.05)
        with counts["reopened"].get_lock():
            counts["reopened"].value += 1


async def slow_client(host, port, source, counts):
    while True:
        try:
            reader, writer = await open_from(host, port, source)
            writer.write(SLOW_HEAD)
            with counts["slow"].get_lock():
                counts["slow"].value += 1
            try:
                while not reader.at_eof():
                    writer.write(b" ")
                    await writer.drain()
                    try:
                        await asyncio.wait_for(reader.read(4096), 1.0)
                    except asyncio.TimeoutError:
                        pass
            finally:
                with counts["slow"].get_lock():
                    counts["slow"].value -= 1
            writer.close()
        except OSError:
            await asyncio.sleep(0.05)
        with counts["reopened"].get_lock():
            counts["reopened"].value += 1


async def hold(args, first, idle, slow, counts):
    tasks = []
    for i in range(first, first + idle):
        tasks.append(asyncio.create_task(idle_client(args.host, args.port, source_address(i // args.per_address), counts)))
        if i % 500 == 0:
            await asyncio.sleep(0)  # let the first ones connect before the backlog fills
    for i in range(first + idle, first + idle + slow):
        tasks.append(asyncio.create_task(slow_client(args.host, args.port, source_address(i // args.per_address), counts)))
    await asyncio.sleep(args.seconds + 5)


def worker(args, first, idle, slow, counts):
    resource.setrlimit(resource.RLIMIT_NOFILE, (resource.getrlimit(resource.RLIMIT_NOFILE)[1],) * 2)
    try:
        asyncio.run(hold(args, first, idle, slow, counts))
    except KeyboardInterrupt:
        pass


def server_sockets(pid):
    try:
        fds = os.listdir(f"/proc/{pid}/fd")
    except OSError:
        return None
    count = 0
    for fd in fds:
        try:
            count += os.readlink(f"/proc/{pid}/fd/{fd}").startswith("socket:")
        except OSError:
            pass
    return count


def spread(total, parts):
    return [total // parts + (1 if i < total % parts else 0) for i in range(parts)]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("port", type=int)
    parser.add_argument("--host", default="127.0.0.1")
    parser.add_argument("--idle", type=int, default=10000)
    parser.add_argument("--slow", type=int, default=500)
    parser.add_argument("--per-address", type=int, default=50, help="clients that share one source address")
    parser.add_argument("--seconds", type=float, default=120)
    parser.add_argument("--settle", type=float, default=15, help="seconds to wait for all to be held")
    parser.add_argument("--server-pid", type=int, help="count the sockets this process holds")
    args = parser.parse_args()
    hard = resource.getrlimit(resource.RLIMIT_NOFILE)[1]
    per_process = min(DESCRIPTORS_PER_PROCESS, hard - 100)
    processes = max(1, -(-(args.idle + args.slow) // per_process))
    counts = {name: multiprocessing.Value("i", 0) for name in ("idle", "slow", "reopened")}
    workers = []
    first = 0
    for idle, slow in zip(spread(args.idle, processes), spread(args.slow, processes)):
        workers.append(multiprocessing.Process(target=worker, args=(args, first, idle, slow, counts), daemon=True))
        first += idle + slow
    for process in workers:
        process.start()
    def stop(*_):
        raise KeyboardInterrupt

    signal.signal(signal.SIGTERM, stop)
    began = time.monotonic()
    end = began + args.seconds
    announced = False
    held = []
    try:
        while time.monotonic() < end:
            time.sleep(0.2 if not announced else 1.0)
            idle, slow, reopened = (counts[name].value for name in ("idle", "slow", "reopened"))
            if not announced:
                # Past the server's cap not all can be held: then go on once the crowd has had its time.
                if (idle >= args.idle * 0.98 and slow >= args.slow) or time.monotonic() - began > args.settle:
                    print(f"held {idle} {slow}", flush=True)
                    announced = True
                continue
            line = f"holding {idle} {slow} reopened {reopened}"
            if args.server_pid:
                sockets = server_sockets(args.server_pid)
                line += f" server sockets {sockets}"
                held.append(sockets if sockets is not None else idle + slow)
            else:
                held.append(idle + slow)
            print(line, flush=True)
    except KeyboardInterrupt:
        pass
    finally:
        if held:
            print(f"held during the run: least {min(held)}, mean {sum(held) // len(held)}, most {max(held)}"
                  f" ({'server sockets' if args.server_pid else 'answered and open'})", flush=True)
        for process in workers:
            process.terminate()


if __name__ == "__main__":
    main()
    sys.exit(0)
