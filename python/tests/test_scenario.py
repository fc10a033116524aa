# SPDX-License-Identifier: GPL-3.0-or-later
"""airduel.Scenario: inputs by keyword and position, the window's conversion of texts, and
config.dat through the programs' reader and writer."""
import os
import pickle

import pytest

import airduel
from conftest import cli_json

INITIAL = [200, 2, 3, 1000, 10, 3, 1400]


def test_inputs_by_position_keyword_and_default():
    assert airduel.Scenario().values() == INITIAL
    assert airduel.Scenario.initial().values() == INITIAL
    assert airduel.Scenario(300, 4).values() == [300, 4, 3, 1000, 10, 3, 1400]
    s = airduel.Scenario(battery_missile_count=5, aircraft_speed=-1)
    assert s.values() == [-1, 2, 3, 1000, 10, 5, 1400]
    assert s.as_dict() == {"aircraftSpeed": -1, "aircraftLaunchInterval": 2, "aircraftMissileCount": 3,
                           "aircraftMissileRange": 1000, "batteryLaunchInterval": 10, "batteryMissileCount": 5,
                           "batteryMissileRange": 1400}
    assert list(s.as_dict()) == airduel.FIELDS
    assert s.replace(battery_missile_count=7).battery_missile_count == 7
    assert s.battery_missile_count == 5  # replace() copies
    s.battery_missile_range = 2147483647
    assert list(s) == [-1, 2, 3, 1000, 10, 5, 2147483647]
    assert pickle.loads(pickle.dumps(s)) == s
    assert s != airduel.Scenario()


@pytest.mark.parametrize("call, error", [
    (lambda: airduel.Scenario(aircraft_speed=2**31), ValueError),
    (lambda: airduel.Scenario(-2**31 - 1), ValueError),
    (lambda: airduel.Scenario(1, 2, 3, 4, 5, 6, 7, 8), ValueError),
    (lambda: airduel.Scenario(speed=1), TypeError),
    (lambda: airduel.Scenario(200, aircraft_speed=1), TypeError),
    (lambda: airduel.Scenario(aircraft_speed=1.5), TypeError),
    (lambda: airduel.Scenario(aircraft_speed=True), TypeError),
    (lambda: airduel.Scenario().replace(aircraft_speed="200"), TypeError),
])
def test_inputs_out_of_reach_are_refused(call, error):
    with pytest.raises(error):
        call()


@pytest.mark.parametrize("texts, values", [
    (["200", "2", "3", "1000", "10", "3", "1400"], INITIAL),
    (["  +200", "$A", "x1F", "0x10", "-10", "  -0", "-2147483648"], [200, 10, 31, 16, -10, 0, -2147483648]),
    (["2147483647", "$FFFFFFFF", "3", "1000", "10", "3", "1400"], [2147483647, -1, 3, 1000, 10, 3, 1400]),
])
def test_texts_convert_as_the_window_does(texts, values):
    assert airduel.Scenario.from_texts(texts).values() == values


@pytest.mark.parametrize("language, field, text, message", [
    ("ru", 1, "x", "Поле «Интервал м/у пусками ракет самолета» (aircraftLaunchInterval): 'x' is not a valid integer value."),
    ("en", 1, "x", "Field “Aircraft launch interval” (aircraftLaunchInterval): 'x' is not a valid integer value."),
    ("ru", 0, "200 ", "Поле «Скорость самолета» (aircraftSpeed): '200 ' is not a valid integer value."),
    ("en", 6, "2147483648", "Field “Max. battery missile range” (batteryMissileRange): "
                            "'2147483648' is not a valid integer value."),
    ("en", 5, "", "Field “Battery missiles carried” (batteryMissileCount): '' is not a valid integer value."),
])
def test_a_bad_text_names_its_field(language, field, text, message):
    airduel.set_language(language)
    texts = ["200", "2", "3", "1000", "10", "3", "1400"]
    texts[field] = text
    with pytest.raises(ValueError) as caught:
        airduel.Scenario.from_texts(texts)
    assert str(caught.value) == message
    assert caught.value.field == airduel.FIELDS[field]


def test_seven_texts_and_no_other_number():
    with pytest.raises(ValueError, match="seven texts expected, got 6"):
        airduel.Scenario.from_texts(["1"] * 6)


def test_written_file_is_config_dat_and_reads_back(tmp_path):
    path = tmp_path / "config.dat"
    s = airduel.Scenario(300, -4, 3, 3000, 4, 3, 2700)
    s.write(path)
    assert path.read_bytes() == b"300\r\n-4\r\n3\r\n3000\r\n4\r\n3\r\n2700\r\n"
    assert airduel.Scenario.read(path) == s
    assert airduel.Scenario.read(str(path)) == s
    # The batch program reads the same file to the same inputs.
    assert cli_json("--config", str(path), "--method", "exact")["inputs"] == s.values()


def test_a_failed_write_keeps_the_old_file(tmp_path):
    folder = tmp_path / "config.dat"
    folder.mkdir()
    with pytest.raises(OSError) as caught:
        airduel.Scenario().write(folder)
    assert str(folder) in str(caught.value)
    assert folder.is_dir()
    with pytest.raises(OSError):
        airduel.Scenario().write(tmp_path / "missing" / "config.dat")


@pytest.mark.parametrize("language, content, error, message", [
    ("ru", None, OSError, "Файл «{path}» не найден."),
    ("en", None, OSError, "The file “{path}” was not found."),
    ("ru", b"1\n2\n3\n4\n5\n6\n", ValueError, "Файл «{path}», строка 7: строки нет — в файле должно быть семь строк."),
    ("en", b"1\n2\nthree\n4\n5\n6\n7\n", ValueError,
     "The file “{path}”, line 3: 'three' is not a valid integer value."),
])
def test_a_bad_file_is_refused_with_the_programs_message(tmp_path, language, content, error, message):
    airduel.set_language(language)
    path = tmp_path / "bad.dat"
    if content is not None:
        path.write_bytes(content)
    with pytest.raises(error) as caught:
        airduel.Scenario.read(path)
    assert str(caught.value) == message.format(path=os.fspath(path))
