#pragma once
// The files of a numbered image sequence: every file in the folder of the chosen one whose
// name ends in a separator ("-", "+" or "_") and a number before the same extension, sorted
// by name when the chosen file's separator is "_", else by the signed number.

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace lkb {

class SequenceError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Throws SequenceError when the chosen file does not exist, has no trailing number, or a
// numeric sort meets a file numbered after "_".
std::vector<std::filesystem::path> buildSequenceList(const std::filesystem::path& chosen);

}  // namespace lkb
