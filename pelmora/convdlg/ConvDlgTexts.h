#pragma once
// Texts of the conversion dialogs by string id. The program's string table answers through the
// conversion texts' source (SetConversionTextSource); without a text there, the English text
// built in here is used.

#include <QString>

#include <string>

namespace pelmora {

// The text of a control of one of the conversion dialogs' templates (control 0: the caption) in
// the user's language; `english` where the program's table has none. Statics without an id of
// their own are keyed from 65100 on.
QString DlgText(int templateId, int controlId, const char* english);

// The text of an id (empty for an id this module does not know).
std::string ConvDlgText(int id);
// printf-style formatting of a text of that id.
std::string ConvDlgFormat(int id, ...);

// A time in seconds in the application's time layout ("+1.500000"); "---" for the unset
// markers of a range.
std::string FormatTimeText(double seconds);

}  // namespace pelmora
