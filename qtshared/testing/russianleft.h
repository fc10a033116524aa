// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// For the window tests in English: which of a window's texts are still Russian.

#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <map>

namespace airduel::testing {

inline const QRegularExpression kCyrillic(QStringLiteral("\\p{Cyrillic}"));

// "where: text" for each text holding a Cyrillic letter, except the texts in `keep` (the
// language menu names each language in its own tongue); empty when all are English.
inline QStringList russianLeft(const std::map<QString, QString>& texts, const QStringList& keep = {}) {
    QStringList out;
    for (const auto& [where, text] : texts)
        if (text.contains(kCyrillic) && !keep.contains(text)) out << where + QStringLiteral(": ") + text;
    return out;
}

// How many texts differ between the same window's two languages, place by place.
inline int changedTexts(const std::map<QString, QString>& before, const std::map<QString, QString>& after) {
    return static_cast<int>(std::count_if(after.begin(), after.end(), [&](const auto& entry) {
        const auto it = before.find(entry.first);
        return it == before.end() || it->second != entry.second;
    }));
}

}  // namespace airduel::testing
