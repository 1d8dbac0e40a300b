// The same read and group-by mean as bench_output, done by polars (nodejs-polars, the engine of
// the Python package) with its threads, for comparison.
// Usage: node polars_output.js FOLDER  (reads FOLDER/run*.txt)
// Prints one line: seconds=<read+group-by time> rows=<rows> groups=<groups> sum_mean=<sum> sum_std=<sum>
const pl = require("nodejs-polars");
const fs = require("fs");
const path = require("path");

const folder = process.argv[2];
const files = fs.readdirSync(folder).filter((f) => /^run.*\.txt$/.test(f)).sort().map((f) => path.join(folder, f));
const start = process.hrtime.bigint();
const frames = files.map((f) => pl.scanCSV(f, { sep: " " }));
const data = pl.concat(frames);
const keys = ["Plot$", "Stand$", "Species&", "Year"];
// population deviation, as the program computes it (this std() has no ddof)
const result = data
  .groupBy(keys)
  .agg(pl.col("BA").mean().alias("mean"), pl.col("BA").sub(pl.col("BA").mean()).pow(2).mean().pow(0.5).alias("std"), pl.col("BA").count().alias("n"))
  .collectSync();
const seconds = Number(process.hrtime.bigint() - start) / 1e9;
const rows = result.getColumn("n").sum();
console.log(
  `seconds=${seconds.toFixed(4)} rows=${rows} groups=${result.height} ` +
    `sum_mean=${result.getColumn("mean").sum().toFixed(6)} sum_std=${result.getColumn("std").sum().toFixed(6)}`
);
