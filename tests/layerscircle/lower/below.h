// SPDX-License-Identifier: GPL-3.0-or-later
// ...which uses it back: the circle layers.py must find.
#pragma once
#include "upper/above.h"
