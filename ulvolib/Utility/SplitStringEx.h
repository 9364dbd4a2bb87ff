#pragma once
// Splitting a line into fields, keeping empty fields.

#include <string>
#include <vector>

namespace ulvo {

// Appends the fields of `text` to `list`. The walk ends at the end of the text or at the first
// `stop` character. With `skipSpaces`, every space (32) is skipped, inside a field too.
// Inside a field, `separator` ends the field and any other character belongs to it. Outside a
// field, characters outside 32..126 (control characters, bytes 128..255) are skipped,
// `separator` appends an empty field and any other character starts a field. The field under
// way is appended at the end, even when empty; an empty text appends nothing.
// With ',' as separator: "a,b" -> a, b; "a," -> a, ""; ",b" -> "", b; "a,,b" -> a, "", b.
void SplitStringEx(std::vector<std::string>& list, const std::string& text, char separator,
                   char stop, bool skipSpaces);

}  // namespace ulvo
