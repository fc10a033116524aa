// SPDX-License-Identifier: GPL-3.0-or-later
#include "resultscsv.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>

#include "report/csvrows.h"
#include "ui/common/savefile.h"
#include "ui/common/settings.h"

namespace airduel {

// Takes one Calculate from tallies to a file in two separate steps. The first builds the whole CSV
// text in memory, and the second asks for a path and writes the bytes it is given, so the text can
// be had without a dialog.
std::string resultsCsv(const std::vector<SeriesTally>& series, const RunInputs& inputs) {
    // The batch program's rows without its seed column; the inputs and the seed follow each.
    const std::string header = csvHeader(false);
    // The header's closing line feed is cut off so that the added columns stay on the same line.
    std::string csv = header.substr(0, header.size() - 1) + inputsCsvHeader({}, true) + '\n';
    const std::string cells = inputsCsvCells(inputs.scenario, inputs.seed, inputs.calculation) + '\n';
    for (std::size_t k = 0; k < series.size(); ++k) {
        const std::string rows = csvRows(static_cast<int>(k), series[k].trials, series[k].tally, std::nullopt);
        // One series may give several rows: "a\nb\n" becomes "a" and "b", each followed by
        // `cells`, which brings back the line feed.
        for (std::size_t at = 0, end; (end = rows.find('\n', at)) != std::string::npos; at = end + 1)
            csv += rows.substr(at, end - at) + cells;
    }
    return csv;
}

void saveResultsCsv(QWidget* parent, const std::string& csv, std::uint64_t seed) {
    const QString suggested = QDir(lastFolder()).filePath(QStringLiteral("airduel-%1.csv").arg(seed));
    const QString path = QFileDialog::getSaveFileName(parent, QCoreApplication::translate("airduel::ResultsCsv", "Сохранить результаты как CSV"), suggested,
                                                      QCoreApplication::translate("airduel::ResultsCsv", "Файлы CSV (*.csv);;Все файлы (*)"));
    if (path.isEmpty()) return;
    rememberFolderOf(path);
    saveBytes(path, QByteArray::fromStdString(csv));
}

}  // namespace airduel
