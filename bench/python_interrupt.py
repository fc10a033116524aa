# SPDX-License-Identifier: GPL-3.0-or-later
"""How soon Ctrl+C ends a long call of the Python module: a child interpreter runs the call,
this one sends SIGINT and the child notes when KeyboardInterrupt reached it (both clocks are
the system's monotonic clock). Prints the median and the largest latency per call.

    PYTHONPATH=build/python python3 bench/python_interrupt.py
"""
import os
import signal
import statistics
import subprocess
import sys
import time

CHILD = r"""
import sys, time
import airduel
s = airduel.Scenario()
calls = {
    "study": lambda: airduel.study(s, vary={"aircraftSpeed": range(1, 1_000_001)}, trials=100000, seed=1),
    "run": lambda: airduel.run(airduel.Scenario(aircraft_missile_count=1000, battery_missile_count=1000),
                               trials=2**31 - 1, seed=1),
    "goal_seek": lambda: airduel.goal_seek(s, vary={"aircraftSpeed": range(1, 1_000_001)},
                                           goal="aircraftDestroyed>=99", method="both", trials=100000),
}
print("ready", flush=True)
try:
    calls[sys.argv[1]]()
except KeyboardInterrupt:
    print(time.monotonic(), flush=True)
"""


def latency(call):
    child = subprocess.Popen([sys.executable, "-c", CHILD, call], stdout=subprocess.PIPE, text=True)
    child.stdout.readline()
    time.sleep(0.5)
    sent = time.monotonic()
    child.send_signal(signal.SIGINT)
    caught = float(child.stdout.readline())
    child.wait()
    return (caught - sent) * 1e3


if __name__ == "__main__":
    for call in ("study", "run", "goal_seek"):
        figures = [latency(call) for _ in range(11)]
        print(f"{call}: Ctrl+C to KeyboardInterrupt median {statistics.median(figures):.1f} ms, "
              f"largest {max(figures):.1f} ms")
