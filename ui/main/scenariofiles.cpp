// SPDX-License-Identifier: GPL-3.0-or-later
#include "scenariofiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>

#include "fileio/fileaccess.h"
#include "fileio/scenarioread.h"
#include "handoff/configfile.h"
#include "ui/common/savefile.h"
#include "ui/common/settings.h"

namespace airduel {

// Runs the scenario file dialogs and passes only texts to and from the fields. Opening reads the
// chosen file into texts, and saving turns texts into bytes. Both remember the folder before they
// touch the file, so a failed read or write does not undo the choice.
QString scenarioFilter() { return QCoreApplication::translate("airduel::ScenarioFiles", "Сценарии (*.dat);;Все файлы (*)"); }

// Only the part after the last dot counts: "plan" becomes "plan.dat", while "plan.v2" stays as it
// is.
QString withScenarioSuffix(const QString& path) {
    // A name without one would be hidden by the Open dialog's first filter.
    return QFileInfo(path).suffix().isEmpty() ? path + QStringLiteral(".dat") : path;
}

std::optional<ScenarioTexts> openScenarioFile(QWidget* parent) {
    const QString path =
        QFileDialog::getOpenFileName(parent, QCoreApplication::translate("airduel::ScenarioFiles", "Открыть сценарий"),
                                     lastFolder(), scenarioFilter());
    if (path.isEmpty()) return std::nullopt;
    rememberFolderOf(path);
    // The path goes in twice: in the file system's encoding, and as UTF-8 with native separators,
    // as a user would read it.
    return readScenarioFile(QFile::encodeName(path).toStdString(), QDir::toNativeSeparators(path).toStdString(),
                            FileKinds::RegularOnly)
        .texts;
}

void saveScenarioFile(QWidget* parent, const ScenarioTexts& texts) {
    const QString suggested = QDir(lastFolder()).filePath(QStringLiteral("scenario.dat"));
    // The dialog adds the suffix itself, so that it asks before overwriting "name.dat".
    QFileDialog dialog(parent, QCoreApplication::translate("airduel::ScenarioFiles", "Сохранить сценарий"), suggested,
                       scenarioFilter());
    dialog.setObjectName(QStringLiteral("SaveScenarioDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(QStringLiteral("dat"));
    dialog.selectFile(suggested);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    const QString path = dialog.selectedFiles().constFirst();
    if (path.isEmpty()) return;
    rememberFolderOf(path);
    // The dialog has normally added the suffix already, and a name that has one passes through
    // unchanged.
    saveBytes(withScenarioSuffix(path), QByteArray::fromStdString(configFileBytes(texts)));
}

}  // namespace airduel
