# SPDX-License-Identifier: GPL-3.0-or-later
"""The package itself: what importing it costs in modules, and stubs for every public name."""
import ast
import json
import os
import subprocess
import sys

import airduel


def test_import_leaves_numpy_and_pandas_to_the_calls_that_need_them():
    code = "import sys, airduel; print(sorted(m for m in ('numpy', 'pandas', 'json') if m in sys.modules))"
    done = subprocess.run([sys.executable, "-c", code], capture_output=True, text=True, check=True)
    assert done.stdout == "[]\n"


def test_the_stubs_describe_every_public_name():
    stubs = os.path.join(os.path.dirname(airduel.__file__), "__init__.pyi")
    tree = ast.parse(open(stubs, encoding="utf-8").read())
    named = {node.name for node in tree.body if isinstance(node, (ast.FunctionDef, ast.ClassDef))}
    named |= {t.id for node in tree.body if isinstance(node, ast.AnnAssign) for t in [node.target]}
    assert set(airduel.__all__) | {"__version__"} <= named
    assert airduel.__version__.count(".") == 2



def stub_literal(name):
    """The strings of the stubs' `name = Literal[...]`, in their order."""
    stubs = os.path.join(os.path.dirname(airduel.__file__), "__init__.pyi")
    tree = ast.parse(open(stubs, encoding="utf-8").read())
    for node in tree.body:
        if isinstance(node, ast.Assign) and [t.id for t in node.targets if isinstance(t, ast.Name)] == [name]:
            value = node.value
            assert isinstance(value, ast.Subscript) and value.value.id == "Literal", name
            items = value.slice.elts if isinstance(value.slice, ast.Tuple) else [value.slice]
            return tuple(item.value for item in items)
    raise AssertionError(f"no {name} in the stubs")


def test_the_stubs_literals_are_the_modules_tables():
    # A measure or method added to the core's table and forgotten in the stubs (or the other
    # way round) fails here, and so does a change of their order.
    assert stub_literal("Measure") == airduel.MEASURES
    assert stub_literal("Method") == airduel.METHODS
    assert len(set(airduel.MEASURES)) == len(airduel.MEASURES) == 9
    assert airduel.METHODS[0] == "trials"  # the default of run() and study()


def test_a_studys_members_and_columns_come_in_the_order_of_measures():
    doc = json.loads(subprocess.run([os.environ["AIRDUEL_CLI"], "--vary", "batteryMissileCount=1:2", "--method", "both",
                                     "--trials", "10", "--seed", "1", "--format", "json"],
                                    capture_output=True, text=True, check=True).stdout)
    for member in ("counts", "percent", "ci95", "z"):
        assert tuple(doc["points"][0][member]) == airduel.MEASURES, member
    assert tuple(doc["points"][0]["expected"]["percent"]) == airduel.MEASURES
    table = airduel.study(airduel.Scenario(), vary={"batteryMissileCount": range(1, 3)}, method="both", trials=10,
                          seed=1)
    columns = table.columns if hasattr(table, "columns") else list(table)
    assert tuple(c for c in columns if c in airduel.MEASURES) == airduel.MEASURES
