// What the setting dialogs read of a document besides its texts and lists: the command-end
// status given back as it was set, and the video-select switch as 1 or 0.

#include <gtest/gtest.h>

#include "pelmora/devdoc/testing/FakeCamDoc.h"

namespace pelmora {
namespace {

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

}  // namespace
}  // namespace pelmora
