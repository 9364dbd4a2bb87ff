#pragma once
// Small media folders for the window tests: numbered BMP sequences with their side files, a
// private registry store and user ini folder, and the sample output folder.

#include <QImage>

#include <filesystem>
#include <string>

#include "lkb/ui/Program.h"

namespace lkb::testing {

class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// A frame of the test pictures: grey gradient with a white square at a place moving with i.
QImage testFrame(int width, int height, int i);
// Writes <base>_0000.bmp … (count files) and returns the first file's path.
std::filesystem::path writeSequence(const std::filesystem::path& folder, const std::string& base,
                                    int count, int width, int height);
void writeText(const std::filesystem::path& file, const std::string& text);
// The folder for samples (TORMAVEX_TEST_OUTPUT, created).
std::filesystem::path outputFolder();

// A program whose registry store and user ini folder lie in `folder`, with a fixed clock.
void isolate(LkbProgram& program, const std::filesystem::path& folder);

}  // namespace lkb::testing
