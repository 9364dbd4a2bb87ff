#pragma once
// Texts of the graph settings dialogs: the program's string table, else the English text, and
// the number check their edits share.

#include <string>

namespace pelmora {

// The program's text of a string id, else the dialogs' own English text.
std::string GraphDlgText(int id);
// printf-style formatting of GraphDlgText(id) with one number.
std::string GraphDlgFormat(int id, double value);
std::string GraphDlgFormat(int id, int value);

// Checks a typed number: only "+-.0123456789", a sign only in front, at most one point; "---"
// and an empty text pass. 0 when it passes, else the string id of the refusal (595 to 598).
int CheckNumberText(const std::string& text);

// A refusal box: the text with caption string 531 "Warning" and the error icon.
void ShowGraphDlgWarning(const std::string& text, void* owner);

}  // namespace pelmora
