// The client against the real conversion server: generated JD recordings, single and split over
// several files, opened by ProgID.
#include <gtest/gtest.h>

#include <memory>

#include "jd_pkvd_fc/pkvd/testing/PkvdFixture.h"
#include "pelmora/pkvdfiles/JdPkvdEvents.h"
#include "pelmora/pkvdfiles/PkvdFcClient.h"
#include "pelmora/pkvdfiles/testing/RecordingMaker.h"
#include "pelmora/pkvdfiles/tests/ServerSetup.h"
#include "platform/com/dispatch_driver.h"
#include "platform/gdi/Bitmap.h"
#include "platform/window/MessageBox.h"
#include "ulvolib/Utility/ulvoException.h"

namespace pelmora {
namespace {

using jd_pkvd_fc::testing::TempDir;
using testkit::JdBlockSpec;
using testkit::JdRecordingSpec;

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new testkit::ServerEnvironment);

// A document stand-in: its current position, and the bitmaps Converted brings.
struct Owner : PkvdFcClientOwner {
  FramePos pos{0, 0};
  std::vector<int64_t> converted;
  std::vector<std::pair<int, int>> sizes;
  FramePos ClientCurrentPos() const override { return pos; }
  void OnFrameConverted(int64_t handle) override {
    converted.push_back(handle);
    // The server's own bitmap, alive during the call.
    auto* bitmap = reinterpret_cast<platform::gdi::Bitmap*>(static_cast<intptr_t>(handle));
    if (bitmap) sizes.emplace_back(bitmap->width(), bitmap->height());
  }
};

class ClientServerTest : public ::testing::Test {
 protected:
  platform::window::MessageBoxScript boxes;
  TempDir dir;
  Owner owner;
  CPkvdFcClient client{&owner};
};

TEST_F(ClientServerTest, DriverReadsTheRecordingAndPassesServerErrorsThrough) {
  const std::string path = testkit::WriteJdRecording(dir.File("one.pkv"), {});
  CJdPkvdFcDriver driver;
  ASSERT_EQ(driver.CreateDispatch(), platform::com::S_OK);
  // A member that needs an open recording raises the server's own record.
  try {
    driver.NumBlocks();
    FAIL() << "no exception";
  } catch (const ulvo::ulvoException& e) {
    EXPECT_EQ(e.code, 215);
  }
  driver.Open(path);
  EXPECT_EQ(driver.DrpType(), "jdr5");
  EXPECT_EQ(driver.DispPixcels(), (128 << 16) | 96);
  EXPECT_EQ(driver.NumBlocks(), 1);
  EXPECT_EQ(driver.CameraSN(), 1234);
  EXPECT_EQ(driver.Comment(), "");  // an empty text is an empty string
  EXPECT_EQ(driver.LiveFlip(), 0);
  // The dialog members reach the server with the argument types it declares: without a user
  // interface in this process it answers its own refusal, not a type mismatch.
  try {
    int32_t blackOffset = 0;
    driver.FpnBlackOffsetDlg(&blackOffset);
    FAIL() << "no exception";
  } catch (const ulvo::ulvoException& e) {
    EXPECT_EQ(e.code, 100);
  }
  try {
    driver.Open(dir.File("missing.pkv"));
    FAIL() << "no exception";
  } catch (const ulvo::ulvoException& e) {
    EXPECT_EQ(e.code, 1);
  }

  // Without an object every member is a failed call.
  CJdPkvdFcDriver empty;
  EXPECT_THROW(empty.DrpType(), platform::com::OleException);
}

TEST_F(ClientServerTest, OneFileRoutesEveryPositionAndDevelops) {
  const std::string path = testkit::WriteJdRecording(dir.File("one.pkv"), {});
  ASSERT_TRUE(client.Connect(path, false, 0, 16));
  client.SetEnableCRCCheck(1);
  client.OpenAll(path);
  std::string text;
  EXPECT_EQ(client.CheckFileSet(text), kFileSetOk);
  EXPECT_EQ(client.GetFileCount(), 1);
  EXPECT_EQ(client.DriverForFrame(5, 12345), client.CurrentDriver());
  EXPECT_EQ(client.GetFirstPlayFrame(), 0);
  EXPECT_EQ(client.GetLastPlayFrame(), 9);

  // The display road: into the caller's buffer.
  std::vector<uint8_t> buffer(40 + 3 * 128 * 96);
  ASSERT_EQ(client.SetCurrentFrame(0, 3), 1);
  ASSERT_EQ(client.ConvertBitmap(0, 3, buffer.data(), static_cast<int32_t>(buffer.size())), 1);
  EXPECT_EQ(buffer[0], 40);
  // A buffer too small for the frame is refused, not overrun.
  std::vector<uint8_t> small(1000, 0xAB);
  EXPECT_THROW(client.ConvertBitmap(0, 3, small.data(), static_cast<int32_t>(small.size())), ulvo::ulvoException);
  EXPECT_EQ(std::count(small.begin(), small.end(), 0xAB), 1000);
  // The output road: Converted reaches the owner with the server's bitmap.
  ASSERT_EQ(client.Convert(0, 3), 1);
  ASSERT_EQ(owner.converted.size(), 1u);
  ASSERT_EQ(owner.sizes.size(), 1u);
  EXPECT_EQ(owner.sizes[0], std::make_pair(128, 96));
  EXPECT_TRUE(boxes.calls().empty());
}

// Three blocks of frames -5..4, one block in each file.
TEST_F(ClientServerTest, SplitRecordingOpensFromAnyMemberAsOneRecording) {
  const auto paths = testkit::WriteBlockSplitRecording(dir.Path(), "rec", {{-5, 4}, {-5, 4}, {-5, 4}});
  ASSERT_TRUE(client.Connect(paths[1], false, 0, 16));
  client.OpenAll(paths[1]);
  std::string text;
  EXPECT_EQ(client.CheckFileSet(text), kFileSetOk) << text;
  EXPECT_EQ(client.GetFilePaths(), paths);
  EXPECT_EQ(client.GetPrimaryPath(), paths[0]);

  // Each block of the recording's list has the play range of the file that holds it.
  const SBILIST& merged = client.GetMergedList();
  ASSERT_EQ(merged.GetCount(), 3);
  for (int b = 0; b < 3; ++b) {
    EXPECT_EQ(merged.GetBlock(b).dlStart, -5) << b;
    EXPECT_EQ(merged.GetBlock(b).dlEnd, 4) << b;
  }
  EXPECT_EQ(client.GetFirstPlayFrame(), -5);

  // Positions reach the file that holds them.
  const auto& files = client.Files();
  for (int16_t b = 0; b < 3; ++b) EXPECT_EQ(client.DriverForFrame(b, 0), files[b].driver) << b;
  EXPECT_EQ(client.DriverForFrame(1, 5), nullptr);
  EXPECT_EQ(client.NearestDriver(0, -9), files[0].driver);
  EXPECT_EQ(client.NearestDriver(2, 9), files[2].driver);
  EXPECT_EQ(client.GetNumFrames(), 30);

  // The frames of each file develop; Converted of the second file's object reaches the owner.
  std::vector<uint8_t> buffer(40 + 3 * 128 * 96);
  for (int16_t b = 0; b < 3; ++b) {
    ASSERT_EQ(client.SetCurrentFrame(b, 2), 1);
    ASSERT_EQ(client.ConvertBitmap(b, 2, buffer.data(), static_cast<int32_t>(buffer.size())), 1);
  }
  owner.pos = {1, 3};
  ASSERT_EQ(client.Convert(1, 3), 1);
  EXPECT_EQ(owner.converted.size(), 1u);
  EXPECT_FALSE(client.HasConvertedOnce(1, 3));
  client.MarkConvertedOnce(1, 3);
  EXPECT_TRUE(client.HasConvertedOnce(1, -4));
  EXPECT_FALSE(client.HasConvertedOnce(0, 3));
  client.ResetConvertedFlags();
  EXPECT_FALSE(client.HasConvertedOnce(1, 3));

  // A parameter reaches every file.
  EXPECT_EQ(client.SetGain(2), 3);
  for (const auto& file : files) EXPECT_EQ(static_cast<CJdPkvdFcDriver*>(file.driver)->Gain(), 2);

  client.Disconnect();
  EXPECT_EQ(client.GetFileCount(), 0);
  EXPECT_EQ(client.CurrentDriver(), nullptr);
}

// One block of frames 0..29 going on over three files: the later files begin at frames 10 and 20.
TEST_F(ClientServerTest, BlockContinuingAcrossFilesOpensFromAnyMember) {
  const auto paths = testkit::WriteSplitRecording(dir.Path(), "rec", {{0, 9}, {10, 19}, {20, 29}});
  ASSERT_TRUE(client.Connect(paths[2], false, 0, 16));
  client.OpenAll(paths[2]);
  std::string text;
  EXPECT_EQ(client.CheckFileSet(text), kFileSetOk) << text;
  ASSERT_EQ(client.GetFilePaths(), paths);
  const SBILIST& merged = client.GetMergedList();
  ASSERT_EQ(merged.GetCount(), 1);
  EXPECT_EQ(merged.GetBlock(0).dlStart, 0);
  EXPECT_EQ(merged.GetBlock(0).dlEnd, 29);
  EXPECT_EQ(client.GetNumFrames(), 30);

  const auto& files = client.Files();
  // Each file opens on its own first frame, the stored frame nearest to 0.
  ASSERT_EQ(files.size(), 3u);
  for (size_t i = 0; i < files.size(); ++i)
    EXPECT_EQ(static_cast<CJdPkvdFcDriver*>(files[i].driver)->CurrentFrame(), static_cast<int32_t>(10 * i)) << i;
  // Every position reaches the file that holds it and develops there.
  std::vector<uint8_t> buffer(40 + 3 * 128 * 96);
  for (int32_t frame : {0, 9, 10, 19, 20, 29}) {
    EXPECT_EQ(client.DriverForFrame(0, frame), files[static_cast<size_t>(frame / 10)].driver) << frame;
    ASSERT_EQ(client.SetCurrentFrame(0, frame), 1) << frame;
    ASSERT_EQ(client.ConvertBitmap(0, frame, buffer.data(), static_cast<int32_t>(buffer.size())), 1) << frame;
  }
  EXPECT_EQ(client.DriverForFrame(0, 30), nullptr);
  owner.pos = {0, 25};
  ASSERT_EQ(client.Convert(0, 25), 1);
  ASSERT_EQ(owner.sizes.size(), 1u);
  EXPECT_EQ(owner.sizes[0], std::make_pair(128, 96));
  EXPECT_TRUE(boxes.calls().empty());
}

TEST_F(ClientServerTest, FilesOfAnotherCameraOpenAsTheirOwnRecording) {
  auto paths = testkit::WriteBlockSplitRecording(dir.Path(), "rec", {{-5, 4}, {-5, 4}});
  JdRecordingSpec other;
  other.cameraSN = 999;
  other.blocks = {{-5, 4, false}, {-5, 4, true}};
  testkit::WriteJdRecording(paths[1], other);
  ASSERT_TRUE(client.Connect(paths[0], false, -1, -1));
  client.OpenAll(paths[0]);
  std::string text;
  EXPECT_EQ(client.CheckFileSet(text), kFileSetDifferentSource);
  EXPECT_EQ(text, paths[1] + "\r\n");
}

TEST_F(ClientServerTest, OpenLimitCutsTheSetToTheGivenFile) {
  const auto paths = testkit::WriteBlockSplitRecording(dir.Path(), "rec", {{-5, 4}, {-5, 4}});
  ASSERT_TRUE(client.Connect(paths[1], false, 2, 3));
  client.OpenAll(paths[1]);
  std::string text;
  EXPECT_EQ(client.CheckFileSet(text), kFileSetCutToLimit);
  EXPECT_EQ(text, paths[1] + "\r\n");
  EXPECT_EQ(client.GetFileCount(), 1);
  // Status 5 lasts until the client is cleared.
  client.Disconnect();
  ASSERT_TRUE(client.Connect(paths[0], false, 0, 16));
  client.OpenAll(paths[0]);
  EXPECT_EQ(client.CheckFileSet(text), kFileSetOk);
}

TEST_F(ClientServerTest, SplitNamesEndAtTheFirstMissingMember) {
  testkit::WriteSplitRecording(dir.Path(), "rec", {{0, 9}, {10, 19}, {20, 29}});
  std::filesystem::remove(dir.File("rec-V2.pkv"));
  std::vector<std::string> found;
  CPkvdFcClient::FindSplitFiles(dir.File("rec-V3.pkv"), found);
  EXPECT_EQ(found, std::vector<std::string>{dir.File("rec-V3.pkv")});
  CPkvdFcClient::FindSplitFiles(dir.File("rec.pkv"), found);
  EXPECT_EQ(found, std::vector<std::string>{dir.File("rec.pkv")});

  testkit::WriteSplitRecording(dir.Path(), "take", {{0, 9}, {10, 19}});
  EXPECT_TRUE(CPkvdFcClient::IsSameRecording(dir.File("take.pkv"), dir.File("take-V2.pkv")));
  EXPECT_FALSE(CPkvdFcClient::IsSameRecording(dir.File("take.pkv"), dir.File("rec.pkv")));
  // Another letter case names another file here, and so another recording.
  testkit::WriteSplitRecording(dir.Path(), "Take", {{0, 9}});
  EXPECT_FALSE(CPkvdFcClient::IsSameRecording(dir.File("take.pkv"), dir.File("Take.pkv")));
  EXPECT_FALSE(CPkvdFcClient::IsSameRecording(dir.File("Take.pkv"), dir.File("take-V2.pkv")));
  CPkvdFcClient::FindSplitFiles(dir.File("take.pkv"), found);
  EXPECT_EQ(found, (std::vector<std::string>{dir.File("take.pkv"), dir.File("take-V2.pkv")}));
  std::vector<std::string> kept;
  CPkvdFcClient::ReduceToRecordings(
      {dir.File("take-V2.pkv"), dir.File("a.avi"), dir.File("take.pkv"), "/no/such/folder/x.pkv", dir.File("b.bmp")},
      kept);
  EXPECT_EQ(kept, (std::vector<std::string>{dir.File("take-V2.pkv"), dir.File("a.avi"), dir.File("b.bmp")}));
}

TEST_F(ClientServerTest, MissingFileConnectsNothing) {
  EXPECT_FALSE(client.Connect(dir.File("nothing.pkv"), false, 0, 16));
  EXPECT_EQ(client.GetFileCount(), 0);
  // Without files every read answers its default and calls nothing.
  EXPECT_EQ(client.GetDrpType(), "");
  EXPECT_EQ(client.GetSensorType(), "RGB1");
  EXPECT_EQ(client.GetLutSel(), -1);
  EXPECT_EQ(client.GetFrameRate(), 0);
  EXPECT_EQ(client.SetGain(3), 0);
  EXPECT_EQ(client.GetPKVDLength(), "0");
  EXPECT_EQ(client.Convert(0, 0), 0);
}

TEST_F(ClientServerTest, UnregisteredServerIsReportedAndNothingStaysConnected) {
  const std::string path = testkit::WriteJdRecording(dir.File("one.pkv"), {});
  client.SetObjectFactory([](CJdPkvdFcDriver& d) { return d.CreateDispatch("No.Such.Server"); });
  EXPECT_FALSE(client.Connect(path, false, 0, 16));
  EXPECT_EQ(client.GetFileCount(), 0);
  ASSERT_EQ(boxes.calls().size(), 1u);
  EXPECT_EQ(boxes.calls()[0].text.rfind("PKVD CreateDispatch Failed[", 0), 0u);
}

}  // namespace
}  // namespace pelmora
