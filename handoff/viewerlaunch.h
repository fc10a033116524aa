// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The "3D model" command: hands the seven input texts to the companion viewer through
// config.dat in the current folder and starts the viewer by its bare name. The viewer
// gets no arguments, sends nothing back and is not waited for; a viewer that cannot be
// started is reported.

#include <stdexcept>
#include <string>
#include <vector>

#include "configfile.h"
#include "scenariotext/scenariofile.h"

namespace airduel {

inline constexpr const char* kViewerName = "Panorama";

struct LaunchRequest {
    std::string program;  // a bare name is looked up as described at DetachedLauncher
    std::vector<std::string> arguments;
    std::string workingDirectory;  // empty: the current folder

    bool operator==(const LaunchRequest&) const = default;
};

// The viewer could not be started: "Не удалось запустить программу просмотра <program>:
// <reason>", the reason from the errno of the attempt; in the language chosen at the time.
class LaunchError : public std::runtime_error {
public:
    LaunchError(const std::string& program, int err);
    int error() const { return error_; }

private:
    int error_;
};

class ViewerLauncher {
public:
    virtual ~ViewerLauncher() = default;
    // Returns once the program runs (not waiting for it); throws LaunchError when it cannot
    // be found or started.
    virtual void launch(const LaunchRequest& request) = 0;
};

// Starts the program as a detached process. A bare name is looked up in the running
// program's own folder first, then in the absolute folders on PATH, and only then in the
// working folder, so that a file of that name planted in a downloads folder is never
// preferred to the installed viewer. The first executable file wins; where none is
// executable, the first file of that name is tried, so that the error says why it cannot run.
class DetachedLauncher : public ViewerLauncher {
public:
    // `programFolder` is the folder searched first; empty means the folder of the running
    // executable (QCoreApplication::applicationDirPath(), once the application object exists).
    explicit DetachedLauncher(std::string programFolder = {});

    void launch(const LaunchRequest& request) override;

    // The absolute path `program` resolves to from `workingFolder` (empty: the current
    // folder), or an empty string when no file of that name is found.
    std::string resolve(const std::string& program, const std::string& workingFolder = {}) const;

private:
    std::string programFolder_;
};

// The whole command: writes config.dat in the current folder, then asks `launcher` for
// kViewerName with no arguments in the current folder. An InOutError from the file
// propagates, and the viewer is then not started; a LaunchError propagates with
// config.dat written.
void exportAndLaunch(const ScenarioTexts& texts, ViewerLauncher& launcher);

}  // namespace airduel
