#pragma once
// The header file (".pkh") of a download: the collected header bytes as a file of their own.

#include <cstddef>
#include <cstdint>
#include <string>

namespace fcdl {

// Writes the bytes to `path`, replacing a file of that name only once every byte is written (a
// failed write leaves no partial file). A failure raises ulvo::ulvoException whose code and
// system error are the failing call's errno and whose message is "Pkvd Header Save Failed ! "
// followed by the path.
void SaveHeader(const std::string& path, const uint8_t* bytes, size_t size);

}  // namespace fcdl
