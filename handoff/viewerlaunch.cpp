#include "viewerlaunch.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

#include <filesystem>
#include <system_error>
#include <utility>

namespace airduel {

namespace {

QString toPath(const std::string& s) { return QFile::decodeName(s.c_str()); }
std::string fromPath(const QString& s) { return QFile::encodeName(s).toStdString(); }

bool isProgram(const QFileInfo& info) { return info.isFile() && info.isExecutable(); }

}  // namespace

DetachedLauncher::DetachedLauncher(std::string programFolder) : programFolder_(std::move(programFolder)) {}

std::string DetachedLauncher::resolve(const std::string& program, const std::string& workingFolder) const {
    if (program.empty()) return {};
    const QString name = toPath(program);
    const QDir working(workingFolder.empty() ? QDir::currentPath() : toPath(workingFolder));

    // A name with a folder in it is taken as it stands (relative to the working folder).
    if (name.contains(QLatin1Char('/')) || name.contains(QDir::separator())) {
        const QFileInfo info(working, name);
        return isProgram(info) ? fromPath(info.absoluteFilePath()) : std::string();
    }

    QStringList folders{working.absolutePath()};
    if (!programFolder_.empty()) {
        folders << toPath(programFolder_);
    } else if (QCoreApplication::instance() != nullptr) {
        folders << QCoreApplication::applicationDirPath();
    }
    for (const QString& folder : folders) {
        const QFileInfo info(QDir(folder), name);
        if (isProgram(info)) return fromPath(info.absoluteFilePath());
    }
    return fromPath(QStandardPaths::findExecutable(name));
}

void DetachedLauncher::launch(const LaunchRequest& request) {
    const QString working = request.workingDirectory.empty() ? QDir::currentPath() : toPath(request.workingDirectory);
    const std::string path = resolve(request.program, fromPath(working));
    if (path.empty()) return;
    QStringList arguments;
    for (const std::string& a : request.arguments) arguments << QString::fromStdString(a);
    // Not waited for, and the outcome is not examined: a viewer that fails is the viewer's affair.
    (void)QProcess::startDetached(toPath(path), arguments, working);
}

void exportAndLaunch(const ScenarioTexts& texts, ViewerLauncher& launcher) {
    writeConfigFile(texts, kConfigFileName);
    std::error_code ec;
    const std::filesystem::path here = std::filesystem::current_path(ec);
    launcher.launch({kViewerName, {}, ec ? std::string() : here.string()});
}

}  // namespace airduel
