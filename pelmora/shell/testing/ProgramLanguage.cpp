#include "pelmora/shell/testing/ProgramLanguage.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>

#include "pelmora/camparam/KeywordTexts.h"
#include "pelmora/conversion/ConversionTexts.h"
#include "pelmora/shell/CommonUiHooks.h"
#include "pelmora/shell/StringTable.h"

namespace pelmora::uitest {

void UseProgramLanguage(int language) {
  const LangId lang = language == 0 ? kLangEnglish : static_cast<LangId>(language);
  SetCurrentLanguage(lang);
  InstallToolkitTranslation(*QApplication::instance(), lang);
}

ProgramTexts::ProgramTexts() : kept_(GetUiHooks()) { InstallCommonUiHooks(); }

ProgramTexts::~ProgramTexts() { SetCamParamTextSource(nullptr); }

ConversionTexts::ConversionTexts() {
  SetConversionTextSource([](int id) { return LoadString(id); });
}

ConversionTexts::~ConversionTexts() { SetConversionTextSource(nullptr); }

ScratchFolder::ScratchFolder(const std::string& name)
    : path_(std::filesystem::path(::testing::TempDir()) / (name + "_" + std::to_string(::getpid()))) {
  std::filesystem::remove_all(path_);
  std::filesystem::create_directories(path_);
}

ScratchFolder::~ScratchFolder() {
  std::error_code error;
  std::filesystem::remove_all(path_, error);
  if (error) ADD_FAILURE() << "could not remove " << path_ << ": " << error.message();
}

}  // namespace pelmora::uitest
