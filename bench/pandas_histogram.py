#!/usr/bin/env python3
"""bench_histogram's peer: reads the histogram data files FOLDER/run*.txt with pandas and
averages them per time, strata and category value (mean and population standard deviation of
each class, in one grouping). Prints its time (reading to averages, in process), its peak
memory and what it found, for the benchmark to check against ours."""
import glob
import resource
import sys
import time

import numpy as np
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
    stats = data.groupby(keys, sort=False)[classes].agg(["mean", "std", "count"])
    mean = stats.xs("mean", axis=1, level=1)
    count = stats.xs("count", axis=1, level=1)
    # The population deviation, as the program computes it; a single value has none.
    with np.errstate(divide="ignore", invalid="ignore"):
        std = (stats.xs("std", axis=1, level=1) * np.sqrt((count - 1) / count)).where(count != 1, 0.0)
    seconds = time.perf_counter() - start
    peak = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss
    print(f"seconds={seconds:.4f} rows={len(data)} groups={len(mean)} peak_kb={peak} base_kb={base} "
          f"means={np.nansum(mean.to_numpy()):.17g} deviations={np.nansum(std.to_numpy()):.17g}")


if __name__ == "__main__":
    main()
