#pragma once
// Camera model names of the device-type codes (four characters, such as "jdr5" or "qv1 "),
// printed by the recorded-file property texts (names with blanks) and the superimposed frame
// information (names with dashes); and two small utilities of the server: hexadecimal text to
// bytes, and the folder test. The tables are the server's own (its build supplies them through
// ServerConfig); the main program's model names follow other rules and live in common/.

#include <cstddef>
#include <cstdint>
#include <string>

#include "zelov56/ServerConfig.h"

namespace zelov56 {

// The two tables of the V6 build.
const ModelNameTable& V6ModelTextRows();
const ModelNameTable& V6ModelDashRows();
// The two tables of the V5 build (no WK rows).
const ModelNameTable& V5ModelTextRows();
const ModelNameTable& V5ModelDashRows();

// The name of the first row that matches the code (a contains row: the code holds the row's
// text anywhere; an equals row: the whole code); the code itself when no row does.
std::string ModelName(const ModelNameTable& rows, const std::string& code);
// Names with blanks and with dashes, from the server's tables.
void GetCameraModelText(const std::string& code, std::string& name,
                        const ServerConfig& config = ServerConfig::V6());
void GetCameraModelDashText(const std::string& code, std::string& name,
                            const ServerConfig& config = ServerConfig::V6());

// Writes length / 2 bytes, one per pair of hexadecimal digits (a trailing single digit is
// ignored); either case. A character that is no hexadecimal digit gives the low four bits of
// its own arithmetic and no error. The caller provides the room.
void HexTextToBytes(uint8_t* out, const char* text, size_t length);
// True when the text has an even length and every character is a hexadecimal digit (either
// case).
bool IsHexText(const std::string& text);

// True when the path exists and is a folder.
bool IsDirectory(const std::string& path);

}  // namespace zelov56
