#pragma once
// The six lines the results list shows for one trial series.

#include <array>
#include <cstdint>
#include <string>

#include "sim/trials.h"

namespace airduel {

inline constexpr const char* kOutcomeLabels[4] = {
    "1. Батарея ПВО гибнет - самолет выживает: ",
    "2. Самолет гибнет - батарея ПВО выживает: ",
    "3. Обе стороны гибнут: ",
    "4. Обе стороны выживают: ",
};

// The tally's counters in report order.
inline std::array<std::int32_t, 4> reportOrder(const OutcomeTally& t) {
    return {t.batteryDestroyedOnly, t.aircraftDestroyedOnly, t.bothDestroyed, t.bothIntact};
}

std::string headerLine(std::int32_t trials);

// Header, the four outcome lines, an empty separator.
std::array<std::string, 6> reportLines(std::int32_t trials, const OutcomeTally& tally, const std::string& decimal);

// The user's decimal symbol from the C locale set by setlocale(LC_ALL, ""); "." if unset.
std::string localeDecimalSymbol();

// The error box's text: a full stop is appended unless the message is empty or already
// ends in a character whose code is not above the full stop's.
std::string errorBoxText(const std::string& message);

}  // namespace airduel
