#!/usr/bin/env python3
"""The same read and group-by as bench_output, done with pandas, for comparison.

Usage: pandas_output.py FOLDER  (reads FOLDER/run*.txt)
Prints one line: seconds=<read+group-by time> rows=<rows> groups=<groups> sum_mean=<sum>
sum_std=<sum> peak_kb=<peak RSS> base_kb=<RSS after import>
"""
import glob
import resource
import sys
import time

import numpy as np
import pandas as pd


def rss_kb():
    with open("/proc/self/status") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return 0


def main():
    folder = sys.argv[1]
    files = sorted(glob.glob(folder + "/run*.txt"))
    base = rss_kb()
    start = time.perf_counter()
    frames = [pd.read_csv(f, sep=r"\s+") for f in files]
    data = pd.concat(frames, ignore_index=True)
    keys = ["Plot$", "Stand$", "Species&", "Year"]
    # one grouping for the mean, the deviation and the count
    result = data.groupby(keys, sort=False)["BA"].agg(["mean", "std", "count"])
    # the population deviation, as the program computes it: std divides by n - 1
    n = result["count"]
    result["std"] = (result["std"] * np.sqrt((n - 1) / n)).where(n > 1, 0.0)
    seconds = time.perf_counter() - start
    peak = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss
    print(
        f"seconds={seconds:.4f} rows={int(n.sum())} groups={len(result)} "
        f"sum_mean={result['mean'].sum():.15e} sum_std={result['std'].sum():.15e} peak_kb={peak} base_kb={base}"
    )


if __name__ == "__main__":
    main()
