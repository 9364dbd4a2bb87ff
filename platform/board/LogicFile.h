#pragma once
// The board's logic update file and its check. A file is read and checked whole (its size, its
// layout, its byte count and its check value) before anything on the board is touched, so that
// a damaged, cut or foreign file leaves the board's logic as it was.
//
// Layout: a text file, lines ended by LF or CR LF.
//   KTRB-PLD              the first line, exactly so
//   00 1f A0 ...          lines of bytes: two hexadecimal digits each, blanks and tabs between
//                         them; empty lines anywhere
//   END <count> <crc>     the number of bytes in decimal and the CRC-32 of the bytes (the one of
//                         zip and PNG: reflected polynomial 0xEDB88320, start and final XOR all
//                         ones) as eight hexadecimal digits, blank-separated
// Only empty lines may follow the END line. The bytes are the image the logic device takes:
// at least one, at most kLogicCapacity.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace platform::board {

inline constexpr size_t kLogicCapacity = 1u << 20;  // bytes the logic device holds
// The most a file holds with its empty lines left out and each run of blanks written in at most
// two characters: a full image spread one byte a line with blanks on both sides (seven
// characters a byte), its first line and its END line.
inline constexpr size_t kLogicFileLimit = 7 * kLogicCapacity + 64;

uint32_t LogicCrc32(std::span<const uint8_t> bytes);

// Checks the contents of an update file and takes its image. KTRB_OK, or KTRB_ERR_FILE_LAYOUT,
// KTRB_ERR_FILE_SIZE or KTRB_ERR_FILE_CHECK with `image` empty.
int32_t ReadLogicFile(std::span<const uint8_t> file, std::vector<uint8_t>& image);

// The same for the file at an absolute path, read in pieces: KTRB_ERR_FILE when there is no
// such regular file or it cannot be read, KTRB_ERR_FILE_SIZE when, its empty lines and runs of
// blanks aside, it holds more than kLogicFileLimit (more than a full image needs). Empty lines
// and blanks alone never make a file too large.
int32_t ReadLogicFileAt(const char* path, std::vector<uint8_t>& image);

}  // namespace platform::board
