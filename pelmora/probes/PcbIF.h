#pragma once
// CPcbIF: whether the conversion board can be used. The board's user library is loaded (by
// absolute path, from the program's folder), the board opened and closed once, and the library
// freed again; the outcome is kept for the life of the process.

#include <cstdint>
#include <string>

namespace pelmora {

class CPcbIF {
 public:
  static constexpr const char* kLibraryName = "KTRB.so";
  // Probe results.
  static constexpr int16_t kNotProbed = -1;
  static constexpr int16_t kBoardPresent = 0;
  static constexpr int16_t kNoLibrary = 1;
  static constexpr int16_t kMissingExport = 2;
  static constexpr int16_t kNoBoard = 3;

  CPcbIF() = default;
  virtual ~CPcbIF() = default;

  // The remembered result, or the result of a first probe of the library in the program's
  // folder (`folder` when given), which is then remembered.
  int16_t Probe(const std::string& folder = {});
  // One probe of the library at `path`, remembering nothing.
  static int16_t ProbeLibrary(const std::string& path);
  // The remembered result (kNotProbed before the first probe).
  static int16_t Result();
};

}  // namespace pelmora
