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
    airduel.tornado(s)                    # which input moves the share most, as --tornado
    airduel.sobol(s, ranges={"batteryMissileCount": (1, 6), "aircraftSpeed": (100, 300)})

Names of inputs, outcomes and measures in data (dictionary keys, columns) are the batch
program's (aircraftSpeed, batteryDestroyedOnly, aircraftDestroyed, ...); keyword
arguments are Python's (aircraft_speed=...). NumPy and pandas are imported only by the
calls that return tables. A whole-number argument takes whatever operator.index takes
(NumPy's integers included) within the batch program's limits; one outside them raises
ValueError naming the argument, with the batch program's message.
"""

# Every public name the compiled part binds (each area of the core in a file of its own
# there), and the tables' Python side below.
from ._core import *  # noqa: F401,F403
from ._core import RunResult
from . import _core

__all__ = sorted({name for name in dir(_core) if not name.startswith("_")}
                 | {"GoalResult", "SobolResult", "TornadoResult", "goal_seek", "sobol", "study", "tornado"})
__version__ = _core.__version__


def _table(columns, info):
    """A pandas DataFrame of the columns where pandas is installed, else the dict of arrays."""
    import numpy

    # Texts and None (names, messages) come as lists.
    for name, values in columns.items():
        if isinstance(values, list):
            column = numpy.empty(len(values), dtype=object)
            column[:] = values
            columns[name] = column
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


class _Answer:
    """A sensitivity answer: the batch program's JSON document's members as attributes, and
    its table (also where pandas is missing, which keeps no attrs on a dict)."""

    __slots__ = ()
    _members = ()
    _table_name = ""

    def __init__(self, columns, info):
        for name in self._members:
            setattr(self, name, info[name])
        setattr(self, self._table_name, _table(columns, info))

    def __repr__(self):
        shown = ", ".join("%s=%r" % (name, getattr(self, name)) for name in self._members if name != "inputs")
        return "%s(%s)" % (type(self).__name__, shown)


class TornadoResult(_Answer):
    """The answer of tornado().

    method, measure, trials, inputs: what was asked ('exact', the measure's name, the
        series' trials, the base's seven inputs).
    change: {'percent': r} or {'step': s}.
    base: {'percent': p} at the base ({'percent': None, 'error': why} without a share).
    answer: the sentence naming the input that matters most, in the chosen language.
    bars: the table, one row per input sorted by swing (see tornado()).
    """

    _members = ("method", "measure", "trials", "inputs", "change", "base", "answer")
    _table_name = "bars"
    __slots__ = _members + (_table_name,)


class SobolResult(_Answer):
    """The answer of sobol().

    method, measure, trials, inputs: what was asked; samples (N), evaluations (N·(k + 2)),
        distinct (the scenarios among them, each evaluated once), bootstrap, seed.
    mean, variance: of the measure's share over the design's A and B rows.
    answer: the sentence naming the input that matters most, in the chosen language.
    indices: the table, one row per ranged input (see sobol()).
    """

    _members = ("method", "measure", "trials", "inputs", "samples", "evaluations", "distinct", "bootstrap", "seed",
                "mean", "variance", "answer")
    _table_name = "indices"
    __slots__ = _members + (_table_name,)


def tornado(scenario, percent=None, step=None, measure="aircraftDestroyed", trials=None, threads=None):
    """Which input moves a measure's exact share most, one at a time.

    airduel-cli --method exact --tornado [R] (or --tornado-step S) on the same core: each of
    the seven inputs is moved down and up by d, the others kept at the base, and the
    measure's exact share (one series of `trials` from the fresh state, as a study point) is
    worked out at both ends.

    scenario: the base inputs (a Scenario, or seven whole numbers in field order).
    percent: d as a share of each input, d = max(1, round(|x|·percent/100)), above 0 and at
        most 1000 (default 50).
    step: instead, the same d for every input, 1 to 4294967295.
    measure: one of the nine measures by name (default aircraftDestroyed).
    trials: trials of the series (default 10000).
    threads: threads to use (default: OMP_NUM_THREADS, else one per core).

    Returns a TornadoResult: base, change, answer and the rest of the batch program's JSON
    document as attributes, and bars, a pandas DataFrame (a dict of NumPy arrays without
    pandas), one row per input, sorted by swing, largest first, named as the batch
    program's CSV names them: field, base, lowValue, lowPercent, highValue, highPercent,
    swing (|high - low|), basePercent, lowError, highError. A side without an exact share
    (refused, faulted, can fault, or beyond the 32-bit range) has NaN for its percent and
    the reason in its error column (None where it has a share); its row has no swing and
    goes to the end. Ctrl+C stops every thread and raises KeyboardInterrupt.
    """
    return TornadoResult(*_core._tornado(scenario, percent, step, measure, trials, threads))


def sobol(scenario, ranges, samples=1024, measure="aircraftDestroyed", bootstrap=1000, seed=None, trials=None,
          threads=None):
    """First-order and total Sobol indices of a measure's exact share over input ranges.

    airduel-cli --method exact --sobol N --vary FIELD=FROM:TO ... on the same core: each
    ranged input uniform over the whole numbers of its range, the others at the base;
    Saltelli's design of samples·(k + 2) exact evaluations (each distinct scenario once).

    scenario: the base inputs (a Scenario, or seven whole numbers in field order).
    ranges: {field: (from, to)}, one to seven inputs by the batch program's names (or "1"
        to "7"); a range may also be a text "FROM:TO" as --vary takes it.
    samples: N, the base samples (2 or more; at most 1000000 evaluations in all).
    measure: one of the nine measures by name (default aircraftDestroyed).
    bootstrap: resamples for the 95 % intervals, 0 to 100000 (default 1000).
    seed: the resamples' seed (default: from the clock; see the result's seed); the same seed
        gives the same intervals, whatever the threads.
    trials: trials of each point's series (default 10000).
    threads: threads to use (default: OMP_NUM_THREADS, else one per core).

    Returns a SobolResult: seed, mean, variance, answer and the rest of the batch program's
    JSON document as attributes, and indices, a pandas DataFrame (a dict of NumPy arrays
    without pandas), one row per ranged input in the order given, named as the batch
    program's CSV names them: field, from, to, first, firstLow, firstHigh, total, totalLow,
    totalHigh (NaN where the share does not vary at all). A design point
    without an exact share (refused, faulted or can fault) raises ValueError naming the
    first one in design order, as the batch program does (attributes: index, its place in
    the design from 0, as the message numbers it; inputs, its seven inputs); Ctrl+C stops
    every thread and raises KeyboardInterrupt.
    """
    return SobolResult(*_core._sobol(scenario, ranges, samples, measure, bootstrap, seed, trials, threads))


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
