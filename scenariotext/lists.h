// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The items of a list such as "400,800,1000" or "500:5000:45".

#include <string_view>
#include <vector>

namespace airduel {

// Every separator starts a new item: an empty text is one empty item, and "1,,2" has an
// empty one in the middle, so that the caller's check of each item reports it.
inline std::vector<std::string_view> splitList(std::string_view text, char separator = ',') {
    std::vector<std::string_view> items;
    for (;;) {
        const std::size_t at = text.find(separator);
        items.push_back(text.substr(0, at));
        if (at == std::string_view::npos) return items;
        text.remove_prefix(at + 1);
    }
}

}  // namespace airduel
