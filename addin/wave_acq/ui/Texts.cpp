#include "addin/wave_acq/ui/Texts.h"

#include <cstdarg>
#include <cstdio>

#include "ulvolib/Utility/StringTableText.h"

namespace quillon {

extern const char* const kQuillonTable1033;
extern const char* const kQuillonTable1041;

std::string Text(int id) {
  static const ulvo::LanguageTables tables(kQuillonTable1033, kQuillonTable1041);
  return tables.Text(id, ulvo::LanguageFromLocale());
}

std::string TextF(int id, ...) {
  const std::string format = Text(id);
  char out[1024];
  va_list args;
  va_start(args, id);
  std::vsnprintf(out, sizeof out, format.c_str(), args);
  va_end(args);
  return out;
}

}  // namespace quillon
