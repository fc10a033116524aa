# SPDX-License-Identifier: GPL-3.0-or-later
"""airduel: the Monte-Carlo duel of an air-defence battery and an attack aircraft.

The same core as the window program and the batch program airduel-cli, for scripts and
notebooks::

    import airduel
    s = airduel.Scenario.initial()
    airduel.exact(s)                      # the exact expected shares, as --method exact
    airduel.run(s, seed=7)                # three trial series, as --seed 7
    airduel.study(s, vary={"batteryMissileCount": range(1, 101)}, method="exact")
    airduel.goal_seek(s, vary={"batteryMissileCount": range(1, 101)},
                      goal="aircraftDestroyed>=90")

Names of inputs, outcomes and measures in data (dictionary keys, columns) are the batch
program's (aircraftSpeed, batteryDestroyedOnly, aircraftDestroyed, ...); keyword
arguments are Python's (aircraft_speed=...). NumPy and pandas are imported only by the
calls that return tables.
"""

# Every public name the compiled part binds (each area of the core in a file of its own
# there), and the tables' Python side below.
from ._core import *  # noqa: F401,F403
from ._core import RunResult
from . import _core

__all__ = sorted({name for name in dir(_core) if not name.startswith("_")} | {"GoalResult", "goal_seek", "study"})
__version__ = _core.__version__


def _table(columns, info):
    """A pandas DataFrame of the columns where pandas is installed, else the dict of arrays."""
    import numpy

    columns["error"] = numpy.array(columns["error"], dtype=object)
    try:
        import pandas
    except ImportError:
        return columns
    frame = pandas.DataFrame(columns)
    frame.attrs.update(info)
    return frame


def study(scenario, vary, method="trials", trials=None, seed=None, threads=None):
    """A parameter study: one series per point of a grid over one or two inputs.

    airduel-cli --vary ... on the same runner. Each point runs on a fresh state with its own
    random stream (point i draws from stream i of `seed`), so the result does not depend on
    the threads.

    scenario: the base inputs (a Scenario).
    vary: {field: values}, one or two fields by the batch program's names; values an
        iterable of whole numbers (range(1, 1001)) or a text in --vary's syntax
        ("1:1000", "100:1000:100", "5,10,20"). With two, the first changes slowest.
    method: 'trials' (default), 'exact' (the exact expected shares, no draw) or 'both'.
    trials: trials per point (default 10000); with 'exact' the size of the series whose
        expectation is computed.
    seed: the study's seed (default: from the clock; see the result's attrs['seed']).
    threads: threads to use (default: OMP_NUM_THREADS, else one per core).

    Returns a pandas DataFrame (a dict of NumPy arrays without pandas), one row per point:
    index; a column per varied field; per measure (batteryDestroyedOnly,
    aircraftDestroyedOnly, bothDestroyed, bothIntact, none, aircraftDestroyed,
    batteryDestroyed, aircraftSurvives, batterySurvives) its share in percent under its
    own name (the trials' estimate; with 'exact' the exact share) and beside it, as the
    batch program's CSV names them, <measure>Count, <measure>Low, <measure>High (trials,
    the 95 % Wilson interval), <measure>Expected, <measure>ExpectedPercent (exact),
    <measure>Z (both); faultProbability (exact); error (the message of a point whose
    series faulted or was refused, else None). The DataFrame's attrs hold method, inputs,
    trials, seed and vary. Ctrl+C stops every thread and raises KeyboardInterrupt.
    """
    return _table(*_core._study(scenario, vary, method, trials, seed, threads))


class GoalResult:
    """The answer of goal_seek(): the batch program's goalSummary, and the points.

    expression: the goal as typed ("aircraftDestroyed>=90").
    met: the runs of values [from, to] where the goal is met (two varied inputs: per value
        of the first, {"value": v, "runs": [...]}).
    smallest, largest: the smallest and largest value of the first input that meets it.
    best: {"value": ..., "percent": ...} where the measure is highest (>=) or lowest (<=).
    answer: the answer in a sentence, in the chosen language.
    points: the study's table (as study() returns it) with a column goal.
    """

    __slots__ = ("expression", "met", "smallest", "largest", "best", "answer", "points")

    def __init__(self, summary, points):
        for name in ("expression", "met", "smallest", "largest", "best", "answer"):
            setattr(self, name, summary[name])
        self.points = points

    def __repr__(self):
        return "GoalResult(expression=%r, smallest=%r, largest=%r, best=%r, answer=%r)" % (
            self.expression, self.smallest, self.largest, self.best, self.answer)


def goal_seek(scenario, vary, goal, method="exact", trials=None, seed=None, threads=None):
    """Which values of the varied inputs bring a measure's exact share to a target.

    airduel-cli --vary ... --goal GOAL --method exact. goal: "MEASURE>=P" or "MEASURE<=P"
    with P in percent ("aircraftDestroyed>=90"); method 'exact' (default) or 'both'. A
    point meets the goal when its series' exact share does; one whose series can fault
    does not. The other arguments are study()'s. Returns a GoalResult.
    """
    import json

    columns, info, summary = _core._goal_seek(scenario, vary, goal, method, trials, seed, threads)
    return GoalResult(json.loads(summary), _table(columns, info))


def _run_repr(self):
    parts = ["method=%r" % self.method]
    if self.seed is not None:
        parts.append("seed=%r" % self.seed)
    parts.append("inputs=%r" % self.inputs)
    parts.append("series=%r" % self.series)
    if self.long_run is not None:
        parts.append("long_run=%r" % self.long_run)
    return "RunResult(%s)" % ", ".join(parts)


RunResult.__repr__ = _run_repr
