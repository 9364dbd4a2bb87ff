// The telegram core: the golden bytes of a request, the command table's invariants, the id
// map, and the answer parser fed in every way a transport may hand it bytes.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "telgar/CmdCtrl.h"
#include "telgar/CommandIds.h"
#include "telgar/SdkCtrl.h"
#include "telgar/tests/TelgarTestEnv.h"

namespace telgar {
namespace {

using Bytes = std::vector<uint8_t>;

// An answer telegram built by hand, independent of the builder under test.
Bytes Answer(uint8_t kind, char dir, uint16_t code, const Bytes& data) {
  Bytes t = {0x02, kind, 0x00, static_cast<uint8_t>(dir), static_cast<uint8_t>(code),
             static_cast<uint8_t>(code >> 8)};
  const uint32_t n = static_cast<uint32_t>(data.size());
  for (int i = 0; i < 4; ++i) t.push_back(static_cast<uint8_t>(n >> (8 * i)));
  t.insert(t.end(), data.begin(), data.end());
  t.push_back(0x03);
  unsigned sum = 0;
  for (uint8_t b : t) sum += b;
  t.push_back(static_cast<uint8_t>(sum));
  return t;
}

Bytes Le(int32_t v) {
  return {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
          static_cast<uint8_t>(v >> 24)};
}

// Starts an exchange (a build clears the receive side), as the engine does for every request.
void Build(CCmdCtrl& c) {
  char buf[16] = {};
  int len = 4;
  ASSERT_EQ(c.cmdMakeSendTelegram(0, 0, 0, buf, &len), 0);
}

TEST(TelegramCore, ReadOfSerialIdHasTheGoldenBytes) {
  auto c = std::make_unique<CCmdCtrl>();
  int row = 1001;
  ASSERT_EQ(sdkConvCmdIdOutToIn(&row), 0);
  EXPECT_EQ(row, 0);
  char buf[16] = {};
  int len = 4;
  ASSERT_EQ(c->cmdMakeSendTelegram(row, 0, 0, buf, &len), 0);
  const Bytes golden = {0x02, 0x16, 0x00, 0x52, 0x04, 0x00, 0x04, 0x00,
                        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x03, 0x75};
  ASSERT_EQ(len, 16);
  EXPECT_EQ(Bytes(buf, buf + 16), golden);

  // A write carries the value low byte first; the check byte covers it.
  char w[16] = {0x78, 0x56, 0x34, 0x12};
  len = 4;
  ASSERT_EQ(c->cmdMakeSendTelegram(266, 1, 1, w, &len), 0);  // CAM_MODE, ACK, write
  EXPECT_EQ(Bytes(w, w + 16), Answer(0x06, 'W', 0x03C0, Le(0x12345678)));
}

TEST(TelegramCore, BuildRefusesBadArguments) {
  auto c = std::make_unique<CCmdCtrl>();
  struct Case {
    int row, kind, rw, len, want;
  } cases[] = {{621, 0, 0, 4, CmdCodes::kMissing}, {-1, 0, 0, 4, CmdCodes::kMissing},
               {0, 0, 2, 4, CmdCodes::kDirection}, {0, 3, 0, 4, CmdCodes::kKind},
               {0, 0, 0, 33, CmdCodes::kMissing},  {0, 0, 0, -1, CmdCodes::kMissing},
               {0, 2, 1, 32, 0},                   {0, 0, 0, 0, 0}};
  for (const Case& k : cases) {
    char buf[64] = {};
    int len = k.len;
    EXPECT_EQ(c->cmdMakeSendTelegram(k.row, k.kind, k.rw, buf, &len), k.want)
        << k.row << " " << k.kind << " " << k.rw << " " << k.len;
  }
  int len = 4;
  EXPECT_EQ(c->cmdMakeSendTelegram(0, 0, 0, nullptr, &len), CmdCodes::kMissing);
}

TEST(TelegramCore, CommandTableKeepsItsInvariants) {
  auto c = std::make_unique<CCmdCtrl>();
  std::set<uint16_t> codes;
  std::set<std::string> names;
  uint16_t previous = 0;
  for (int row = 0; row < CCmdCtrl::kRows; ++row) {
    CMDTBL r{};
    ASSERT_EQ(c->cmdGetTable(row, &r), 0);
    EXPECT_EQ(r.index, static_cast<uint32_t>(row));
    EXPECT_EQ(r.reserved, 0);
    EXPECT_NE(r.code, 0) << row;
    EXPECT_GT(r.code, previous) << row;
    previous = r.code;
    codes.insert(r.code);
    EXPECT_LE(r.access, 2);
    EXPECT_GE(r.bits, 1);
    EXPECT_LE(r.bits, 32);
    const std::string name(r.name);
    EXPECT_EQ(name.size(), name == "AB_MODE" ? 7u : 8u) << row << " '" << name << "'";
    names.insert(name);
  }
  EXPECT_EQ(codes.size(), 621u);
  EXPECT_EQ(names.size(), 621u);
  CMDTBL r{};
  EXPECT_EQ(c->cmdGetTable(621, &r), CmdCodes::kMissing);

  // Spot checks of the rule-built families at their ends.
  struct Spot {
    int row;
    const char* name;
    uint16_t code, access, bits;
  } spots[] = {{30, "CDS0_OPE", 0x00E0, 2, 11}, {93, "CDSF_CNT", 0x015E, 2, 11},
               {31, "VGA_01CH", 0x00E2, 2, 11}, {127, "BAVE16CH", 0x023E, 0, 10},
               {143, "WAV_CDSF", 0x025E, 0, 10}, {235, "CXT_KR01", 0x0382, 2, 10},
               {265, "CXT_KR16", 0x03BE, 2, 10}, {287, "LINEARI5", 0x03F8, 2, 13},
               {300, "DEF_H012", 0x0818, 2, 12}, {543, "DEF_V127", 0x0AFE, 2, 12},
               {567, "MSKK6   ", 0x108D, 2, 8},  {167, "AB_MODE", 0x0296, 2, 1},
               {12, "EXP_STD ", 0x0060, 2, 3},   {620, "DEF_DEL ", 0xF0A4, 1, 32}};
  for (const Spot& s : spots) {
    ASSERT_EQ(c->cmdGetTable(s.row, &r), 0);
    EXPECT_STREQ(r.name, s.name) << s.row;
    EXPECT_EQ(r.code, s.code) << s.row;
    EXPECT_EQ(r.access, s.access) << s.row;
    EXPECT_EQ(r.bits, s.bits) << s.row;
  }
}

TEST(TelegramCore, IdMapNamesDistinctRowsAndPassesOtherIds) {
  std::set<int> rows;
  int listed = 0;
  for (int id = -5; id < 1300; ++id) {
    int row = id;
    const int r = sdkConvCmdIdOutToIn(&row);
    if (r == 0) {
      ++listed;
      rows.insert(row);
      EXPECT_GE(row, 0);
      EXPECT_LT(row, CCmdCtrl::kRows);
    } else {
      EXPECT_EQ(r, kIdNotListed);
      EXPECT_EQ(row, id);
    }
  }
  EXPECT_EQ(listed, kListedIds);
  EXPECT_EQ(rows.size(), static_cast<size_t>(kListedIds));
  EXPECT_EQ(sdkConvCmdIdOutToIn(nullptr), -1);

  struct Case {
    int id, row;
  } cases[] = {{0, 575}, {1001, 0}, {300, 300}, {999, 999}, {1161, 167}, {40, 562}, {1199, 608}};
  for (const Case& k : cases) {
    int row = k.id;
    sdkConvCmdIdOutToIn(&row);
    EXPECT_EQ(row, k.row) << k.id;
  }
}

TEST(TelegramCore, CommandInfoAndBuildFailuresOfIds) {
  testing::TelgarTestEnv::Get();
  CSdkCtrl engine;
  CMDINFO info{};
  ASSERT_EQ(engine.sdkGetCommandInfo(1161, &info), 0);
  EXPECT_EQ(info.index, 167u);
  EXPECT_EQ(info.access, 2u);
  EXPECT_EQ(info.bits, 1u);
  EXPECT_STREQ(info.name, "AB_MODE");
  ASSERT_EQ(engine.sdkGetCommandInfo(300, &info), 0);
  EXPECT_STREQ(info.name, "DEF_H012");
  EXPECT_EQ(engine.sdkGetCommandInfo(999, &info), -400);
  EXPECT_EQ(engine.sdkGetExErrCode(), -401);
  EXPECT_EQ(engine.sdkGetCommandInfo(1, nullptr), -1);
}

struct ParseCase {
  const char* what;
  Bytes bytes;
  int want;        // analysis result once all bytes are in
  int result = 0;  // request result when want is 0
};

std::vector<ParseCase> ParseCases() {
  Bytes withStx = Answer(0x06, 'R', 0x0004, {0x02, 0x02, 0x03, 0x02});
  Bytes longData(300);
  for (size_t i = 0; i < longData.size(); ++i) longData[i] = static_cast<uint8_t>(i * 7);
  Bytes leading = {0x00, 0x55, 0x03, 0xFF};
  Bytes ack = Answer(0x06, 'R', 0x0004, Le(0x1234));
  leading.insert(leading.end(), ack.begin(), ack.end());
  Bytes trailing = ack;
  trailing.insert(trailing.end(), {0x02, 0x15, 0x00});
  Bytes badEtx = ack;
  badEtx[badEtx.size() - 2] = 0x04;
  badEtx.back() = static_cast<uint8_t>(badEtx.back() + 1);  // BCC matches the wrong ETX
  Bytes badBcc = ack;
  badBcc.back() ^= 0x01;
  // The length field itself holds a 0x02: it is length, not a new start.
  Bytes lengthStx = Answer(0x06, 'R', 0x0004, Bytes(0x0202, 0x11));
  return {
      {"ack with value", ack, 0},
      {"data bytes equal to STX", withStx, 0},
      {"STX inside the length", lengthStx, 0},
      {"long data", Answer(0x07, 'W', 0xF066, longData), 0},
      {"length 0", Answer(0x16, 'W', 0x03C0, {}), 0},
      {"leading noise", leading, 0},
      {"bytes after the check byte", trailing, 0},
      {"nak code", Answer(0x15, 'R', 0x0004, Le(-1005)), 0, -1005},
      {"nak with two bytes", Answer(0x15, 'R', 0x0004, {0x34, 0x12}), 0, 0x1234},
      {"nak without data", Answer(0x15, 'R', 0x0004, {}), 0, 0},
      {"code of another row", Answer(0x06, 'R', 0x03C0, Le(1)), 0},
      {"unknown code", Answer(0x06, 'R', 0x0001, Le(1)), CmdCodes::kUnknownCode},
      {"wrong kind", Answer(0x05, 'R', 0x0004, Le(1)), CmdCodes::kKind},
      {"wrong direction", Answer(0x06, 'X', 0x0004, Le(1)), CmdCodes::kDirection},
      {"wrong etx", badEtx, CmdCodes::kEtx},
      {"wrong check byte", badBcc, CmdCodes::kBcc},
  };
}

// Feeds the bytes in chunks of `chunk` and checks every step until the last.
void Feed(CCmdCtrl& c, const ParseCase& k, size_t chunk, const std::string& label) {
  Build(c);
  int result = 77;
  int last = CmdCodes::kIncomplete;
  size_t at = 0;
  while (at < k.bytes.size()) {
    const size_t n = std::min(chunk, k.bytes.size() - at);
    last = c.cmdAnalyzeRecvTelegram(reinterpret_cast<const char*>(k.bytes.data() + at),
                                    static_cast<int>(n), &result);
    at += n;
    if (last != CmdCodes::kIncomplete) break;
  }
  ASSERT_EQ(last, k.want) << label;
  // Complete at exactly the check byte: no more bytes were needed than the telegram holds.
  if (k.want == 0) {
    EXPECT_EQ(result, k.result) << label;
    EXPECT_EQ(c.RecvState(), 14) << label;
  }
}

TEST(TelegramCore, ParserReassemblesAndChecksAnswersInAnyChunks) {
  auto c = std::make_unique<CCmdCtrl>();
  for (const ParseCase& k : ParseCases()) {
    for (size_t chunk : {size_t{1}, size_t{2}, size_t{3}, size_t{7}, size_t{13}, size_t{4096}})
      Feed(*c, k, chunk, std::string(k.what) + " in chunks of " + std::to_string(chunk));
  }
}

TEST(TelegramCore, ParserSplitsAtEveryByte) {
  // Two chunks split at every position, including between ETX and check byte.
  auto c = std::make_unique<CCmdCtrl>();
  const Bytes t = Answer(0x06, 'R', 0x0004, {0x02, 0x00, 0x03, 0x16, 0x99});
  for (size_t split = 1; split < t.size(); ++split) {
    Build(*c);
    int result = 0;
    EXPECT_EQ(c->cmdAnalyzeRecvTelegram(reinterpret_cast<const char*>(t.data()),
                                        static_cast<int>(split), &result),
              CmdCodes::kIncomplete)
        << split;
    EXPECT_EQ(c->cmdAnalyzeRecvTelegram(reinterpret_cast<const char*>(t.data() + split),
                                        static_cast<int>(t.size() - split), &result),
              0)
        << split;
    char* data = nullptr;
    int len = 0;
    ASSERT_EQ(c->cmdGetRecvData(&data, &len), 0);
    ASSERT_EQ(len, 5);
    EXPECT_EQ(Bytes(data, data + 5), Bytes({0x02, 0x00, 0x03, 0x16, 0x99}));
    int row = -1;
    c->cmdGetRecvId(&row);
    EXPECT_EQ(row, 0);
  }
}

TEST(TelegramCore, OversizedAnnouncementIsRefusedAtItsHead) {
  auto c = std::make_unique<CCmdCtrl>();
  for (uint32_t announced : {CCmdCtrl::kMaxRecvData + 1, 0xFFFFFFFFu}) {
    Build(*c);
    Bytes head = {0x02, 0x06, 0x00, 'R', 0x04, 0x00, static_cast<uint8_t>(announced),
                  static_cast<uint8_t>(announced >> 8), static_cast<uint8_t>(announced >> 16),
                  static_cast<uint8_t>(announced >> 24)};
    int result = 0;
    EXPECT_EQ(c->cmdAnalyzeRecvTelegram(reinterpret_cast<const char*>(head.data()),
                                        static_cast<int>(head.size()), &result),
              CmdCodes::kTooLong);
    const Bytes more(5000, 0xAB);  // whatever follows is dropped
    EXPECT_EQ(c->cmdAnalyzeRecvTelegram(reinterpret_cast<const char*>(more.data()),
                                        static_cast<int>(more.size()), &result),
              CmdCodes::kTooLong);
    char* data = nullptr;
    int len = -1;
    c->cmdGetRecvData(&data, &len);
    EXPECT_EQ(len, 0);
  }
  // The largest answer the area holds is accepted.
  Build(*c);
  const Bytes full = Answer(0x06, 'R', 0xF064, Bytes(CCmdCtrl::kMaxRecvData, 0x5A));
  int result = 0;
  EXPECT_EQ(c->cmdAnalyzeRecvTelegram(reinterpret_cast<const char*>(full.data()),
                                      static_cast<int>(full.size()), &result),
            0);
}

TEST(TelegramCore, AnalysisArgumentsAndRepeat) {
  auto c = std::make_unique<CCmdCtrl>();
  Build(*c);
  int result = 0;
  const char b = 0x02;
  EXPECT_EQ(c->cmdAnalyzeRecvTelegram(nullptr, 1, &result), CmdCodes::kMissing);
  EXPECT_EQ(c->cmdAnalyzeRecvTelegram(&b, 1, nullptr), CmdCodes::kMissing);
  EXPECT_EQ(c->cmdAnalyzeRecvTelegram(&b, 0, &result), CmdCodes::kNoBytes);
  // A complete telegram stays complete until the next build: analysing again repeats.
  const Bytes nak = Answer(0x15, 'W', 0x0004, Le(-50));
  ASSERT_EQ(c->cmdAnalyzeRecvTelegram(reinterpret_cast<const char*>(nak.data()),
                                      static_cast<int>(nak.size()), &result),
            0);
  EXPECT_EQ(result, -50);
  result = 0;
  EXPECT_EQ(c->cmdAnalyzeRecvTelegram(&b, 1, &result), 0);
  EXPECT_EQ(result, -50);
}

TEST(TelegramCore, CameraCodesAreGroupedByHundreds) {
  struct Case {
    int code, want;
  } cases[] = {{7, 7},           {0, 0},          {-50, -50},        {-999, -999},
               {-1000, -9999},   {-1001, -1000},  {-1005, -1000},    {-1099, -1000},
               {-1101, -1100},   {-2201, -2200},  {-2299, -2200},    {-2200, -9999},
               {-2300, -9999},   {-5000, -9999},  {INT32_MIN, -9999}};
  for (const Case& k : cases) EXPECT_EQ(GroupCameraCode(k.code), k.want) << k.code;
}

}  // namespace
}  // namespace telgar
