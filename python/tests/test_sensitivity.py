# SPDX-License-Identifier: GPL-3.0-or-later
"""airduel.tornado and airduel.sobol against the batch program's --tornado and --sobol: every
row of the JSON document, sides and design points without a share, the same seed's indices
whatever the threads, and the arguments that cannot run."""
import json
import math
import subprocess
import sys

import pytest

import airduel
from conftest import cli_json

INITIAL = [200, 2, 3, 1000, 10, 3, 1400]


def inputs_arg(values):
    return "--inputs=" + ",".join(map(str, values))


def same(value, expected):
    """A column's value against the JSON's: None is NaN in a column of numbers."""
    if expected is None:
        return value is None or (isinstance(value, float) and math.isnan(value))
    return value == expected


# (inputs, tornado's keyword arguments, the batch program's options)
TORNADOES = [
    (INITIAL, {}, ["--tornado"]),
    (INITIAL, {"percent": 20, "measure": "bothDestroyed", "trials": 1000},
     ["--tornado", "20", "--measure", "bothDestroyed", "--trials", "1000"]),
    (INITIAL, {"percent": 12.5, "measure": "none"}, ["--tornado", "12.5", "--measure", "none"]),
    (INITIAL, {"step": 3, "measure": "batterySurvives"}, ["--tornado-step", "3", "--measure", "batterySurvives"]),
    # The battery's missiles refused on the high side, a speed of 0 faulting on the low one.
    ([100, 2, 3, 1000, 10, 998, 1400], {"step": 100}, ["--tornado-step", "100"]),
    # Beyond the 32-bit range on the high side of the ranges.
    ([200, 2, 3, 2147483000, 10, 3, 2147483000], {}, ["--tornado"]),
    # A base that is refused: no share anywhere but on the side that brings it back.
    ([200, 2, 3, 1000, 10, 1001, 1400], {"step": 1}, ["--tornado-step", "1"]),
]


@pytest.mark.parametrize("values, kwargs, options", TORNADOES)
@pytest.mark.parametrize("language", ["ru", "en"])
def test_a_tornado_is_the_batch_programs(values, kwargs, options, language):
    airduel.set_language(language)
    doc = cli_json(inputs_arg(values), "--method", "exact", "--language", language, *options)
    result = airduel.tornado(airduel.Scenario(*values), threads=2, **kwargs)
    table = result.bars
    bars = doc["tornado"]
    assert list(table["field"]) == [b["field"] for b in bars]
    assert [int(x) for x in table["base"]] == [values[airduel.FIELDS.index(b["field"])] for b in bars]
    for row, bar in enumerate(bars):
        for side in ("low", "high"):
            assert table[side + "Value"][row] == bar[side]["value"]
            assert same(table[side + "Percent"][row], bar[side]["percent"])
            assert table[side + "Error"][row] == bar[side].get("error")
        assert same(table["swing"][row], bar["swing"])
        assert same(table["basePercent"][row], doc["base"]["percent"])
    members = {"method": "exact", "measure": doc["measure"], "trials": doc["trials"], "inputs": doc["inputs"],
               "change": doc["change"], "base": doc["base"], "answer": doc["answer"]}
    assert {name: getattr(result, name) for name in members} == members
    assert table.attrs == members


def test_sides_without_a_share_say_why_never_zero():
    table = airduel.tornado([100, 2, 3, 1000, 10, 998, 1400], step=100).bars.set_index("field")
    speed, missiles = table.loc["aircraftSpeed"], table.loc["batteryMissileCount"]
    assert (speed["lowValue"], missiles["highValue"]) == (0, 1098)
    assert math.isnan(speed["lowPercent"]) and math.isnan(speed["swing"])
    assert speed["lowError"] == "Floating point division by zero."
    assert math.isnan(missiles["highPercent"]) and math.isnan(missiles["swing"])
    assert missiles["highError"] == "Кол-во ракет в боекомплекте ЗРУ (1098) больше 1000: такой расчет невозможен."
    assert speed["highError"] is None and missiles["lowError"] is None
    # Rows without a swing go last.
    assert list(table.index[-2:]) == ["aircraftSpeed", "batteryMissileCount"]


def test_the_inputs_may_be_seven_numbers():
    a = airduel.tornado(airduel.Scenario(battery_missile_count=5), percent=30)
    b = airduel.tornado((200, 2, 3, 1000, 10, 5, 1400), percent=30)
    assert a.bars.equals(b.bars) and repr(a) == repr(b) and a.inputs == b.inputs


# (inputs, sobol's keyword arguments, the batch program's options)
SOBOLS = [
    (INITIAL, {"ranges": {"batteryMissileCount": (1, 6), "aircraftSpeed": (100, 300)}, "samples": 64, "seed": 1},
     ["--sobol", "64", "--seed", "1", "--vary", "batteryMissileCount=1:6", "--vary", "aircraftSpeed=100:300"]),
    (INITIAL, {"ranges": {"3": "1:5", "batteryMissileRange": (2100, 700), "5": (5, 15)}, "samples": 100,
               "measure": "bothDestroyed", "bootstrap": 200, "seed": 2**64 - 1, "trials": 1000},
     ["--sobol", "100", "--seed", str(2**64 - 1), "--vary", "3=1:5", "--vary", "batteryMissileRange=2100:700",
      "--vary", "5=5:15", "--measure", "bothDestroyed", "--bootstrap", "200", "--trials", "1000"]),
    # The speed changes nothing at these inputs: its indices are there, the share varies by the other.
    ([200, 2, 3, 1000, 10, 3, 1400], {"ranges": {"aircraftSpeed": (150, 250), "aircraftMissileCount": (1, 3)},
                                     "samples": 16, "bootstrap": 0, "seed": 5},
     ["--sobol", "16", "--seed", "5", "--bootstrap", "0", "--vary", "aircraftSpeed=150:250",
      "--vary", "aircraftMissileCount=1:3"]),
    # Nothing varies the share: every index undefined.
    (INITIAL, {"ranges": {"aircraftSpeed": (150, 250)}, "samples": 8, "seed": 3},
     ["--sobol", "8", "--seed", "3", "--vary", "aircraftSpeed=150:250"]),
]


@pytest.mark.parametrize("values, kwargs, options", SOBOLS)
def test_sobol_indices_are_the_batch_programs(values, kwargs, options):
    doc = cli_json(inputs_arg(values), "--method", "exact", *options)
    result = airduel.sobol(values, threads=2, **kwargs)
    table = result.indices
    rows = doc["sobol"]
    assert list(table["field"]) == [r["field"] for r in rows]
    assert [[int(table["from"][i]), int(table["to"][i])] for i in range(len(rows))] == [r["range"] for r in rows]
    for row, r in enumerate(rows):
        for kind in ("first", "total"):
            assert same(table[kind][row], r[kind]["estimate"])
            low, high = r[kind]["interval"] or (None, None)
            assert same(table[kind + "Low"][row], low)
            assert same(table[kind + "High"][row], high)
    members = {k: doc[k] for k in ("method", "measure", "trials", "inputs", "samples", "evaluations", "distinct",
                                   "bootstrap", "seed", "mean", "variance", "answer")}
    assert {name: getattr(result, name) for name in members} == members
    assert table.attrs == members


def test_the_same_seed_gives_the_same_indices_whatever_the_threads():
    ranges = {"aircraftMissileCount": (1, 5), "batteryLaunchInterval": (5, 15), "batteryMissileRange": (700, 2100)}
    one = airduel.sobol(airduel.Scenario(), ranges, samples=128, seed=42, threads=1)
    two = airduel.sobol(airduel.Scenario(), ranges, samples=128, seed=42, threads=2)
    other = airduel.sobol(airduel.Scenario(), ranges, samples=128, seed=43, threads=2)
    assert one.indices.equals(two.indices) and repr(one) == repr(two)
    # The seed draws the resamples: the estimates stay, the intervals move.
    assert list(other.indices["first"]) == list(one.indices["first"])
    assert list(other.indices["firstLow"]) != list(one.indices["firstLow"])
    clock = airduel.sobol(airduel.Scenario(), ranges, samples=16, bootstrap=10)
    assert isinstance(clock.seed, int)


@pytest.mark.parametrize("language", ["ru", "en"])
def test_a_design_point_without_a_share_raises_as_the_batch_program_fails(language):
    airduel.set_language(language)
    options = ["--sobol", "32", "--seed", "1", "--vary", "aircraftSpeed=0:3", "--vary", "batteryMissileCount=1:3"]
    doc = cli_json("--method", "exact", "--language", language, *options)
    with pytest.raises(ValueError) as caught:
        airduel.sobol(airduel.Scenario(), {"aircraftSpeed": (0, 3), "batteryMissileCount": (1, 3)}, samples=32, seed=1)
    assert str(caught.value) == doc["error"]
    # The first such point in design order, numbered as the message numbers it, whatever the threads.
    assert (caught.value.index, caught.value.inputs) == (6, [0, 2, 3, 1000, 10, 2, 1400])


@pytest.mark.parametrize("call, kwargs, message", [
    ("tornado", {"measure": "destroyed"}, "measure: 'destroyed' is not a measure (aircraftDestroyed, "),
    ("sobol", {"measure": "aircraftdestroyed"}, "measure: 'aircraftdestroyed' is not a measure"),
    ("tornado", {"percent": 0}, "percent: a percentage above 0 and at most 1000 expected, got 0"),
    ("tornado", {"percent": 1000.5}, "percent: a percentage above 0 and at most 1000 expected, got 1000.5"),
    ("tornado", {"percent": float("nan")}, "percent: a percentage above 0 and at most 1000 expected, got nan"),
    ("tornado", {"percent": 10**400}, "percent: a percentage above 0 and at most 1000 expected, got 1000"),
    ("tornado", {"percent": "50"}, "percent: a percentage above 0 and at most 1000 expected, got '50'"),
    ("tornado", {"percent": True}, "percent: a percentage above 0 and at most 1000 expected, got True"),
    ("tornado", {"percent": 20, "step": 5}, "either percent or step"),
    ("tornado", {"step": 0}, "step: a whole number from 1 to 4294967295 expected, got 0"),
    ("tornado", {"step": 2**32}, "step: a whole number from 1 to 4294967295 expected, got 4294967296"),
    ("tornado", {"step": 2.0}, "step: a whole number from 1 to 4294967295 expected, got 2.0"),
    ("tornado", {"trials": [10, 20]}, "trials: takes one number here"),
    ("tornado", {"trials": 0}, "trials: not a trial count from 1 to 2147483647: 0"),
    ("tornado", {"threads": 0}, "threads: at least 1"),
    ("tornado", {"scenario": [1, 2, 3]}, "scenario: seven inputs expected, got 3"),
    ("tornado", {"scenario": "200,2,3,1000,10,3,1400"}, "scenario: a Scenario or seven inputs expected"),
    ("tornado", {"scenario": [200, 2, 3, 1000, 10, 3, 2**31]}, "batteryMissileRange: a 32-bit whole number expected"),
    ("sobol", {"ranges": {}}, "ranges: no input is given a range"),
    ("sobol", {"ranges": [("aircraftSpeed", (1, 2))]}, "ranges: a dict {field: (from, to)} expected"),
    ("sobol", {"ranges": {"speed": (1, 2)}}, "ranges: 'speed' is not an input (aircraftSpeed, "),
    ("sobol", {"ranges": {"8": (1, 2)}}, "ranges: '8' is not an input"),
    ("sobol", {"ranges": {"aircraftSpeed": (1, 2, 3)}}, "ranges: aircraftSpeed: (from, to) expected, got (1, 2, 3)"),
    ("sobol", {"ranges": {"aircraftSpeed": range(1, 300)}}, "ranges: aircraftSpeed: (from, to) expected"),
    ("sobol", {"ranges": {"aircraftSpeed": b"12"}}, "ranges: aircraftSpeed: (from, to) expected"),
    ("sobol", {"ranges": {"aircraftSpeed": (1, 2**31)}}, "ranges: aircraftSpeed: a 32-bit whole number expected"),
    ("sobol", {"ranges": {"aircraftSpeed": (1.0, 2)}}, "ranges: aircraftSpeed: a 32-bit whole number expected"),
    ("sobol", {"ranges": {"aircraftSpeed": "1-5"}}, "ranges: 'aircraftSpeed=1-5': FIELD=FROM:TO expected"),
    ("sobol", {"ranges": {"aircraftSpeed": "1:x"}}, "ranges: 'aircraftSpeed=1:x': "),
    ("sobol", {"ranges": {"6": (1, 2), "batteryMissileCount": (1, 2)}}, "ranges: the same input twice: batteryMissileCount"),
    ("sobol", {"samples": 1}, "samples: a number of base samples from 2 to 1000000 expected, got 1"),
    ("sobol", {"samples": 500_000}, "samples: N·(k + 2) = 500000·3 evaluations is above 1000000"),
    ("sobol", {"bootstrap": -1}, "bootstrap: a number of resamples from 0 to 100000 expected, got -1"),
    ("sobol", {"bootstrap": 100_001}, "bootstrap: a number of resamples from 0 to 100000 expected, got 100001"),
    ("sobol", {"trials": [1, 2]}, "trials: takes one number here"),
    ("sobol", {"threads": 0}, "threads: at least 1"),
])
def test_a_question_that_cannot_run_raises_value_error(call, kwargs, message):
    arguments = {"scenario": airduel.Scenario()}
    if call == "sobol":
        arguments.update(ranges={"batteryMissileCount": (1, 6)}, samples=8)
    arguments.update(kwargs)
    with pytest.raises(ValueError) as caught:
        getattr(airduel, call)(**arguments)
    assert str(caught.value).startswith(message)


def test_without_pandas_the_tables_are_dicts_of_arrays():
    code = """
import json, sys
sys.modules['pandas'] = None
import airduel, numpy
t = airduel.tornado(airduel.Scenario(), step=1001)
s = airduel.sobol(airduel.Scenario(), {'batteryMissileCount': (1, 6)}, samples=16, seed=1)
# Without pandas the tables are dicts, and what a DataFrame's attrs would hold stays on the result.
assert t.base == {'percent': 86.5186} and t.answer and s.seed == 1 and s.samples == 16
for table in (t.bars, s.indices):
    assert isinstance(table, dict), type(table)
    assert all(isinstance(v, numpy.ndarray) and v.ndim == 1 for v in table.values())
print(json.dumps([{k: v.tolist() for k, v in table.items()} for table in (t.bars, s.indices)]))
"""
    done = subprocess.run([sys.executable, "-c", code], capture_output=True, text=True, check=True)
    tornado, indices = json.loads(done.stdout)
    assert tornado["field"][5:] == ["aircraftMissileCount", "batteryMissileCount"]
    assert tornado["highValue"][5:] == [1004, 1004] and all(math.isnan(p) for p in tornado["highPercent"][5:])
    assert tornado["highError"] == [None] * 5 + [
        "Кол-во ракет в боекомплекте самолета (1004) больше 1000: такой расчет невозможен.",
        "Кол-во ракет в боекомплекте ЗРУ (1004) больше 1000: такой расчет невозможен."]
    assert tornado["lowError"] == [None] * 7 and tornado["basePercent"] == [86.5186] * 7
    assert indices["field"] == ["batteryMissileCount"] and indices["from"] == [1] and indices["to"] == [6]
