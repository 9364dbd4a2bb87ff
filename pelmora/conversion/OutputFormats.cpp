#include "pelmora/conversion/OutputFormats.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "pelmora/conversion/ConversionTexts.h"
#include "pelmora/conversion/OutputTypes.h"
#include "pelmora/conversion/src/IniValues.h"

namespace pelmora {
namespace {

constexpr ConvFormatRow kRows[] = {
    {kOutAvi, "avi", "avi", "AVI Files (*.avi)", "|*.avi|"},
    {kOutAviMono, "avi", "avi", "AVI (Monochrome) Files (*.avi)", "|*.avi|"},
    {kOutTiffMono8, "mn8t", "tif", "TIFF (Monochrome  8bit) Sequence (*.tif)", "|*.tif|"},
    {kOutTiff24, "tif", "tif", "TIFF (24bit) Sequence (*.tif)", "|*.tif|"},
    {kOutBmpMono, "", "bmp", "BMP (Monochrome) Sequence (*.bmp)", "|*.bmp|"},
    {kOutBmp24, "bmp", "bmp", "BMP (24bit) Sequence (*.bmp)", "|*.bmp|"},
    {kOutJpeg, "jpg", "jpg", "JPEG Sequence (*.jpg)", "|*.jpg|"},
    {kOutTiffRaw16, "raw", "tif", "TIFF16 (RAW) Sequence (*.tif)", "|*.tif|"},
    {kOutTiffMono16, "mn16t", "tif", "TIFF16 (Monochrome 16bit) Sequence (*.tif)", "|*.tif|"},
    {kOutTiff48, "cl48t", "tif", "TIFF48 (48bit) Sequence (*.tif)", "|*.tif|"},
    {kOutPkvd, "pkv", "pkv", "Pkvd Files (*.pkv)", "|*.pkv|"},
};

constexpr PlaybackRate kPlaybackRates[] = {
    {"1", 1, 1},         {"2", 1, 2},       {"3", 1, 3},           {"4", 1, 4},
    {"5", 1, 5},         {"6", 1, 6},       {"10", 1, 10},         {"12", 1, 12},
    {"12.5", 10, 125},   {"14.985", 1000, 14985}, {"15", 1, 15},   {"23.98", 100, 2398},
    {"24", 1, 24},       {"25", 1, 25},     {"29.97", 100, 2997},  {"30", 1, 30},
};

constexpr const char* kConvRates[] = {"24pps",  "25pps",  "30pps",  "50pps",
                                      "60pps", "100pps", "200pps", "500pps"};

const ConvFormatRow* RowOfType(int type) {
  for (const ConvFormatRow& r : kRows)
    if (r.type == type) return &r;
  return nullptr;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::span<const ConvFormatRow> ConvFormatRows() { return kRows; }

int TypeOfFilterIndex(int index) {
  if (index < 1 || index > static_cast<int>(std::size(kRows))) return kOutPkvd;
  return kRows[index - 1].type;
}

int FilterIndexOfType(int type) {
  for (size_t i = 0; i < std::size(kRows); ++i)
    if (kRows[i].type == type) return static_cast<int>(i) + 1;
  return 0;
}

void BuildConvFilterText(std::string& out) {
  out.clear();
  for (const ConvFormatRow& r : kRows) {
    out += r.description;
    out += r.pattern;
  }
  if (!out.empty()) out += '|';
}

bool LookupConvTypeExtension(int type, std::string& out) {
  const ConvFormatRow* row = RowOfType(type);
  if (!row) return false;
  out = row->extension;
  return true;
}

int GetConvTypeBitCount(int type) { return OutputTypeOf(type).bitCount; }
int GetConvTypeChannels(int type) { return OutputTypeOf(type).channels; }
void GetConvTypeColorName(int type, std::string& out) { out = OutputTypeOf(type).imageType; }

void FillPlaybackRateList(std::vector<PlaybackRate>& out) {
  for (const PlaybackRate& r : kPlaybackRates)
    if (r.scale != 0 && r.rate != 0) out.push_back(r);
}

int FindPlaybackRateIndex(int scale, int rate) {
  for (size_t i = 0; i < std::size(kPlaybackRates); ++i) {
    const PlaybackRate& r = kPlaybackRates[i];
    const bool hit = (scale == 0 || rate == 0) ? std::string_view(r.text) == "30"
                                               : r.scale == scale && r.rate == rate;
    if (hit) return static_cast<int>(i);
  }
  return -1;
}

bool ParsePlaybackRate(const std::string& text, int& rate, int& scale) {
  for (const PlaybackRate& r : kPlaybackRates) {
    if (text == r.text) {
      scale = r.scale;
      rate = r.rate;
      return true;
    }
  }
  const double x = detail::IniValueReader::ParseNumber(text, 0.0, 2.0e9);
  if (!(x > 0.0)) return false;
  const double product = std::trunc(x * 1000.0);
  if (product == 0.0 || product > INT32_MAX) return false;
  rate = static_cast<int>(product);
  scale = 1000;
  return true;
}

int ShowPlaybackRate(int scale, int rate, std::vector<std::string>& items) {
  items.clear();
  for (const PlaybackRate& r : kPlaybackRates) items.emplace_back(r.text);
  const int index = FindPlaybackRateIndex(scale, rate);
  if (index >= 0) return index;
  items.push_back(detail::FormatFixed(static_cast<double>(rate) / scale, 3));
  return static_cast<int>(items.size()) - 1;
}

std::vector<std::string> ConvRateList() {
  std::vector<std::string> items(std::begin(kConvRates), std::end(kConvRates));
  items.push_back(ConversionText(kIdsRecordingRate));
  return items;
}

int ParseConvRate(int selectedIndex, const std::string& typed,
                  const std::vector<std::string>& items) {
  std::string text = typed;
  if (text.empty()) {
    if (selectedIndex < 0 || selectedIndex >= static_cast<int>(items.size())) return 0;
    text = items[static_cast<size_t>(selectedIndex)];
  }
  text = text.substr(0, text.find_first_of("ps"));
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  if (i < text.size() && text[i] == '+') ++i;
  int value = 0;
  const auto [end, error] = std::from_chars(text.data() + i, text.data() + text.size(), value);
  (void)end;
  if (error != std::errc()) return 0;  // no number, or one beyond any frame rate
  return value < 0 ? 0 : value;
}

ConvRateChoice PreselectConvRate(int rate, const std::vector<std::string>& items) {
  ConvRateChoice choice;
  if (rate == 0) {
    choice.index = static_cast<int>(items.size()) - 1;
    return choice;
  }
  const std::string text = std::to_string(rate) + "pps";
  for (size_t i = 0; i < items.size(); ++i) {
    if (items[i] == text) {
      choice.index = static_cast<int>(i);
      return choice;
    }
  }
  choice.typed = text;
  return choice;
}

void SplitNameAndNumber(const std::string& text, std::string& prefix, std::string& number,
                        bool hasExtension) {
  prefix.clear();
  number.clear();
  if (text.empty()) return;
  // The walk starts one step past the last character (the terminator), from the end toward
  // the start; the first character always joins the prefix.
  int counter = hasExtension ? 0 : 4;
  for (size_t step = text.size() + 1; step-- > 1;) {
    const size_t pos = step;  // text[pos] for pos < size; pos == size is the terminator
    if (counter < 5) {
      ++counter;
      continue;
    }
    const char c = text[pos];
    if (counter == 5) {
      if (IsDigit(c)) {
        number.insert(number.begin(), c);
        continue;
      }
      counter = 6;
      if ((c == '+' || c == '-') && !number.empty())
        number.insert(number.begin(), c);
      else
        prefix.insert(prefix.begin(), c);
      continue;
    }
    prefix.insert(prefix.begin(), c);
  }
  prefix.insert(prefix.begin(), text[0]);
}

}  // namespace pelmora
