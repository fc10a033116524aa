// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How a run's shares are found, by name: the batch program's --method, Python's method=,
// and the "method" member of the documents. Every list and check of the names comes from
// this table.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "exact/expectation.h"

namespace airduel {

struct MethodRow {
    ShareMethod method;
    const char* name;
};

// In the order of the choices, the default first.
inline constexpr std::array<MethodRow, 3> kMethodTable = {{
    {ShareMethod::Trials, "trials"},
    {ShareMethod::Exact, "exact"},
    {ShareMethod::Both, "both"},
}};
static_assert([] {
    for (std::size_t i = 0; i < kMethodTable.size(); ++i)
        if (kMethodTable[i].method != static_cast<ShareMethod>(i)) return false;
    return true;
}(), "methods: one row each, in enumerator order");

constexpr const char* methodName(ShareMethod m) { return kMethodTable[static_cast<std::size_t>(m)].name; }
std::optional<ShareMethod> methodNamed(std::string_view name);
// Every name, in the table's order.
std::vector<std::string> methodNames();
// "trials|exact|both" with separator "|"; "'trials', 'exact' or 'both'" with quote "'" and
// last separator " or ".
std::string methodList(std::string_view separator, std::string_view last = {}, std::string_view quote = {});

}  // namespace airduel
