// The writers with the information-text classes plugged in: the text beside each output is the
// output information of the writer's kind, with the writer's codec description.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "fcdl/CreatePropety.h"
#include "fcdl/FcDst.h"
#include "fcdl/OutputInfoProvider.h"
#include "fcdl/tests/InfoTextFixture.h"

namespace {

using namespace fcdl;
using namespace fcdl::infotext_testing;
namespace fs = std::filesystem;

std::string FileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST(FcDstOutputInfo, WritersWriteTheOutputInformationOfTheirKind) {
  const fs::path dir = fs::temp_directory_path() / ("fcdst-info-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  auto recording = Gather(NormalRecording());
  struct Case {
    int32_t type;
    const char* name;
    const char* textFile;
    uint32_t nodeHandler;  // FcAviFcc of the node's settings
    std::string codec;
    std::string handlerLine;  // empty: none in the text
  };
  const Case cases[] = {
      {0, "rec.avi", "rec_avi.txt", kFourCcDib, "(uncompress)", "FCC HANDLER : DIB \n"},
      // The grey AVI is written uncompressed, and its text names that handler, not the node's.
      {10, "grey.avi", "grey_avi.txt", kFourCcMjpg, "(uncompress)", "FCC HANDLER : DIB \n"},
      {5, "rec", "rec_jpg.txt", kFourCcDib, "", ""},
      {2, "rec", "rec_tif.txt", kFourCcDib, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    FcTextParams text;
    text.FcFileType = c.type;
    text.FcAviQuality = 90;
    text.FcAviFcc = c.nodeHandler;
    FcDstParams dst;
    dst.outputFolder = dir.string();
    dst.outputName = c.name;
    dst.FcFileType = c.type;
    dst.FcAviQuality = 90;
    dst.FcAviFcc = c.nodeHandler;
    auto writer = MakeFcDst(dst, 32, 8, MakeOutputInfoProvider(*recording, text));
    ASSERT_TRUE(writer->WriteInfoText());
    const std::string written = FileText((dir / c.textFile).string());
    FcTextParams shown = text;
    shown.FcAviFcc = kFourCcDib;
    EXPECT_EQ(written, OutputInformationText(*recording, shown, {c.codec}));
    EXPECT_EQ(written.find("File Type : ." + writer->GetExtension() + "\n"), 0u);
    EXPECT_EQ(written.find("QUALITY : 90") != std::string::npos, c.type != 2);
    if (!c.handlerLine.empty()) {
      EXPECT_NE(written.find(c.handlerLine), std::string::npos);
      EXPECT_NE(written.find("Video codec : " + c.codec + "\n"), std::string::npos);
    }
    if (const char* out = std::getenv("TORMAVEX_TEST_OUTPUT"); out && c.type == 0) {
      fs::create_directories(fs::path(out).parent_path() / "zeloax3");
      fs::copy_file(dir / c.textFile, fs::path(out).parent_path() / "zeloax3" / "output-information.txt",
                    fs::copy_options::overwrite_existing);
    }
  }
  fs::remove_all(dir);
}

}  // namespace
