// SPDX-License-Identifier: GPL-3.0-or-later
#include "resultscsv.h"

#include <QDir>
#include <QFileDialog>

#include "report/csvrows.h"
#include "settings.h"
#include "studyexport.h"

namespace airduel {

// Joins the trial series into one CSV text and writes such a text to a file the user picks. The
// header is written once, and each series adds its rows under its index, counted from 0.
std::string resultsCsv(const std::vector<SeriesTally>& series, std::uint64_t seed) {
    std::string csv = csvHeader(true);
    for (std::size_t k = 0; k < series.size(); ++k)
        csv += csvRows(static_cast<int>(k), series[k].trials, series[k].tally, seed);
    return csv;
}

void saveResultsCsv(QWidget* parent, const std::string& csv, std::uint64_t seed) {
    const QString suggested = QDir(lastFolder()).filePath(QStringLiteral("airduel-%1.csv").arg(seed));
    const QString path = QFileDialog::getSaveFileName(parent, QStringLiteral("Сохранить результаты как CSV"), suggested,
                                                      QStringLiteral("Файлы CSV (*.csv);;Все файлы (*)"));
    // A cancelled dialog gives an empty path; the remembered folder then stays as it was and
    // nothing is written.
    if (path.isEmpty()) return;
    rememberFolderOf(path);
    saveBytes(path, QByteArray::fromStdString(csv));
}

}  // namespace airduel
