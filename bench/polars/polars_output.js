// The same read and group-by as bench_output, done by polars (nodejs-polars, the engine of the
// Python package) with its threads (as many as the process may use), for comparison.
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
// The population deviation, as the program computes it: this std() divides by n - 1 (it takes no
// ddof), so it is scaled by sqrt((n - 1) / n).
const n = pl.col("BA").count().cast(pl.Float64);
const result = data
  .groupBy(keys)
  .agg(
    pl.col("BA").mean().alias("mean"),
    pl.col("BA").std().mul(n.sub(1).div(n).pow(0.5)).fillNull(0).alias("std"),
    pl.col("BA").count().alias("n")
  )
  .collectSync();
const seconds = Number(process.hrtime.bigint() - start) / 1e9;
const rows = result.getColumn("n").sum();
console.log(
  `seconds=${seconds.toFixed(4)} rows=${rows} groups=${result.height} ` +
    `sum_mean=${result.getColumn("mean").sum().toExponential(15)} sum_std=${result.getColumn("std").sum().toExponential(15)}`
);
