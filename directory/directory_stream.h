// The built-in exchange data: the DirectoryStream records the console's data
// reader walks, and the city name of each prefix list. The records are
// fixed; nothing reads them from a file and nothing writes them.
#pragma once

#include <span>
#include <string_view>

namespace zonedial {

inline constexpr int kPrefixLists = 26;

// The 83 records in stream order: the 26 prefix lists (list k closed by the
// number -k), then the 14 local-area lists (list 1 closed by "dog", the
// others by "cat"). Every record begins with an empty item.
std::span<const std::string_view> directoryStream();

// The city of prefix list k, 1 <= k <= kPrefixLists.
std::string_view prefixListCity(int list);

}  // namespace zonedial
