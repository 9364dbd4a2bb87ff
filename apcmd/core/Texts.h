#pragma once
// QVAPCmdEdit's texts by string id in the user interface's language (English, or Japanese when
// the locale's language is Japanese), and printf-style formatting of them.

#include <string>

#include "ulvolib/Utility/StringTableText.h"

namespace qvapcmd {

// Ids used by more than one source; the others are named where they are used.
inline constexpr int kIdsNewFolder = 1;
inline constexpr int kIdsTableLoadFailed = 2;
inline constexpr int kIdsTableFormatError = 3;
inline constexpr int kIdsTtCmdMissing = 4;
inline constexpr int kIdsTtPrmMissing = 5;
inline constexpr int kIdsChooseFolder = 6;
inline constexpr int kIdsOverwrite = 7;
inline constexpr int kIdsConvertSuccess = 8;
inline constexpr int kIdsConvertFailed = 9;
inline constexpr int kIdsDrpSaveFailed = 11;
inline constexpr int kIdsAssertFailed = 12;
inline constexpr int kIdsUndefinedCommand = 13;
inline constexpr int kIdsParamCount = 14;
inline constexpr int kIdsOutOfRange = 15;
inline constexpr int kIdsErrorDetected = 17;
inline constexpr int kIdsUnknownCommand = 18;
inline constexpr int kIdsFormatError = 19;
inline constexpr int kIdsColumnNumber = 21;
inline constexpr int kIdsColumnCommand = 22;
inline constexpr int kIdsArguments = 23;
inline constexpr int kIdsParamEmpty = 25;
inline constexpr int kIdsParamIllegal = 26;
inline constexpr int kIdsNoNegativeValue = 1021;
inline constexpr int kIdsFileSaveFailed = 27;
inline constexpr int kIdsIniSaveFailed = 28;
inline constexpr int kIdsLimitLen = 29;
inline constexpr int kIdsNotANumber = 60;
inline constexpr int kIdsUsage = 1020;

// 1033 or 1041; SetLanguage overrides the locale (tests), 0 restores it.
int Language();
void SetLanguage(int language);
std::string Text(int id);
// The text of an id used as a printf format with the arguments.
std::string Format(int id, ...);
// printf into a string.
using ulvo::FormatText;

// Puts the texts of this program into the tt database's value errors (strings 15 and 29 and
// the load message).
void ApplyTtTexts();

}  // namespace qvapcmd
