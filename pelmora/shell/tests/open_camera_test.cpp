// Open Camera's search and selection over hook stand-ins, the template each camera takes, the
// document colour sets and the debug camera table beside the program.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "pelmora/shell/CameraSearch.h"
#include "pelmora/shell/OpenCameraDocs.h"

namespace pelmora {
namespace {

CTormavexJdtblParam Entry(const std::string& devType, const std::string& name = "cam", int headKind = 5) {
  CTormavexJdtblParam entry(name, devType, "127.0.0.1", "1", 1, 0, -1, "");
  entry.SetHeadKind(headKind);
  return entry;
}

TEST(OpenCameraTemplates, EachSeriesTakesItsTemplate) {
  const struct {
    const char* devType;
    int headKind;
    int qvFirst;
  } cases[] = {
      {"jdr5", 5, kTemplateJd},     {"jh10", 5, kTemplateJd},     {"qv8 ", 5, kTemplateQV8},
      {"B1S4", 5, kTemplateQV5},    {"Q-HED", 5, kTemplateQV5},   {"qv2 ", 5, kTemplateQV2},
      {"qv5 ", 5, kTemplateZeloV5}, {"qv5 ", 1, kTemplateZeloV5},
      // The heads of a DE-5 camera as the search lists them: its device type and the head kind.
      {"qv5 ", 2, kTemplateQV5},    {"qv5 ", 3, kTemplateQV5},    {"qv5 ", 4, kTemplateQV5},
      {"wk3 ", 5, kTemplateWK1},    {"wk3 ", 2, kTemplateWK1},    {"voka", 5, kTemplateV4},
      {"xx99", 5, kNoCameraTemplate},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.devType) + " head kind " + std::to_string(c.headKind));
    EXPECT_EQ(ChooseCameraTemplate(Entry(c.devType, "cam", c.headKind), SeriesOrder::QvFirst), c.qvFirst);
    EXPECT_EQ(ChooseCameraTemplate(Entry(c.devType, "cam", c.headKind), SeriesOrder::JdFirst), c.qvFirst);
  }
}

TEST(OpenCameraColours, TypesWithASetGetItsFiveValuesOthersNone) {
  ModeColorMap colours;
  colours["QV"] = {0x112233, 0x445566, 0x778899};
  std::array<ColorRef, 5> out{9, 9, 9, 9, 9};
  ASSERT_TRUE(GetTypeColours(colours, "QV", out));
  EXPECT_EQ(out, (std::array<ColorRef, 5>{0x112233, 0x445566, 0x778899, 0, 0}));
  out = {9, 9, 9, 9, 9};
  EXPECT_FALSE(GetTypeColours(colours, "JD", out));
  EXPECT_EQ(out[0], 9u);
  EXPECT_EQ(TypeColourName(1), "QV");
  EXPECT_EQ(TypeColourName(7), "PKV");
  for (int noSet : {2, 3, 4, 5, 9, 13}) EXPECT_EQ(TypeColourName(noSet), "") << noSet;
}

TEST(OpenCameraTableFile, FirstExistingFileOrLinkWithItsTargetOnlyWhenDebugging) {
  namespace fs = std::filesystem;
  const fs::path folder = fs::path(::testing::TempDir()) / "open_camera_tbl";
  fs::remove_all(folder);
  fs::create_directories(folder);
  const std::string dir = folder.string() + "/";
  EXPECT_EQ(FindCameraTableFile(dir, true), "");
  std::ofstream(folder / "elsewhere.tbl") << "x";
  fs::create_symlink(folder / "missing.tbl", folder / "TORMAVEX.tbl.lnk");
  std::ofstream(folder / "TORMAVEXjd.tbl") << "x";
  // The dangling link is passed over for the next name.
  EXPECT_EQ(FindCameraTableFile(dir, true), (folder / "TORMAVEXjd.tbl").string());
  fs::remove(folder / "TORMAVEX.tbl.lnk");
  fs::create_symlink(folder / "elsewhere.tbl", folder / "TORMAVEX.tbl.lnk");
  EXPECT_EQ(FindCameraTableFile(dir, true), fs::canonical(folder / "elsewhere.tbl").string());
  std::ofstream(folder / "TORMAVEX.tbl") << "x";
  EXPECT_EQ(FindCameraTableFile(dir, true), (folder / "TORMAVEX.tbl").string());
  EXPECT_EQ(FindCameraTableFile(dir, false), "");
  fs::remove_all(folder);
}

// Hook stand-ins noting what Open Camera asked of the program.
struct SearchStandIn {
  std::vector<std::string> calls;
  bool connected = false;
  int v5Start = 0;
  bool selectOk = true;
  std::vector<CTormavexJdtblParam> chosen;
  std::vector<CZeloV6Device> v6Found;
  std::vector<CZeloV5Device> v5Seen;
  std::vector<CZeloV6Device> v6Seen;
  std::vector<std::pair<int, std::string>> opened;
  std::vector<std::function<void()>> posted;

  CameraSearchHooks Hooks() {
    CameraSearchHooks h;
    h.checkNetwork = [] { return true; };
    h.anyCameraConnected = [this] { return connected; };
    h.unsavedDataCancelled = [] { return false; };
    h.enableDialogBar = [this](bool on) { calls.push_back(on ? "bar on" : "bar off"); };
    h.closeCamerasThenSearch = [this] { calls.push_back("close cameras"); };
    h.showMessage = [this](const std::string& t) { calls.push_back("message " + t); };
    h.startSearchTimer = [this] { calls.push_back("timer"); };
    h.stopSearchTimer = [this] { calls.push_back("timer off"); };
    h.startV5Search = [this] {
      calls.push_back("v5 search");
      return v5Start;
    };
    h.searchV6 = [this] { return v6Found; };
    h.post = [this](std::function<void()> f) { posted.push_back(std::move(f)); };
    h.runSelection = [this](const std::vector<CZeloV5Device>& v5, const std::vector<CZeloV6Device>& v6,
                            CTormavexJdTbl& table) {
      calls.push_back("selection");
      v5Seen = v5;
      v6Seen = v6;
      table.entries = chosen;
      return selectOk;
    };
    h.barExists = [] { return true; };
    h.resumeBar = [this] { calls.push_back("resume bar"); };
    h.anyCameraDocumentOpen = [] { return true; };
    h.closeCameraDocuments = [this] { calls.push_back("close documents"); };
    h.openCameraDocument = [this](int t, const CTormavexJdtblParam& e) -> CDevCtlDoc* {
      opened.emplace_back(t, e.devType);
      // Any non-null address stands for the document; it is only passed back.
      return e.name == "broken" ? nullptr : reinterpret_cast<CDevCtlDoc*>(this);
    };
    h.addToBar = [this](CDevCtlDoc&) { calls.push_back("add"); };
    h.connectCameras = [this](int flag) { calls.push_back("connect " + std::to_string(flag)); };
    return h;
  }
};

CZeloV5Device V5Record(uint16_t cid) { return CZeloV5Device("qv5 ", cid, "127.0.0.1", 1, 0, 0, 2, -1); }
CZeloV6Device V6Record(uint16_t cid) { return CZeloV6Device("wk3 ", cid, "127.0.0.1", 0xFFFF, 0, 1, 1, -1); }

TEST(OpenCameraSearch, BothListsReachTheSelectionAndChosenCamerasOpenByTemplate) {
  SearchStandIn s;
  s.v6Found = {V6Record(7)};
  s.chosen = {Entry("qv5 "), Entry("qv8 ", "broken"), Entry("xx99"), Entry("wk3 "), Entry("jdr5")};
  CCameraSearch search(s.Hooks());
  search.OnOpenCamera();
  EXPECT_TRUE(search.SearchRunning());
  EXPECT_EQ(s.calls, (std::vector<std::string>{"bar off", "message search a camera.", "timer", "v5 search"}));
  std::vector<CZeloV5Device> v5 = {V5Record(3)};
  search.OnV5SearchResult(v5);
  EXPECT_TRUE(v5.empty());  // taken over
  ASSERT_EQ(s.v5Seen.size(), 1u);
  EXPECT_EQ(s.v5Seen[0].cameraId, 3);
  ASSERT_EQ(s.v6Seen.size(), 1u);
  EXPECT_EQ(s.v6Seen[0].cameraId, 7);
  // The camera whose template could not make its document and the one that fits no template
  // are skipped; the others open, go to the bar and connect with flag 1.
  EXPECT_EQ(s.opened, (std::vector<std::pair<int, std::string>>{
                          {kTemplateZeloV5, "qv5 "}, {kTemplateQV8, "qv8 "}, {kTemplateWK1, "wk3 "}, {kTemplateJd, "jdr5"}}));
  EXPECT_EQ(std::count(s.calls.begin(), s.calls.end(), "add"), 3);
  EXPECT_EQ(s.calls.back(), "connect 1");
  EXPECT_FALSE(search.SearchRunning());
  // A second result of the same search shows nothing again.
  std::vector<CZeloV5Device> late;
  search.OnV5SearchResult(late);
  EXPECT_EQ(std::count(s.calls.begin(), s.calls.end(), "selection"), 1);
}

TEST(OpenCameraSearch, ConnectedCamerasCloseFirstAndACancelResumesTheBar) {
  SearchStandIn s;
  s.connected = true;
  s.selectOk = false;
  CCameraSearch search(s.Hooks());
  search.OnOpenCamera();
  EXPECT_EQ(s.calls, (std::vector<std::string>{"bar off", "close cameras"}));  // no search yet
  EXPECT_TRUE(search.SelectionPending());
  // The bar reports its cameras closed and starts the search.
  search.StartCameraSearch();
  std::vector<CZeloV5Device> none;
  search.OnV5SearchResult(none);
  EXPECT_EQ(s.calls.back(), "resume bar");
  EXPECT_TRUE(s.opened.empty());
}

TEST(OpenCameraSearch, AV5SearchThatCannotStartEndsAtOnceWithV6Cameras) {
  SearchStandIn s;
  s.v5Start = 2;
  s.v6Found = {V6Record(4), V6Record(5)};
  CCameraSearch search(s.Hooks());
  search.OnOpenCamera();
  ASSERT_EQ(s.posted.size(), 1u);
  EXPECT_EQ(std::count(s.calls.begin(), s.calls.end(), "selection"), 0);
  s.posted[0]();
  EXPECT_TRUE(s.v5Seen.empty());
  EXPECT_EQ(s.v6Seen.size(), 2u);
}

// A V5 search that inquires no head (the manager answers 2 after finding cameras without
// heads) ends at once with what it found; one refused because a V5 node is still connected (1)
// ends at once without V5 cameras instead of waiting for an end that never comes.
TEST(OpenCameraSearch, AV5SearchWithoutInquiryEndsAtOnceWithWhatItFound) {
  const struct {
    int answer;
    size_t v5Expected;
  } cases[] = {{2, 2}, {1, 0}};
  for (const auto& c : cases) {
    SearchStandIn s;
    s.v5Start = c.answer;
    s.v6Found = {V6Record(4)};
    CameraSearchHooks hooks = s.Hooks();
    int asked = 0;
    hooks.v5FoundAtOnce = [&asked] {
      ++asked;
      return std::vector<CZeloV5Device>{V5Record(8), V5Record(9)};
    };
    CCameraSearch search(std::move(hooks));
    search.OnOpenCamera();
    ASSERT_EQ(s.posted.size(), 1u) << c.answer;
    s.posted[0]();
    EXPECT_EQ(std::count(s.calls.begin(), s.calls.end(), "selection"), 1) << c.answer;
    EXPECT_EQ(s.v5Seen.size(), c.v5Expected) << c.answer;
    EXPECT_EQ(s.v6Seen.size(), 1u) << c.answer;
    EXPECT_EQ(asked, c.answer == 2 ? 1 : 0) << c.answer;
    EXPECT_FALSE(search.SearchRunning()) << c.answer;
    // No result will stop the time-out, so the search stops it itself.
    EXPECT_EQ(std::count(s.calls.begin(), s.calls.end(), "timer off"), 1) << c.answer;
  }
}

TEST(OpenCameraSearch, AutoSequenceOpensCompleteEntriesJdFirstAndConnectsWithFlag0) {
  SearchStandIn s;
  CCameraSearch search(s.Hooks());
  EXPECT_EQ(search.ConnectAutoSequenceCameras({}), 0);
  EXPECT_TRUE(s.calls.empty());
  std::vector<CConnectParam> cameras(5);
  auto fill = [](CConnectParam& p, const char* name, const char* type, const char* ip, const char* port,
                 const char* camType = "") {
    p.SetItem(0, name);
    p.SetItem(1, ip);
    p.SetItem(3, type);
    p.SetItem(4, port);
    p.SetItem(7, camType);
  };
  fill(cameras[0], "A", "jdr5", "10.0.0.1", "2");
  fill(cameras[1], "B", "wk3 ", "", "");  // no address: skipped
  fill(cameras[2], "C", "qv8 ", "10.0.0.3", "");
  // The two heads of a DE-5 as the loop's set-up keeps them: each opens as a head of its camera.
  fill(cameras[3], "D", "qv5 ", "10.0.0.4", "1", "P1V1");
  fill(cameras[4], "D", "qv5 ", "10.0.0.4", "5", "B1S4");
  EXPECT_EQ(search.ConnectAutoSequenceCameras(cameras), 4);
  EXPECT_EQ(s.opened, (std::vector<std::pair<int, std::string>>{
                          {kTemplateJd, "jdr5"}, {kTemplateQV8, "qv8 "}, {kTemplateQV5, "qv5 "}, {kTemplateQV5, "qv5 "}}));
  EXPECT_EQ(s.calls.front(), "close documents");
  EXPECT_EQ(s.calls.back(), "connect 0");
}

}  // namespace
}  // namespace pelmora
