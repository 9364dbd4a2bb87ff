// The WK new-function dialog on a fake WK camera: reading the three groups, the three "適用"
// groups (only changed texts sent, in the camera's order), the segment selections, the network
// configuration with the restart, the custom-value buttons and the text files.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>

#include <fstream>
#include <sstream>

#include "pelmora/shapes/SquareFrame.h"
#include "pelmora/wkdlg/WkNewFuncDlg.h"
#include "pelmora/wkdlg/tests/FakeWkCamera.h"
#include "platform/window/MessageBox.h"

namespace pelmora {
namespace {

using wktest::FakeWkCamera;
using Sent = std::vector<std::pair<int, std::string>>;

template <class W = QWidget>
W* Ctl(QWidget* root, int id) {
  return root->findChild<W*>(QStringLiteral("id%1").arg(id));
}

std::string Text(QWidget* root, int id) {
  if (auto* box = Ctl<QComboBox>(root, id)) return box->currentText().toStdString();
  if (auto* label = Ctl<QLabel>(root, id)) return label->text().toStdString();
  return "<none>";
}

void Choose(QWidget* root, int id, const char* text) {
  auto* box = Ctl<QComboBox>(root, id);
  const int index = box->findText(QString::fromUtf8(text));
  ASSERT_GE(index, 0) << text;
  box->setCurrentIndex(index);
  emit box->activated(index);
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

void WriteFile(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// The custom dialogs as a runner that edits the copy and answers `result`.
struct CustomDialogs {
  CustomDialogs() {
    CWkNewFuncDlg::ImgTrgDialog() = [this](CItCustomParam& copy, bool viewOnly, QWidget*) {
      viewOnlyCalls.push_back(viewOnly);
      copy.type = "ABS";
      copy.over = 7;
      return result;
    };
    CWkNewFuncDlg::DresDialog() = [this](CCustomDresParam& copy, bool viewOnly, QWidget*) {
      viewOnlyCalls.push_back(viewOnly);
      copy.slopeCount = 2;
      copy.slopes = {{1, 2}, {3, 4}};
      return result;
    };
  }
  ~CustomDialogs() {
    CWkNewFuncDlg::ImgTrgDialog() = nullptr;
    CWkNewFuncDlg::DresDialog() = nullptr;
  }
  int result = 1;
  std::vector<bool> viewOnlyCalls;
};

// A dialog over the fake camera, initialised as when it is shown.
struct OpenDialog {
  explicit OpenDialog(FakeWkCamera& camera) : dialog(&camera) { dialog.EnsureInitialised(); }
  platform::window::MessageBoxScript boxes;
  CWkNewFuncDlg dialog;
};

TEST(WkNewFunc, ReadsTheThreeGroups) {
  FakeWkCamera camera;
  OpenDialog open(camera);
  CWkNewFuncDlg& d = open.dialog;
  const std::pair<int, const char*> shown[] = {
      {2156, "2"},    {2157, "MULTI(A)"}, {2158, "4"},     {2161, "ON"},    {2163, "ON"},      {2164, "固定"},
      {2165, "MID"},  {2167, "ON"},       {2169, "VALID"}, {2170, "OFF"},   {2171, "LINEAR"},  {2174, "2.5"},
      {2175, "ON"},   {2176, "1"},        {2177, "NORMAL"}, {2178, "5"},    {2181, "OFF"},     {2183, "HW"},
      {2184, "追従"}, {2185, "HIGH"},     {2187, "MORE"},  {2189, "NONE"},  {2190, "ON"},      {2191, "TABLE"},
      {2194, "1.0"},  {2195, "OFF"},      {2197, "3"},     {2200, "1920x1080 Bpp:32 , Frep:60"}};
  for (auto [id, text] : shown) EXPECT_EQ(Text(&d, id), text) << id;
  EXPECT_EQ(Ctl<QComboBox>(&d, 2157)->count(), 5);  // the camera's methods and DUAL
  EXPECT_EQ(Ctl<QComboBox>(&d, 2200)->count(), 2);
  EXPECT_TRUE(Ctl(&d, 2158)->isEnabled());
  EXPECT_EQ(d.recTrigPri.Format(), "4,2,1 2 3 7 8 9 ");
  EXPECT_EQ(d.recImgTrg.Format(), "DIST 5 -3");
  EXPECT_EQ(d.playDres.Format(), "1 3 30");
  EXPECT_EQ(d.recWindowing.windows.size(), 2u);
  EXPECT_EQ(d.ethConfigRead.texts[1], "192.168.0.10");
  EXPECT_FALSE(d.ethChanged);
  EXPECT_EQ(d.recLut.size(), 32u);
  EXPECT_TRUE(open.boxes.calls().empty());
  EXPECT_TRUE(camera.sent.empty());  // reading sends nothing
}

TEST(WkNewFunc, SegmentDivisionChoiceOnOpening) {
  struct Case {
    const char* sizes;
    const char* count;
    bool custom;
  };
  for (const Case& c : {Case{"3,100 100 100", "3", false}, Case{"2,100 200", "2", true}, Case{"2,100 200", "4", false}}) {
    FakeWkCamera camera;
    camera.params[1110] = c.sizes;
    camera.params[1069] = c.count;
    OpenDialog open(camera);
    EXPECT_EQ(Ctl<QRadioButton>(&open.dialog, 2196)->isChecked(), c.custom) << c.sizes << " of " << c.count;
    EXPECT_EQ(Ctl<QRadioButton>(&open.dialog, 2180)->isChecked(), !c.custom);
    EXPECT_EQ(Ctl(&open.dialog, 2197)->isEnabled(), !c.custom);
  }
}

TEST(WkNewFunc, EmptyMemoryAndUnreadableNetwork) {
  FakeWkCamera camera;
  camera.memoryEmpty = true;
  camera.ethFails = true;
  OpenDialog open(camera);
  CWkNewFuncDlg& d = open.dialog;
  for (int id : {2176, 2177, 2178, 2181, 2183, 2184, 2185, 2187, 2189, 2194, 2195}) EXPECT_EQ(Text(&d, id), "---") << id;
  for (int id : {2176, 2179, 2204, 2182, 2186, 2188, 2190, 2191, 2192, 2193, 2154})
    EXPECT_FALSE(Ctl(&d, id)->isEnabled()) << id;
  EXPECT_EQ(Ctl<QComboBox>(&d, 2190)->count(), 0);
  ASSERT_EQ(open.boxes.calls().size(), 1u);
  EXPECT_EQ(open.boxes.calls()[0].text, "Error getting command [G_ETHCFG]");
}

TEST(WkNewFunc, ApplyRecordingSendsChangesInOrder) {
  FakeWkCamera camera;
  OpenDialog open(camera);
  CWkNewFuncDlg& d = open.dialog;
  Ctl<QPushButton>(&d, 2153)->click();
  EXPECT_EQ(camera.sent, Sent{});  // nothing changed: nothing sent, no empty LUT chunks

  Choose(&d, 2164, "追従");
  Choose(&d, 2157, "MULTIS(L)");
  Ctl<QComboBox>(&d, 2158)->setEditText("6");
  Choose(&d, 2163, "HW");
  Choose(&d, 2174, "3.0");
  d.recDres.slopeCount = 1;
  d.recDres.slopes = {{9, 90}};
  d.recLut[1].values.assign(128, "5");
  Ctl<QPushButton>(&d, 2153)->click();
  EXPECT_EQ(camera.sent, (Sent{{2094, "FOLLOW"},
                               {2038, "MULTIS(L)"},
                               {2034, "6"},
                               {2063, "HW MID"},
                               {2087, "1 9 90"},
                               {2090, "3.0"},
                               {2093, "128,128," + [] {
                                  std::string s;
                                  for (int i = 0; i < 128; ++i) s += "5 ";
                                  return s;
                                }()}}));
  EXPECT_TRUE(open.boxes.calls().empty());

  // A refusal is reported with the parameter's id.
  camera.sent.clear();
  camera.refused = {2090};
  Choose(&d, 2174, "4.0");
  Ctl<QPushButton>(&d, 2153)->click();
  ASSERT_EQ(open.boxes.calls().size(), 1u);
  EXPECT_EQ(open.boxes.calls()[0].text, "Command Configuration Error [2090]");
}

TEST(WkNewFunc, UnreadListsAreNotSentBack) {
  // The camera answers placeholders for its lists: the dialog's empty values stay at home.
  FakeWkCamera camera;
  for (int id : {2082, 2085, 2086, 2087}) camera.params[id] = "0";
  OpenDialog open(camera);
  Ctl<QPushButton>(&open.dialog, 2153)->click();
  EXPECT_EQ(camera.sent, Sent{});
  // Once edited, a value is sent.
  CustomDialogs dialogs;
  Ctl<QPushButton>(&open.dialog, 2168)->click();
  Ctl<QPushButton>(&open.dialog, 2153)->click();
  EXPECT_EQ(camera.sent, (Sent{{2087, "2 1 2 3 4"}}));
}

TEST(WkNewFunc, ApplyPlaybackAndSegments) {
  FakeWkCamera camera;
  OpenDialog open(camera);
  CWkNewFuncDlg& d = open.dialog;
  Choose(&d, 2190, "OFF");
  Choose(&d, 2191, "NORMAL");
  Ctl<QPushButton>(&d, 2154)->click();
  EXPECT_EQ(camera.sent, (Sent{{3088, "OFF"}, {3064, "NORMAL"}}));

  // A SEG selection switches the camera's segment at once and reads the group again.
  camera.sent.clear();
  camera.params[2038] = "NORMAL";
  Choose(&d, 2156, "5");
  EXPECT_EQ(camera.sent, (Sent{{2500, "5"}}));
  EXPECT_EQ(Text(&d, 2157), "NORMAL");
  EXPECT_FALSE(Ctl(&d, 2158)->isEnabled());
  camera.sent.clear();
  Choose(&d, 2176, "3");
  EXPECT_EQ(camera.sent, (Sent{{3500, "3"}}));
  // A single-block method shows 1 block: the camera's own block count is not replaced by it.
  camera.sent.clear();
  camera.blockCount = 1;
  Ctl<QPushButton>(&d, 2038)->click();
  EXPECT_EQ(Text(&d, 2158), "1");
  Ctl<QPushButton>(&d, 2153)->click();
  EXPECT_EQ(camera.sent, Sent{});
}

TEST(WkNewFunc, ApplyDeviceGroupAndNetwork) {
  FakeWkCamera camera;
  OpenDialog open(camera);
  CWkNewFuncDlg& d = open.dialog;
  Choose(&d, 2197, "8");
  Choose(&d, 2200, "1280x720 Bpp:32 , Frep:60");
  Ctl<QPushButton>(&d, 2155)->click();
  EXPECT_EQ(camera.sent, (Sent{{1069, "8"}, {1111, "1280 720 32 60"}}));

  // Custom division sends the sizes; the IP dialog changes the address; the restart follows.
  camera.sent.clear();
  Ctl<QRadioButton>(&d, 2196)->click();
  d.segmentSizes.Parse("2,100 300");
  std::vector<EthConfig> given;
  CWkNewFuncDlg::IpDialog() = [&](EthConfig& copy, QWidget*) {
    given.push_back(copy);
    copy.texts[0] = "66:66:66:66:66:66";  // only the MAC: no change
    return 1;
  };
  Ctl<QPushButton>(&d, 2221)->click();
  EXPECT_FALSE(d.ethChanged);
  EXPECT_EQ(d.ethConfig.texts[0], "00:11:22:33:44:55");
  CWkNewFuncDlg::IpDialog() = [](EthConfig& copy, QWidget*) {
    copy.texts[1] = "192.168.0.20";
    return 1;
  };
  Ctl<QPushButton>(&d, 2221)->click();
  EXPECT_TRUE(d.ethChanged);
  Ctl<QCheckBox>(&d, 2223)->setChecked(true);
  camera.ethFails = true;  // writing fails: reported, still pending
  Ctl<QPushButton>(&d, 2155)->click();
  EXPECT_EQ(open.boxes.calls().back().text, "Command Configuration Error [G_ETHCFG]");
  EXPECT_TRUE(d.ethChanged);
  camera.ethFails = false;
  Ctl<QPushButton>(&d, 2155)->click();
  EXPECT_EQ(camera.sent, (Sent{{1110, "2,100 300"}, {1048, "192.168.0.20/255.255.255.0 192.168.0.1"}, {1536, ""}}));
  EXPECT_FALSE(d.ethChanged);
  EXPECT_EQ(d.ethConfigRead.texts[1], "192.168.0.20");
  // Typed back to the address read: no longer a change.
  CWkNewFuncDlg::IpDialog() = [](EthConfig& copy, QWidget*) {
    copy.texts[1] = "192.168.0.10";
    return 1;
  };
  d.ethConfigRead.texts[1] = "192.168.0.10";
  Ctl<QPushButton>(&d, 2221)->click();
  EXPECT_FALSE(d.ethChanged);
  EXPECT_EQ(given.size(), 1u);
  CWkNewFuncDlg::IpDialog() = nullptr;
}

TEST(WkNewFunc, CustomButtons) {
  CustomDialogs dialogs;
  CWkNewFuncDlg dialog(nullptr);
  // Recording: OK takes the edited copy, Cancel keeps the parameter.
  dialogs.result = 2;
  Ctl<QPushButton>(&dialog, 2166)->click();
  EXPECT_EQ(dialog.recImgTrg.Format(), "RATE 0 0");
  dialogs.result = 1;
  Ctl<QPushButton>(&dialog, 2166)->click();
  EXPECT_EQ(dialog.recImgTrg.Format(), "ABS 7 0");
  Ctl<QPushButton>(&dialog, 2168)->click();
  EXPECT_EQ(dialog.recDres.Format(), "2 1 2 3 4");
  // Playback: shown only, never read back.
  Ctl<QPushButton>(&dialog, 2186)->click();
  Ctl<QPushButton>(&dialog, 2188)->click();
  EXPECT_EQ(dialog.playImgTrg.Format(), "RATE 0 0");
  EXPECT_EQ(dialog.playDres.Format(), "0");
  EXPECT_EQ(dialogs.viewOnlyCalls, (std::vector<bool>{false, false, false, true, true}));
}

TEST(WkNewFunc, WindowingDetails) {
  FakeWkCamera camera;
  CWkNewFuncDlg dialog(&camera);
  dialog.playWindowing.frameRate = 500;
  dialog.playWindowing.windows = {{0, 0, 1024, 512}};
  for (bool connected : {true, false}) {
    camera.connected = connected;
    int rates = -1;
    bool shown = false;
    QTimer::singleShot(50, [&] {
      auto* window = qobject_cast<CPWindowingDlg*>(QApplication::activeModalWidget());
      ASSERT_NE(window, nullptr);
      shown = true;
      rates = static_cast<int>(window->Rates().size());
      window->reject();
    });
    Ctl<QPushButton>(&dialog, 2182)->click();
    EXPECT_TRUE(shown);
    EXPECT_EQ(rates > 0, connected);
  }
  EXPECT_EQ(dialog.playWindowing.windows.size(), 1u);

  // The recording side's dialog edits: OK replaces the recording windows.
  camera.connected = true;
  dialog.recWindowing.windows = {{0, 0, 1024, 256}};
  QTimer::singleShot(50, [&] {
    auto* window = qobject_cast<CWindowingDlg*>(QApplication::activeModalWidget());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(qobject_cast<CPWindowingDlg*>(window), nullptr);
    window->List()->Select(0);
    window->OnDelete();
    window->accept();
  });
  Ctl<QPushButton>(&dialog, 2162)->click();
  EXPECT_TRUE(dialog.recWindowing.windows.empty());
}

TEST(WkNewFunc, SegmentDivisionAndTriggerCount) {
  CWkNewFuncDlg dialog(nullptr);
  Ctl<QRadioButton>(&dialog, 2180)->click();
  EXPECT_TRUE(Ctl(&dialog, 2197)->isEnabled());
  EXPECT_FALSE(Ctl(&dialog, 2198)->isEnabled());
  EXPECT_FALSE(Ctl(&dialog, 2199)->isEnabled());
  Ctl<QRadioButton>(&dialog, 2196)->click();
  EXPECT_FALSE(Ctl(&dialog, 2197)->isEnabled());
  EXPECT_TRUE(Ctl(&dialog, 2198)->isEnabled());
  EXPECT_TRUE(Ctl(&dialog, 2199)->isEnabled());

  dialog.FillCombo(2157, {"NORMAL", "BURST(L)", "DUAL", "MULTI(A)", "MULTI(C)", "MULTIS(A)", "MULTIS(L)", "multis(l)"});
  auto* mode = Ctl<QComboBox>(&dialog, 2157);
  const std::pair<const char*, bool> cases[] = {{"MULTIS(L)", true}, {"NORMAL", false}, {"MULTI(A)", true},
                                                {"BURST(L)", false}, {"MULTI(C)", true}, {"DUAL", false},
                                                {"MULTIS(A)", true}, {"multis(l)", false}};
  for (auto [text, on] : cases) {
    mode->setCurrentIndex(mode->findText(text));
    dialog.UpdateTriggerCountEnable();
    EXPECT_EQ(Ctl(&dialog, 2158)->isEnabled(), on) << text;
  }
  mode->setCurrentIndex(-1);
  dialog.UpdateTriggerCountEnable();
  EXPECT_FALSE(Ctl(&dialog, 2158)->isEnabled());
}

TEST(WkNewFunc, PlaybackControlsOnly) {
  CWkNewFuncDlg dialog(nullptr);
  dialog.EnablePlaybackControls(false);
  for (int id : {2176, 2179, 2204, 2182, 2186, 2188, 2190, 2191, 2192, 2193, 2154})
    EXPECT_FALSE(Ctl(&dialog, id)->isEnabled()) << id;
  for (int id : {2157, 2158, 2166, 2168, 2180, 2196, 2197, 2198, 2199, 2153, 2155}) EXPECT_TRUE(Ctl(&dialog, id)->isEnabled()) << id;
  dialog.EnablePlaybackControls(true);
  EXPECT_TRUE(Ctl(&dialog, 2154)->isEnabled());
}

TEST(WkNewFunc, ComboOperations) {
  CWkNewFuncDlg dialog(nullptr);
  auto* box = Ctl<QComboBox>(&dialog, 2158);  // a drop-down with an edit field
  dialog.FillCombo(2158, {});
  EXPECT_EQ(box->count(), 0);
  dialog.SelectComboText(2158, "3");  // empty box: the control's text
  EXPECT_EQ(box->currentText().toStdString(), "3");
  dialog.FillCombo(2158, {"1.0", "1.5", "2.0"});
  std::string text = "unchanged";
  box->setCurrentIndex(-1);
  EXPECT_FALSE(dialog.GetComboSelText(2158, text));
  EXPECT_EQ(text, "unchanged");
  dialog.SelectComboText(2158, "1.5");
  EXPECT_EQ(box->currentIndex(), 1);
  EXPECT_TRUE(dialog.GetComboSelText(2158, text));
  EXPECT_EQ(text, "1.5");
  dialog.SelectComboText(2158, "1.50");
  EXPECT_EQ(box->currentIndex(), -1);
  EXPECT_EQ(box->currentText().toStdString(), "1.50");
  // The rule names, both ways; other texts pass unchanged.
  for (auto [camera, shown] : {std::pair{"START", "固定"}, {"FOLLOW", "追従"}, {"MANUAL", "TODO：未対応"}, {"X", "X"}}) {
    EXPECT_EQ(CWkNewFuncDlg::RuleNameOfCamera(camera), shown);
    EXPECT_EQ(CWkNewFuncDlg::RuleNameToCamera(shown), camera);
  }
}

// ---- files ----

class WkNewFuncFiles : public testing::Test {
 protected:
  std::string Path(const char* name) const { return QDir(dir.path()).filePath(name).toStdString(); }
  QTemporaryDir dir;
  FakeWkCamera camera;
  OpenDialog open{camera};
  CWkNewFuncDlg& d = open.dialog;
};

TEST_F(WkNewFuncFiles, SavesFromTheCameraWithCrLf) {
  ASSERT_TRUE(d.SaveRecTrigFile(Path("trig.csv")));
  EXPECT_EQ(ReadFile(Path("trig.csv")), "4,2,1 2 3,7 8 9\r\n0,1,5 6 7");
  ASSERT_TRUE(d.SavePlayRecTrigFile(Path("play.csv")));
  EXPECT_EQ(ReadFile(Path("play.csv")), "2\r\n1,2,3\r\n4,5,6\r\n");
  ASSERT_TRUE(d.SaveSegmentFile(Path("seg.txt")));
  EXPECT_EQ(ReadFile(Path("seg.txt")), "3\r\n100\r\n100\r\n100\r\n");
  ASSERT_TRUE(d.SaveRecWindowingFile(Path("wnd.txt")));
  EXPECT_EQ(ReadFile(Path("wnd.txt")), "500\r\nON\r\n2\r\n0,0,1024,256\r\n0,512,1024,256\r\n");
  ASSERT_TRUE(d.SavePlayWindowingFile(Path("pwnd.txt")));
  EXPECT_EQ(ReadFile(Path("pwnd.txt")), "1000\r\nOFF\r\n1\r\n0,0,1024,1024\r\n");
  // The LUT is asked chunk by chunk: 4097 lines.
  ASSERT_TRUE(d.SaveLutFile(Path("lut.txt"), false));
  ASSERT_EQ(camera.inquiries.size(), 32u);
  EXPECT_EQ(camera.inquiries[1], "128,128");
  EXPECT_EQ(camera.inquiries[31], "3968,128");
  const std::string lut = ReadFile(Path("lut.txt"));
  EXPECT_EQ(std::count(lut.begin(), lut.end(), '\n'), 4097);
  EXPECT_EQ(lut.substr(0, 15), "4096\r\n0\r\n2\r\n4\r\n");
  EXPECT_TRUE(open.boxes.calls().empty());
  if (const char* out = std::getenv("TORMAVEX_TEST_OUTPUT")) {
    QDir().mkpath(out);
    for (const char* name : {"trig.csv", "seg.txt", "wnd.txt", "lut.txt"}) {
      const QString sample = QDir(out).filePath(QStringLiteral("wk-") + name);
      QFile::remove(sample);
      EXPECT_TRUE(QFile::copy(QString::fromStdString(Path(name)), sample)) << name;
    }
  }
}

TEST_F(WkNewFuncFiles, SaveFailuresWriteNothing) {
  camera.unreadable = {2083, 1110, 2085};
  camera.unreadable.insert(3093);
  EXPECT_FALSE(d.SaveRecTrigFile(Path("trig.csv")));
  EXPECT_EQ(open.boxes.calls().back().text, "command error! [R_DUALREC_PRI]or[R_DUALREC_SEC]\n");
  EXPECT_FALSE(d.SaveSegmentFile(Path("seg.txt")));
  EXPECT_FALSE(d.SaveRecWindowingFile(Path("wnd.txt")));
  EXPECT_FALSE(d.SaveLutFile(Path("lut.txt"), true));
  // A chunk answered short would move every later entry to another index.
  camera.shortLutChunk = 256;
  EXPECT_FALSE(d.SaveLutFile(Path("lut.txt"), false));
  EXPECT_EQ(open.boxes.calls().size(), 5u);
  EXPECT_EQ(open.boxes.calls().back().text, "command error! [R_LUTDATA]\n");
  EXPECT_TRUE(QDir(dir.path()).isEmpty());
  // A folder in the file's place.
  EXPECT_FALSE(d.SavePlayWindowingFile(dir.path().toStdString()));
}

TEST_F(WkNewFuncFiles, AsksBeforeReplacing) {
  WriteFile(Path("seg.txt"), "old");
  open.boxes.answer(platform::window::IDNO);
  EXPECT_FALSE(d.SaveSegmentFile(Path("seg.txt")));
  EXPECT_EQ(ReadFile(Path("seg.txt")), "old");
  open.boxes.answer(platform::window::IDYES);
  EXPECT_TRUE(d.SaveSegmentFile(Path("seg.txt")));
  EXPECT_EQ(ReadFile(Path("seg.txt")), "3\r\n100\r\n100\r\n100\r\n");
  ASSERT_EQ(open.boxes.calls().size(), 2u);
  EXPECT_EQ(open.boxes.calls()[0].style & platform::window::MB_TYPEMASK, platform::window::MB_YESNO);
}

TEST_F(WkNewFuncFiles, LoadsChangeOnlyTheDialog) {
  WriteFile(Path("trig.csv"), "4,2,1 2 3,7 8 9\r\n1,0");
  camera.params[2082] = "0,0,";
  ASSERT_TRUE(d.LoadRecTrigFile(Path("trig.csv")));
  EXPECT_EQ(d.recTrigPri.Format(), "4,2,1 2 3 7 8 9 ");
  EXPECT_EQ(d.recTrigSec.Format(), "1,0,");
  WriteFile(Path("seg.txt"), "2\r\n100\r\n200\r\n");
  ASSERT_TRUE(d.LoadSegmentFile(Path("seg.txt")));
  EXPECT_EQ(d.segmentSizes.Format(), "2,100 200");
  WriteFile(Path("wnd.txt"), "700\r\nOFF\r\n1\r\n0,8,512,64\r\n");
  ASSERT_TRUE(d.LoadRecWindowingFile(Path("wnd.txt")));
  EXPECT_EQ(WkWindowingParamOf(d.recWindowing).Format(), "700,OFF,1,0 8 512 64 ");
  std::string lut = "200\r\n";
  for (int i = 0; i < 200; ++i) lut += "9\r\n";
  WriteFile(Path("lut.txt"), lut);
  ASSERT_TRUE(d.LoadLutFile(Path("lut.txt"), true));
  EXPECT_EQ(d.playLut.size(), 2u);
  EXPECT_EQ(d.recLut.size(), 32u);
  EXPECT_TRUE(camera.sent.empty());
  EXPECT_TRUE(open.boxes.calls().empty());
  // "適用" sends them; both LUT chunks hold entries.
  Ctl<QPushButton>(&d, 2154)->click();
  ASSERT_EQ(camera.sent.size(), 2u);
  EXPECT_EQ(camera.sent[1].first, 3093);
  EXPECT_EQ(camera.sent[1].second.substr(0, 10), "128,128,9 ");
}

TEST_F(WkNewFuncFiles, RefusedLoadsKeepTheValues) {
  const std::pair<const char*, std::string> files[] = {
      {"trig.csv", "4,5,1 2 3\r\n0,0"},
      {"seg.txt", "9\r\n1\r\n"},
      {"wnd.txt", "1\r\nON\r\n7\r\n0,0,1,1\r\n"},
      {"lut.txt", "5000\r\n1\r\n"},
      {"big.txt", std::string(2 << 20, '1')},
  };
  for (const auto& [name, text] : files) WriteFile(Path(name), text);
  EXPECT_FALSE(d.LoadRecTrigFile(Path("trig.csv")));
  EXPECT_FALSE(d.LoadSegmentFile(Path("seg.txt")));
  EXPECT_FALSE(d.LoadRecWindowingFile(Path("wnd.txt")));
  EXPECT_FALSE(d.LoadLutFile(Path("lut.txt"), false));
  EXPECT_FALSE(d.LoadLutFile(Path("big.txt"), false));
  EXPECT_FALSE(d.LoadSegmentFile(Path("missing.txt")));
  EXPECT_EQ(open.boxes.calls().size(), 6u);
  EXPECT_EQ(open.boxes.calls()[4].text, "ファイル '" + Path("big.txt") + "' は大きすぎるため読み込めません。");
  EXPECT_EQ(d.recTrigPri.Format(), "4,2,1 2 3 7 8 9 ");
  EXPECT_EQ(d.segmentSizes.Format(), "3,100 100 100");
  EXPECT_EQ(d.recWindowing.windows.size(), 2u);
  EXPECT_EQ(d.recLut.size(), 32u);
}

TEST_F(WkNewFuncFiles, ButtonsAskForTheName) {
  std::vector<std::string> asked;
  CWkNewFuncDlg::FileChooser() = [&](bool save, const std::string& filter, const std::string& ext, QWidget*) {
    asked.push_back((save ? "save " : "open ") + ext + " " + filter);
    return save ? Path("chosen.csv") : std::string();  // the open dialog is cancelled
  };
  Ctl<QPushButton>(&d, 2159)->click();
  Ctl<QPushButton>(&d, 2160)->click();
  CWkNewFuncDlg::FileChooser() = nullptr;
  EXPECT_EQ(asked, (std::vector<std::string>{"save csv Rec Trig Files (*.csv)|*.csv|All Files (*.*)|*.*||",
                                             "open csv Rec Trig Files (*.csv)|*.csv|All Files (*.*)|*.*||"}));
  EXPECT_EQ(ReadFile(Path("chosen.csv")), "4,2,1 2 3,7 8 9\r\n0,1,5 6 7");
}

TEST(WkNewFunc, Picture) {
  FakeWkCamera camera;
  OpenDialog open(camera);
  open.dialog.show();
  QApplication::processEvents();
  const QImage image = open.dialog.grab().toImage();
  EXPECT_GT(image.width(), 400);
  if (const char* out = std::getenv("TORMAVEX_TEST_OUTPUT")) {
    QDir().mkpath(out);
    EXPECT_TRUE(image.save(QDir(out).filePath("wk-new-func-dialog.png")));
  }
  open.dialog.hide();
}

TEST(SquareFrameDrawnRect, StoresWithoutTouchingTheShape) {
  SquareFrame shape;
  shape.SetRect(ShapeRect{5, 6, 50, 60});
  EXPECT_EQ(shape.viewRect, (ShapeRect{INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN}));
  shape.SetDrawnRect(ShapeRect{10, 20, 110, 70});
  EXPECT_EQ(shape.viewRect, (ShapeRect{10, 20, 110, 70}));
  EXPECT_EQ(shape.GetRect(), (ShapeRect{5, 6, 50, 60}));
}

}  // namespace
}  // namespace pelmora
