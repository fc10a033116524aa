# SPDX-License-Identifier: GPL-3.0-or-later
"""At most 1000 series in one command: the 1000th is taken, the 1001st refused before anything runs."""
import itertools

import pytest

import airduel

CAP = "trials: at most 1000 series in one command"


@pytest.mark.parametrize("call", [
    lambda: airduel.exact(airduel.Scenario(), trials=[1] * 1000),
    lambda: airduel.run(airduel.Scenario(), trials=[1] * 1000, seed=1),
    lambda: airduel.run(airduel.Scenario(), trials=[1] * 1000, method="exact"),
    lambda: airduel.run(airduel.Scenario(), trials=(1 for _ in range(1000)), seed=1, method="both"),
])
def test_a_thousand_series_are_taken(call):
    result = call()
    assert [s.trials for s in result.series] == [1] * 1000


@pytest.mark.parametrize("call", [
    lambda: airduel.exact(airduel.Scenario(), trials=[1] * 1001),
    lambda: airduel.exact(airduel.Scenario(), trials=[2147483647] * 1001),
    lambda: airduel.run(airduel.Scenario(), trials=[1] * 1001, seed=1),
    lambda: airduel.run(airduel.Scenario(), trials=[1] * 1001, method="exact"),
    lambda: airduel.run(airduel.Scenario(), trials=[1] * 1001, seed=1, method="both"),
    # An endless sequence is refused at its 1001st count, not read to the end.
    lambda: airduel.exact(airduel.Scenario(), trials=itertools.repeat(1)),
    lambda: airduel.run(airduel.Scenario(), trials=itertools.repeat(400), seed=1),
])
def test_more_than_a_thousand_series_raise_value_error(call):
    with pytest.raises(ValueError) as caught:
        call()
    assert str(caught.value) == CAP
