# SPDX-License-Identifier: GPL-3.0-or-later
"""Figures of the Python module, each a median of repeated measurements:

  exact     airduel.exact on the initial inputs, per call, in CPU time of the calling
            thread, in turn with the same work called from C++ in the same interpreter
            (build/bench/python/airduel_bench_core, built with -DAIRDUEL_BENCH=ON);
  study     airduel.study of 1,000 exact points (batteryMissileCount 1..1000), wall time
            and the process's CPU time (all threads), pandas imported beforehand;
  import    `python3 -c "import airduel"` against `python3 -c pass`, whole processes in
            turn, wall time.

Run with the build tree's package: PYTHONPATH=build/python python3 bench/python_module.py
(pinned: taskset -c 1 ...).
"""
import os
import statistics
import subprocess
import sys
import time
import timeit

import airduel

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(airduel.__file__)), "..", "bench", "python"))
import airduel_bench_core  # noqa: E402


def exact_per_call(calls=2000):
    """Microseconds of CPU per call: the module's, the C++ call's, and their differences."""
    s = airduel.Scenario.initial()
    timer = timeit.Timer(lambda: airduel.exact(s), timer=time.thread_time)
    module, core = [], []
    for _ in range(21):
        module.append(timer.timeit(number=calls) / calls * 1e6)
        core.append(airduel_bench_core.exact_with_plan(calls) / calls * 1e6)
    return module, core, [m - c for m, c in zip(module, core)]


def study_1000():
    import pandas  # noqa: F401  imported once, as in a notebook

    s = airduel.Scenario.initial()
    vary = {"batteryMissileCount": range(1, 1001)}
    airduel.study(s, vary=vary, method="exact")
    wall, cpu = [], []
    for _ in range(21):
        wall.append(timeit.timeit(lambda: airduel.study(s, vary=vary, method="exact"), number=1) * 1e3)
        cpu.append(timeit.timeit(lambda: airduel.study(s, vary=vary, method="exact"), number=1,
                                 timer=time.process_time) * 1e3)
    return wall, cpu


def import_time():
    bare, module = [], []
    for _ in range(21):
        for code, into in (("pass", bare), ("import airduel", module)):
            start = time.perf_counter()
            subprocess.run([sys.executable, "-c", code], check=True)
            into.append((time.perf_counter() - start) * 1e3)
    return statistics.median(bare), statistics.median(module), statistics.median(m - b for b, m in zip(bare, module))


if __name__ == "__main__":
    module, core, above = exact_per_call()
    print(f"exact: module {statistics.median(module):.2f} us, C++ {statistics.median(core):.2f} us CPU per call, "
          f"difference {statistics.median(above):.2f} us (pair by pair)")
    wall, cpu = study_1000()
    print(f"study of 1,000 exact points: {statistics.median(wall):.2f} ms wall (min {min(wall):.2f}), "
          f"{statistics.median(cpu):.2f} ms CPU of the process (min {min(cpu):.2f})")
    bare, module, above = import_time()
    print(f"import: python3 -c pass {bare:.1f} ms, import airduel {module:.1f} ms, difference {above:.1f} ms")
