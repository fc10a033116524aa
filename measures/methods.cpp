// SPDX-License-Identifier: GPL-3.0-or-later
#include "methods.h"

namespace airduel {

// Looks up and lists the method names from the one table, so a new row reaches every function
// here.
std::optional<ShareMethod> methodNamed(std::string_view name) {
    for (const MethodRow& r : kMethodTable)
        if (name == r.name) return r.method;
    return std::nullopt;
}

std::vector<std::string> methodNames() {
    std::vector<std::string> names;
    for (const MethodRow& r : kMethodTable) names.emplace_back(r.name);
    return names;
}

std::string methodList(std::string_view separator, std::string_view last, std::string_view quote) {
    std::string list;
    for (std::size_t i = 0; i < kMethodTable.size(); ++i) {
        // The last separator applies only before the final name; when it is empty, the ordinary
        // separator is used throughout.
        if (i > 0) list += i + 1 == kMethodTable.size() && !last.empty() ? last : separator;
        list += std::string(quote) + kMethodTable[i].name + std::string(quote);
    }
    return list;
}

}  // namespace airduel
