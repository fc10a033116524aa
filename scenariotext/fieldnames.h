// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The seven inputs by name: as the batch program and its outputs spell them, and as the
// study window captions them.

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "language/language.h"
#include "sim/scenario.h"

namespace airduel {

// In field order, as --vary, the JSON and the CSV headers spell them.
inline constexpr std::array<const char*, Scenario::kFieldCount> kFieldNames = {
    "aircraftSpeed",         "aircraftLaunchInterval", "aircraftMissileCount", "aircraftMissileRange",
    "batteryLaunchInterval", "batteryMissileCount",    "batteryMissileRange"};

// In field order, naming the side where the main window's captions do not.
inline constexpr std::array<const char*, Scenario::kFieldCount> kFieldCaptions = {
    TEXT_NOOP("Скорость самолета"),
    TEXT_NOOP("Интервал м/у пусками ракет самолета"),
    TEXT_NOOP("Кол-во ракет в боекомплекте самолета"),
    TEXT_NOOP("Мак. дальность полета ракеты самолета"),
    TEXT_NOOP("Интервал м/у пусками ракет ЗРУ"),
    TEXT_NOOP("Кол-во ракет в боекомплекте ЗРУ"),
    TEXT_NOOP("Мак. дальность полета ракеты ЗРУ"),
};

// A field's caption in the current language.
inline const char* fieldCaption(int field) { return translated(kFieldCaptions[static_cast<std::size_t>(field)]); }

// Field index from a name in kFieldNames or a number 1-7.
std::optional<int> fieldIndex(std::string_view text);

// Every name in field order: "aircraftSpeed, aircraftLaunchInterval, ..., batteryMissileRange".
std::string fieldNameList();
// The refusal of a name that is no input, naming every input and its numbers:
// "'speed' is not an input (aircraftSpeed, ... or 1-7)"; `shownName` as the message shows it.
std::string notAnInputText(std::string_view shownName);

class FieldError;
// The conversion's message after the field's name and position, so that one of seven texts
// given together is found: "aircraftSpeed (1): 'abc' is not a valid integer value".
std::string fieldErrorText(const FieldError& error);

}  // namespace airduel
