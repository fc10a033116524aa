# SPDX-License-Identifier: GPL-3.0-or-later
"""airduel.run and airduel.exact against the batch program: the same bits for the same
inputs and seeds, the same errors in both languages."""
import json

import pytest

import airduel
from conftest import cli, cli_json

SCENARIOS = [
    [200, 2, 3, 1000, 10, 3, 1400],
    [300, 4, 3, 3000, 4, 3, 2700],
    [150, 1, 1000, 900, 1, 1000, 1000],
    [250, 3, 5, 1200, 6, 10, 1500],
]
# Seeds, streams and series: the 200,000 trials run as several slices.
RUNS = [
    (7, None, [400, 800, 1000]),
    (0, None, [1]),
    (18446744073709551615, 3, [400, 800, 1000, 400]),
    (12345, None, [200000]),
]


def inputs_arg(values):
    return "--inputs=" + ",".join(map(str, values))


@pytest.mark.parametrize("values", SCENARIOS)
@pytest.mark.parametrize("seed, stream, trials", RUNS)
@pytest.mark.parametrize("method", ["trials", "both"])
def test_trials_are_the_batch_programs_to_the_bit(values, seed, stream, trials, method):
    args = [inputs_arg(values), "--seed", str(seed), "--trials", ",".join(map(str, trials)), "--method", method]
    if stream is not None:
        args += ["--stream", str(stream)]
    status, out, err = cli(*args, "--format", "json")
    assert (status, err) == (0, "")
    result = airduel.run(airduel.Scenario(*values), trials=trials, seed=seed, stream=stream, method=method)
    assert result.json == out
    doc = json.loads(out)
    # The four counts of the document, and beside them the trials counted in none of them.
    assert [s.counts for s in result.series] == [
        {**s["counts"], "none": s["trials"] - sum(s["counts"].values())} for s in doc["series"]]
    assert [s.percent for s in result.series] == [s["percent"] for s in doc["series"]]
    assert [s.ci95 for s in result.series] == [s["ci95"] for s in doc["series"]]
    assert [s.z for s in result.series] == [s.get("z") for s in doc["series"]]
    assert result.seed == seed and result.stream == stream and result.method == method


@pytest.mark.parametrize("values", SCENARIOS + [[0, 2, 3, 1000, 10, 3, 1400]])
@pytest.mark.parametrize("trials", [[400, 800, 1000], [1, 16383, 100000]])
def test_exact_values_are_the_batch_programs(values, trials):
    status, out, _ = cli(inputs_arg(values), "--method", "exact", "--trials", ",".join(map(str, trials)),
                         "--format", "json")
    doc = json.loads(out)
    if status == 1:  # the faulting scenario: the same error, no series
        with pytest.raises(airduel.SeriesFault) as caught:
            airduel.exact(airduel.Scenario(*values), trials=trials)
        assert caught.value.result.json == out
        assert str(caught.value) == doc["error"]
        return
    result = airduel.exact(airduel.Scenario(*values), trials=trials)
    assert result.json == out
    assert [s.expected for s in result.series] == [s["expected"] for s in doc["series"]]
    assert [s.fault_probability for s in result.series] == [s["faultProbability"] for s in doc["series"]]
    assert result.long_run == doc["longRun"]
    assert result.launch_plan == doc["launchPlan"]
    assert result.seed is None and result.method == "exact"
    assert airduel.run(airduel.Scenario(*values), trials=trials, method="exact").json == out


def test_exact_shares_of_the_initial_inputs():
    result = airduel.exact(airduel.Scenario.initial())
    assert result.series[0].trials == 400
    assert round(result.series[0].expected["percent"]["bothDestroyed"], 3) == 85.176
    assert result.series[0].counts is None
    assert [len(result.launch_plan["battery"]), len(result.launch_plan["aircraft"])] == [2, 3]


def test_a_default_seed_is_reported_and_repeats_the_run():
    first = airduel.run(airduel.Scenario.initial())
    again = airduel.run(airduel.Scenario.initial(), seed=first.seed)
    assert again.json == first.json


@pytest.mark.parametrize("language", ["ru", "en"])
@pytest.mark.parametrize("values, side, count", [
    ([200, 2, 1001, 1000, 10, 3, 1400], "aircraft", 1001),
    ([200, 2, 3, 1000, 10, 2147483647, 1400], "battery", 2147483647),
])
def test_a_refused_scenario_says_what_the_batch_program_says(language, values, side, count):
    airduel.set_language(language)
    status, _, err = cli(inputs_arg(values), "--language", language)
    assert status == 1
    for call in (airduel.run, airduel.exact):
        with pytest.raises(airduel.ScenarioRefused) as caught:
            call(airduel.Scenario(*values))
        assert str(caught.value) + "\n" == err
        assert (caught.value.side, caught.value.count) == (side, count)
        assert isinstance(caught.value, ValueError)


def test_a_fault_keeps_the_series_finished_before_it():
    # Battery missile 1 divides by zero when it hits; with seed 2 the first two one-trial
    # series miss and the third one hits.
    values = [-3755, 10, 2, 0, 10, 3, 5]
    status, out, err = cli(inputs_arg(values), "--seed", "2", "--trials", "1,1,1", "--format", "json")
    assert (status, err) == (1, "Floating point division by zero.\n")
    with pytest.raises(airduel.SeriesFault) as caught:
        airduel.run(airduel.Scenario(*values), trials=[1, 1, 1], seed=2)
    fault = caught.value
    assert str(fault) == "Floating point division by zero."
    assert isinstance(fault, ArithmeticError)
    assert fault.series == 2
    assert [s.counts for s in fault.finished] == [
        {**s["counts"], "none": s["trials"] - sum(s["counts"].values())} for s in json.loads(out)["series"]]
    assert fault.result.json == out
    assert fault.result.error == "Floating point division by zero."


@pytest.mark.parametrize("call, message", [
    (lambda: airduel.run(airduel.Scenario(), trials=0), "trials: not a trial count from 1 to 2147483647: 0"),
    (lambda: airduel.run(airduel.Scenario(), trials=[400, 2**31]),
     "trials: not a trial count from 1 to 2147483647: 2147483648"),
    (lambda: airduel.exact(airduel.Scenario(), trials=[]), "trials: no series"),
    (lambda: airduel.exact(airduel.Scenario(), trials="400"), "trials: a count or a sequence of counts expected"),
    (lambda: airduel.run(airduel.Scenario(), method="monte-carlo"),
     "method: 'trials', 'exact' or 'both' expected, got 'monte-carlo'"),
    (lambda: airduel.set_language("de"), "language: 'ru' or 'en' expected, got 'de'"),
])
def test_bad_arguments_raise_value_error(call, message):
    with pytest.raises(ValueError) as caught:
        call()
    assert str(caught.value) == message


def test_one_trial_count_is_one_series():
    result = airduel.run(airduel.Scenario(), trials=1000, seed=1)
    assert [s.trials for s in result.series] == [1000]
    assert json.loads(result.json) == cli_json("--seed", "1", "--trials", "1000")


@pytest.mark.parametrize("values, seed, trials", [
    ([200, 2, 3, 1000, 10, 3, 1400], 1, [400, 1]),
    ([300, 4, 3, 3000, 4, 3, 2700], 7, [1000]),
])
def test_counts_name_the_uncounted_trials(values, seed, trials):
    result = airduel.run(airduel.Scenario(*values), trials=trials, seed=seed)
    for series in result.series:
        counts = series.counts
        assert list(counts)[-1] == "none" and sum(counts.values()) == series.trials
        assert series.as_dict()["counts"] == counts


@pytest.mark.parametrize("read", [
    lambda r: r.series[0].counts,
    lambda r: r.series[0].percent,
    lambda r: r.series[0].ci95["bothDestroyed"],
    lambda r: r.series[0].expected["counts"],
    lambda r: r.series[0].z,
    lambda r: r.series[0].as_dict()["counts"],
    lambda r: r.long_run["percent"],
    lambda r: r.launch_plan["battery"],
    lambda r: r.inputs,
    lambda r: r.as_dict()["series"],
])
def test_what_an_attribute_returns_is_a_copy(read):
    result = airduel.run(airduel.Scenario(), trials=[400, 800], seed=3, method="both")
    before = result.as_dict(), [s.as_dict() for s in result.series], result.json
    value = read(result)
    value.clear()
    assert read(result) and (result.as_dict(), [s.as_dict() for s in result.series], result.json) == before


def test_the_document_is_made_once():
    result = airduel.run(airduel.Scenario(), trials=[400], seed=3)
    assert result.json is result.json


@pytest.mark.parametrize("values", [[592, 12, 30, 3890, 11, 23, 2648], [523, 11, 16, 4587, 5, 28, 3651]])
@pytest.mark.parametrize("method", ["exact", "both"])
def test_the_long_run_none_is_never_below_zero(values, method):
    # The four shares add up to a crumb over 100 % here; none stays 0, as the batch program has it.
    result = airduel.run(airduel.Scenario(*values), trials=[10], seed=1, method=method)
    assert result.long_run["percent"]["none"] == 0.0
    assert result.long_run == cli_json(inputs_arg(values), "--trials", "10", "--seed", "1", "--method", method)["longRun"]
