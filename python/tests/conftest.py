# SPDX-License-Identifier: GPL-3.0-or-later
"""Shared fixtures: the batch program of the same build, run as a user would."""
import json
import os
import subprocess

import pytest

import airduel


def cli(*args):
    """The batch program's status, standard output and standard error."""
    done = subprocess.run([os.environ["AIRDUEL_CLI"], *args], capture_output=True, text=True, check=False)
    return done.returncode, done.stdout, done.stderr


def cli_json(*args):
    status, out, err = cli(*args, "--format", "json")
    assert status in (0, 1), err
    return json.loads(out)


@pytest.fixture(autouse=True)
def russian():
    """Every test starts and ends in the default language."""
    airduel.set_language("ru")
    yield
    airduel.set_language("ru")
