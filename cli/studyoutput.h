// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The batch program's study output in its three formats, piece by piece, so that points
// can be written as they finish: a head, one piece per point, a tail.

#include <string>

#include "study/study.h"

namespace airduel {

enum class StudyFormat { Text, Csv, Json };

class StudyWriter {
public:
    StudyWriter(const Study& study, StudyFormat format, std::string decimal)
        : study_(study), format_(format), decimal_(std::move(decimal)) {}

    std::string head() const;
    std::string point(const PointResult& p);
    // `stopped`: the study was stopped before all its points ran (JSON says so).
    std::string tail(bool stopped) const;

private:
    const Study& study_;
    StudyFormat format_;
    std::string decimal_;
    bool first_ = true;
};

}  // namespace airduel
