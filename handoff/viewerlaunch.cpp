// SPDX-License-Identifier: GPL-3.0-or-later
#include "viewerlaunch.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <utility>

#include "report/systemerror.h"
#include "spawn.h"

namespace airduel {

namespace {

// Writes config.dat, then finds the viewer and starts it. exportAndLaunch writes first, so an
// error from the file leaves the launcher uncalled. DetachedLauncher::launch has resolve turn the
// name into an absolute path, hands that to spawnDetached, and turns an empty path or a nonzero
// errno into a LaunchError. Paths cross between std::string and QString through Qt's file name
// encoding.
QString toPath(const std::string& s) { return QFile::decodeName(s.c_str()); }
std::string fromPath(const QString& s) { return QFile::encodeName(s).toStdString(); }

// isFile is needed as well, because folders normally carry execute bits.
bool isProgram(const QFileInfo& info) { return info.isFile() && info.isExecutable(); }

// The absolute folders on PATH. Empty and relative entries are left out: they name the
// current folder (or one below it), which is searched last anyway.
QStringList pathFolders() {
    QStringList folders;
    const char* path = std::getenv("PATH");
    if (path == nullptr) return folders;
    // For example, "/usr/bin::.:bin:/opt/x" gives /usr/bin and /opt/x.
    for (const QString& entry : toPath(path).split(QLatin1Char(':'), Qt::SkipEmptyParts))
        if (QDir::isAbsolutePath(entry)) folders << entry;
    return folders;
}

// In the language of the moment: the window program's catalogue, and the reason from the
// libraries' own.
std::string launchMessage(const std::string& program, int err) {
    // The two-argument arg fills both places in one pass, so a "%2" inside the program name is not
    // replaced in turn.
    return QCoreApplication::translate("airduel::LaunchError", "Не удалось запустить программу просмотра %1: %2")
        .arg(QString::fromStdString(program), QString::fromStdString(systemErrorText(err)))
        .toStdString();
}

}  // namespace

LaunchError::LaunchError(const std::string& program, int err) : std::runtime_error(launchMessage(program, err)), error_(err) {}

DetachedLauncher::DetachedLauncher(std::string programFolder) : programFolder_(std::move(programFolder)) {}

std::string DetachedLauncher::resolve(const std::string& program, const std::string& workingFolder) const {
    if (program.empty()) return {};
    const QString name = toPath(program);
    const QDir working(workingFolder.empty() ? QDir::currentPath() : toPath(workingFolder));

    // A name with a folder in it is taken as it stands (relative to the working folder).
    if (name.contains(QLatin1Char('/'))) {
        const QFileInfo info(working, name);
        // The execute bit is not checked here, so starting such a file fails with the system's own
        // reason.
        return info.isFile() ? fromPath(info.absoluteFilePath()) : std::string();
    }

    QStringList folders;
    // Without a given folder or an application object the search begins with PATH.
    if (!programFolder_.empty()) {
        folders << toPath(programFolder_);
    } else if (QCoreApplication::instance() != nullptr) {
        folders << QCoreApplication::applicationDirPath();
    }
    folders << pathFolders() << working.absolutePath();

    // This pass covers all folders before the next one starts. In a single loop, a non-executable
    // file in the program folder would win over a real program on PATH.
    for (const QString& folder : folders) {
        const QFileInfo info(QDir(folder), name);
        if (isProgram(info)) return fromPath(info.absoluteFilePath());
    }
    for (const QString& folder : folders) {
        const QFileInfo info(QDir(folder), name);
        if (info.isFile()) return fromPath(info.absoluteFilePath());
    }
    return {};
}

void DetachedLauncher::launch(const LaunchRequest& request) {
    // Settled once, so that the lookup and the started program use the same folder.
    const QString working = request.workingDirectory.empty() ? QDir::currentPath() : toPath(request.workingDirectory);
    const std::string path = resolve(request.program, fromPath(working));
    if (path.empty()) throw LaunchError(request.program, ENOENT);
    const int err = spawnDetached(path, request.arguments, fromPath(working));
    if (err != 0) throw LaunchError(request.program, err);
}

void exportAndLaunch(const ScenarioTexts& texts, ViewerLauncher& launcher) {
    writeConfigFile(texts, kConfigFileName);
    std::error_code ec;
    // The error_code form does not throw; on failure the empty string stands for the current
    // folder.
    const std::filesystem::path here = std::filesystem::current_path(ec);
    launcher.launch({kViewerName, {}, ec ? std::string() : here.string()});
}

}  // namespace airduel
