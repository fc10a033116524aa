// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The seven inputs by name: as the batch program and its outputs spell them, and as the
// study window captions them.

#include <array>
#include <optional>
#include <string_view>

#include "sim/scenario.h"

namespace airduel {

// In field order, as --vary, the JSON and the CSV headers spell them.
inline constexpr std::array<const char*, Scenario::kFieldCount> kFieldNames = {
    "aircraftSpeed",         "aircraftLaunchInterval", "aircraftMissileCount", "aircraftMissileRange",
    "batteryLaunchInterval", "batteryMissileCount",    "batteryMissileRange"};

// In field order, naming the side where the main window's captions do not.
inline constexpr std::array<const char*, Scenario::kFieldCount> kFieldCaptions = {
    "Скорость самолета",
    "Интервал м/у пусками ракет самолета",
    "Кол-во ракет в боекомплекте самолета",
    "Мак. дальность полета ракеты самолета",
    "Интервал м/у пусками ракет ЗРУ",
    "Кол-во ракет в боекомплекте ЗРУ",
    "Мак. дальность полета ракеты ЗРУ",
};

// Field index from a name in kFieldNames or a number 1-7.
std::optional<int> fieldIndex(std::string_view text);

}  // namespace airduel
