// SPDX-License-Identifier: GPL-3.0-or-later
#include "scenariofiles.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>

#include "fileio/fileaccess.h"
#include "fileio/scenarioread.h"
#include "handoff/configfile.h"
#include "settings.h"
#include "studyexport.h"

namespace airduel {

namespace {

// Opens and saves scenario files through file dialogs that share this filter and start in the last
// used folder. Both functions remember the folder of a chosen path before they touch the file, so
// it is kept even if reading or writing then fails.
const QString kScenarioFilter = QStringLiteral("Сценарии (*.dat);;Все файлы (*)");

}  // namespace

std::optional<ScenarioTexts> openScenarioFile(QWidget* parent) {
    const QString path =
        QFileDialog::getOpenFileName(parent, QStringLiteral("Открыть сценарий"), lastFolder(), kScenarioFilter);
    // Cancelling returns nullopt and leaves the remembered folder alone.
    if (path.isEmpty()) return std::nullopt;
    rememberFolderOf(path);
    // The path goes in twice: in the file system's encoding, and as UTF-8 with native separators.
    return readScenarioFile(QFile::encodeName(path).toStdString(), QDir::toNativeSeparators(path).toStdString(),
                            FileKinds::RegularOnly)
        .texts;
}

void saveScenarioFile(QWidget* parent, const ScenarioTexts& texts) {
    const QString suggested = QDir(lastFolder()).filePath(QStringLiteral("scenario.dat"));
    const QString path =
        QFileDialog::getSaveFileName(parent, QStringLiteral("Сохранить сценарий"), suggested, kScenarioFilter);
    if (path.isEmpty()) return;
    rememberFolderOf(path);
    saveBytes(path, QByteArray::fromStdString(configFileBytes(texts)));
}

}  // namespace airduel
