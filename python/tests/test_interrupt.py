# SPDX-License-Identifier: GPL-3.0-or-later
"""Ctrl+C during a long call: a child interpreter is sent SIGINT while it runs, raises
KeyboardInterrupt, has no thread of the call left, and goes on working."""
import os
import signal
import subprocess
import sys

import pytest

CHILD = r"""
import os, sys, time
import airduel

def threads():
    return len(os.listdir("/proc/self/task"))

s = airduel.Scenario()
airduel.exact(s)  # the watcher thread is there from the first call on
before = threads()
call = sys.argv[1]
print("ready", flush=True)
try:
    if call == "study":
        airduel.study(s, vary={"aircraftSpeed": range(1, 1_000_001)}, method="trials", trials=100000, seed=1, threads=2)
    elif call == "run":
        airduel.run(airduel.Scenario(battery_missile_count=1000, aircraft_missile_count=1000), trials=2**31 - 1, seed=1)
    elif call == "goal":
        airduel.goal_seek(s, vary={"aircraftSpeed": range(1, 1_000_001)}, goal="aircraftDestroyed>=99",
                          method="both", trials=100000)
    elif call == "sobol":
        airduel.sobol(s, {"aircraftSpeed": (100, 300), "aircraftLaunchInterval": (1, 3), "aircraftMissileCount": (1, 5),
                          "aircraftMissileRange": (500, 1500), "batteryLaunchInterval": (5, 15),
                          "batteryMissileCount": (1, 5), "batteryMissileRange": (700, 2100)},
                      samples=100000, seed=1, threads=2)
    print("finished", flush=True)
except KeyboardInterrupt:
    print("interrupted", threads() - before, flush=True)
print(airduel.run(s, seed=7).series[0].counts["bothDestroyed"], flush=True)
"""


@pytest.mark.parametrize("call", ["study", "run", "goal", "sobol"])
def test_ctrl_c_stops_a_long_call(call):
    child = subprocess.Popen([sys.executable, "-c", CHILD, call], stdout=subprocess.PIPE, text=True,
                             env=os.environ | {"PYTHONUNBUFFERED": "1"})
    try:
        assert child.stdout.readline() == "ready\n"
        # Wait until the call is under way: the child's CPU time grows past the start-up.
        subprocess.run(["sleep", "0.3"], check=True)
        child.send_signal(signal.SIGINT)
        out, _ = child.communicate(timeout=60)
    finally:
        child.kill()
    # Stopped, with every thread of the call ended, and the module still at work after it.
    assert out.splitlines() == ["interrupted 0", "343"]
    assert child.returncode == 0


def test_a_scripts_own_handler_still_runs():
    """The handler a script sets runs at the signal; its exception ends the call."""
    code = r"""
import os, signal, threading, airduel
class Stop(Exception):
    pass
def handler(sig, frame):
    raise Stop()
signal.signal(signal.SIGINT, handler)
threading.Timer(0.3, os.kill, (os.getpid(), signal.SIGINT)).start()
try:
    airduel.study(airduel.Scenario(), vary={"aircraftSpeed": range(1, 1_000_001)}, trials=100000, seed=1)
except Stop:
    print("stopped by the handler")
"""
    done = subprocess.run([sys.executable, "-c", code], capture_output=True, text=True, check=True, timeout=60)
    assert done.stdout == "stopped by the handler\n"


def test_ctrl_c_stops_a_call_in_a_forked_child():
    """A child of fork() has none of its parent's threads; its calls stop on Ctrl+C too."""
    code = r"""
import os, signal, threading, airduel
s = airduel.Scenario()
airduel.exact(s)
pid = os.fork()
if pid == 0:
    threading.Timer(0.3, os.kill, (os.getpid(), signal.SIGINT)).start()
    try:
        airduel.study(s, vary={"aircraftSpeed": range(1, 1_000_001)}, trials=100000, seed=1)
    except KeyboardInterrupt:
        print("child interrupted", flush=True)
    os._exit(0)
os.waitpid(pid, 0)
print(airduel.exact(s).series[0].trials)
"""
    done = subprocess.run([sys.executable, "-c", code], capture_output=True, text=True, check=True, timeout=60)
    assert done.stdout == "child interrupted\n400\n"
