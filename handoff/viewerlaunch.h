#pragma once
// The "3D model" command: hands the seven input texts to the companion viewer through
// config.dat in the current folder and starts the viewer by its bare name. The viewer
// gets no arguments, sends nothing back and is not waited for.

#include <string>
#include <vector>

#include "handoff/configfile.h"
#include "sim/scenariofile.h"

namespace airduel {

inline constexpr const char* kViewerName = "Panorama";

struct LaunchRequest {
    std::string program;  // a bare name is looked up as described at DetachedLauncher
    std::vector<std::string> arguments;
    std::string workingDirectory;  // empty: the current folder

    bool operator==(const LaunchRequest&) const = default;
};

class ViewerLauncher {
public:
    virtual ~ViewerLauncher() = default;
    // Returns at once and reports nothing, whether or not the program could be started.
    virtual void launch(const LaunchRequest& request) = 0;
};

// Starts the program as a detached process. A bare name is looked up in the working folder
// first, then in the running program's own folder, then on PATH; only executable files
// count. A program found nowhere, or failing to start, is ignored.
class DetachedLauncher : public ViewerLauncher {
public:
    // `programFolder` is the folder searched second; empty means the folder of the running
    // executable (QCoreApplication::applicationDirPath(), once the application object exists).
    explicit DetachedLauncher(std::string programFolder = {});

    void launch(const LaunchRequest& request) override;

    // The absolute path `program` resolves to from `workingFolder` (empty: the current
    // folder), or an empty string when it is found nowhere.
    std::string resolve(const std::string& program, const std::string& workingFolder = {}) const;

private:
    std::string programFolder_;
};

// The whole command: writes config.dat in the current folder, then asks `launcher` for
// kViewerName with no arguments in the current folder. An InOutError from the file
// propagates, and the viewer is then not started.
void exportAndLaunch(const ScenarioTexts& texts, ViewerLauncher& launcher);

}  // namespace airduel
