#include "difalo/core/Texts.h"

#include <cstdarg>

#include "platform/window/MessageBox.h"
#include "ulvolib/Utility/StringTableText.h"

namespace difalo {

extern const char* const kDifaloTable1033;
extern const char* const kDifaloTable1041;

namespace {

ulvo::ProgramTexts& DifaloTexts() {
  static ulvo::ProgramTexts texts(kDifaloTable1033, kDifaloTable1041);
  return texts;
}

}  // namespace

int Language() { return DifaloTexts().Language(); }
void SetLanguage(int language) { DifaloTexts().SetLanguage(language); }
std::string Text(int id) { return DifaloTexts().Text(id); }

std::string Format(int id, ...) {
  va_list args;
  va_start(args, id);
  std::string out = DifaloTexts().FormatV(id, args);
  va_end(args);
  return out;
}

int Message(const std::string& text, platform::window::UINT style, const std::string& caption) {
  return platform::window::messageBox(text, caption.empty() ? kProgramName : caption, style);
}

int MessageId(int id, platform::window::UINT style) { return Message(Text(id), style); }

}  // namespace difalo
