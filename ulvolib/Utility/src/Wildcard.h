#pragma once
// Matching of names against '*' and '?' wildcards (no other special characters).

#include <string_view>

namespace ulvo::detail {

// '*' matches any run of characters, '?' exactly one UTF-8 character; everything else matches
// itself. The pattern "*.*" matches every name.
bool wildcardMatch(std::string_view pattern, std::string_view name);

}  // namespace ulvo::detail
