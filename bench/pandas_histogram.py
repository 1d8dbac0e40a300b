#!/usr/bin/env python3
"""bench_histogram's read and group-by mean of histogram data files (FOLDER/run*.txt) with
pandas; prints the line pandas_output.py prints."""
import glob
import resource
import sys
import time

import pandas as pd

from pandas_output import rss_kb


def main():
    folder = sys.argv[1]
    files = sorted(glob.glob(folder + "/run*.txt"))
    base = rss_kb()
    start = time.perf_counter()
    # The last two header names (Histogram=, Units=) have no field.
    frames = []
    for f in files:
        with open(f) as stream:
            names = stream.readline().split()
        frames.append(pd.read_csv(f, sep=r"\s+", skiprows=1, header=None, names=names[:-2], na_values=["***"]))
    data = pd.concat(frames, ignore_index=True)
    keys = [n for n in data.columns if "@" not in n]
    classes = [n for n in data.columns if "@" in n]
    grouped = data.groupby(keys, sort=False)[classes]
    mean = grouped.mean()
    std = grouped.std(ddof=0)  # population deviation, as the program computes it
    seconds = time.perf_counter() - start
    peak = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss
    print(f"seconds={seconds:.4f} rows={len(data)} groups={len(mean)} peak_kb={peak} base_kb={base}")
    assert len(std) == len(mean)


if __name__ == "__main__":
    main()
