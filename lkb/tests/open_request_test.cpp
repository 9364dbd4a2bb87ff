// Open requests: media kinds, job files, and the copy-data request with its reply.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "lkb/core/OpenRequest.h"

namespace lkb {
namespace {

std::vector<uint8_t> packet(const std::string& path) {
  std::vector<uint8_t> bytes(path.begin(), path.end());
  bytes.push_back(0);
  return bytes;
}

class OpenRequestTest : public ::testing::Test {
 protected:
  OpenRequestTest()
      : dir(std::filesystem::temp_directory_path() / ("lkb-open-" + std::to_string(getpid()))) {
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "rec.PKV") << "x";
    std::ofstream(dir / "notes.doc") << "x";
    std::ofstream(dir / "job.ini") << "[GENERAL]\nFILE=" << (dir / "rec.PKV").string()
                                    << "\nFCV=normal.fcv\nFNO=-20\n";
    std::ofstream(dir / "empty.INI") << "[GENERAL]\nFCV=normal.fcv\n";
  }
  ~OpenRequestTest() override { std::filesystem::remove_all(dir); }
  int reply(const std::string& name) { return copyDataReply(kCopyDataTag, packet((dir / name).string())); }
  std::filesystem::path dir;
};

TEST_F(OpenRequestTest, KindsAndJobFiles) {
  EXPECT_EQ(mediaKindOf("a.AVI"), MediaKind::Avi);
  EXPECT_EQ(mediaKindOf("a-1.Tif"), MediaKind::Tiff);
  EXPECT_FALSE(mediaKindOf("a.tiff"));
  const TLKBInfo job = openRequestFor(dir / "job.ini");
  EXPECT_EQ(job.fileName, (dir / "rec.PKV").string());
  EXPECT_EQ(job.fcvFile, "normal.fcv");
  EXPECT_EQ(job.frameNumber, -20);
  EXPECT_TRUE(openRequestFor(dir / "missing.ini").fileName.empty());
  EXPECT_EQ(openRequestFor(dir / "rec.PKV").frameNumber, 0);
}

TEST_F(OpenRequestTest, ReplyIsOneOnlyWhenSomethingOpens) {
  struct Case {
    const char* name;
    int reply;
  } cases[] = {{"rec.PKV", 1}, {"job.ini", 1}, {"notes.doc", 0}, {"empty.INI", 0}, {"gone.avi", 0}};
  for (const Case& c : cases) EXPECT_EQ(reply(c.name), c.reply) << c.name;
}

TEST_F(OpenRequestTest, MalformedRequestsAreRefused) {
  const std::string path = (dir / "rec.PKV").string();
  EXPECT_EQ(copyDataPath(kCopyDataTag, packet(path)), path);
  EXPECT_FALSE(copyDataPath(0x4C4B4220, packet(path)));  // another tag
  std::vector<uint8_t> unterminated(path.begin(), path.end());
  EXPECT_FALSE(copyDataPath(kCopyDataTag, unterminated));
  std::vector<uint8_t> inner = packet(path);
  inner[2] = 0;
  EXPECT_FALSE(copyDataPath(kCopyDataTag, inner));
  EXPECT_FALSE(copyDataPath(kCopyDataTag, packet("")));
  EXPECT_TRUE(copyDataPath(kCopyDataTag, packet(std::string(4096, 'a'))));
  EXPECT_FALSE(copyDataPath(kCopyDataTag, packet(std::string(4097, 'a'))));
  uint32_t tag = 0;
  std::memcpy(&tag, " LKB", 4);
  EXPECT_EQ(tag, kCopyDataTag);
}

}  // namespace
}  // namespace lkb
