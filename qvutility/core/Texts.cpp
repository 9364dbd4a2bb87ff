#include "qvutility/core/Texts.h"

#include <cstdarg>

#include "platform/window/MessageBox.h"
#include "ulvolib/Utility/StringTableText.h"

namespace qvutility {

extern const char* const kQvUtilityTable1033;
extern const char* const kQvUtilityTable1041;

namespace {

ulvo::ProgramTexts& QvUtilityTexts() {
  static ulvo::ProgramTexts texts(kQvUtilityTable1033, kQvUtilityTable1041);
  return texts;
}

}  // namespace

int Language() { return QvUtilityTexts().Language(); }
void SetLanguage(int language) { QvUtilityTexts().SetLanguage(language); }
std::string Text(int id) { return QvUtilityTexts().Text(id); }

std::string Format(int id, ...) {
  va_list args;
  va_start(args, id);
  std::string out = QvUtilityTexts().FormatV(id, args);
  va_end(args);
  return out;
}

int Message(const std::string& text, platform::window::UINT style, const std::string& caption, void* owner) {
  return platform::window::messageBox(text, caption.empty() ? kProgramName : caption, style, owner);
}

int MessageId(int id, platform::window::UINT style, void* owner) { return Message(Text(id), style, {}, owner); }

}  // namespace qvutility
