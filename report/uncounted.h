// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The trials of a Calculate that fell into none of the four outcomes: the line under the
// results list, the two sentences that say why, and a share with its 95 % interval as the
// printed report writes it.

#include <cstdint>
#include <span>
#include <string>

#include "sim/outcome.h"

namespace airduel {

struct FinishedSeries {
    std::int32_t trials = 0;
    OutcomeTally tally;
};

// Trials counted in no outcome: the trials less the four counts.
std::int32_t uncountedTrials(std::int32_t trials, const OutcomeTally& tally);

// "Ни в один исход не попали: 400 — 12.750%, 800 — 13.000%, 1000 — 12.900%" for the
// series that finished; empty when none did.
std::string uncountedLine(std::span<const FinishedSeries> series, const std::string& decimal);

// Why a share of the trials is counted nowhere, in two sentences.
std::string uncountedReason();

// "12.750% (9.6–16.6 %)": the share with its 95 % Wilson interval to one decimal.
std::string shareWithInterval(std::int32_t count, std::int32_t trials, const std::string& decimal);

}  // namespace airduel
