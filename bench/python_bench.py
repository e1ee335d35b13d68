#!/usr/bin/env python3
"""Times the Python module trafo against trafo-batch of the same build.

    /usr/bin/python3 bench/python_bench.py [BUILD]    (default: build/default)

1. A sweep of 1,024 designs (both types and criteria, 256 frequencies) at -j 4: the wall time of
   trafo.sweep in this process against that of the trafo-batch program writing the CSV (medians).
2. One trafo.design call on the sample problem (shell-type, minimum mass) against the legacy
   design alone: the C++ benchmark WholeDesign/shell when BUILD/../bench/bench/trafo_bench exists
   (cmake --preset bench), else trafo-batch's processor time per design of 2,048 equal designs at
   -j 1. The difference is the call's overhead.
Run it on an otherwise idle machine; the figures are medians of several runs, the sweeps'
alternating between the two.
"""

import json
import os
import resource
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BUILD = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build/default"))
sys.path.insert(0, os.path.join(BUILD, "python"))
import trafo  # noqa: E402

BATCH = os.path.join(BUILD, "src/batch/trafo-batch")
CPP_BENCH = os.path.join(BUILD, "..", "bench", "bench", "trafo_bench")
JOBS = 4
RUNS = int(os.environ.get("RUNS", "9"))

SAMPLE = dict(Ko=0.3, Kc=0.95, Kf=1.11, R=1.2, Pg=100, B1=1, AF=2, Fn=50, Fv=1000, GMH=1.3,
              GMK=1.7, gc_density=7.65, F1=50, P1=1.5, alpha=0.0012, gk_density=8.9, t_max=50,
              F=400, b_lo=0.2, b_hi=1.5, j_lo=1, j_hi=6, x_lo=0.5, x_hi=3, y_lo=0.5, y_hi=3,
              z_lo=0.5, z_hi=4)


def median_wall(run, runs=RUNS):
    times = []
    for _ in range(runs):
        start = time.perf_counter()
        run()
        times.append(time.perf_counter() - start)
    return statistics.median(times)


def batch(*args):
    subprocess.run([BATCH, *args], stdout=subprocess.DEVNULL, check=True)


def main():
    with tempfile.TemporaryDirectory() as folder:
        data = os.path.join(folder, "data.txt")
        trafo.Problem(**SAMPLE).write_data_file(data)
        problem = trafo.read_data_file(data)

        sweep = dict(type="shell,toroid", criterion="mass,volume", sweep={"F": "50:2000:256"})
        options = ["-t", "shell,toroid", "-c", "mass,volume", "-f", "csv", "--sweep",
                   "F=50:2000:256"]
        for jobs in (1, JOBS):
            # One of each in turn, so that a change of the machine's load falls on both alike.
            pairs = [(median_wall(lambda: trafo.sweep(problem, jobs=jobs, **sweep), 1),
                      median_wall(lambda: batch("-j", str(jobs), *options, data), 1))
                     for _ in range(RUNS)]
            python = statistics.median(p for p, _ in pairs)
            program = statistics.median(b for _, b in pairs)
            print(f"1,024 designs at -j {jobs}: trafo.sweep {python * 1000:.1f} ms, trafo-batch "
                  f"{program * 1000:.1f} ms: {100 * (python / program - 1):+.1f} %")

        calls = 2000
        call = median_wall(lambda: [trafo.design(problem) for _ in range(calls)], 5) / calls
        if os.access(CPP_BENCH, os.X_OK):
            out = subprocess.run([CPP_BENCH, "--benchmark_filter=WholeDesign/shell",
                                  "--benchmark_repetitions=5", "--benchmark_format=json"],
                                 capture_output=True, text=True, check=True).stdout
            runs = [b for b in json.loads(out)["benchmarks"] if b.get("aggregate_name") == "median"]
            alone, source = runs[0]["real_time"] / 1000, "trafo_bench WholeDesign/shell"
        else:
            before = resource.getrusage(resource.RUSAGE_CHILDREN)
            batch("-j", "1", "-t", "shell", "-c", "mass", "-f", "csv", "--sweep",
                  "F=400:400:2048", data)
            after = resource.getrusage(resource.RUSAGE_CHILDREN)
            cpu = (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)
            alone, source = cpu / 2048, "trafo-batch -j 1, processor time per design"
        print(f"one design: trafo.design {call * 1e6:.1f} us, the design alone {alone * 1e6:.1f} us "
              f"({source}): overhead {(call - alone) * 1e6:.1f} us, "
              f"{100 * (call / alone - 1):.1f} %")


if __name__ == "__main__":
    main()
