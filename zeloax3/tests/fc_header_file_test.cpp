// The ".pkh" header file of a conversion while downloading: its path beside the output, and the
// header bytes written as the camera sent them while the header reads on unchanged.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "fcdl/HeaderLayout.h"
#include "fcdl/PkvHedBuf.h"
#include "jd_pkvd_fc/testing/JdFixture.h"
#include "jd_pkvd_fc/testing/JdRecordingBuilder.h"
#include "ulvolib/Utility/ulvoException.h"
#include "zeloax3/FcDL/FcHeaderFile.h"

namespace zeloax3 {
namespace {

using namespace jd_pkvd_fc::testing;

TEST(FcHeaderFile, PathBesideTheOutput) {
  struct Case {
    const char* folder;
    const char* name;
    const char* expected;
  };
  for (const Case& c : {Case{"/out", "shot.avi", "/out/shot.pkh"}, Case{"/out/", "shot", "/out/shot.pkh"},
                        Case{"/a.b", "c.d.tif", "/a.b/c.d.pkh"}}) {
    CFcParams p;
    p.outputFolder = c.folder;
    p.outputName = c.name;
    EXPECT_EQ(FcHeaderFilePath(p), c.expected);
  }
}

TEST(FcHeaderFile, WrittenInTheFilesByteOrderAndTheHeaderReadsOn) {
  for (bool little : {false, true}) {
    JdFixtureOptions o = OptionsForGroup(JdDeviceGroup::T4);
    o.frames.assign(2, std::vector<std::uint16_t>(std::size_t(o.width) * o.height, 300));
    o.littleEndian = little;
    const std::vector<std::uint8_t> file = JdRecordingBuilder(o).Bytes();
    fcdl::JdPkvHed header;
    const std::uint32_t first = fcdl::FileU32(file.data(), fcdl::kHeaderLengthOffset);
    header.AddData(file.data(), first);  // the fixed header and the directory fix the size
    const std::uint32_t size = header.HeaderSize();
    ASSERT_LE(size, file.size());
    header.AddData(file.data() + first, size - first);
    ASSERT_TRUE(header.IsComplete());
    const std::uint16_t word34 = header.HeaderWord(34);
    const std::string deviceType = header.GetGen()->GetDeviceType();

    TempDir dir;
    CFcParams p;
    p.outputFolder = dir.Path();
    p.outputName = "shot.avi";
    const std::string path = FcHeaderFilePath(p);
    SaveFcHeaderFile(header, path);
    EXPECT_EQ(ReadFile(path), std::vector<std::uint8_t>(file.begin(), file.begin() + size)) << little;
    EXPECT_EQ(header.HeaderWord(34), word34);
    EXPECT_EQ(header.GetGen()->GetDeviceType(), deviceType);

    // A folder that does not exist: the failure reaches the caller, the header still reads on.
    EXPECT_THROW(SaveFcHeaderFile(header, dir.File("missing/shot.pkh")), ulvo::ulvoException);
    EXPECT_EQ(header.HeaderWord(34), word34);
    SaveFcHeaderFile(header, path);
    EXPECT_EQ(ReadFile(path), std::vector<std::uint8_t>(file.begin(), file.begin() + size)) << little;

    if (const char* out = std::getenv("TORMAVEX_TEST_OUTPUT"); out != nullptr && !little) {
      std::filesystem::create_directories(out);
      std::filesystem::copy_file(path, std::filesystem::path(out) / "download_header.pkh",
                                 std::filesystem::copy_options::overwrite_existing);
    }
  }
}

}  // namespace
}  // namespace zeloax3
