// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What every program does first, before it opens any file or starts any thread.

namespace airduel {

// Descriptors 0, 1 and 2 that were closed when the program started are opened on
// /dev/null, read-only: no file opened later can take their place (and receive the report
// meant for standard output), and a write to a closed standard output fails as a write
// error instead of vanishing.
void keepStandardDescriptors();

// No exception ends the program with an abort and a core dump: one that nothing caught is
// reported on standard error as «<program>: внутренняя ошибка: <what>.» and the program
// exits with status 1.
void installLastResortHandler(const char* program);

}  // namespace airduel
