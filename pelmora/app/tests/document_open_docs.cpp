// Recorded files opened through the program's template operation over the real conversion
// server: a recording opens once whichever of its files is asked for, the values handed over
// are in place only while the file opens, and a file that cannot be opened leaves nothing.
#include <gtest/gtest.h>

#include <QApplication>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "pelmora/docview/LuvexChildFrame.h"
#include "pelmora/pkvddoc/doc/tests/DocumentWorld.h"
#include "pelmora/pkvdfiles/testing/RecordingMaker.h"
#include "pelmora/app/wiring/DocumentOpen.h"
#include "pelmora/app/wiring/OneShotRecording.h"
#include "pelmora/pkvddoc/doc/PkvdDoc.h"
#include "pelmora/settings/TumbleVoxParam.h"

namespace pelmora {
namespace {

const auto* const kDocOpenServers = ::testing::AddGlobalTestEnvironment(new testkit::ServersEnvironment);

class DocumentOpenTest : public testkit::DocumentTest {};

size_t OpenRecordings(CDocManager& manager) {
  std::vector<CLuvexDoc*> docs;
  manager.GetDocumentsOfType(kTmplPkvd, docs);
  return docs.size();
}

TEST_F(DocumentOpenTest, ARecordingOpensOnceWhicheverOfItsFilesIsAsked) {
  const std::vector<std::string> split =
      testkit::WriteSplitRecording(folder.string(), "rec", {{0, 9}, {10, 19}});
  ASSERT_EQ(split.size(), 2u);
  const std::string single = testkit::WriteJdRecording(File("single.pkv"), {});
  ModeColorMap colours;
  colours["PKV"] = {0x102030, 0x405060, 0x708090};
  CDocumentOpens opens(M(), [&colours]() -> const ModeColorMap& { return colours; }, std::string());
  // What a recorded file sees of the handed-over values while it opens.
  std::vector<PendingOpenParams> seen;
  auto before = M().documentOpened;
  M().documentOpened = [&seen, before](CDocument* d) {
    seen.push_back(CurrentPendingOpenParams());
    if (before) before(d);
  };

  EXPECT_FALSE(opens.IsRecordingOpen(split[1]));
  RecordedFileRequest request;
  request.path = split[0];
  request.params = {7, "first", "second", 3};
  request.hasInitialPos = true;
  request.initialPos = {0, 4};
  CLuvexDoc* doc = opens.OpenRecordedFile(request);
  ASSERT_NE(doc, nullptr);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0], (PendingOpenParams{7, "first", "second", 3}));
  EXPECT_EQ(CurrentPendingOpenParams(), PendingOpenParams{});
  EXPECT_EQ(doc->listColors[0], 0x102030u);
  EXPECT_EQ(doc->listColors[2], 0x708090u);
  EXPECT_EQ(doc->GetCurrentPos(), (FramePos{0, 4}));
  EXPECT_EQ(doc->GetRangeStart(), (FramePos{0, 4}));

  // Either file of the open recording is refused; the other recording is not.
  for (const std::string& path : split) {
    EXPECT_TRUE(opens.IsRecordingOpen(path)) << path;
    request.path = path;
    EXPECT_EQ(opens.OpenRecordedFile(request), nullptr) << path;
  }
  EXPECT_EQ(OpenRecordings(M()), 1u);
  EXPECT_FALSE(opens.IsRecordingOpen(single));

  // Asked hidden, it opens with its window and stays hidden.
  RecordedFileRequest hidden;
  hidden.path = single;
  hidden.visible = false;
  CLuvexDoc* second = opens.OpenRecordedFile(hidden);
  ASSERT_NE(second, nullptr);
  ASSERT_NE(second->GetViewFrame(), nullptr);
  QApplication::processEvents();
  EXPECT_FALSE(second->GetViewFrame()->isVisible());
  EXPECT_EQ(OpenRecordings(M()), 2u);

  // A file that cannot be opened leaves no document and the defaults in place.
  RecordedFileRequest missing;
  missing.path = File("missing.pkv");
  missing.params = {1, "x", "y", 9};
  EXPECT_EQ(opens.OpenRecordedFile(missing), nullptr);
  EXPECT_EQ(CurrentPendingOpenParams(), PendingOpenParams{});
  EXPECT_EQ(OpenRecordings(M()), 2u);
  M().documentOpened = before;
}

// Where a picture's brightest corner lies.
enum class Corner { kTopLeft, kTopRight, kBottomLeft, kBottomRight };

// The brightest corner of an 8-bit bitmap file's picture (a few pixels in from each corner), and
// its width; nothing when the file is no such bitmap.
std::optional<std::pair<Corner, int32_t>> BrightestCorner(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.size() < 54) return std::nullopt;
  uint32_t offset = 0;
  int32_t width = 0, height = 0;
  uint16_t bits = 0;
  std::memcpy(&offset, bytes.data() + 10, sizeof offset);
  std::memcpy(&width, bytes.data() + 18, sizeof width);
  std::memcpy(&height, bytes.data() + 22, sizeof height);
  std::memcpy(&bits, bytes.data() + 28, sizeof bits);
  const int32_t rows = std::abs(height), stride = (width + 3) / 4 * 4;
  if (bits != 8 || width < 16 || rows < 16 || bytes.size() < offset + static_cast<size_t>(stride) * rows)
    return std::nullopt;
  // Row y from the top: a positive height stores the picture bottom-up.
  const auto at = [&](int x, int y) {
    const int stored = height > 0 ? rows - 1 - y : y;
    return static_cast<uint8_t>(bytes[offset + static_cast<size_t>(stored) * stride + x]);
  };
  constexpr int kIn = 4;
  const std::pair<Corner, int> corners[] = {{Corner::kTopLeft, at(kIn, kIn)},
                                            {Corner::kTopRight, at(width - 1 - kIn, kIn)},
                                            {Corner::kBottomLeft, at(kIn, rows - 1 - kIn)},
                                            {Corner::kBottomRight, at(width - 1 - kIn, rows - 1 - kIn)}};
  const auto brightest = std::max_element(std::begin(corners), std::end(corners),
                                          [](const auto& a, const auto& b) { return a.second < b.second; });
  return std::pair{brightest->first, width};
}

// One-shot control's conversion of a camera's download: the recording (a mark in its top-left
// corner) opens turned and mirrored as the camera was, with the angle the bar hands over,
// converts into black-and-white bitmaps with the one-shot settings showing the mark where the
// camera showed it (mirrored first, then turned clockwise), opens none of them, and closes.
TEST_F(DocumentOpenTest, AOneShotRecordingConvertsTurnedAsTheCameraWasAndCloses) {
  testkit::JdRecordingSpec spec;
  spec.blocks = {{0, 4}};
  spec.cornerMark = 16;
  const struct {
    int rotation;
    bool topBottom, leftRight;
    Corner mark;
  } cases[] = {
      {90, false, false, Corner::kTopRight},
      {270, false, false, Corner::kBottomLeft},
      {90, true, false, Corner::kTopLeft},
      {270, false, true, Corner::kTopLeft},
  };
  int index = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(index);
    const std::string shot = "shot" + std::to_string(index);
    CTumbleVoxParam entry;
    entry.tempFile = testkit::WriteJdRecording(File("oneshot" + std::to_string(index++) + ".pkv"), spec);
    entry.rotation = c.rotation;
    entry.flip1 = c.topBottom;
    entry.flip2 = c.leftRight;
    std::filesystem::create_directories(File(shot));
    std::unique_ptr<CZeloBar::IOneShotRecording> recording = OpenOneShotRecording(
        M(), entry, CZeloBar::OneShotRotation(entry.rotation, entry.flip1 != 0, entry.flip2 != 0));
    ASSERT_NE(recording, nullptr);
    ASSERT_EQ(OpenRecordings(M()), 1u);
    recording->SetConversion(File(shot + "/out.bmp"), 7500, 8, 1, "BW", true);
    EXPECT_TRUE(recording->Convert());
    EXPECT_EQ(OpenRecordings(M()), 1u) << "no converted file is opened";
    EXPECT_EQ(M().AllDocuments().size(), 1u);
    int bitmaps = 0;
    for (const auto& file : std::filesystem::directory_iterator(File(shot))) {
      if (file.path().extension() != ".bmp") continue;
      const auto seen = BrightestCorner(file.path());
      ASSERT_TRUE(seen.has_value()) << file.path();
      EXPECT_EQ(seen->second, spec.height) << "turned a quarter";
      EXPECT_EQ(static_cast<int>(seen->first), static_cast<int>(c.mark)) << file.path();
      ++bitmaps;
    }
    EXPECT_EQ(bitmaps, 5);
    recording->Close();
    EXPECT_EQ(OpenRecordings(M()), 0u);
  }
  // A recording that is not there gives nothing to convert.
  CTumbleVoxParam gone;
  gone.tempFile = File("gone.pkv");
  EXPECT_EQ(OpenOneShotRecording(M(), gone, 0), nullptr);
}

// A camera's download opens turned and mirrored as the camera showed it, whatever the file
// recorded: the document keeps the camera's angle, as a file opened on its own keeps the one it
// recorded; a quarter turn exchanges the picture's width and height, and with exactly one mirror
// the conversion turns the other way round, once.
TEST_F(DocumentOpenTest, ADownloadedRecordingOpensTurnedAsAsked) {
  testkit::JdRecordingSpec spec;
  spec.blocks = {{0, 4}};
  CDocumentOpens opens(M(), nullptr, std::string());
  struct Case {
    bool given;
    RecordingOrientation orientation;
    int width, height, convertAngle, angle;
  } cases[] = {
      {false, {90, false, false}, spec.width, spec.height, 0, 0},
      {true, {90, false, false}, spec.height, spec.width, 90, 90},
      {true, {90, true, false}, spec.height, spec.width, 270, 90},
      {true, {270, false, true}, spec.height, spec.width, 90, 270},
      {true, {90, true, true}, spec.height, spec.width, 90, 90},
      {true, {180, false, true}, spec.width, spec.height, 180, 180},
      {true, {45, true, false}, spec.width, spec.height, 0, 0},
  };
  int index = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(index);
    RecordedFileRequest request;
    request.path = testkit::WriteJdRecording(File("turned" + std::to_string(index++) + ".pkv"), spec);
    request.hasOrientation = c.given;
    request.orientation = c.orientation;
    auto* doc = dynamic_cast<CPkvdDoc*>(opens.OpenRecordedFile(request));
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->GetDisplayWidth(), c.width);
    EXPECT_EQ(doc->GetDisplayHeight(), c.height);
    EXPECT_EQ(doc->GetClient()->GetConvertAngle(), c.convertAngle);
    EXPECT_EQ(doc->rotationAngle, c.angle);
    EXPECT_EQ(doc->flipTopBottom != 0, c.given && c.orientation.topBottom);
    EXPECT_EQ(doc->flipLeftRight != 0, c.given && c.orientation.leftRight);
    doc->OnCloseDocument();
  }
}

TEST_F(DocumentOpenTest, CameraAndFileOperationsRefuseTemplatesOfAnotherKind) {
  CDocumentOpens opens(M(), nullptr, std::string());
  const CTormavexJdtblParam entry("cam", "wk1 ", "127.0.0.1", "1", 1, 0, -1, "");
  // No camera kind is joined to the templates here: nothing opens, nothing stays.
  for (int index : {-1, 0, 5, 6, 7, 13}) EXPECT_EQ(opens.OpenCameraDoc(index, entry), nullptr) << index;
  EXPECT_EQ(opens.OpenFileDoc(7, File("x.pkv")), nullptr);
  EXPECT_EQ(opens.OpenFileDoc(9, File("x.bmp")), nullptr);
  EXPECT_TRUE(M().AllDocuments().empty());
}

}  // namespace
}  // namespace pelmora
