#include "apcmd/core/Texts.h"

#include <cstdarg>

#include "common/ttdb/ttParameter.h"
#include "ulvolib/Utility/StringTableText.h"

namespace qvapcmd {

extern const char* const kQvapcmdTable1033;
extern const char* const kQvapcmdTable1041;

namespace {

ulvo::ProgramTexts& QvapcmdTexts() {
  static ulvo::ProgramTexts texts(kQvapcmdTable1033, kQvapcmdTable1041);
  return texts;
}

}  // namespace

int Language() { return QvapcmdTexts().Language(); }
void SetLanguage(int language) { QvapcmdTexts().SetLanguage(language); }
std::string Text(int id) { return QvapcmdTexts().Text(id); }

std::string Format(int id, ...) {
  va_list args;
  va_start(args, id);
  std::string out = QvapcmdTexts().FormatV(id, args);
  va_end(args);
  return out;
}

void ApplyTtTexts() {
  ttdb::ttSettings settings;
  settings.outOfRange = Text(kIdsOutOfRange);
  settings.limitLen = Text(kIdsLimitLen);
  settings.illegalRange = "parameter illegal range ";
  settings.cannotFoundInto = " into ";
  ttdb::SetSettings(settings);
}

}  // namespace qvapcmd
