# SPDX-License-Identifier: GPL-3.0-or-later
"""airduel.study and airduel.goal_seek against the batch program's --vary and --goal: every
column of every point, the goal's summary, the table without pandas, and two studies run
from two Python threads at once."""
import json
import math
import subprocess
import sys
import threading

import numpy
import pytest

import airduel
from conftest import cli, cli_json

MEASURES = ["batteryDestroyedOnly", "aircraftDestroyedOnly", "bothDestroyed", "bothIntact", "none",
            "aircraftDestroyed", "batteryDestroyed", "aircraftSurvives", "batterySurvives"]


def same(value, expected):
    """A column's value against the JSON's: None is NaN in a column of numbers."""
    if expected is None:
        return value is None or (isinstance(value, float) and math.isnan(value))
    return value == expected


def assert_columns_match(table, doc):
    """Every point of the batch program's JSON document in the table's row of the same index."""
    points = doc["points"]
    assert list(table["index"]) == [p["index"] for p in points]
    for v, varied in enumerate(doc["vary"]):
        field = varied["field"]
        assert [int(x) for x in table[field]] == [p["inputs"][airduel.FIELDS.index(field)] for p in points]
    method = doc.get("method", "trials")
    for row, p in enumerate(points):
        assert same(table["error"][row], p.get("error"))
        for m in MEASURES:
            expected = p.get("expected")
            if method != "exact":
                assert same(table[m + "Count"][row], p["counts"][m] if "counts" in p else 0 if "error" in p else None)
                assert same(table[m][row], p["percent"][m] if "percent" in p else None)
                assert same(table[m + "Low"][row], p["ci95"][m][0] if "ci95" in p else None)
                assert same(table[m + "High"][row], p["ci95"][m][1] if "ci95" in p else None)
            if method != "trials":
                assert same(table[m + "Expected"][row], expected["counts"][m] if expected else None)
                assert same(table[m + "ExpectedPercent"][row], expected["percent"][m] if expected else None)
                if method == "exact":
                    assert same(table[m][row], expected["percent"][m] if expected else None)
            if method == "both":
                assert same(table[m + "Z"][row], p["z"][m] if "z" in p else None)
        if method != "trials":
            assert same(table["faultProbability"][row], p.get("faultProbability"))


@pytest.mark.parametrize("vary, cli_vary, method, trials, seed", [
    ({"batteryMissileCount": range(1, 41)}, ["batteryMissileCount=1:40"], "exact", None, None),
    ({"batteryMissileCount": "1:40:3"}, ["batteryMissileCount=1:40:3"], "trials", 500, 11),
    ({"aircraftSpeed": [0, 100, 200, 300]}, ["aircraftSpeed=0,100,200,300"], "both", 1000, 5),
    ({"aircraftSpeed": range(100, 401, 100), "batteryMissileRange": range(1000, 2001, 250)},
     ["aircraftSpeed=100:400:100", "batteryMissileRange=1000:2000:250"], "both", 300, 2**64 - 1),
    ({"batteryMissileCount": [1, 2, 1001]}, ["batteryMissileCount=1,2,1001"], "trials", 100, 0),
])
def test_every_column_is_the_batch_programs(vary, cli_vary, method, trials, seed):
    args = [a for v in cli_vary for a in ("--vary", v)] + ["--method", method]
    if trials is not None:
        args += ["--trials", str(trials)]
    if seed is not None:
        args += ["--seed", str(seed)]
    doc = cli_json(*args)
    table = airduel.study(airduel.Scenario.initial(), vary=vary, method=method, trials=trials, seed=seed, threads=2)
    assert_columns_match(table, doc)
    assert table.attrs["method"] == method
    assert table.attrs["trials"] == doc["trials"]
    assert table.attrs.get("seed") == doc.get("seed")
    assert table.attrs["vary"] == [v["field"] for v in doc["vary"]]


def test_columns_are_named_as_the_batch_programs_json_and_csv():
    table = airduel.study(airduel.Scenario(), vary={"batteryMissileCount": range(1, 4)}, method="both", trials=10, seed=1)
    _, csv, _ = cli("--vary", "batteryMissileCount=1:3", "--method", "both", "--trials", "10", "--seed", "1",
                    "--format", "csv")
    header = set(csv.splitlines()[0].split(","))
    for column in table.columns:
        # A measure's count is <measure>Count here: the bare name is its share.
        assert column in header or column in MEASURES or column.endswith("Count"), column
    assert list(table.columns[:11]) == ["index", "batteryMissileCount"] + MEASURES


def test_a_failed_point_carries_its_message_in_both_languages():
    for language, message in (("ru", "Кол-во ракет в боекомплекте ЗРУ (1001) больше 1000: такой расчет невозможен."),
                              ("en", "Battery missiles carried (1001) is more than 1000: such a calculation is impossible.")):
        airduel.set_language(language)
        table = airduel.study(airduel.Scenario(), vary={"batteryMissileCount": [3, 1001]}, method="exact")
        assert table["error"][0] is None
        assert table["error"][1] == message
        assert math.isnan(table["bothDestroyed"][1])


@pytest.mark.parametrize("kwargs, message", [
    ({"vary": {}}, "vary: no input is varied"),
    ({"vary": {"speed": range(3)}}, "vary: 'speed' is not an input"),
    ({"vary": {"aircraftSpeed": [1], "batteryMissileCount": [1], "batteryMissileRange": [1]}},
     "vary: at most two inputs can be varied"),
    ({"vary": {"aircraftSpeed": []}}, "vary: an input has no values"),
    ({"vary": {"aircraftSpeed": "5:1"}}, "vary: 'aircraftSpeed=5:1': FROM is greater than TO with a positive step"),
    ({"vary": {"aircraftSpeed": [2**31]}}, "aircraftSpeed: 2147483648 is not a 32-bit whole number"),
    ({"vary": {"aircraftSpeed": range(2_000_000)}}, "vary: more than 1000000 points (2000000)"),
    ({"vary": [("aircraftSpeed", [1])]}, "vary: a dict {field: values} expected"),
    ({"vary": {"aircraftSpeed": [1]}, "trials": [1, 2]}, "trials: takes one number in a study"),
    ({"vary": {"aircraftSpeed": [1]}, "method": "none"}, "method: 'trials', 'exact' or 'both' expected, got 'none'"),
    ({"vary": {"aircraftSpeed": [1]}, "threads": 0}, "threads: at least 1"),
])
def test_a_study_that_cannot_run_raises_value_error(kwargs, message):
    with pytest.raises(ValueError) as caught:
        airduel.study(airduel.Scenario(), **kwargs)
    assert str(caught.value).startswith(message)


@pytest.mark.parametrize("vary, cli_vary, goal, method", [
    ({"batteryMissileCount": range(1, 101)}, ["batteryMissileCount=1:100"], "aircraftDestroyed>=90", "exact"),
    ({"batteryMissileRange": range(500, 3001, 100)}, ["batteryMissileRange=500:3000:100"], "bothDestroyed>=80",
     "exact"),
    ({"aircraftSpeed": range(100, 401, 50), "batteryLaunchInterval": range(2, 12, 2)},
     ["aircraftSpeed=100:400:50", "batteryLaunchInterval=2:10:2"], "aircraftSurvives<=5", "both"),
])
@pytest.mark.parametrize("language", ["ru", "en"])
def test_a_goal_seek_answers_as_the_batch_program(vary, cli_vary, goal, method, language):
    airduel.set_language(language)
    args = [a for v in cli_vary for a in ("--vary", v)] + ["--goal", goal, "--method", method, "--seed", "4",
                                                           "--language", language]
    doc = cli_json(*args)
    result = airduel.goal_seek(airduel.Scenario(), vary=vary, goal=goal, method=method, seed=4)
    summary = doc["goalSummary"]
    assert (result.expression, result.met, result.smallest, result.largest, result.best, result.answer) == (
        summary["expression"], summary["met"], summary["smallest"], summary["largest"], summary["best"],
        summary["answer"])
    assert [bool(g) for g in result.points["goal"]] == [p["goal"] for p in doc["points"]]
    assert_columns_match(result.points, doc)


@pytest.mark.parametrize("goal, method, message", [
    ("aircraftDestroyed>90", "exact", "goal: "),
    ("aircraftDestroyed>=90", "trials", "goal: needs method 'exact' or 'both'"),
])
def test_a_bad_goal_raises_value_error(goal, method, message):
    with pytest.raises(ValueError) as caught:
        airduel.goal_seek(airduel.Scenario(), vary={"aircraftSpeed": [1]}, goal=goal, method=method)
    assert str(caught.value).startswith(message)


def test_without_pandas_the_table_is_a_dict_of_arrays():
    # A child interpreter where pandas cannot be imported.
    code = """
import json, sys
sys.modules['pandas'] = None
import airduel, numpy
t = airduel.study(airduel.Scenario(), vary={'batteryMissileCount': range(1, 6)}, method='exact')
assert isinstance(t, dict), type(t)
assert all(isinstance(v, numpy.ndarray) for v in t.values())
print(json.dumps({k: v.tolist() for k, v in t.items()}))
"""
    done = subprocess.run([sys.executable, "-c", code], capture_output=True, text=True, check=True)
    table = {k: numpy.array(v, dtype=object if k == "error" else None) for k, v in json.loads(done.stdout).items()}
    assert_columns_match(table, cli_json("--vary", "batteryMissileCount=1:5", "--method", "exact"))


def test_two_threads_run_studies_at_once():
    """Each thread's study is the one it would be alone, while the other one runs."""
    s = airduel.Scenario()
    jobs = [({"batteryMissileCount": range(1, 61)}, "both", 2000), ({"aircraftSpeed": range(50, 350, 5)}, "trials", 3000)]
    alone = [airduel.study(s, vary=v, method=m, trials=t, seed=9) for v, m, t in jobs]
    results = [None, None]
    started = threading.Barrier(2)

    def work(i):
        started.wait()
        v, m, t = jobs[i]
        results[i] = [airduel.study(s, vary=v, method=m, trials=t, seed=9, threads=2) for _ in range(3)]

    threads = [threading.Thread(target=work, args=(i,)) for i in range(2)]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    for i in range(2):
        for table in results[i]:
            assert table.equals(alone[i])
