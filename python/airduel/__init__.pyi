# SPDX-License-Identifier: GPL-3.0-or-later
# Type stubs of the airduel package, for editors and type checkers.
from collections.abc import Iterable, Iterator, Mapping, Sequence
from os import PathLike
from typing import Any, Literal, SupportsIndex, Union

import numpy
import pandas

__version__: str
FIELDS: list[str]

# In the order of MEASURES and METHODS, the module's own tables (a test holds them equal).
Method = Literal["trials", "exact", "both"]
# Whole numbers: whatever operator.index takes (int, NumPy's integers), True and False aside.
Trials = Union[SupportsIndex, Iterable[SupportsIndex]]
StrPath = Union[str, bytes, PathLike[str], PathLike[bytes]]
VaryValues = Union[Iterable[SupportsIndex], str]
Measure = Literal[
    "batteryDestroyedOnly", "aircraftDestroyedOnly", "bothDestroyed", "bothIntact", "none",
    "aircraftDestroyed", "batteryDestroyed", "aircraftSurvives", "batterySurvives",
]
MEASURES: tuple[Measure, ...]
METHODS: tuple[Method, ...]
Inputs = Union[Scenario, Sequence[SupportsIndex]]
SobolRange = Union[tuple[SupportsIndex, SupportsIndex], Sequence[SupportsIndex], str]

class ScenarioRefused(ValueError):
    """A scenario the model refuses: more missiles on a side than it can hold."""
    side: Literal["aircraft", "battery"]
    count: int

class SeriesFault(ArithmeticError):
    """A floating-point fault that ended a trial series."""
    series: int
    finished: list[Series]
    result: RunResult

class Scenario:
    """The seven whole-number inputs of an engagement (the window's initial values by default)."""
    aircraft_speed: int
    aircraft_launch_interval: int
    aircraft_missile_count: int
    aircraft_missile_range: int
    battery_launch_interval: int
    battery_missile_count: int
    battery_missile_range: int
    def __init__(
        self,
        aircraft_speed: SupportsIndex = 200,
        aircraft_launch_interval: SupportsIndex = 2,
        aircraft_missile_count: SupportsIndex = 3,
        aircraft_missile_range: SupportsIndex = 1000,
        battery_launch_interval: SupportsIndex = 10,
        battery_missile_count: SupportsIndex = 3,
        battery_missile_range: SupportsIndex = 1400,
    ) -> None: ...
    @staticmethod
    def initial() -> Scenario:
        """The inputs the window starts with: 200, 2, 3, 1000, 10, 3, 1400."""
    @staticmethod
    def from_texts(texts: Sequence[str]) -> Scenario:
        """Seven texts converted as the window converts its fields; ValueError names a bad one."""
    @staticmethod
    def read(path: StrPath) -> Scenario:
        """Reads a config.dat-style file: ValueError for a bad line, OSError for an unreadable file."""
    def write(self, path: StrPath) -> None:
        """Writes config.dat whole or not at all (OSError says why)."""
    def as_dict(self) -> dict[str, int]:
        """The inputs keyed by the batch program's names (aircraftSpeed, ...)."""
    def values(self) -> list[int]: ...
    def replace(
        self,
        *,
        aircraft_speed: SupportsIndex = ...,
        aircraft_launch_interval: SupportsIndex = ...,
        aircraft_missile_count: SupportsIndex = ...,
        aircraft_missile_range: SupportsIndex = ...,
        battery_launch_interval: SupportsIndex = ...,
        battery_missile_count: SupportsIndex = ...,
        battery_missile_range: SupportsIndex = ...,
    ) -> Scenario:
        """A copy with the named inputs changed."""
    def __iter__(self) -> Iterator[int]: ...
    def __len__(self) -> int: ...
    def __eq__(self, other: object) -> bool: ...

class Series:
    """One trial series of a result, as the batch program's JSON has it."""
    @property
    def trials(self) -> int: ...
    @property
    def counts(self) -> dict[str, int] | None: ...
    @property
    def percent(self) -> dict[str, float] | None: ...
    @property
    def ci95(self) -> dict[str, list[float]] | None: ...
    @property
    def expected(self) -> dict[str, dict[str, float]] | None: ...
    @property
    def fault_probability(self) -> float | None: ...
    @property
    def z(self) -> dict[str, float | None] | None: ...
    def as_dict(self) -> dict[str, Any]: ...

class RunResult:
    """The result of run() or exact(): the batch program's report of the run."""
    @property
    def method(self) -> Method: ...
    @property
    def seed(self) -> int | None: ...
    @property
    def stream(self) -> int | None: ...
    @property
    def inputs(self) -> list[int]: ...
    @property
    def scenario(self) -> Scenario: ...
    @property
    def series(self) -> list[Series]: ...
    @property
    def long_run(self) -> dict[str, dict[str, float]] | None: ...
    @property
    def launch_plan(self) -> dict[str, list[dict[str, float]]] | None: ...
    @property
    def error(self) -> str | None: ...
    @property
    def json(self) -> str:
        """The document airduel-cli --format json writes for the same run."""
    def as_dict(self) -> dict[str, Any]: ...

class GoalResult:
    """The answer of goal_seek()."""
    expression: str
    met: list[Any]
    smallest: int | None
    largest: int | None
    best: dict[str, Any] | None
    answer: str
    points: pandas.DataFrame | dict[str, numpy.ndarray]

class TornadoResult:
    """The answer of tornado()."""
    method: str
    measure: str
    trials: int
    inputs: list[int]
    change: dict[str, Any]
    base: dict[str, Any]
    answer: str
    bars: pandas.DataFrame | dict[str, numpy.ndarray]

class SobolResult:
    """The answer of sobol()."""
    method: str
    measure: str
    trials: int
    inputs: list[int]
    samples: int
    evaluations: int
    distinct: int
    bootstrap: int
    seed: int
    mean: float
    variance: float
    answer: str
    indices: pandas.DataFrame | dict[str, numpy.ndarray]

def run(
    scenario: Scenario,
    trials: Trials = (400, 800, 1000),
    seed: SupportsIndex | None = None,
    stream: SupportsIndex | None = None,
    method: Method = "trials",
) -> RunResult:
    """Runs the trial series as airduel-cli --seed S --trials N,... does."""

def exact(scenario: Scenario, trials: Trials = (400, 800, 1000)) -> RunResult:
    """The exact expectation of each series, as airduel-cli --method exact."""

def study(
    scenario: Scenario,
    vary: Mapping[str, VaryValues],
    method: Method = "trials",
    trials: SupportsIndex | None = None,
    seed: SupportsIndex | None = None,
    threads: SupportsIndex | None = None,
) -> pandas.DataFrame | dict[str, numpy.ndarray]:
    """A parameter study over one or two inputs, as airduel-cli --vary."""

def goal_seek(
    scenario: Scenario,
    vary: Mapping[str, VaryValues],
    goal: str,
    method: Literal["exact", "both"] = "exact",
    trials: SupportsIndex | None = None,
    seed: SupportsIndex | None = None,
    threads: SupportsIndex | None = None,
) -> GoalResult:
    """Where a measure's exact share meets a goal, as airduel-cli --goal."""

def tornado(
    scenario: Inputs,
    percent: float | None = None,
    step: SupportsIndex | None = None,
    measure: Measure = "aircraftDestroyed",
    trials: SupportsIndex | None = None,
    threads: SupportsIndex | None = None,
) -> TornadoResult:
    """Each input moved down and up by percent (default 50) or step, a row per input sorted by
    swing, as airduel-cli --method exact --tornado."""

def sobol(
    scenario: Inputs,
    ranges: Mapping[str, SobolRange],
    samples: SupportsIndex = 1024,
    measure: Measure = "aircraftDestroyed",
    bootstrap: SupportsIndex = 1000,
    seed: SupportsIndex | None = None,
    trials: SupportsIndex | None = None,
    threads: SupportsIndex | None = None,
) -> SobolResult:
    """First-order and total Sobol indices with 95 % bootstrap intervals over the ranges, as
    airduel-cli --method exact --sobol N --vary FIELD=FROM:TO."""

def set_language(code: Literal["ru", "en"]) -> None:
    """The language of the messages: 'ru' (default) or 'en'."""

def language() -> Literal["ru", "en"]: ...
