#include "lkb/core/Fcv.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <fstream>
#include <limits>
#include <optional>
#include <sstream>
#include <vector>

namespace lkb {
namespace {

enum class Form { Int, Unsigned, Gain, Float, Word };

bool isWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }
bool isDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// Whether the value text has the key's form (the whole rest of the line).
bool hasForm(std::string_view v, Form form) {
  size_t i = 0;
  const auto skip = [&](auto pred) {
    while (i < v.size() && pred(v[i])) ++i;
  };
  switch (form) {
    case Form::Int:
      if (i < v.size() && v[i] == '-') ++i;
      skip(isDigit);
      break;
    case Form::Unsigned:
      skip(isDigit);
      break;
    case Form::Gain:
      if (i < v.size() && v[i] == '-') ++i;
      skip(isDigit);
      skip(isWordChar);
      break;
    case Form::Float:
      if (i < v.size() && v[i] == '-') ++i;
      skip(isDigit);
      skip([](char c) { return c == '.'; });
      skip(isDigit);
      break;
    case Form::Word:
      skip(isWordChar);
      break;
  }
  return i == v.size();
}

class Lines {
 public:
  explicit Lines(std::string_view text) {
    size_t start = 0;
    while (start <= text.size()) {
      size_t end = text.find('\n', start);
      if (end == std::string_view::npos) end = text.size();
      std::string_view line = text.substr(start, end - start);
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      lines_.push_back(line);
      start = end + 1;
    }
  }
  // The first value of `key` in its form; "" when no line has it.
  std::string_view value(std::string_view key, Form form) const {
    for (std::string_view line : lines_) {
      if (line.size() > key.size() && line.substr(0, key.size()) == key &&
          line[key.size()] == '=') {
        const std::string_view v = line.substr(key.size() + 1);
        if (hasForm(v, form)) return v;
      }
    }
    return {};
  }

 private:
  std::vector<std::string_view> lines_;
};

int16_t toInt16(std::string_view key, std::string_view v) {
  if (v.empty()) return kFcvAbsent;
  long long n = 0;
  const auto [ptr, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
  if (ec != std::errc() || ptr != v.data() + v.size() || n < std::numeric_limits<int16_t>::min() ||
      n > std::numeric_limits<int16_t>::max())
    throw FcvError("'" + std::string(v) + "' is not a valid value of " + std::string(key));
  return static_cast<int16_t>(n);
}

double toDouble(std::string_view key, std::string_view v) {
  if (v.empty()) return kFcvAbsentFloat;
  double d = 0;
  const auto [ptr, ec] = std::from_chars(v.data(), v.data() + v.size(), d);
  if (ec != std::errc() || ptr != v.data() + v.size() || !std::isfinite(d))
    throw FcvError("'" + std::string(v) + "' is not a valid floating point value of " +
                   std::string(key));
  return d;
}

}  // namespace

void TFcv::load(const std::filesystem::path& file) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) throw FcvError("File not found: " + file.string());
  const auto size = std::filesystem::file_size(file, ec);
  if (ec || size > kMaxFcvFileSize) throw FcvError("Not a parameter file: " + file.string());
  std::ifstream in(file, std::ios::binary);
  std::ostringstream all;
  all << in.rdbuf();
  if (!in && !in.eof()) throw FcvError("Cannot read " + file.string());
  loadText(all.str(), file.string());
}

void TFcv::loadText(std::string_view text, const std::string& name) {
  const Lines lines(text);
  TFcv next;
  const auto i16 = [&](const char* key, Form form = Form::Int) {
    return toInt16(key, lines.value(key, form));
  };
  next.convertType = i16("CONVERT_TYPE");
  next.resizeSel = i16("RESIZE_SEL");
  next.cutSel = i16("CUT_SEL");
  next.crectX = i16("CRECT_X");
  next.crectY = i16("CRECT_Y");
  next.crectH = i16("CRECT_H");
  next.crectW = i16("CRECT_W");
  next.convertAngle = i16("CONVERT_ANGLE");
  next.tbRevers = i16("TB_REVERS");
  next.lrRevers = i16("LR_REVERS");
  const std::string_view gain = lines.value("GAIN_SEL", Form::Gain);
  if (gain == "LOW") next.gainSel = 0;
  else if (gain == "NORMAL") next.gainSel = 6;
  else if (gain == "HIGH") next.gainSel = 12;
  else next.gainSel = toInt16("GAIN_SEL", gain);
  next.gammaSel = i16("GAMMA_SEL");
  next.enhSel = i16("ENH_SEL");
  next.knee = i16("KNEE");
  next.lpfEnb = i16("LPF_ENB");
  next.chroma = i16("CHROMA");
  next.chgainNum = i16("CHGAIN_NUM");
  next.chgainDenom = i16("CHGAIN_DENOM");
  next.hue = i16("HUE");
  next.contrast = i16("CONTRAST");
  next.brightness = i16("BRIGHTNESS");
  next.wbSel = i16("WB_SEL");
  next.inputBlackLevel = i16("INPUT_BLACK_LEVEL");
  next.customLutMin = i16("CUSTOM_LUT_MIN");
  next.customLutMax = i16("CUSTOM_LUT_MAX");
  next.customLutGamma = i16("CUSTOM_LUT_GAMMA");
  next.rgbMatrix = i16("RGB_MATRIX", Form::Unsigned);
  const auto f64 = [&](const char* key) { return toDouble(key, lines.value(key, Form::Float)); };
  next.wbRGain = f64("WB_RGAIN");
  next.wbBGain = f64("WB_BGAIN");
  next.wbGGain = f64("WB_GGAIN");
  next.wbYRGain = f64("WB_YRGAIN");
  next.wbYBGain = f64("WB_YBGAIN");
  next.wbYGGain = f64("WB_YGGAIN");
  const std::string_view lut = lines.value("LUT_SEL", Form::Word);
  next.lutSel = lutSel;  // any other value leaves the field as it was
  if (lut == "NORMAL") next.lutSel = 0;
  else if (lut == "LINEAR") next.lutSel = 1;
  else if (lut == "CUSTOM") next.lutSel = 2;
  next.fileName_ = name;
  *this = next;  // all or nothing: a failed load leaves the reader as it was
}

CutRect TFcv::cutOutRect() const {
  if (fileName_.empty()) throw FcvError("Need to load a fcv file.");
  if (crectX == kFcvAbsent || crectY == kFcvAbsent || crectW == kFcvAbsent || crectH == kFcvAbsent)
    return {};
  const int w = cutSel == 1 ? 640 : crectW;
  const int h = cutSel == 1 ? 480 : crectH;
  return {crectX, crectY, crectX + w, crectY + h};
}

void TFcv::apply(FcvTarget& server, bool convertAfterwards) const {
  if (fileName_.empty())
    throw FcvError("Fcv file is not assigned. First, need to load a fcv file.");
  const auto put = [&](std::string_view property, int16_t v) {
    if (v != kFcvAbsent) server.put(property, v);
  };
  const auto putF = [&](std::string_view property, double v) {
    if (v != kFcvAbsentFloat) server.put(property, v);
  };
  put("Gain", gainSel);
  put("Gamma", gammaSel);
  put("Enhance", enhSel);
  put("Knee", knee);
  put("EnableLPF", lpfEnb);
  put("Chroma", chroma);
  put("ChromaGainNum", chgainNum);
  put("ChromaGainDenom", chgainDenom);
  put("Hue", hue);
  put("Contrast", contrast);
  put("Brightness", brightness);
  put("WhiteBalance", wbSel);
  if (wbSel == 0 || wbSel == 5) {
    if (server.conversionClass() == 1) {
      putF("WBGainR", wbRGain);
      putF("WBGainB", wbBGain);
      putF("WBGainG", wbGGain);
    } else {
      putF("WBGainR2", wbYRGain);
      putF("WBGainB2", wbYBGain);
      putF("WBGainG2", wbYGGain);
    }
  }
  put("FPNBlackOffset", inputBlackLevel);
  put("RGBMatrixCorrect", rgbMatrix);
  put("LutSel", lutSel);
  if (server.lutSel() == 2) {
    put("CustomLutMin", customLutMin);
    put("CustomLutMax", customLutMax);
    put("CustomLutGamma", customLutGamma);
  }
  if (convertAfterwards) server.convert();
}

}  // namespace lkb
