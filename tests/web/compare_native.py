#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The web build's headless program against the native one, on the same content and seed.

  compare_native.py bots   --web BIN --native BIN --source DIR --work DIR [--levels N]
      each bot's result lines (level, recipe, result, seconds, coins, paid, wallet) over levels
      1 to N (50) are the same
  compare_native.py traces --web BIN --native BIN --source DIR --work DIR
      every QA script writes the same trace, byte for byte, and prints the same output, but for
      the printed numbers in FLOAT_FIELDS, which come from the maths library (a tangent, a power)
      and may differ there in their last digits
  compare_native.py speed  --web BIN --native BIN --source DIR --work DIR [--levels N]
      prints the simulated seconds over the wall seconds of the perfect bot over N (20) levels,
      for both programs and their ratio (a timed command, not a test: it never fails on speed)

Both programs run one after the other in the same fresh save folder, so that nothing but the
program differs. Exit code 0 when everything matches, 1 otherwise (with the first differences),
77 when the native program is missing (ctest's skip code).
"""
import argparse
import json
import math
import os
import re
import shutil
import subprocess
import sys
import time

SEED = "1"
BOTS = ("perfect", "human")
BOT_FIELDS = ("level", "recipe", "result", "seconds", "coins", "paid", "wallet")
# Dump values that are worked out from the libm of the program (the camera's projection of the
# rival's marker: a tangent of the field of view) and printed as floats: the web's musl and the
# desktop's glibc round their last bits differently. Compared to a relative 1e-6.
FLOAT_FIELDS = (re.compile(r"^readability\.rivalMarker\.position\.\d+$"),)
FLOAT_TOLERANCE = 1e-6


def run(program, data, resources, *args):
    shutil.rmtree(data, ignore_errors=True)
    os.makedirs(data)
    command = [program, "--headless", "--seed", SEED, "--data-dir", data, "--resources", resources]
    command += list(args)
    done = subprocess.run(command, capture_output=True, text=True)
    return done.returncode, done.stdout, done.stderr


def bot_lines(output):
    lines = []
    for line in output.splitlines():
        if not line.startswith("level="):
            continue
        fields = dict(part.split("=", 1) for part in line.split() if "=" in part)
        lines.append({name: fields.get(name) for name in BOT_FIELDS})
    return lines


def compare_bots(options):
    resources = os.path.join(options.source, "resources")
    ok = True
    for bot in BOTS:
        results = {}
        for name, program in (("native", options.native), ("web", options.web)):
            code, out, err = run(program, os.path.join(options.work, "data"), resources,
                                 "--bot", bot, "--levels", str(options.levels))
            if code != 0:
                print(f"{name} {bot} bot exited with {code}: {err.strip()}")
                return 1
            results[name] = bot_lines(out)
        native, web = results["native"], results["web"]
        if len(native) != options.levels:
            print(f"the native {bot} bot printed {len(native)} result lines, not {options.levels}")
            ok = False
        for index, (a, b) in enumerate(zip(native, web)):
            if a != b:
                print(f"{bot} bot, line {index + 1}:\n  native {a}\n  web    {b}")
                ok = False
                break
        if len(native) != len(web):
            print(f"{bot} bot: {len(native)} native lines, {len(web)} web lines")
            ok = False
        if ok:
            print(f"{bot} bot: {len(native)} levels, every line the same")
    return 0 if ok else 1


def scripts(source):
    tests = os.path.join(source, "tests", "scripts")
    suites = [(os.path.join(tests, "resources"), tests, ""),
              (os.path.join(source, "resources"), os.path.join(tests, "menus"), "menus_"),
              (os.path.join(tests, "cutscene", "resources"), os.path.join(tests, "cutscene"),
               "cut_")]
    for resources, folder, prefix in suites:
        for name in sorted(os.listdir(folder)):
            if name.endswith(".jsonl"):
                yield prefix + name[:-len(".jsonl")], resources, os.path.join(folder, name)


def float_field(path):
    return any(pattern.match(path) for pattern in FLOAT_FIELDS)


def json_differences(a, b, path, found):
    if isinstance(a, dict) and isinstance(b, dict):
        for key in sorted(set(a) | set(b)):
            child = f"{path}.{key}" if path else key
            if key not in a or key not in b:
                found.append(f"{child}: only in {'web' if key in b else 'native'}")
            else:
                json_differences(a[key], b[key], child, found)
    elif isinstance(a, list) and isinstance(b, list) and len(a) == len(b):
        for index, (x, y) in enumerate(zip(a, b)):
            json_differences(x, y, f"{path}.{index}", found)
    elif (isinstance(a, float) and isinstance(b, float) and float_field(path) and
          math.isclose(a, b, rel_tol=FLOAT_TOLERANCE)):
        return
    elif a != b or type(a) is not type(b):
        found.append(f"{path}: native {a!r}, web {b!r}")


def output_differences(native, web):
    a, b = native.splitlines(), web.splitlines()
    if len(a) != len(b):
        return [f"{len(a)} native lines of output, {len(b)} web lines"]
    found = []
    for number, (x, y) in enumerate(zip(a, b), 1):
        if x == y:
            continue
        try:
            json_differences(json.loads(x), json.loads(y), "", found)
        except ValueError:
            found.append(f"line {number}: native {x!r}, web {y!r}")
    return found


def compare_traces(options):
    ok = True
    count = 0
    data = os.path.join(options.work, "data")
    for name, resources, script in scripts(options.source):
        runs = {}
        for side, program in (("native", options.native), ("web", options.web)):
            trace = os.path.join(options.work, f"{name}.{side}.trace")
            code, out, err = run(program, data, resources, "--script", script, "--trace", trace)
            with open(trace, "rb") as written:
                runs[side] = (code, out, written.read())
        (native_code, native_out, native_trace), (web_code, web_out, web_trace) = (
            runs["native"], runs["web"])
        problems = []
        if native_code != web_code:
            problems.append(f"exit code: native {native_code}, web {web_code}")
        if native_trace != web_trace:
            problems.append("the traces differ: " + os.path.join(options.work, name) + ".*.trace")
        problems += output_differences(native_out, web_out)
        count += 1
        if problems:
            ok = False
            print(f"{name}:")
            for problem in problems[:10]:
                print(f"  {problem}")
    if ok:
        print(f"{count} scripts: the same traces and output")
    return 0 if ok else 1


def measure_speed(options):
    resources = os.path.join(options.source, "resources")
    figures = {}
    for side, program in (("native", options.native), ("web", options.web)):
        start = time.monotonic()
        code, out, err = run(program, os.path.join(options.work, "data"), resources,
                             "--bot", "perfect", "--levels", str(options.levels))
        wall = time.monotonic() - start
        if code != 0:
            print(f"{side} bot exited with {code}: {err.strip()}")
            return 1
        simulated = sum(float(line["seconds"]) for line in bot_lines(out))
        figures[side] = simulated / wall
        print(f"{side}: {options.levels} perfect-bot levels, {simulated:.1f} s simulated in "
              f"{wall:.2f} s wall: {figures[side]:.0f}x real time")
    print(f"web over native: {figures['web'] / figures['native']:.2f}")
    return 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("mode", choices=("bots", "traces", "speed"))
    parser.add_argument("--web", required=True)
    parser.add_argument("--native", required=True)
    parser.add_argument("--source", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("--levels", type=int)
    options = parser.parse_args()
    if not os.access(options.native, os.X_OK):
        print(f"no native program at {options.native}: build the release preset first "
              "(or set HR_NATIVE_HUSHRUN)")
        return 77
    if options.levels is None:
        options.levels = 20 if options.mode == "speed" else 50
    os.makedirs(options.work, exist_ok=True)
    return {"bots": compare_bots, "traces": compare_traces, "speed": measure_speed}[options.mode](
        options)


if __name__ == "__main__":
    sys.exit(main())
