// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Starting a program as a detached process (a grandchild in its own session, never waited
// for) that still reports why it could not start: the errno of a failed chdir or execve
// comes back through a pipe that a successful execve closes.

#include <string>
#include <vector>

namespace airduel {

// Starts `path` (argv[0] is `path`, then `arguments`) in `workingFolder` (empty: the
// current folder) with this process's environment. Returns 0 once the program runs, or the
// errno of the step that failed (fork, chdir, execve). The path is used as it stands: no
// search on PATH, no shell for files that are not programs.
int spawnDetached(const std::string& path, const std::vector<std::string>& arguments,
                  const std::string& workingFolder);

}  // namespace airduel
