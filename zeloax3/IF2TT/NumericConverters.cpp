// Converters of numbers, texts, ranges, segment records, the preview position, zoom and play
// rate, and the converters of no parameters.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "zeloax3/IF2TT/AxTTConverter.h"
#include "zeloax3/IF2TT/ConverterSupport.h"

namespace zeloax3 {

using namespace convert;

namespace {

// The words of a text split at every single blank (two blanks in a row make an empty word).
std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> words(1);
  for (char c : text) {
    if (c == ' ')
      words.emplace_back();
    else
      words.back() += c;
  }
  return words;
}

// A word read by "%d"; a word that does not start with a number reads 0.
std::int32_t WordNumber(const std::string& word) {
  int n = 0;
  return std::sscanf(word.c_str(), "%d", &n) == 1 ? n : 0;
}

// A range value (checked) with its index, after a reply; the range's error when illegal.
ZeloFuncParam CheckedRange(std::int32_t id, std::int32_t begin, std::int32_t end, std::int32_t index,
                           std::int32_t status) {
  if (!RangeL::IsLegal(begin, end)) throw RangeL::illegal{};
  ZeloFuncParamRange value(id, begin, end, status, -1);
  value.index = static_cast<std::int16_t>(index);
  return value;
}

}  // namespace

// ---- no parameters ----

bool NoParameters(const ZeloFuncParam&, TtParamList&) { return false; }

bool SetNotSupported(const ZeloFuncParam&, TtParamList&) { throw ZeloCommandNSError(__LINE__); }

// ---- set converters ----

bool SetNumToDec(const ZeloFuncParam& v, TtParamList& l) {
  l.push_back(Dec(NumberOf(v)));
  return true;
}

bool SetLongToDec(const ZeloFuncParam& v, TtParamList& l) {
  l.push_back(Dec(v.GetLong()));
  return true;
}

bool SetPackedPairToDecs(const ZeloFuncParam& v, TtParamList& l) {
  const std::int32_t value = v.GetLong();
  l.push_back(Dec(value >> 16));
  l.push_back(Dec(value & 0xFFFF));
  return true;
}

bool SetTextNumToDec(const ZeloFuncParam& v, TtParamList& l) {
  l.push_back(Dec(std::atoi(v.GetString().c_str())));
  return true;
}

bool SetShortToText(const ZeloFuncParam& v, TtParamList& l) {
  l.push_back(TextParam(std::to_string(v.GetShort())));
  return true;
}

bool SetText(const ZeloFuncParam& v, TtParamList& l) {
  l.push_back(TextParam(v.GetString()));
  return true;
}

bool SetZeroText(const ZeloFuncParam&, TtParamList& l) {
  l.push_back(TextParam("0"));
  return true;
}

bool SetZoomText(const ZeloFuncParam& v, TtParamList& l) {
  const std::int32_t value = v.GetLong();
  const std::int32_t numerator = value >> 16;
  const auto denominator = static_cast<std::int16_t>(value & 0xFFFF);
  l.push_back(TextParam(denominator == 1 ? std::to_string(numerator)
                                         : std::to_string(numerator) + "/" + std::to_string(value & 0xFFFF)));
  return true;
}

bool SetDecAtFirstOfTwo(const ZeloFuncParam& v, TtParamList& l) {
  PutAt(l, 2, 0, Dec(NumberOf(v)));
  return true;
}

bool SetDecAtSecondOfTwo(const ZeloFuncParam& v, TtParamList& l) {
  PutAt(l, 2, 1, Dec(NumberOf(v)));
  return true;
}

bool SetDecAtSecondOfThree(const ZeloFuncParam& v, TtParamList& l) {
  PutAt(l, 3, 1, Dec(NumberOf(v)));
  return true;
}

bool SetDecAtThirdOfThree(const ZeloFuncParam& v, TtParamList& l) {
  PutAt(l, 3, 2, Dec(NumberOf(v)));
  return true;
}

bool SetSegmentNumFirst(const ZeloFuncParam& v, TtParamList& l) {
  const std::int32_t segment = v.GetLong();
  if (v.funcId != 3044) return false;
  auto dec = Dec(segment < 0 ? 0 : segment);
  if (l.empty())
    l.push_back(std::move(dec));
  else
    l[0] = std::move(dec);
  return true;
}

bool SetPlayRange(const ZeloFuncParam& v, TtParamList& l) {
  const RangeL& range = v.GetRange();
  range.Check();
  l.push_back(Dec(v.index < 0 ? 0 : v.index));
  l.push_back(Dec(range.begin));
  l.push_back(Dec(range.end));
  return true;
}

bool InquireBySegmentNum(const ZeloFuncParam& v, TtParamList& l) {
  l.push_back(Dec(v.index));
  return true;
}

bool SetTwoNumsFromText(const ZeloFuncParam& v, TtParamList& l) {
  const std::string& text = v.GetString();
  const std::size_t blank = text.find(' ');
  if (blank == std::string::npos) Refuse(__LINE__);
  l.push_back(Dec(std::strtoll(text.substr(0, blank).c_str(), nullptr, 10)));
  l.push_back(Dec(std::strtoll(text.substr(blank + 1).c_str(), nullptr, 10)));
  return true;
}

bool SetSevenNumsFromText(const ZeloFuncParam& v, TtParamList& l) {
  const std::vector<std::string> words = Words(v.GetString());
  if (words.size() != 7) Refuse(__LINE__);
  for (const std::string& word : words) l.push_back(Dec(WordNumber(word)));
  return true;
}

bool SetAESettingFromText(const ZeloFuncParam& v, TtParamList& l) {
  const std::vector<std::string> words = Words(v.GetString());
  if (words.size() != 4) Refuse(__LINE__);
  for (std::size_t i = 0; i < 3; ++i) l.push_back(TextParam(words[i]));
  l.push_back(Dec(WordNumber(words[3])));
  return true;
}

bool SetPlayRateText(const ZeloFuncParam& v, TtParamList& l) {
  const std::int32_t value = v.GetLong();
  const auto numerator = static_cast<std::int16_t>(value >> 16);
  const auto denominator = static_cast<std::int16_t>(value & 0xFFFF);
  if (denominator == 0) Refuse(__LINE__);  // no rate
  float rate = static_cast<float>(numerator) / static_cast<float>(denominator);
  const auto tenths = static_cast<std::int32_t>(rate * 10);  // cut to one decimal
  rate = static_cast<float>(tenths) / 10;
  std::string text;
  if (rate == 1.0f) {
    text = "1.0";
  } else if (rate == -1.0f) {
    text = "-1.0";
  } else if (rate <= 7.5f) {
    std::ostringstream out;
    out << rate;
    text = out.str();
  } else {
    text = std::to_string(tenths / 10);
  }
  if (text.size() > 7) Refuse(__LINE__);  // the camera takes at most 7 characters
  l.push_back(TextParam(text));
  return true;
}

// ---- reply converters ----

ZeloFuncParam ReplyFirstOfTwoToLong(const TtParamList& r, std::int32_t id) {
  return Guarded([&] { ExpectCount(r, 2, id); return Long(id, Number(r, 0)); },
                 [&] { return Long(id, 0, kMalformed); });
}

ZeloFuncParam ReplySeventhOfSevenToLong(const TtParamList& r, std::int32_t id) {
  return Guarded([&] { ExpectCount(r, 7, id); return Long(id, Number(r, 6)); },
                 [&] { return Long(id, 0, kMalformed); });
}

ZeloFuncParam ReplySixNumsToText(const TtParamList& r, std::int32_t id) {
  std::string read;  // each number read, followed by a blank
  return Guarded(
      [&] {
        ExpectCount(r, 7, id);
        for (std::size_t k = 0; k < 6; ++k) read += std::to_string(Number(r, k)) + " ";
        return TextValue(id, read.substr(0, read.size() - 1));
      },
      [&] { return TextValue(id, read, kMalformed); });
}

ZeloFuncParam ReplySegmentNumAndLong(const TtParamList& r, std::int32_t id) {
  return Guarded(
      [&] {
        ExpectCount(r, 2, id);
        const std::int32_t segment = Number(r, 0);
        ZeloFuncParam value = Long(id, Number(r, 1));
        value.index = static_cast<std::int16_t>(segment);
        return value;
      },
      [&] { return Long(id, 0, kMalformed); });
}

namespace {
ZeloFuncParam ShutterCustom(const TtParamList& r, std::int32_t id, std::size_t k) {
  return Guarded([&] { ExpectCount(r, 3, id); return Long(id, Number(r, k)); },
                 [&] { return Long(id, -1, kMalformed); });
}
}  // namespace

ZeloFuncParam ReplyShutterCustomFirst(const TtParamList& r, std::int32_t id) { return ShutterCustom(r, id, 0); }
ZeloFuncParam ReplyShutterCustomSecond(const TtParamList& r, std::int32_t id) { return ShutterCustom(r, id, 1); }
ZeloFuncParam ReplyShutterCustomThird(const TtParamList& r, std::int32_t id) { return ShutterCustom(r, id, 2); }

ZeloFuncParam ReplyCurrentFrame(const TtParamList& r, std::int32_t id) {
  if ((id != 3044 && id != 3045) || r.empty()) return Long(id, -1, kMalformed);
  return Guarded([&] { return Long(id, Number(r, 0)); }, [&] { return Long(id, -1); });
}

ZeloFuncParam ReplyTwoNumsToText(const TtParamList& r, std::int32_t id) {
  return Guarded(
      [&] {
        ExpectCount(r, 2, id);
        return TextValue(id, std::to_string(Number64(r, 0)) + " " + std::to_string(Number64(r, 1)));
      },
      [&] { return TextValue(id, "", kMalformed); });
}

ZeloFuncParam ReplyWarningText(const TtParamList& r, std::int32_t id) {
  std::string first, second;
  std::int32_t code = 0;
  auto make = [&](std::int32_t status) {
    ZeloFuncParam value = TextValue(id, first + "," + second, status);
    value.index = static_cast<std::int16_t>(code);
    return value;
  };
  return Guarded(
      [&] {
        ExpectCount(r, 3, id);
        code = Number(r, 0);
        first = Text(r, 1);
        second = Text(r, 2);
        return make(0);
      },
      [&] { return make(kMalformed); });
}

ZeloFuncParam ReplySegmentTimeText(const TtParamList& r, std::int32_t id) {
  std::int32_t number = -1;
  std::string texts;
  auto make = [&](std::int32_t status) {
    ZeloFuncParam value = TextValue(id, std::to_string(number) + " " + texts, status);
    value.index = static_cast<std::int16_t>(number);
    return value;
  };
  return Guarded(
      [&] {
        ExpectCount(r, 4, id);
        number = Number(r, 0);
        for (std::size_t k = 1; k < 4; ++k) texts += (k > 1 ? "." : "") + Text(r, k);
        return make(0);
      },
      [&] { return make(kMalformed); });
}

ZeloFuncParam ReplySegmentInfoText(const TtParamList& r, std::int32_t id) {
  return Guarded(
      [&] {
        ExpectCount(r, 9, id);
        std::string text = std::to_string(Number(r, 0)) + " " + Text(r, 1) + "." + Text(r, 2) + "." + Text(r, 3);
        for (std::size_t k = 4; k < 8; ++k) text += " " + std::to_string(Number(r, k));
        text += " " + Text(r, 8);
        return TextValue(id, text);
      },
      [&] { return TextValue(id, "", kMalformed); });
}

ZeloFuncParam ReplySegmentInfoRange(const TtParamList& r, std::int32_t id) {
  std::int32_t begin = 0, end = 0, status = kMalformed;
  try {
    ExpectCount(r, 9, id);
    begin = Number(r, 4);
    end = Number(r, 5);
    status = 0;
  } catch (const ZeloParamException&) {
  }  // malformed: status 11 with what was read
  return CheckedRange(id, begin, end, 0, status);
}

ZeloFuncParam ReplyPlayRange(const TtParamList& r, std::int32_t id) {
  std::int32_t index = -1, begin = 0, end = 0, status = kMalformed;
  try {
    ExpectCount(r, 3, id);
    index = Number(r, 0);
    begin = Number(r, 1);
    end = Number(r, 2);
    status = 0;
  } catch (const ZeloParamException&) {
  }  // malformed: status 11 with what was read
  return CheckedRange(id, begin, end, index, status);
}

ZeloFuncParam ReplyPlayRateToLong(const TtParamList& r, std::int32_t id) {
  return Guarded(
      [&] {
        ExpectCount(r, 1, id);
        const std::string& text = Text(r, 0);
        char* end = nullptr;
        const float x = std::strtof(text.c_str(), &end);
        if (end == text.c_str() || std::isnan(x)) Refuse(__LINE__);  // no number
        auto whole = [](float f) {  // truncated, within the 16 bits of a half
          return static_cast<std::int32_t>(std::fmax(-32768.0f, std::fmin(32767.0f, std::trunc(f))));
        };
        std::int32_t n, d;
        if (x < -15) {
          n = whole(x), d = 1;
        } else if (x < -1) {
          n = -15, d = whole(-15 / x);
        } else if (x < 0) {
          n = -1, d = 1;
        } else if (x <= 1) {
          n = 1, d = 1;
        } else if (x <= 15) {
          n = 15, d = whole(15 / x);
        } else {
          n = whole(x), d = 1;
        }
        return Long(id, static_cast<std::int32_t>(static_cast<std::uint32_t>(n) << 16) + d);
      },
      [&] { return Long(id, 0, kMalformed); });
}

}  // namespace zeloax3
