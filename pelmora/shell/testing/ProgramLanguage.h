#pragma once
// The program's languages and texts for the window catalogue tests (common/ui/testing/
// WindowCatalogue.h), as Pelmora's start sets them, and the fresh folder such a test works in.
//
//   uitest::ProgramTexts texts;
//   uitest::InBothLanguages(uitest::UseProgramLanguage, [&](uitest::TextLanguage language) { ... });

#include <filesystem>
#include <string>

#include "common/ui/UiHooks.h"

namespace pelmora::uitest {

// The program's language (1033, 1041; 0: English again, as the tests' main sets it) and its
// texts through the toolkit.
void UseProgramLanguage(int language);

// The texts the program's start gives the shared windows (the string tables, which also give
// the camera parameters' texts), for the life of the object; the hooks before it come back
// after it.
class ProgramTexts {
 public:
  ProgramTexts();
  ~ProgramTexts();
  ProgramTexts(const ProgramTexts&) = delete;
  ProgramTexts& operator=(const ProgramTexts&) = delete;

 private:
  ScopedUiHooks kept_;
};

// The conversion's texts from the string tables, as the program's start gives them, for the
// life of the object.
class ConversionTexts {
 public:
  ConversionTexts();
  ~ConversionTexts();
  ConversionTexts(const ConversionTexts&) = delete;
  ConversionTexts& operator=(const ConversionTexts&) = delete;
};

// A fresh, empty folder <test temp>/<name>_<process>, removed with the object (a test failure
// where it cannot be).
class ScratchFolder {
 public:
  explicit ScratchFolder(const std::string& name);
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace pelmora::uitest
