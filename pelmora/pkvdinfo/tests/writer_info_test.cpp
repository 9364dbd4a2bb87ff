// A conversion through the writers writes the recording's conversion information beside its
// output.
#include <gtest/gtest.h>

#include "pelmora/pkvdfiles/PkvdFcClient.h"
#include "pelmora/pkvdfiles/tests/ServerSetup.h"
#include "pelmora/pkvdinfo/PkvdClientInfoDocument.h"
#include "pelmora/pkvdinfo/PkvdInfoFactory.h"
#include "pelmora/writers/tests/WriterTestUtil.h"

namespace pelmora {
namespace {

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new testkit::ServerEnvironment);

// The writers' JD test recording, whose information comes from the conversion server.
class ServedSourceDoc : public testing::JdSourceDoc {
 public:
  ServedSourceDoc() {
    EXPECT_TRUE(client.Connect(RecordingPath(), false, 0, 16));
    client.SetConversionClass(2);
    client.OpenAll(RecordingPath());
    info = std::make_unique<PkvdClientInfoDocument>(client);
  }
  std::unique_ptr<ConversionInfoText> CreateConversionInfo() override { return MakeConversionInfoText(*info); }

  struct Owner : PkvdFcClientOwner {
    FramePos ClientCurrentPos() const override { return {}; }
    void OnFrameConverted(int64_t) override {}
  } owner;
  CPkvdFcClient client{&owner};
  std::unique_ptr<PkvdClientInfoDocument> info;
};

class WriterInfo : public testing::WriterTest {};

TEST_F(WriterInfo, TheInformationFileHoldsPropertiesFileInformationAndParameters) {
  ServedSourceDoc doc;
  doc.rangeBegin = {0, 0};
  doc.rangeEnd = {0, 5};
  testing::RecordingHost host;
  ASSERT_EQ(Convert(doc, host, Path("movie.avi")), 1);
  const std::string text = ReadText(Path("movie_avi.txt"));
  EXPECT_EQ(text.rfind("Frame_Rate: 1000\nFrame_Size: 64x48\nType: ", 0), 0u) << text;
  const size_t recording = text.find("; Recording Information -------------------\nFrame_Rate: 1000\n");
  const size_t file = text.find("; File Information ------------------------\nFile Type : avi\nFrame_Rate: 1000\n"
                                "Conversion Range : 0  -> 5\n");
  const size_t params = text.find("[CONV_PARAM]");
  ASSERT_NE(recording, std::string::npos) << text;
  ASSERT_NE(file, std::string::npos) << text;
  ASSERT_NE(params, std::string::npos) << text;
  EXPECT_LT(recording, file);
  EXPECT_LT(file, params);
  Keep(Path("movie_avi.txt"), "conversion-information_avi.txt");
}

}  // namespace
}  // namespace pelmora
