// The SCSI transfer logs: entries from finished commands, the running total of the recorded-data
// log, the sense column of a repeated read, the image details of the live-image log, and both
// texts (a sample of each is left under the test output).
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "v3link/ScsiCommand.h"
#include "zeloax3/SCC/ScsiCmndLog.h"
#include "zeloax3/tests/TestRig.h"

namespace zeloax3::testing {
namespace {

std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// A finished bulk read of `read` bytes into `data`.
struct FinishedRead {
  FinishedRead(std::uint8_t type, std::uint32_t capacity, std::uint32_t read, std::uint32_t acknowledge = 0,
               std::uint8_t status = 0, std::vector<std::uint8_t> sense = {})
      : data(capacity) {
    token.head = v3link::CTokenHead(v3link::CScsiTokenDevCtrl(type), 0);
    token.data = data.data();
    token.dataLength = capacity;
    command = std::make_unique<v3link::CSPTDBdtReadWriteExt>(1, token, acknowledge, 4, false, false);
    command->statusWord = 0;
    command->transferredLength = read;
    command->sptd.ScsiStatus = status;
    std::copy(sense.begin(), sense.end(), command->sense);
    command->sptd.SenseInfoLength = static_cast<std::uint8_t>(sense.size());
  }
  std::vector<std::uint8_t> data;
  v3link::CToken token;
  std::unique_ptr<v3link::CSPTDBdtReadWriteExt> command;
};

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(ScsiLogs, RecordedDataLogTotalsAndRepeats) {
  ScsiPkvLog log;
  log.Start();
  std::vector<std::uint8_t> attention(18, 0);
  attention[2] = 6;
  attention[12] = 0x29;
  attention[13] = 0x01;
  log.AddEntry(*FinishedRead(3, 65536, 0, 0, 2, attention).command);  // repeated after this
  for (std::uint32_t prev : {0u, 65536u, 131072u}) log.AddEntry(*FinishedRead(3, 65536, 65536, prev).command);
  log.sizeInquiry = 196608;
  const std::string file = TestEnv::OutputFolder() + "/ScsiPkv1.log";
  ASSERT_TRUE(log.WriteFile(file));
  const std::vector<std::string> lines = Lines(ReadFile(file));
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_EQ(lines[0], "[PKVD size inquiry] 196608");
  EXPECT_EQ(lines[1].rfind("[Save Start Time] ", 0), 0u);
  EXPECT_EQ(lines[2], "");
  EXPECT_EQ(lines[3], "seq, time, status, sense, request, read, prev, total");
  const auto rest = [](const std::string& line) { return line.substr(line.find(',', line.find(',') + 1)); };
  EXPECT_EQ(lines[4].substr(0, 3), "0, ");
  EXPECT_EQ(rest(lines[4]), ", 0, 02062901, 65536, 0, 0, 0");
  EXPECT_EQ(rest(lines[5]), ", 0, 00000000, 65536, 65536, 0, 65536");
  EXPECT_EQ(rest(lines[6]), ", 0, 00000000, 65536, 65536, 65536, 131072");
  EXPECT_EQ(rest(lines[7]), ", 0, 00000000, 65536, 65536, 131072, 196608");
  // A second write of the same entries goes on from the first total; a new start begins again.
  const std::string again = TestEnv::Get().Folder("logs") + "/ScsiPkv1-again.log";
  ASSERT_TRUE(log.WriteFile(again));
  EXPECT_NE(ReadFile(again).find(", 393216\n"), std::string::npos);
  log.Start();
  EXPECT_EQ(log.Count(), 0u);
  EXPECT_FALSE(log.WriteFile(TestEnv::OutputFolder() + "/no/such/folder/ScsiPkv1.log"));
}

TEST(ScsiLogs, LiveImageLogDetails) {
  ScsiYcpLog log;
  log.Start();
  // A header frame of format 1 holding a little TIFF (4 x 3, 8-bit grey, one strip), one that
  // holds no TIFF, and a data frame of format 2.
  std::vector<std::uint8_t> tiff = {'I', 'I', 42, 0, 8, 0, 0, 0};
  const std::uint16_t entries[][2] = {{256, 4}, {257, 3}, {258, 8}, {259, 1}, {262, 1},
                                      {273, 8 + 2 + 9 * 12 + 4}, {277, 1}, {278, 3}, {279, 12}};
  tiff.push_back(9);
  tiff.push_back(0);
  for (const auto& e : entries) {
    const std::uint8_t entry[12] = {static_cast<std::uint8_t>(e[0]), static_cast<std::uint8_t>(e[0] >> 8), 3, 0, 1, 0, 0, 0,
                                    static_cast<std::uint8_t>(e[1]), static_cast<std::uint8_t>(e[1] >> 8), 0, 0};
    tiff.insert(tiff.end(), entry, entry + 12);
  }
  tiff.insert(tiff.end(), {0, 0, 0, 0});
  tiff.insert(tiff.end(), 12, 0x80);
  struct Frame {
    std::uint8_t format;
    std::vector<std::uint8_t> image;
  } frames[] = {{1, tiff}, {1, std::vector<std::uint8_t>(40, 0x33)}, {2, std::vector<std::uint8_t>(100, 1)}};
  for (const Frame& f : frames) {
    const std::uint32_t read = static_cast<std::uint32_t>(32 + f.image.size());
    FinishedRead done(5, 4096, read);
    done.data[11] = f.format;
    std::copy(f.image.begin(), f.image.end(), done.data.begin() + 32);
    log.AddEntry(*done.command);
    log.AddImageDetails(done.data.data(), read);
  }
  const std::string file = TestEnv::OutputFolder() + "/ScsiYcp1.log";
  ASSERT_TRUE(log.WriteFile(file));
  const std::vector<std::string> lines = Lines(ReadFile(file));
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[0].rfind("[Live Start Time] ", 0), 0u);
  EXPECT_EQ(lines[2], "seq, time, status, sense, request, read, type, width, height");
  const auto tail = [](const std::string& line) { return line.substr(line.find(", 0, 00000000")); };
  EXPECT_EQ(tail(lines[3]), ", 0, 00000000, 4096, " + std::to_string(32 + tiff.size()) + ", 1, 4, 3");
  EXPECT_EQ(tail(lines[4]), ", 0, 00000000, 4096, 72, 1, 0, 0");
  EXPECT_EQ(tail(lines[5]), ", 0, 00000000, 4096, 132, 2");
}

}  // namespace
}  // namespace zeloax3::testing
