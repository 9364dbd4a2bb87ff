// The batch job file both programs share: its bytes, reading with STATE as stored, what stays
// when a key is missing or a number does not fit, refusals, and private job folders.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "common/ConvoyaData.h"

namespace pelmora {
namespace {

namespace fs = std::filesystem;

class ConvoyaData : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/tvx-convoyadata-XXXXXX";
    dir_ = ::mkdtemp(tmpl);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string Path(const std::string& name) const { return dir_ + "/" + name; }
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  static void Write(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
  std::string dir_;
};

TEST_F(ConvoyaData, BytesAndStatesAsStored) {
  CConvoyaData job;
  job.source = "/data/rec.pkv";
  job.destination = "/out/rec.avi";
  job.fcvPath = "/data/rec.fcv";
  job.baseName = "rec";
  job.state = -2;
  ASSERT_TRUE(job.Write(Path("Convoya_1.ini")));
  EXPECT_EQ(Read(Path("Convoya_1.ini")),
            "[GENERAL]\nSRC_FNAME=/data/rec.pkv\nDST_FNAME=/out/rec.avi\nSRC_FTYPE=11\n"
            "DST_FTYPE=12\nFCV_FNAME=/data/rec.fcv\nBASE_NAME=rec\nSTATE=-2\n");
  // No temporary file is left beside it.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);

  struct Case {
    const char* stored;
    int32_t read;
  };
  for (const Case& c : {Case{"-2", -2}, {"1", 1}, {"7", 7}, {"-9", -9}, {"x", 0}, {"", 0}, {"99999999999", 5}}) {
    Write(Path("j.ini"), std::string("[general]\nstate=") + c.stored + "\nSRC_FTYPE=15\n");
    CConvoyaData r;
    r.state = 5;  // a number that does not fit keeps this
    r.baseName = "kept";
    ASSERT_TRUE(r.Read(Path("j.ini")));
    EXPECT_EQ(r.state, c.read) << c.stored;
    EXPECT_EQ(r.sourceType, 15);
    EXPECT_EQ(r.destinationType, 12);
    EXPECT_EQ(r.baseName, "kept");
    EXPECT_EQ(r.jobPath, Path("j.ini"));
  }
  CConvoyaData none;
  EXPECT_FALSE(none.Read(Path("missing.ini")));
  EXPECT_FALSE(none.Read(""));
  EXPECT_FALSE(none.Read(dir_));

  // Refused: an empty path, a read-only file (left as it was), a text with a line break.
  EXPECT_FALSE(job.Write(""));
  ::chmod(Path("j.ini").c_str(), 0444);
  const std::string before = Read(Path("j.ini"));
  EXPECT_FALSE(job.Write(Path("j.ini")));
  EXPECT_EQ(Read(Path("j.ini")), before);
  job.baseName = "two\nlines";
  EXPECT_FALSE(job.Write(Path("Convoya_2.ini")));
  EXPECT_FALSE(fs::exists(Path("Convoya_2.ini")));
}

TEST_F(ConvoyaData, PrivateFolders) {
  ::chmod(dir_.c_str(), 0700);
  EXPECT_TRUE(IsPrivateFolder(dir_));
  for (const mode_t mode : {0770, 0702, 0777}) {
    ::chmod(dir_.c_str(), mode);
    EXPECT_FALSE(IsPrivateFolder(dir_)) << std::oct << mode;
  }
  ::chmod(dir_.c_str(), 0755);  // others may read, not write
  EXPECT_TRUE(IsPrivateFolder(dir_));
  Write(Path("file"), "x");
  EXPECT_FALSE(IsPrivateFolder(Path("file")));
  EXPECT_FALSE(IsPrivateFolder(Path("missing")));
  EXPECT_FALSE(IsPrivateFolder(""));
}

}  // namespace
}  // namespace pelmora
