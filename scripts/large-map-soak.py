#!/usr/bin/env python3
"""The long soak of the large map, too long for the test suite: the generated late-game map with N
carriers (default 40,000) played by the headless runner for a stretch of game time, twice: a short
run and one six times as long, each from the same saved game. It checks that

- the longer run ends with no more memory than the short one (resident size near the end within 2 %),
- neither writes a warning or an error,
- carriers deliver: the money ends above the saved game's, and the towns' counters moved,

and prints the figures. Build first (cmake --build --preset default); then, for instance,

    python3 scripts/large-map-soak.py                      (40,000 carriers, 10 and 60 game minutes)
    python3 scripts/large-map-soak.py --carriers 10000 --seconds 1800
"""
import argparse
import os
import re
import shutil
import subprocess
import struct
import sys
import tempfile
import time

START_MONEY = 100000

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def resident_kb(pid):
    try:
        with open("/proc/%d/status" % pid) as f:
            for line in f:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1])
    except OSError:
        pass
    return None


def read_store(path):
    """The numbers and texts of a store file (the game's preferences format), by key."""
    values = {}
    with open(path, encoding="utf-8") as f:
        for line in f.read().splitlines()[1:-1]:
            kind, key, rest = line.split(" ", 2)
            key = unescape(key[1:-1])
            if kind == "i":
                values[key] = int(rest)
            elif kind == "f":
                values[key] = struct.unpack("<f", struct.pack("<I", int(rest.split()[0], 16)))[0]
            else:
                values[key] = unescape(rest[1:-1])
    return values


def unescape(text):
    return re.sub(r"%([0-9a-f]{2})", lambda m: chr(int(m.group(1), 16)), text)


def play(sim, scene, store, seconds, folder, name):
    """Runs the headless runner on a copy of the saved game: its resident size in its last moments,
    wall time, the saved game it leaves and what it wrote to stderr."""
    copy = os.path.join(folder, name + ".store")
    shutil.copyfile(store, copy)
    t0 = time.monotonic()
    err = open(os.path.join(folder, name + ".stderr"), "w+")
    run = subprocess.Popen([sim, "--scene", scene, "--store", copy, "--seconds", str(seconds)],
                           stdout=subprocess.DEVNULL, stderr=err)
    last_kb = None
    while run.poll() is None:
        last_kb = resident_kb(run.pid) or last_kb
        time.sleep(0.2)
    wall = time.monotonic() - t0
    err.seek(0)
    stderr = err.read()
    if run.returncode != 0:
        sys.exit("%s: freight-sim ended with %d:\n%s" % (name, run.returncode, stderr))
    return dict(end_kb=last_kb, wall=wall, store=read_store(copy), stderr=stderr)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--carriers", type=int, default=40000)
    parser.add_argument("--seconds", type=int, default=3600, help="game seconds of the long run (default 3600)")
    parser.add_argument("--sim", default=os.path.join(ROOT, "build", "freight-sim"))
    args = parser.parse_args()

    folder = tempfile.mkdtemp(prefix="freight-large-map-soak-")
    try:
        scene, store = os.path.join(folder, "map.json"), os.path.join(folder, "map.store")
        subprocess.run([sys.executable, os.path.join(ROOT, "content", "tools", "make_large_map.py"), "--carriers",
                        str(args.carriers), "--money", str(START_MONEY), "--scene", scene, "--store", store],
                       check=True)
        short = play(args.sim, scene, store, args.seconds // 6, folder, "short")
        long = play(args.sim, scene, store, args.seconds, folder, "long")
        failures = []
        for name, run in (("short", short), ("long", long)):
            for line in run["stderr"].splitlines():
                if "warning" in line.lower() or "error" in line.lower():
                    failures.append("%s run wrote: %s" % (name, line))
        growth = (long["end_kb"] - short["end_kb"]) / short["end_kb"]
        if growth > 0.02:
            failures.append("the long run ends %.1f %% larger in memory than the short one" % (100 * growth))
        money = long["store"].get("Money", 0)
        if money <= START_MONEY:
            failures.append("no money earned: %.0f" % money)
        counters = sum(v for k, v in long["store"].items() if k.startswith(("res_Red_", "res_Green_")))
        if counters == 0:
            failures.append("no town counted a delivery")
        for name, run, seconds in (("short", short, args.seconds // 6), ("long", long, args.seconds)):
            print("%s run: %d game s in %.1f wall s, resident at its end %.1f MB" % (
                name, seconds, run["wall"], run["end_kb"] / 1024.0))
        print("money after the long run: %.0f (saved game: %d); towns' counters: %d" % (money, START_MONEY, counters))
        print("resident size at the end, long against short: %+.2f %%" % (100 * growth))
        if failures:
            print("\n".join(failures))
            sys.exit(1)
        print("soak passed")
    finally:
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    main()
