#pragma once
// What the conversion dialogs share: the table of output formats with their file-dialog
// filters, the playback frame rates of AVI files, the conversion frame rates that thin the
// recorded frames, and the splitting of a numbered file name.

#include <span>
#include <string>
#include <vector>

namespace pelmora {

// One row of the output-format table; the row's position (from 1) is the filter index of the
// save-as dialog.
struct ConvFormatRow {
  int type;
  const char* key;
  const char* extension;
  const char* description;
  const char* pattern;
};
// The eleven rows in their fixed order (without the terminator row of type 12).
std::span<const ConvFormatRow> ConvFormatRows();

// Filter index to type code: 0 gives 5; n gives the type of row n; an index past the rows
// gives 5 as well.
int TypeOfFilterIndex(int index);
// The position of the first row of that type; 0 when the type is not in the table.
int FilterIndexOfType(int type);
// Description and pattern of every row, then one more "|".
void BuildConvFilterText(std::string& out);
// The extension of the first row of the type; false when the type is not in the table.
bool LookupConvTypeExtension(int type, std::string& out);
// Pixel layout of a type code (24 bits, 3 channels and "RGB" outside the table).
int GetConvTypeBitCount(int type);
int GetConvTypeChannels(int type);
void GetConvTypeColorName(int type, std::string& out);

// Playback frame rates: frames per second = rate / scale.
struct PlaybackRate {
  const char* text;
  int scale;
  int rate;
};
// Appends the sixteen listed rates.
void FillPlaybackRateList(std::vector<PlaybackRate>& out);
// A scale or rate of 0 gives the index of "30"; otherwise the row of exactly that pair, -1 when
// none.
int FindPlaybackRateIndex(int scale, int rate);
// A listed text gives its row; any other text is read as a decimal number x > 0 giving
// (x * 1000 truncated, 1000). False for an invalid text (not above 0, or below 0.001).
bool ParsePlaybackRate(const std::string& text, int& rate, int& scale);
// The items of the playback-rate box for (scale, rate) and the index to select: the sixteen
// texts, plus "%.3lf" of rate / scale as a seventeenth when the pair is not listed.
int ShowPlaybackRate(int scale, int rate, std::vector<std::string>& items);

// The conversion frame-rate list: "24pps" .. "500pps" and the recording's own rate.
std::vector<std::string> ConvRateList();
// The typed text when there is one, else the item at the selected index: the number before
// its first "p" or "s"; 0 (the recording's rate) for no number, a negative number or an index
// outside the list.
int ParseConvRate(int selectedIndex, const std::string& typed,
                  const std::vector<std::string>& items);
// Preselection of a rate: the index of the equal "%dpps" item (the last item for 0) with no
// typed text, or index -1 and the text typed.
struct ConvRateChoice {
  int index = -1;
  std::string typed;
};
ConvRateChoice PreselectConvRate(int rate, const std::vector<std::string>& items);

// Splits a file name into its leading text and the decimal number at its end (before a
// four-character extension when `hasExtension`): run_00012.bmp gives run_ and 00012; the first
// character always belongs to the prefix.
void SplitNameAndNumber(const std::string& text, std::string& prefix, std::string& number,
                        bool hasExtension);

}  // namespace pelmora
