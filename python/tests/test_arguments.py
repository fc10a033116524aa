# SPDX-License-Identifier: GPL-3.0-or-later
"""Every argument takes what operator.index takes (NumPy's integers included), within the
batch program's limits and with its messages, naming the argument; texts UTF-8 cannot
carry are refused by name."""
import numpy as np
import pytest

import airduel

from conftest import cli_json

S = airduel.Scenario


@pytest.mark.parametrize("call, numpy_call", [
    (lambda: S(200, 2, 3, 1000, 10, 3, 1400), lambda: S(*np.array([200, 2, 3, 1000, 10, 3, 1400]))),
    (lambda: S(aircraft_speed=300), lambda: S(aircraft_speed=np.int16(300))),
    (lambda: S().replace(battery_missile_count=5), lambda: S().replace(battery_missile_count=np.uint8(5))),
    (lambda: airduel.run(S(), trials=400, seed=7, stream=3).json,
     lambda: airduel.run(S(), trials=np.int64(400), seed=np.uint64(7), stream=np.int32(3)).json),
    (lambda: airduel.exact(S(), trials=[400, 800]).json, lambda: airduel.exact(S(), trials=np.array([400, 800])).json),
    (lambda: airduel.study(S(), vary={"aircraftSpeed": range(100, 103)}, method="exact", trials=500, threads=1).to_dict(),
     lambda: airduel.study(S(), vary={"aircraftSpeed": np.arange(100, 103)}, method="exact", trials=np.int64(500),
                           threads=np.int8(1)).to_dict()),
    (lambda: airduel.study(S(), vary={"aircraftSpeed": [100, 101]}, seed=3, trials=50).to_dict(),
     lambda: airduel.study(S(), vary={"aircraftSpeed": [100, 101]}, seed=np.uint64(3), trials=50).to_dict()),
    (lambda: airduel.goal_seek(S(), vary={"batteryMissileCount": range(1, 6)}, goal="aircraftDestroyed>=90").met,
     lambda: airduel.goal_seek(S(), vary={"batteryMissileCount": np.arange(1, 6)}, goal="aircraftDestroyed>=90").met),
    (lambda: airduel.tornado(S(), percent=20, trials=300).answer,
     lambda: airduel.tornado(S(), percent=np.int64(20), trials=np.int32(300)).answer),
    (lambda: airduel.tornado(list(S()), step=3).answer, lambda: airduel.tornado(np.array(list(S())), step=np.int64(3)).answer),
    (lambda: airduel.sobol(S(), {"batteryMissileCount": (1, 6)}, samples=8, bootstrap=10, seed=1).indices.to_dict(),
     lambda: airduel.sobol(S(), {"batteryMissileCount": np.array([1, 6])}, samples=np.int64(8), bootstrap=np.int16(10),
                           seed=np.uint64(1)).indices.to_dict()),
])
def test_numpy_integers_answer_as_ints(call, numpy_call):
    assert numpy_call() == call()


@pytest.mark.parametrize("call, error, message", [
    (lambda: airduel.run(S(), seed=-1), ValueError, "seed: not an unsigned 64-bit number: -1"),
    (lambda: airduel.run(S(), seed=2**64), ValueError, "seed: not an unsigned 64-bit number: 18446744073709551616"),
    (lambda: airduel.run(S(), seed=np.int64(-5)), ValueError, "seed: not an unsigned 64-bit number: -5"),
    (lambda: airduel.run(S(), seed=1.0), ValueError, "seed: not an unsigned 64-bit number: 1.0"),
    (lambda: airduel.run(S(), stream=-1), ValueError, "stream: not an unsigned 64-bit number: -1"),
    (lambda: airduel.study(S(), vary={"aircraftSpeed": [1]}, seed=-1), ValueError, "seed: not an unsigned 64-bit number: -1"),
    (lambda: airduel.sobol(S(), {"batteryMissileCount": (1, 6)}, samples=8, seed=2**64), ValueError,
     "seed: not an unsigned 64-bit number: 18446744073709551616"),
    (lambda: airduel.run(S(), trials=np.int64(0)), ValueError, "trials: not a trial count from 1 to 2147483647: 0"),
    (lambda: airduel.run(S(), trials=True), ValueError, "trials: not a trial count from 1 to 2147483647: True"),
    (lambda: S(aircraft_speed=np.int64(2**31)), ValueError, "aircraftSpeed: 2147483648 is not a 32-bit whole number"),
    (lambda: S(aircraft_speed=np.float64(200)), TypeError, "aircraftSpeed: a whole number expected, got numpy.float64"),
    (lambda: airduel.study(S(), vary={"aircraftSpeed": [1]}, threads=4097), ValueError,
     "threads: at least 1 and at most 4096 expected, got 4097"),
    (lambda: airduel.goal_seek(S(), vary={"aircraftSpeed": [1]}, goal="bothDestroyed>=1", threads=2**70), ValueError,
     "threads: at least 1 and at most 4096 expected, got 1180591620717411303424"),
    (lambda: airduel.tornado(S(), threads=np.int64(5000)), ValueError, "threads: at least 1 and at most 4096 expected, got 5000"),
    (lambda: airduel.sobol(S(), {"batteryMissileCount": (1, 6)}, samples=8, threads=1.0), ValueError,
     "threads: at least 1 and at most 4096 expected, got 1.0"),
    (lambda: airduel.tornado(S(), step=np.int64(0)), ValueError, "step: a whole number from 1 to 4294967295 expected, got 0"),
    (lambda: airduel.run(S(), method="\udc80"), ValueError, "method: not a text UTF-8 can carry: '\\udc80'"),
    (lambda: airduel.run(S(), method=1), TypeError, "method: a text expected, got int"),
    (lambda: airduel.set_language("e\ud800"), ValueError, "language: not a text UTF-8 can carry: 'e\\ud800'"),
    (lambda: airduel.goal_seek(S(), vary={"aircraftSpeed": [1]}, goal="\udcff"), ValueError,
     "goal: not a text UTF-8 can carry: '\\udcff'"),
    (lambda: airduel.goal_seek(S(), vary={"aircraftSpeed": [1]}, goal="bothDestroyed>=\x1b"), ValueError,
     "goal: доля «\\x1B» не число процентов от 0 до 100"),
    (lambda: airduel.study(S(), vary={"\udc80": [1]}), ValueError, "vary: not a text UTF-8 can carry: '\\udc80'"),
    (lambda: airduel.study(S(), vary={"aircraftSpeed": "1:\udc80"}), ValueError, "vary: not a text UTF-8 can carry: '1:\\udc80'"),
    (lambda: airduel.tornado(S(), measure="\udc80"), ValueError, "measure: not a text UTF-8 can carry: '\\udc80'"),
    (lambda: airduel.sobol(S(), {"\udc80": (1, 6)}), ValueError, "ranges: not a text UTF-8 can carry: '\\udc80'"),
    (lambda: S.from_texts(["200", "\udc80", "3", "1000", "10", "3", "1400"]), ValueError,
     "texts: not a text UTF-8 can carry: '\\udc80'"),
])
def test_arguments_out_of_reach_are_refused_by_name(call, error, message):
    with pytest.raises(error) as caught:
        call()
    assert type(caught.value) is error and str(caught.value) == message


def test_the_largest_seed_and_stream_run_as_the_batch_program():
    result = airduel.run(S(), trials=50, seed=2**64 - 1, stream=np.uint64(2**64 - 1))
    assert result.as_dict() == cli_json("--trials", "50", "--seed", str(2**64 - 1), "--stream", str(2**64 - 1))
