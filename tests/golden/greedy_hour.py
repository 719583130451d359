#!/usr/bin/env python3
"""The greedy bot's hour on the default map, kept as a digest of the game's state.

At fixed times of the bot's play (10, 30 and 60 minutes) the digest keeps the money and income,
every factory's and city's levels, the number of routes, and a hash of every key in the store; and
the list of milestones the bot reached. A change to the game's behaviour shows at once as a changed
line.

Check:
    python3 tests/golden/greedy_hour.py --sim build/freight-sim
Regenerate after changing the game's behaviour on purpose (commit the new digest with the change):
    python3 tests/golden/greedy_hour.py --sim build/freight-sim --write

The test command plays the bot once for every test that reads its hour: `--play DIR` keeps the runs
in DIR (dump_S.json, report_S.txt, and the hour's store file store_3600), and `--from DIR` checks the
digest of runs played there before.
"""
import argparse
import difflib
import hashlib
import json
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
DIGEST = os.path.join(HERE, "greedy_hour.digest")
CHECKPOINTS = (600, 1800, 3600)
REGENERATE = "python3 tests/golden/greedy_hour.py --sim build/freight-sim --write"


def play(sim, folder):
    """The bot's runs to each checkpoint, kept in `folder`; the last one also keeps its store file."""
    for seconds in CHECKPOINTS:  # nothing of an earlier play may pass for this one's
        for old in (dump_path(folder, seconds), report_path(folder, seconds)):
            if os.path.exists(old):
                os.remove(old)
    for seconds in CHECKPOINTS:
        command = [sim, "--bot", "greedy", "--seconds", str(seconds), "--dump", dump_path(folder, seconds)]
        if seconds == CHECKPOINTS[-1]:
            store = os.path.join(folder, "store_%d" % seconds)
            for leftover in (store, store + ".lock"):
                if os.path.exists(leftover):
                    os.remove(leftover)
            command += ["--store", store]
        result = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, check=False)
        if result.returncode != 0:
            sys.exit("freight-sim failed after %d s of play (exit %d):\n%s" % (seconds, result.returncode, result.stderr))
        with open(report_path(folder, seconds), "w", encoding="utf-8") as f:
            f.write(result.stdout)


def dump_path(folder, seconds):
    return os.path.join(folder, "dump_%d.json" % seconds)


def report_path(folder, seconds):
    return os.path.join(folder, "report_%d.txt" % seconds)


def read_run(folder, seconds):
    try:
        with open(dump_path(folder, seconds), encoding="utf-8") as f:
            dump = json.load(f)
        with open(report_path(folder, seconds), encoding="utf-8") as f:
            return dump, f.read()
    except OSError as e:
        sys.exit("the bot's run to %d s was not played into %s (%s); play it with --play" % (seconds, folder, e))


def state_lines(seconds, dump):
    """The state at one checkpoint, one line per part."""
    minutes = "%d min" % (seconds // 60)
    lines = []
    for obj in dump["objects"]:
        gc = obj.get("components", {}).get("GameController")
        if gc is not None:
            lines.append("%s  money %r income %r" % (minutes, gc["Money"], gc["Income"]))
            break
    factories, cities, routes = [], [], 0
    for obj in dump["objects"]:
        comps = obj.get("components", {})
        if "FactorySC" in comps and obj.get("activeInHierarchy"):
            f = comps["FactorySC"]
            factories.append("%s %d/%d/%d" % (obj["path"], f["Speed_Lvl"], f["Stock_Lvl"], f["Ship_Lvl"]))
        if "CityController" in comps and obj.get("activeInHierarchy"):
            cities.append("%s %d" % (obj["path"], comps["CityController"]["City_Lvl"]))
        if "/" not in obj["path"] and "_to_" in obj["name"]:
            routes += 1
    lines.append("%s  factories (speed/stock/carrier levels) %s" % (minutes, ", ".join(sorted(factories))))
    lines.append("%s  cities %s" % (minutes, ", ".join(sorted(cities))))
    lines.append("%s  routes %d" % (minutes, routes))
    store = json.dumps(dump["store"], sort_keys=True, separators=(",", ":"))
    lines.append("%s  store %d keys, sha256 %s" % (minutes, len(dump["store"]),
                                                     hashlib.sha256(store.encode("utf-8")).hexdigest()))
    return lines


def milestone_lines(report):
    """The bot's milestones: the lines before its balance report."""
    out = []
    for line in report.splitlines():
        if line.startswith("Balance report"):
            break
        if line.strip():
            out.append("milestone " + line.strip())
    return out


def digest(folder):
    lines = ["# The greedy bot's hour on the default map (tests/golden/greedy_hour.py).",
             "# Regenerate after a change in behaviour made on purpose: " + REGENERATE]
    report = ""
    for seconds in CHECKPOINTS:
        dump, report = read_run(folder, seconds)
        lines += state_lines(seconds, dump)
    lines += milestone_lines(report)
    return "\n".join(lines) + "\n"


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--sim", help="the freight-sim program")
    parser.add_argument("--play", metavar="DIR", help="only play the runs, keeping them in DIR")
    parser.add_argument("--from", dest="played", metavar="DIR", help="check the runs played into DIR before")
    parser.add_argument("--write", action="store_true", help="store the digest instead of checking it")
    parser.add_argument("--digest", default=DIGEST, help="the stored digest (default: beside this script)")
    args = parser.parse_args()
    if not args.played and not args.sim:
        parser.error("--sim is needed unless the runs come --from a folder")
    if args.play:
        if not args.sim:
            parser.error("--play needs --sim")
        os.makedirs(args.play, exist_ok=True)
        play(args.sim, args.play)
        print("played the greedy bot's runs into " + args.play)
        return 0
    if args.played:
        now = digest(args.played)
    else:
        with tempfile.TemporaryDirectory(prefix="freight-golden-") as folder:
            play(args.sim, folder)
            now = digest(folder)
    if args.write:
        with open(args.digest, "w", encoding="utf-8") as f:
            f.write(now)
        print("wrote " + args.digest)
        return 0
    try:
        with open(args.digest, encoding="utf-8") as f:
            stored = f.read()
    except OSError as e:
        print("no stored digest (%s); make it with: %s" % (e, REGENERATE))
        return 1
    if now == stored:
        print("the greedy bot's hour matches the stored digest")
        return 0
    sys.stdout.writelines(difflib.unified_diff(stored.splitlines(True), now.splitlines(True),
                                               "stored " + os.path.basename(args.digest), "this build"))
    print("\nThe game's behaviour changed. If that is intended, regenerate the digest and commit it with the "
          "change:\n    " + REGENERATE)
    return 1


if __name__ == "__main__":
    sys.exit(main())
