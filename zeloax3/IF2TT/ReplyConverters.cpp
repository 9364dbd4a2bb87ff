// Reply converters of numbers, words and texts, and the frame-size replies.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "zeloax3/IF2TT/ConverterSupport.h"

namespace zeloax3 {

using namespace convert;

namespace {

// One number element of a reply of `count` elements as a short or long.
ZeloFuncParam ShortAt(const TtParamList& r, std::int32_t id, std::size_t count, std::size_t k,
                      std::int32_t fallback, std::int32_t status = 0) {
  return Guarded([&] { ExpectCount(r, count, id); return Short(id, Number(r, k), status); },
                 [&] { return Short(id, fallback, status == 0 ? kMalformed : status); });
}

ZeloFuncParam LongAt(const TtParamList& r, std::int32_t id, std::size_t count, std::size_t k,
                     std::int32_t fallback, std::int32_t status = 0) {
  return Guarded([&] { ExpectCount(r, count, id); return Long(id, Number(r, k), status); },
                 [&] { return Long(id, fallback, status == 0 ? kMalformed : status); });
}

ZeloFuncParam TextAt(const TtParamList& r, std::int32_t id, std::size_t count, std::size_t k) {
  return Guarded([&] { ExpectCount(r, count, id); return TextValue(id, Text(r, k)); },
                 [&] { return TextValue(id, "", kMalformed); });
}

// A long packed from two number elements; the high half stays when the low one fails.
ZeloFuncParam PairAt(const TtParamList& r, std::int32_t id, std::size_t count, std::size_t k) {
  std::int32_t high = 0;
  return Guarded(
      [&] {
        ExpectCount(r, count, id);
        high = Pack(Number(r, k), 0);
        return Long(id, Pack(Number(r, k), Number(r, k + 1)));
      },
      [&] { return Long(id, high, kMalformed); });
}

// Every element joined by a separator; what was joined stays when one fails.
ZeloFuncParam Joined(const TtParamList& r, std::int32_t id, const char* separator, bool textsOnly) {
  std::string joined;
  return Guarded(
      [&] {
        for (std::size_t k = 0; k < r.size(); ++k) {
          const std::string piece = textsOnly ? Text(r, k) : JoinPiece(r, k);
          if (k != 0) joined += separator;
          joined += piece;
        }
        return TextValue(id, joined);
      },
      [&] { return TextValue(id, joined, kMalformed); });
}

// A whole word of a fixed list; another word is malformed.
template <std::size_t N>
std::int32_t Word(const std::string& text, const std::pair<const char*, std::int32_t> (&words)[N]) {
  for (const auto& [word, number] : words)
    if (text == word) return number;
  throw ZeloParamError(kSource, __LINE__);
}

}  // namespace

ZeloFuncParam ReplyToNone(const TtParamList&, std::int32_t id) { return ZeloFuncParamN(id); }

ZeloFuncParam ReplyToZeroLong(const TtParamList&, std::int32_t id) { return Long(id, 0, -1); }

ZeloFuncParam ReplyDecToBool(const TtParamList& r, std::int32_t id) {
  return Guarded([&] { ExpectCount(r, 1, id); return Bool(id, DecOnly(r, 0)); },
                 [&] { return Bool(id, 0, kMalformed); });
}

ZeloFuncParam ReplyNumToShort(const TtParamList& r, std::int32_t id) { return ShortAt(r, id, 1, 0, 0); }
ZeloFuncParam ReplyNumToLong(const TtParamList& r, std::int32_t id) { return LongAt(r, id, 1, 0, 0); }

ZeloFuncParam ReplyNumToQuad(const TtParamList& r, std::int32_t id) {
  return Guarded([&] { ExpectCount(r, 1, id); return ZeloFuncParam(ZeloFuncParamQ(id, Number64(r, 0), 0, -1)); },
                 [&] { return ZeloFuncParam(ZeloFuncParamQ(id, std::int64_t{0}, kMalformed, -1)); });
}

ZeloFuncParam ReplyFirstOfThreeToShort(const TtParamList& r, std::int32_t id) {
  return ShortAt(r, id, 3, 0, 0);
}
ZeloFuncParam ReplyPackSecondThird(const TtParamList& r, std::int32_t id) { return PairAt(r, id, 3, 1); }
ZeloFuncParam ReplyPackFirstSecond(const TtParamList& r, std::int32_t id) { return PairAt(r, id, 3, 0); }

ZeloFuncParam ReplyOnToBool(const TtParamList& r, std::int32_t id) {
  return Guarded([&] { ExpectCount(r, 1, id); return Bool(id, Text(r, 0) == "ON"); },
                 [&] { return Bool(id, 0, kMalformed); });
}

ZeloFuncParam ReplyOnToShort(const TtParamList& r, std::int32_t id) {
  return Guarded([&] { ExpectCount(r, 1, id); return Short(id, Text(r, 0) == "ON"); },
                 [&] { return Short(id, -1, kMalformed); });
}

ZeloFuncParam ReplyNumToText(const TtParamList& r, std::int32_t id) {
  return Guarded([&] { ExpectCount(r, 1, id); return TextValue(id, std::to_string(Number(r, 0))); },
                 [&] { return TextValue(id, "", kMalformed); });
}

ZeloFuncParam ReplyTextNumToShort(const TtParamList& r, std::int32_t id) {
  return Guarded(
      [&] { ExpectCount(r, 1, id); return Short(id, static_cast<std::int32_t>(std::strtol(Text(r, 0).c_str(), nullptr, 10))); },
      [&] { return Short(id, -1, kMalformed); });
}

ZeloFuncParam ReplyTextNumToBool(const TtParamList& r, std::int32_t id) {
  return Guarded(
      [&] { ExpectCount(r, 1, id); return Bool(id, static_cast<std::int32_t>(std::strtol(Text(r, 0).c_str(), nullptr, 10))); },
      [&] { return Bool(id, 0, kMalformed); });
}

ZeloFuncParam ReplyTextToText(const TtParamList& r, std::int32_t id) { return TextAt(r, id, 1, 0); }
ZeloFuncParam ReplyJoinWithSpace(const TtParamList& r, std::int32_t id) { return Joined(r, id, " ", false); }
ZeloFuncParam ReplyJoinWithComma(const TtParamList& r, std::int32_t id) { return Joined(r, id, ",", false); }
ZeloFuncParam ReplyJoinTextsWithSemicolon(const TtParamList& r, std::int32_t id) {
  return Joined(r, id, ";", true);
}

ZeloFuncParam ReplyResultCode(const TtParamList& r, std::int32_t id) {
  return Guarded(
      [&] {
        if (r.size() != 2 && r.size() != 3) throw ZeloParamCountMismatch(kSource, __LINE__, id);
        const std::size_t first = r.size() - 2;  // a leading error marker is skipped
        const std::int32_t code = Number(r, first);
        // 100 + the code in 32 bits: a code from the camera near the top wraps, as it always did
        const auto status = static_cast<std::int32_t>(static_cast<std::uint32_t>(code) + 100u);
        return TextValue(id, Text(r, first + 1), code == 0 ? 0 : status);
      },
      [&] { return TextValue(id, "", kMalformed); });
}

ZeloFuncParam ReplyZuvaRudavState(const TtParamList& r, std::int32_t id) {
  static const std::pair<const char*, std::int32_t> kStates[] = {{"N", 0}, {"R", 1}, {"P", 2}};
  return Guarded(
      [&] {
        ExpectCount(r, 3, id);
        const std::string& text = Text(r, 0);
        return Long(id, Word(text.substr(0, 1), kStates), -1);
      },
      [&] { return Long(id, 0, -1); });
}

ZeloFuncParam ReplySecondOfThreeToLong(const TtParamList& r, std::int32_t id) {
  return LongAt(r, id, 3, 1, 0, -1);
}
ZeloFuncParam ReplyThirdOfThreeToLong(const TtParamList& r, std::int32_t id) {
  return LongAt(r, id, 3, 2, 0, -1);
}

ZeloFuncParam ReplyBatteryState(const TtParamList& r, std::int32_t id) {
  static const std::pair<const char*, std::int32_t> kSupply[] = {{"OFF", 2}, {"ON", 1}, {"NONE", 0}};
  static const std::pair<const char*, std::int32_t> kLevel[] = {
      {"NONE", 0}, {"SMALL", 1}, {"MIDDLE", 2}, {"LARGE", 3}};
  return Guarded(
      [&] {
        ExpectCount(r, 2, id);
        const std::int32_t state = Word(Text(r, 0), kSupply);
        return Long(id, (state << 16) + Word(Text(r, 1), kLevel));
      },
      [&] { return Long(id, 0, kMalformed); });
}

ZeloFuncParam ReplyBatteryPresent(const TtParamList& r, std::int32_t id) {
  static const std::pair<const char*, std::int32_t> kSupply[] = {{"OFF", 1}, {"ON", 1}, {"NONE", 0}};
  return Guarded([&] { ExpectCount(r, 2, id); return Bool(id, Word(Text(r, 0), kSupply)); },
                 [&] { return Bool(id, 0, kMalformed); });
}

ZeloFuncParam ReplyFirstOfTwoToText(const TtParamList& r, std::int32_t id) { return TextAt(r, id, 2, 0); }
ZeloFuncParam ReplySecondOfTwoToText(const TtParamList& r, std::int32_t id) { return TextAt(r, id, 2, 1); }

ZeloFuncParam ReplyNumAndTextsSlashed(const TtParamList& r, std::int32_t id) {
  std::string text;
  return Guarded(
      [&] {
        ExpectCount(r, 6, id);
        text = std::to_string(Number(r, 0));
        for (std::size_t k = 1; k < 6; ++k) text += "/" + Text(r, k);
        return TextValue(id, text);
      },
      [&] { return TextValue(id, text, kMalformed); });
}

ZeloFuncParam ReplyFszRecordText(const TtParamList& r, std::int32_t id) {
  std::int32_t n[6] = {-1, 0, 0, 0, 0, 0};  // elements 0, 1, 4, 5, 6, 7
  std::string t[2];                          // elements 2, 3
  auto format = [&] {
    char buffer[160];
    std::snprintf(buffer, sizeof buffer, "%d %d ", n[0], n[1]);
    std::string text = buffer + t[0] + " " + t[1];
    std::snprintf(buffer, sizeof buffer, " %d %d %d %d", n[2], n[3], n[4], n[5]);
    return text + buffer;
  };
  return Guarded(
      [&] {
        ExpectCount(r, 8, id);
        n[0] = Number(r, 0);
        n[1] = Number(r, 1);
        t[0] = Text(r, 2);
        t[1] = Text(r, 3);
        for (std::size_t k = 4; k < 8; ++k) n[k - 2] = Number(r, k);
        return TextValue(id, format());
      },
      [&] { return TextValue(id, format(), kMalformed); });
}

// The 14 elements of a current frame-size reply, one per parameter.
ZeloFuncParam ReplyFszShort0(const TtParamList& r, std::int32_t id) { return ShortAt(r, id, 14, 0, 0); }
ZeloFuncParam ReplyFszLong1(const TtParamList& r, std::int32_t id) { return LongAt(r, id, 14, 1, 0); }
ZeloFuncParam ReplyFszText2(const TtParamList& r, std::int32_t id) { return TextAt(r, id, 14, 2); }
ZeloFuncParam ReplyFszText3(const TtParamList& r, std::int32_t id) { return TextAt(r, id, 14, 3); }
ZeloFuncParam ReplyFszPair4(const TtParamList& r, std::int32_t id) { return PairAt(r, id, 14, 4); }
ZeloFuncParam ReplyFszPair6(const TtParamList& r, std::int32_t id) { return PairAt(r, id, 14, 6); }
ZeloFuncParam ReplyFszLong8(const TtParamList& r, std::int32_t id) { return LongAt(r, id, 14, 8, 0); }
ZeloFuncParam ReplyFszLong9(const TtParamList& r, std::int32_t id) { return LongAt(r, id, 14, 9, 0); }
ZeloFuncParam ReplyFszBool10(const TtParamList& r, std::int32_t id) {
  return Guarded([&] { ExpectCount(r, 14, id); return Bool(id, DecOnly(r, 10)); },
                 [&] { return Bool(id, 0, kMalformed); });
}
ZeloFuncParam ReplyFszLong11(const TtParamList& r, std::int32_t id) { return LongAt(r, id, 14, 11, 0); }
ZeloFuncParam ReplyFszLong12(const TtParamList& r, std::int32_t id) { return LongAt(r, id, 14, 12, 0); }
ZeloFuncParam ReplyFszLong13(const TtParamList& r, std::int32_t id) { return LongAt(r, id, 14, 13, 0); }

ZeloFuncParam ReplyCharaDispMode(const TtParamList& r, std::int32_t id) {
  static const std::pair<const char*, std::int32_t> kModes[] = {{"ALL", 1}, {"FRAME", 2}, {"NONE", 0}};
  return Guarded([&] { ExpectCount(r, 1, id); return Short(id, Word(Text(r, 0), kModes)); },
                 [&] { return Short(id, 0, kMalformed); });
}

ZeloFuncParam ReplyFrameDispMode(const TtParamList& r, std::int32_t id) {
  static const std::pair<const char*, std::int32_t> kModes[] = {
      {"A", 65}, {"C", 70}, {"N", 78}, {"O", 79}, {"P", 80}};
  std::int32_t first = 0;  // the code of the first character read
  return Guarded(
      [&] {
        ExpectCount(r, 1, id);
        const std::string& text = Text(r, 0);
        if (text.empty()) throw ZeloParamError(kSource, __LINE__);
        first = static_cast<unsigned char>(text[0]);
        return Short(id, Word(text.substr(0, 1), kModes));
      },
      [&] { return Short(id, first, kMalformed); });
}

}  // namespace zeloax3
