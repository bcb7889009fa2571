#!/usr/bin/python3
"""`ringwake --verify FILE|-` from the command line, as a board or a player would run it.

    tests/scenarios/verify_cli.py GAME SCRIPT [VALGRIND]

Races SCRIPT (race_verified.jsonl: the demo driver's best run of level 2) headless with a
preference file in a folder of its own, so the time trial leaves the run file beside it, and
then asks GAME about that file and about others made from it: each answer must be one JSON
line on standard output with the contract's keys, and the exit status 0 (valid), 1
(invalid) or 2 (refused unread) as the line says. Given VALGRIND, the kept run is also
replayed under its memcheck, which must find no use of uninitialised memory (nothing a
replay depends on may be left to chance). Prints one line per check and exits 1 if any
failed.
"""
import json
import os
import subprocess
import sys
import tempfile
import zlib

KEYS = ["course", "claimed", "time", "rings", "splits", "valid", "reason"]


def verify(game, path, stdin=None):
    args = [game, "--verify", path]
    run = subprocess.run(args, input=stdin, capture_output=True, timeout=120)
    lines = run.stdout.decode().strip().split("\n")
    if len(lines) != 1:
        raise AssertionError(f"{path}: {len(lines)} lines on standard output: {lines}")
    verdict = json.loads(lines[0])
    if list(verdict) != KEYS:
        raise AssertionError(f"the line's keys are {list(verdict)}, not {KEYS}")
    return run.returncode, verdict


def resealed(data):
    body = data[:-4]
    return body + zlib.crc32(body).to_bytes(4, "little")


def main():
    game, script = sys.argv[1], sys.argv[2]
    valgrind = sys.argv[3] if len(sys.argv) > 3 else None
    failed = passed = 0

    def check(name, ok, detail):
        nonlocal failed, passed
        print(("PASS " if ok else "FAIL ") + name + ": " + detail)
        failed += 0 if ok else 1
        passed += 1 if ok else 0

    with tempfile.TemporaryDirectory() as folder:
        prefs = os.path.join(folder, "prefs.txt")
        race = subprocess.run([game, "--headless", "--script", script, "--scene", "0",
                               "--prefs", prefs], capture_output=True, timeout=300)
        run_file = os.path.join(folder, "prefs.run2.bin")
        check("the race keeps its run beside the records", race.returncode == 0
              and os.path.exists(run_file), f"exit {race.returncode}")
        if failed:
            return 1
        with open(run_file, "rb") as f:
            data = f.read()
        trial = json.loads(race.stdout.decode().strip().split("\n")[-1])["values"]
        best = round(trial["TimeTrial:TimeTrial"]["LastTime"], 2)

        status, v = verify(game, run_file)
        check("a kept run verifies", status == 0 and v["valid"] and v["reason"] == "",
              f"exit {status}: {v}")
        check("to the time the race showed", v["time"] == v["claimed"] == best,
              f"{v['time']} s, the race {best} s")
        check("with its rings and splits", v["course"] == 2 and v["rings"] >= 7
              and len(v["splits"]) == v["rings"], f"{v['rings']} rings")

        status, again = verify(game, "-", stdin=data)
        check("standard input reads the same", status == 0 and again == v, f"exit {status}")

        claimed = bytearray(data)
        claimed[28] ^= 0x04  # the claimed time, four hundredths off, resealed
        status, forged = verify(game, "-", stdin=resealed(bytes(claimed)))
        check("a forged claim is invalid", status == 1 and not forged["valid"]
              and forged["time"] == best and "not the claimed" in forged["reason"],
              f"exit {status}: {forged['reason']}")

        flipped = bytearray(data)
        flipped[len(data) // 2] ^= 0x01
        status, damaged = verify(game, "-", stdin=bytes(flipped))
        check("a damaged file is refused unread", status == 2 and not damaged["valid"]
              and "checksum" in damaged["reason"] and damaged["time"] is None,
              f"exit {status}: {damaged['reason']}")

        status, junk = verify(game, "-", stdin=b"not a run\n")
        check("what is no run file is refused", status == 2 and junk["course"] == -1,
              f"exit {status}: {junk['reason']}")

        status, huge = verify(game, "-", stdin=b"RWRN" + bytes(200 * 1024))
        check("a file past the size limit is refused", status == 2 and "larger" in huge["reason"],
              f"exit {status}: {huge['reason']}")

        status, missing = verify(game, os.path.join(folder, "none.bin"))
        check("a missing file is refused", status == 2 and "cannot open" in missing["reason"],
              f"exit {status}: {missing['reason']}")

        if valgrind:
            checked = subprocess.run([valgrind, "--error-exitcode=9", "--track-origins=yes", game,
                                      "--verify", run_file], capture_output=True, timeout=900)
            summary = [line for line in checked.stderr.decode().split("\n")
                       if "ERROR SUMMARY" in line]
            check("memcheck finds nothing uninitialised in a replay", checked.returncode == 0
                  and json.loads(checked.stdout.decode())["valid"],
                  f"exit {checked.returncode}; {summary[-1] if summary else 'no summary'}")
    print(f"{passed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
