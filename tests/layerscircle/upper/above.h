// SPDX-License-Identifier: GPL-3.0-or-later
// A folder that uses the one below it...
#pragma once
#include "lower/below.h"
