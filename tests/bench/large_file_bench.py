#!/usr/bin/env python3
"""Speed and memory on large files: for each size, makes a 2008 file with make_large_mdf.py and times, in
one run and on a warm cache, `cat FILE > /dev/null`, the analysis (`tovanel-probe catalog`), every row
of the big table (`tovanel-probe rows FILE "Order Details"`) and a whole saving (`tovanel-probe save`).

    large_file_bench.py --probe PATH [--sizes 10,100,1024] [--work DIR]

Not a test: it prints figures and fails only when a command fails. The made files stay in the work
folder (default build/bench) and are reused by the next run; the saved scripts are deleted.
"""
import argparse
import json
import os
import shutil
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
TABLE = "Order Details"


def run(argv, stdout=subprocess.DEVNULL):
    """Runs argv; returns (wall seconds, user seconds, system seconds, peak resident MiB)."""
    start = time.monotonic()
    process = subprocess.Popen(argv, stdout=stdout, stderr=subprocess.PIPE)
    _, status, usage = os.wait4(process.pid, 0)
    wall = time.monotonic() - start
    process.returncode = os.waitstatus_to_exitcode(status)
    err = process.stderr.read().decode(errors="replace")
    process.stderr.close()
    if process.returncode != 0:
        sys.exit("%s failed (%d): %s" % (" ".join(argv), process.returncode, err.strip()))
    return wall, usage.ru_utime, usage.ru_stime, usage.ru_maxrss / 1024.0


def folder_bytes(path):
    total = 0
    for root, _, files in os.walk(path):
        for name in files:
            total += os.path.getsize(os.path.join(root, name))
    return total


def measure(probe, path, work):
    run(["cat", path])  # warm the cache
    cat = run(["cat", path])[0]
    catalog = subprocess.run([probe, "catalog", path], check=True, capture_output=True).stdout
    rows = next(t["rowCount"] for t in json.loads(catalog)["tables"] if t["name"] == TABLE)
    analysis = run([probe, "catalog", path])
    table_rows = run([probe, "rows", path, TABLE])
    out = os.path.join(work, "saved")
    shutil.rmtree(out, ignore_errors=True)
    save = run([probe, "save", path, out])
    written = folder_bytes(out)
    shutil.rmtree(out, ignore_errors=True)
    return {"cat": cat, "analysis": analysis, "rows": table_rows, "save": save, "rowCount": rows,
            "written": written}


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--probe", required=True)
    parser.add_argument("--sizes", default="10,100,1024", help="file sizes in MiB, comma-separated")
    parser.add_argument("--work", default=os.path.join(HERE, "..", "..", "build", "bench"))
    args = parser.parse_args()
    os.makedirs(args.work, exist_ok=True)

    print("| job | size | figures |")
    print("|---|---|---|")
    for size in (int(s) for s in args.sizes.split(",")):
        path = os.path.join(args.work, "northwind-%dmb.mdf" % size)
        if not os.path.exists(path):
            subprocess.run([sys.executable, os.path.join(HERE, "make_large_mdf.py"), path, "--megabytes", str(size)],
                           check=True, stdout=subprocess.DEVNULL)
        m = measure(args.probe, path, args.work)
        a, r, s = m["analysis"], m["rows"], m["save"]
        label = "%d MB" % size if size < 1024 else "%g GiB" % (size / 1024.0)
        print("| analysis | %s | %.2f s, %.1f x cat (cat %.3f s), peak %.0f MiB |"
              % (label, a[0], a[0] / max(m["cat"], 1e-6), m["cat"], a[3]))
        print("| rows | %s | %.2f s (user %.2f, sys %.2f), peak %.0f MiB, %d rows, %.2f M rows/s |"
              % (label, r[0], r[1], r[2], r[3], m["rowCount"], m["rowCount"] / r[0] / 1e6))
        print("| save | %s | %.2f s (user %.2f, sys %.2f), peak %.0f MiB, %.0f MB written, %.0f MB/s |"
              % (label, s[0], s[1], s[2], s[3], m["written"] / 1e6, m["written"] / 1e6 / s[0]))
        sys.stdout.flush()


if __name__ == "__main__":
    main()
