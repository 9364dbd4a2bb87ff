#include "apcmd/core/Texts.h"

#include <cstdarg>

#include "common/ttdb/ttParameter.h"
#include "ulvolib/Utility/StringTableText.h"

namespace qvapcmd {

extern const char* const kQvapcmdTable1033;
extern const char* const kQvapcmdTable1041;

namespace {

int gLanguage = 0;

}  // namespace

int Language() { return gLanguage != 0 ? gLanguage : ulvo::LanguageFromLocale(); }
void SetLanguage(int language) { gLanguage = language; }

std::string Text(int id) {
  static const ulvo::LanguageTables tables(kQvapcmdTable1033, kQvapcmdTable1041);
  return tables.Text(id, Language());
}

std::string Format(int id, ...) {
  const std::string format = Text(id);
  va_list args;
  va_start(args, id);
  std::string out = ulvo::FormatTextV(format.c_str(), args);
  va_end(args);
  return out;
}

std::string FormatText(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string out = ulvo::FormatTextV(format, args);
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
