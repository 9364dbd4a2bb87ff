// Converters of the settings that travel as a word of a fixed vocabulary. Words are compared and
// produced whole, exactly and case-sensitively; some words are only sent, some only received.
#include "zeloax3/IF2TT/ConverterSupport.h"

namespace zeloax3 {

using namespace convert;

namespace {

enum Use : unsigned { kSend = 1, kReceive = 2, kBoth = 3 };

struct Pair {
  std::int32_t number;
  const char* word;
  unsigned use;
};

const Pair kModes[] = {{3, "READY", kBoth},      {4, "PLAY", kBoth},        {5, "VIEW", kBoth},
                       {6, "ARM", kBoth},        {7, "REC", kBoth},         {8, "SAVE", kBoth},
                       {11, "TIME", kBoth},      {12, "VEDIT", kBoth},      {13, "PEDIT", kBoth},
                       {18, "LOOP", kBoth},      {0, "NONE", kSend},        {2, "WAIT", kReceive},
                       {19, "FATAL", kReceive},  {20, "REC_END", kReceive}, {21, "PLAY_END", kReceive},
                       {22, "AUTOP_STOP", kReceive}, {23, "TIME_END", kReceive}};
const Pair kChroma[] = {{0, "0", kBoth},     {25, "25", kBoth},   {50, "50", kBoth}, {75, "75", kBoth},
                        {100, "100", kBoth}, {150, "150", kBoth}, {200, "200", kBoth}};
const Pair kEnhance[] = {{0, "OFF", kBoth}, {4, "LOW", kBoth}, {6, "MID", kBoth}, {6, "HIGH", kReceive}};
const Pair kGain[] = {{0, "0", kBoth}, {6, "6", kBoth}, {12, "12", kBoth}};
const Pair kGamma[] = {{0, "OFF", kBoth}, {2, "LOW", kBoth}, {4, "NORMAL", kBoth}};
const Pair kKnee[] = {{0, "OFF", kBoth}, {1, "NORMAL", kBoth}};
const Pair kShutter[] = {{-1, "CUSTOM", kBoth},    {0, "OPEN", kBoth},       {1000, "1k", kBoth},
                         {2000, "2k", kBoth},      {4000, "4k", kBoth},      {5000, "5k", kBoth},
                         {10000, "10k", kBoth},    {20000, "20k", kBoth},    {50000, "50k", kBoth},
                         {100000, "100k", kBoth},  {200000, "200k", kBoth}};
const Pair kTrigger[] = {{0, "START", kBoth}, {1, "CENTER", kBoth}, {2, "END", kBoth},
                         {3, "CUSTOM", kBoth}, {4, "BURST", kBoth}};
const Pair kWhiteBalance[] = {{0, "AUTO", kBoth}, {1, "3100", kBoth}, {2, "5000", kBoth},
                              {3, "9000", kBoth}, {4, "REG", kBoth},  {5, "SET", kSend}};
const Pair kMultiTrigger[] = {{0, "ALL", kBoth}, {1, "CONTINUE", kBoth}};
const Pair kGate[] = {{-1, "CUSTOM", kBoth}, {20, "20ns", kBoth},       {100, "100ns", kBoth},
                      {1000, "1us", kBoth},  {10000, "10us", kBoth},    {100000, "100us", kBoth},
                      {1000000, "1ms", kBoth}};
const Pair kIIGain[] = {{-1, "CUSTOM", kBoth}, {0, "0", kBoth},   {10, "10", kBoth}, {20, "20", kBoth},
                        {30, "30", kBoth},     {40, "40", kBoth}, {50, "50", kBoth}, {60, "60", kBoth},
                        {70, "70", kBoth},     {80, "80", kBoth}, {90, "90", kBoth}, {100, "100", kBoth}};
const Pair kExposure[] = {{0, "SINGLE", kBoth}, {1, "MULTI", kBoth}};
const Pair kFrameTime[] = {{0, "TRIGGER", kBoth}, {1, "EXPOSURE", kBoth}};
const Pair kZuvaRudav[] = {{0, "N", kSend}, {1, "R", kSend}, {2, "P", kSend}};
const Pair kCharaDisp[] = {{0, "NONE", kSend}, {1, "ALL", kSend}, {2, "FRAME", kSend}};
const Pair kFrameDisp[] = {{65, "A", kSend}, {70, "C", kSend}, {78, "N", kSend}, {79, "O", kSend},
                           {80, "P", kSend}};
const Pair kTriggerInput[] = {{0, "TTL", kBoth}, {1, "CUR", kBoth}};
const Pair kTriggerEdge[] = {{0, "RISE", kBoth}, {1, "FALL", kBoth}};

template <std::size_t N>
const char* WordOf(const Pair (&vocabulary)[N], std::int32_t number) {
  for (const Pair& p : vocabulary)
    if ((p.use & kSend) && p.number == number) return p.word;
  Refuse(__LINE__);
}

template <std::size_t N>
std::int32_t NumberOfWord(const Pair (&vocabulary)[N], const std::string& word) {
  for (const Pair& p : vocabulary)
    if ((p.use & kReceive) && word == p.word) return p.number;
  Refuse(__LINE__);
}

std::int32_t ShortOf(const ZeloFuncParam& value) { return value.GetShort(); }
std::int32_t LongOf(const ZeloFuncParam& value) { return value.GetLong(); }

template <std::size_t N>
bool AppendWord(const ZeloFuncParam& value, TtParamList& list, const Pair (&vocabulary)[N],
                std::int32_t (*number)(const ZeloFuncParam&)) {
  list.push_back(std::make_unique<ttSel>(WordOf(vocabulary, number(value))));
  return true;
}

template <std::size_t N>
ZeloFuncParam ReplyWord(const TtParamList& r, std::int32_t id, const Pair (&vocabulary)[N], bool asLong,
                        std::int32_t fallback) {
  auto make = [&](std::int32_t v, std::int32_t status) { return asLong ? Long(id, v, status) : Short(id, v, status); };
  return Guarded([&] { ExpectCount(r, 1, id); return make(NumberOfWord(vocabulary, Text(r, 0)), 0); },
                 [&] { return make(fallback, kMalformed); });
}

}  // namespace

bool SetModeSel(const ZeloFuncParam& v, TtParamList& l) { return AppendWord(v, l, kModes, LongOf); }
bool SetChromaSel(const ZeloFuncParam& v, TtParamList& l) { return AppendWord(v, l, kChroma, ShortOf); }
bool SetEnhanceSel(const ZeloFuncParam& v, TtParamList& l) { return AppendWord(v, l, kEnhance, ShortOf); }
bool SetGainSel(const ZeloFuncParam& v, TtParamList& l) { return AppendWord(v, l, kGain, ShortOf); }
bool SetGammaSel(const ZeloFuncParam& v, TtParamList& l) { return AppendWord(v, l, kGamma, ShortOf); }
bool SetKneeSel(const ZeloFuncParam& v, TtParamList& l) { return AppendWord(v, l, kKnee, ShortOf); }
bool SetShutterSel(const ZeloFuncParam& v, TtParamList& l) { return AppendWord(v, l, kShutter, LongOf); }
bool SetTriggerSel(const ZeloFuncParam& v, TtParamList& l) { return AppendWord(v, l, kTrigger, ShortOf); }
bool SetWhiteBalanceSel(const ZeloFuncParam& v, TtParamList& l) {
  return AppendWord(v, l, kWhiteBalance, ShortOf);
}
bool SetMultiTriggerModeSel(const ZeloFuncParam& v, TtParamList& l) {
  return AppendWord(v, l, kMultiTrigger, ShortOf);
}
bool SetGateSel(const ZeloFuncParam& v, TtParamList& l) { return AppendWord(v, l, kGate, LongOf); }
bool SetIIGainSel(const ZeloFuncParam& v, TtParamList& l) { return AppendWord(v, l, kIIGain, ShortOf); }
bool SetExposureModeSel(const ZeloFuncParam& v, TtParamList& l) {
  return AppendWord(v, l, kExposure, ShortOf);
}
bool SetFrameTimeModeSel(const ZeloFuncParam& v, TtParamList& l) {
  return AppendWord(v, l, kFrameTime, ShortOf);
}
bool SetCharaDispSel(const ZeloFuncParam& v, TtParamList& l) { return AppendWord(v, l, kCharaDisp, ShortOf); }
bool SetFrameDispSel(const ZeloFuncParam& v, TtParamList& l) { return AppendWord(v, l, kFrameDisp, ShortOf); }

bool SetZuvaRudavSel(const ZeloFuncParam& v, TtParamList& l) {
  if (l.size() < 3) l.resize(3);  // positions 2 and 3 belong to 1002 and 5001
  l[0] = std::make_unique<ttSel>(WordOf(kZuvaRudav, v.GetShort()));
  return true;
}

bool SetOnOff(const ZeloFuncParam& v, TtParamList& l) {
  bool on;
  if (v.type == ZFP_BOOL)
    on = v.GetBool();
  else
    on = v.GetShort() != 0;  // another type is refused by the accessor
  l.push_back(TextParam(on ? "ON" : "OFF"));
  return true;
}

bool SetTriggerIfSels(const ZeloFuncParam& v, TtParamList& l) {
  const std::int32_t value = v.GetLong();
  const auto input = static_cast<std::int32_t>(static_cast<std::uint32_t>(value) >> 16);
  l.push_back(std::make_unique<ttSel>(WordOf(kTriggerInput, input)));
  const auto edge = static_cast<std::int16_t>(value & 0xFFFF);
  l.push_back(std::make_unique<ttSel>(WordOf(kTriggerEdge, edge)));
  return true;
}

ZeloFuncParam ReplyModeToLong(const TtParamList& r, std::int32_t id) { return ReplyWord(r, id, kModes, true, 0); }
ZeloFuncParam ReplyChromaToShort(const TtParamList& r, std::int32_t id) {
  return ReplyWord(r, id, kChroma, false, -1);
}
ZeloFuncParam ReplyEnhanceToShort(const TtParamList& r, std::int32_t id) {
  return ReplyWord(r, id, kEnhance, false, -1);
}
ZeloFuncParam ReplyGainToShort(const TtParamList& r, std::int32_t id) { return ReplyWord(r, id, kGain, false, -1); }
ZeloFuncParam ReplyGammaToShort(const TtParamList& r, std::int32_t id) {
  return ReplyWord(r, id, kGamma, false, -1);
}
ZeloFuncParam ReplyKneeToShort(const TtParamList& r, std::int32_t id) { return ReplyWord(r, id, kKnee, false, -1); }
ZeloFuncParam ReplyShutterToLong(const TtParamList& r, std::int32_t id) {
  return ReplyWord(r, id, kShutter, true, -1);
}
ZeloFuncParam ReplyTriggerSelToShort(const TtParamList& r, std::int32_t id) {
  return ReplyWord(r, id, kTrigger, false, -1);
}
ZeloFuncParam ReplyWhiteBalanceToShort(const TtParamList& r, std::int32_t id) {
  return ReplyWord(r, id, kWhiteBalance, false, -1);
}
ZeloFuncParam ReplyMultiTriggerModeToShort(const TtParamList& r, std::int32_t id) {
  return ReplyWord(r, id, kMultiTrigger, false, -1);
}
ZeloFuncParam ReplyGateToLong(const TtParamList& r, std::int32_t id) { return ReplyWord(r, id, kGate, true, -9999); }
ZeloFuncParam ReplyIIGainToShort(const TtParamList& r, std::int32_t id) {
  return ReplyWord(r, id, kIIGain, false, -9999);
}
ZeloFuncParam ReplyExposureModeToShort(const TtParamList& r, std::int32_t id) {
  return ReplyWord(r, id, kExposure, false, -9999);
}
ZeloFuncParam ReplyFrameTimeModeToShort(const TtParamList& r, std::int32_t id) {
  return ReplyWord(r, id, kFrameTime, false, -1);
}

ZeloFuncParam ReplyTriggerIfToLong(const TtParamList& r, std::int32_t id) {
  std::int32_t input = -1, edge = -1;
  auto value = [&] { return Pack(input, edge); };
  return Guarded(
      [&] {
        ExpectCount(r, 2, id);
        input = NumberOfWord(kTriggerInput, Text(r, 0));
        edge = NumberOfWord(kTriggerEdge, Text(r, 1));
        return Long(id, value());
      },
      [&] { return Long(id, value(), kMalformed); });
}

}  // namespace zeloax3
