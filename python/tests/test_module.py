# SPDX-License-Identifier: GPL-3.0-or-later
"""The package itself: what importing it costs in modules, and stubs for every public name."""
import ast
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

