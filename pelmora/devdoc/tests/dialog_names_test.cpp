// What the setting dialogs read of a document besides its texts and lists: the command-end
// status given back as it was set, the video-select switch as 1 or 0, and the recording rate
// read as a number, and the rate or size list chosen by its parameter id.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pelmora/devdoc/testing/FakeCamDoc.h"

namespace pelmora {
namespace {

class ListsDoc : public testing::FakeCamDoc {
 public:
  int GetRecRateChoices(std::vector<std::string>& list) override {
    list = {"500", "1000"};
    return 1;
  }
  int GetFrameSizeChoices(std::vector<std::string>& list) override {
    list = {"640x480"};
    return 1;
  }
};

class VideoOutDoc : public testing::FakeCamDoc {
 public:
  bool videoOut = false;
  bool IsVideoOutput() override { return videoOut; }
};

TEST(DevCtlDocDialogNames, CommandEndStatusComesBackAsSet) {
  testing::FakeCamDoc doc;
  CCommandEndStatus out{7, 7, 7};
  doc.GetCommandEndStatus(out);
  EXPECT_EQ(out.value1, 0);
  EXPECT_EQ(out.value3, 0);

  doc.SetCommandEndStatus(CCommandEndStatus{1, -2, 3});
  doc.GetCommandEndStatus(out);
  EXPECT_EQ(out.value1, 1);
  EXPECT_EQ(out.value2, -2);
  EXPECT_EQ(out.value3, 3);
}

TEST(DevCtlDocDialogNames, VideoSelectFollowsTheVideoOutput) {
  VideoOutDoc doc;
  EXPECT_EQ(doc.GetVideoSelect(), 0);
  doc.videoOut = true;
  EXPECT_EQ(doc.GetVideoSelect(), 1);
}

TEST(DevCtlDocDialogNames, RecordingRateReadsTheLeadingNumber) {
  const struct {
    const char* text;
    int32_t rate;
  } cases[] = {{"1000", 1000}, {"2000*", 2000}, {" 500", 500}, {"---", 0}, {"", 0},
               {"99999999999", 0}};
  for (const auto& c : cases) {
    testing::FakeCamDoc doc;
    doc.Answer("GetRecRateText", std::string(c.text));
    EXPECT_EQ(doc.GetRecFrameRate(), c.rate) << '"' << c.text << '"';
  }
}

TEST(DevCtlDocDialogNames, RateSizeListByParameterId) {
  ListsDoc doc;
  std::vector<std::string> list;
  EXPECT_EQ(doc.GetRateSizeList(2027, list), 1);
  EXPECT_EQ(list, (std::vector<std::string>{"500", "1000"}));
  list.clear();
  EXPECT_EQ(doc.GetRateSizeList(2028, list), 1);
  EXPECT_EQ(list, (std::vector<std::string>{"640x480"}));
  list.clear();
  EXPECT_EQ(doc.GetRateSizeList(2026, list), 0);
  EXPECT_TRUE(list.empty());
}

}  // namespace
}  // namespace pelmora
