// Every menu of the main frame, of the document templates and the documents' context menu (185,
// the sub-menu of each document family), walked in the states a user meets (no window, a
// recording idle, playing and measured, AVI, still-image and waveform windows, the sync display,
// the window of every camera template, and the VOKA Eye, QV and WK stand-ins connected through
// Open Camera): an item that can be chosen has a handler that can run, and an item that is never
// enabled needs a connected camera, which the camera road named in the list below brings.
#include <arpa/inet.h>

#include <QComboBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPixmap>

#include <fstream>
#include <memory>
#include <map>
#include <random>
#include <set>

#include "pelmora/app/wiring/OpenCameraProgram.h"
#include "pelmora/appcmds/tests/CameraStandIns.h"
#include "pelmora/appcmds/tests/ProgramWorld.h"
#include "pelmora/appcmds/tests/WaveformSample.h"
#include "pelmora/camdocs/camsel/CameraSelect.h"
#include "pelmora/devdoc/DevCtlDoc.h"
#include "pelmora/devdoc/DevCtrlChildFrame.h"
#include "pelmora/framecmds/MainFrameCommands.h"
#include "pelmora/pkvddoc/doc/PkvdDoc.h"
#include "pelmora/pkvdfiles/testing/RecordingMaker.h"
#include "pelmora/settings/AppOptions.h"
#include "pelmora/shell/MenuResources.h"
#include "pelmora/syncdisplay/SyncDisplay.h"
#include "platform/window/MessageBox.h"
#include "testpeers/v3cam/V3Camera.h"
#include "testpeers/v6cam/V6Camera.h"
#include "testpeers/vokacam/VokaCamera.h"

namespace pelmora::road {
namespace {

// Items that stay greyed until a camera of the road named is connected in this walk: the camera
// roads JD, QV/WK, VOKA Eye and downloads (downloads and many cameras).
const std::map<int, const char*> kCameraRoad = {
};

// Items whose own update rule keeps them greyed in every window of this program, with the rule.
const std::map<int, const char*> kGreyedByTheirRule = {
    {32936, "x512: the memory-segment commands end at x128; a camera window has no command for x512"},
    {32937, "x1024: the memory-segment commands end at x128; a camera window has no command for x1024"},
    {33053, "USB Save... of a camera window: for a QV camera, or a WK camera while the bar is not locked"},
};

// A window of each camera template: the JD, the QV kinds (QV, DE-5, DA-8, QV-2), the WK-1 and
// the VOKA Eye; one of each family is shot with its own menu open.
struct CameraWindow {
  int templateIndex;
  const char* name;
  const char* deviceType;
  const char* screenshot;  // null: none
  const char* menu;        // the [menus] key of the popup shown open
};
const CameraWindow kCameraWindows[] = {
    {6, "JD", "jdr5", "camera_window_jd.png", "popup.Control"},
    {1, "QV", "qv ", "camera_window_qv.png", "popup.Control"},
    {2, "DE-5", "B1S4", nullptr, nullptr},
    {3, "DA-8", "qv8 ", nullptr, nullptr},
    {4, "QV-2", "qv2 ", nullptr, nullptr},
    {5, "WK", "wk1 ", "camera_window_wk.png", "popup.Control"},
    {0, "VOKA Eye", "voka", "camera_window_voka.png", "popup.Control"},
};

// Whether the item can be reached and chosen: it and every popup on the way are enabled.
bool Choosable(QAction* action) {
  if (!action->isEnabled()) return false;
  for (QObject* p = action->parent(); p; p = p->parent()) {
    auto* menu = qobject_cast<QMenu*>(p);
    if (!menu) break;
    if (!menu->menuAction()->isEnabled()) return false;
  }
  return true;
}

int CommandId(const QAction* action) {
  const QString name = action->objectName();
  return name.startsWith(QLatin1String("id")) ? name.mid(2).toInt() : 0;
}

class MenuTable : public ::testing::Test {
 protected:
  void TearDown() override {
    Manager().OnCloseAll();
    QApplication::processEvents();
  }
  // Runs the update rules of the whole menu bar and notes each item's state.
  void Walk(const std::string& state) {
    SCOPED_TRACE(state);
    QApplication::processEvents();
    menus.insert(Frame().CurrentMenuId());
    if (CLuvexDoc* active = Frame().GetActiveDoc()) windows.insert(active->GetDocTemplate());
    Manager().UpdateCommandElements(Frame().menuBar());
    for (QAction* action : Frame().menuBar()->findChildren<QAction*>()) {
      const int id = CommandId(action);
      if (id == 0) continue;
      seen.insert(id);
      if (Manager().IsCommandBound(id)) bound.insert(id);
      if (CLuvexDoc* active = Frame().GetActiveDoc()) shownIn[id].insert(active->GetDocTemplate()->GetResourceId());
      if (!Choosable(action)) continue;
      everEnabled.insert(id);
      EXPECT_TRUE(Manager().IsCommandBound(id)) << "item " << id << " is enabled without a handler";
    }
    WalkContextMenu();
  }
  // The active document's sub-menu of the context menu, as its row shows it.
  void WalkContextMenu() {
    CLuvexDoc* doc = Frame().GetActiveDoc();
    if (!doc) return;
    std::unique_ptr<QMenu> menu = doc->MakeContextMenu();
    if (!menu) return;
    contexts.insert(doc->GetContextMenuIndex());
    for (QAction* action : menu->findChildren<QAction*>()) {
      const int id = CommandId(action);
      if (id == 0) continue;
      seen.insert(id);
      if (Manager().IsCommandBound(id)) bound.insert(id);
      if (CLuvexDoc* active = Frame().GetActiveDoc()) shownIn[id].insert(active->GetDocTemplate()->GetResourceId());
      if (!Choosable(action)) continue;
      everEnabled.insert(id);
      EXPECT_TRUE(Manager().IsCommandBound(id)) << "context item " << id << " is enabled without a handler";
    }
  }
  CLuvexDoc* Open(const std::string& path) {
    CLuvexDoc* doc = dynamic_cast<CLuvexDoc*>(Manager().OpenDocument(path));
    EXPECT_NE(doc, nullptr) << path;
    return doc;
  }
  // Converts the recording to a file of the extension (its first file's path).
  std::string Convert(CPkvdDoc& doc, const std::string& name) {
    doc.conversion.outputPath = (folder / name).string();
    EXPECT_EQ(doc.StartConversion(0), 1) << name;
    const std::string ext = fs::path(name).extension().string();
    std::set<fs::path> files;
    for (const auto& e : fs::directory_iterator(folder))
      if (e.path().extension() == ext) files.insert(e.path());
    return files.empty() ? std::string() : files.begin()->string();
  }

  // Writes a waveform file of two channels through the program's own wave-file add-in.
  std::string WriteWaveform(const std::string& name) {
    const std::string path = (folder / name).string();
    return WriteWaveformSample(path) ? path : std::string();
  }

  // The program's window with one popup of its menu bar open, as one picture.
  void ScreenshotWithMenu(const char* name, const char* popupKey) {
    const QString title = QString::fromStdString(MenuTitleText(popupKey));
    QMenuBar* bar = Frame().menuBar();
    QMenu* popup = nullptr;
    for (QAction* action : bar->actions()) {
      if (action->menu() && action->text() == title) popup = action->menu();
    }
    ASSERT_NE(popup, nullptr) << popupKey;
    Frame().resize(1280, 800);
    QApplication::processEvents();
    popup->popup(bar->mapToGlobal(bar->actionGeometry(popup->menuAction()).bottomLeft()));
    ASSERT_TRUE(WaitFor([popup] { return popup->isVisible(); }, std::chrono::seconds(5)));
    QApplication::processEvents();
    QPixmap picture = Frame().grab();
    QPainter painter(&picture);
    painter.drawPixmap(Frame().mapFromGlobal(popup->mapToGlobal(QPoint(0, 0))), popup->grab());
    painter.end();
    popup->close();
    const fs::path out = SampleFolder();
    if (out.empty()) return;
    fs::create_directories(out);
    EXPECT_TRUE(picture.save(QString::fromStdString((out / name).string())));
  }

  platform::window::MessageBoxScript boxes;
  fs::path folder = FreshFolder("menu_table");
  std::set<int> seen, everEnabled, menus, contexts, bound;
  std::map<int, std::set<int>> shownIn;  // the menus of the windows an item was seen in
  std::set<const CDocTemplate*> windows;  // the templates whose window was the active one
};

TEST_F(MenuTable, EnabledItemsHaveHandlersAndNeverEnabledItemsWaitForTheirPart) {
  AppOptions& o = App().options;
  o.program.cnvedFopen = 0;
  o.option.shortcutKey = 1;
  Walk("no window");

  const std::string path = testkit::WriteJdRecording((folder / "rec.pkv").string(), {.blocks = {{-5, 4}}});
  auto* recording = dynamic_cast<CPkvdDoc*>(Open(path));
  ASSERT_NE(recording, nullptr);
  Walk("recording");
  o.option.basicMode = 0;
  Walk("recording, expert mode");
  o.option.basicMode = 1;
  // With a superimposed picture chosen, its size and place become choosable.
  const std::string picture = Convert(*recording, "still.bmp");
  auto* frameCommands = dynamic_cast<CMainFrameCommands*>(Manager().MainFrameCommands());
  ASSERT_NE(frameCommands, nullptr);
  auto chooser = frameCommands->chooseFile;
  frameCommands->chooseFile = [picture](const std::string&, const std::string&, std::string& chosen) {
    chosen = picture;
    return true;
  };
  ASSERT_TRUE(Manager().RouteCommand(33038));
  frameCommands->chooseFile = chooser;
  Walk("recording with a superimposed picture");
  recording->Play();
  ASSERT_TRUE(WaitFor([&] { return recording->IsPlayActive(); }));
  Walk("recording playing");
  ASSERT_TRUE(Manager().RouteCommand(1036));
  ASSERT_TRUE(WaitFor([&] { return !recording->IsPlayActive(); }));
  // Measuring: the origin commands of the measurement.
  ASSERT_TRUE(Manager().RouteCommand(1088));
  Walk("recording measured");
  ASSERT_TRUE(Manager().RouteCommand(1088));

  CLuvexDoc* avi = Open(Convert(*recording, "clip.avi"));
  Walk("AVI file");
  for (const char* name : {"seq.bmp", "seq.jpg", "seq.tif"}) {
    Open(Convert(*recording, name));
    Walk(name);
  }
  ASSERT_NE(avi, nullptr);
  Open(WriteWaveform("wave.vwf"));
  Walk("waveform file");
  ASSERT_NE(OpenSyncDisplay(Manager(), SyncGrid{2, 1}, {recording, avi}), nullptr);
  Walk("sync display");
  Manager().OnCloseAll();
  QApplication::processEvents();

  // The window of every camera template, before its camera connects.
  COpenCameraProgram* openCamera = CurrentOpenCamera();
  ASSERT_NE(openCamera, nullptr);
  for (const CameraWindow& camera : kCameraWindows) {
    const CTormavexJdtblParam entry(camera.name, camera.deviceType, "127.0.0.1", "1", 1, 0, -1, "");
    CDevCtlDoc* doc = openCamera->Documents().OpenCameraDoc(camera.templateIndex, entry);
    ASSERT_NE(doc, nullptr) << camera.name;
    ASSERT_TRUE(WaitFor([doc] { return Frame().GetActiveDoc() == doc; }, std::chrono::seconds(10))) << camera.name;
    Walk(std::string(camera.name) + " window");
    if (camera.screenshot) ScreenshotWithMenu(camera.screenshot, camera.menu);
    doc->OnCloseDocument();
    QApplication::processEvents();
  }

  // A VOKA Eye camera stand-in on loopback, registered and opened from File > Open Camera as a
  // user opens it; its window is walked connected.
  vokacam::VokaCamera voka;
  std::string error;
  ASSERT_TRUE(voka.Start(&error)) << error;
  const fs::path table = ProgramRoot() / "prog" / "TORMAVEX.tbl";
  std::ofstream(table) << "voka1," << voka.Address() << ",voka,1\n";
  QTimer selection;
  QObject::connect(&selection, &QTimer::timeout, [] {
    if (auto* dialog = qobject_cast<CCameraSelect*>(QApplication::activeModalWidget()); dialog && dialog->WasShown())
      dialog->OnOK();
  });
  selection.start(20);
  ASSERT_TRUE(ClickMenuItem(32823));
  CDevCtlDoc* connected = nullptr;
  ASSERT_TRUE(WaitFor([&] {
    for (CLuvexDoc* d : Manager().AllDocuments()) {
      auto* camera = dynamic_cast<CDevCtlDoc*>(d);
      if (camera && camera->IsCameraConnected() && Frame().GetActiveDoc() == camera) connected = camera;
    }
    return connected != nullptr;
  }, std::chrono::seconds(90))) << "the VOKA Eye stand-in did not connect";
  selection.stop();
  // The camera is walked once it is READY, as a user meets it after the connection.
  ASSERT_TRUE(WaitFor([connected] { return connected->IsStateReady(); }, std::chrono::seconds(30))) << connected->m_strState;
  Walk("VOKA Eye connected");
  ScreenshotWithMenu("camera_window_voka_connected.png", "popup.Control");
  Manager().OnCloseAll();
  QApplication::processEvents();
  fs::remove(table);

  // A JD camera (a T4 with an image intensifier) from the V3 stand-in on a loopback address of
  // its own, registered and opened from File > Open Camera; walked READY, live in VIEW, armed
  // and with a recording in its memory, with the one-shot control's option on. Its 32 GiB of
  // memory can be divided in up to 128 segments and is divided in four, each with a recording;
  // it is walked again with two of them shown as rows of the camera list.
  v3cam::Options jdOptions;
  jdOptions.memoryMiB = 32768;
  jdOptions.memorySegments = 4;
  jdOptions.deviceType = "jdt4";
  jdOptions.jdBlocks = 1;
  jdOptions.jdFramesPerBlock = 8;
  jdOptions.ttdbFolder = (ProgramRoot() / "prog" / "ttdb" / "v3").string();
  std::unique_ptr<v3cam::V3Camera> jd;
  std::mt19937 random(std::random_device{}());
  for (int attempt = 0; attempt < 50 && !jd; ++attempt) {
    jdOptions.address = 0x7F000000u | (std::uint32_t{0x3B} << 16) | (random() % 0xFFFE + 1);
    jd = std::make_unique<v3cam::V3Camera>(jdOptions);
    if (!jd->Start()) jd.reset();
  }
  ASSERT_TRUE(jd);
  in_addr jdAddress{};
  jdAddress.s_addr = htonl(jd->Settings().address);
  std::ofstream(table) << "jd1," << inet_ntoa(jdAddress) << ",jdt4,1\n";
  selection.start(20);
  ASSERT_TRUE(ClickMenuItem(32823));
  CDevCtlDoc* jdDoc = nullptr;
  ASSERT_TRUE(WaitFor([&] {
    for (CLuvexDoc* d : Manager().AllDocuments()) {
      auto* camera = dynamic_cast<CDevCtlDoc*>(d);
      if (camera && camera->IsCameraConnected() && camera->IsStateReady() && Frame().GetActiveDoc() == camera &&
          Frame().isEnabled())
        jdDoc = camera;
    }
    return jdDoc != nullptr;
  }, std::chrono::seconds(150))) << "the JD stand-in did not connect";
  selection.stop();
  o.tumbleVox.enable = 1;
  Walk("JD connected");
  const auto pressBarButton = [](int id) {
    QWidget* button = Frame().findChild<QWidget*>(QStringLiteral("id%1").arg(id));
    if (!button || !button->isEnabled() || !button->isVisible()) return false;
    QTest::mouseClick(button, Qt::LeftButton);
    return true;
  };
  constexpr int kViewArm = 1042, kTrigger = 1044;
  ASSERT_TRUE(WaitFor([&] { return pressBarButton(kViewArm); }, std::chrono::seconds(10)));
  ASSERT_TRUE(WaitFor([jdDoc] { return jdDoc->IsStateView(); }, std::chrono::seconds(30))) << jdDoc->m_strState;
  Walk("JD live");
  ASSERT_TRUE(WaitFor([&] { return pressBarButton(kViewArm); }, std::chrono::seconds(10)));
  ASSERT_TRUE(WaitFor([jdDoc] { return jdDoc->IsStateArm(); }, std::chrono::seconds(30))) << jdDoc->m_strState;
  Walk("JD armed");
  ASSERT_TRUE(WaitFor([&] { return pressBarButton(kTrigger); }, std::chrono::seconds(10)));
  ASSERT_TRUE(WaitFor([jdDoc] { return jdDoc->IsStateReady() && !jdDoc->IsMemoryEmpty(); }, std::chrono::seconds(30)))
      << jdDoc->m_strState;
  Walk("JD recorded");
  ScreenshotWithMenu("camera_window_jd_connected.png", "popup.Control");
  // In expert mode the camera parameters bar's segment select moved on twice: the segments
  // left show as rows of the camera list.
  SwitchBasicMode(false);
  auto* jdFrame = dynamic_cast<CDevCtrlChildFrame*>(jdDoc->GetViewFrame());
  ASSERT_NE(jdFrame, nullptr);
  auto* segmentSelect = qobject_cast<QComboBox*>(jdFrame->GetCollectiveControl(1361));
  ASSERT_TRUE(segmentSelect && segmentSelect->isVisible());
  for (int next : {2, 3}) {
    ASSERT_TRUE(WaitFor([&] { return segmentSelect->isEnabled() && jdDoc->IsStateReady(); }, std::chrono::seconds(30)));
    segmentSelect->setFocus();
    QTest::keyClick(segmentSelect, Qt::Key_Down);
    // The segment's recording is reported after the switch itself: only then does moving on
    // leave a row for it.
    ASSERT_TRUE(WaitFor([&] {
      return jdDoc->GetCurrentSegment() == next && jdDoc->IsStateReady() && !jdDoc->IsMemoryEmpty();
    }, std::chrono::seconds(30)))
        << jdDoc->GetCurrentSegment();
  }
  Walk("JD with segment rows");
  o.option.basicMode = 1;
  Frame().ShowControlBars(true);
  o.tumbleVox.enable = 0;
  Manager().OnCloseAll();
  EXPECT_TRUE(WaitFor([] {
    for (CLuvexDoc* d : Manager().AllDocuments())
      if (dynamic_cast<CDevCtlDoc*>(d)) return false;
    return Frame().isEnabled();
  }, std::chrono::seconds(30))) << "the JD window did not close";
  jd.reset();
  fs::remove(table);

  // A DE-5 camera with two heads (a split-display camera) and a WK camera from the V5/V6
  // stand-in, registered and opened from File > Open Camera; the QV heads' keypad is free, the
  // WK camera's keypad and PC are locked, so that every lock command has a camera to act on.
  v6cam::Options qvOptions = QvStandInOptions(5);
  qvOptions.headKinds = {2, 0, 0, 0, 4};
  v6cam::V6Camera qv(qvOptions);
  v6cam::Options wkOptions;
  wkOptions.deviceType = "wk1 ";
  wkOptions.cameraId = 7;
  wkOptions.ttdbFolder = (ProgramRoot() / "prog" / "ttdb").string();
  v6cam::V6Camera wk(wkOptions);
  ASSERT_TRUE(qv.Start()) << qv.Error();
  ASSERT_TRUE(wk.Start()) << wk.Error();
  wk.tt.SetValue("L_LOCK", {"BOTH"});
  ASSERT_NO_FATAL_FAILURE(PointServerAt("SOFTWARE\\vey\\ZELO_V5", qv.SearchPort()));
  ASSERT_NO_FATAL_FAILURE(PointServerAt("SOFTWARE\\vey\\ZELO_V6", wk.SearchPort()));
  std::ofstream(table) << "qv-heads,0.0.0.0,qv5,5\nwk-one,0.0.0.0,wk1,7\n";
  // Connecting asks whether to unlock the WK camera's PC lock: No keeps it locked.
  boxes.clear();
  boxes.answer(platform::window::IDNO);
  selection.start(20);
  ASSERT_TRUE(ClickMenuItem(32823));
  ASSERT_TRUE(WaitFor([&] {
    int ready = 0;
    for (CLuvexDoc* d : Manager().AllDocuments()) {
      auto* camera = dynamic_cast<CDevCtlDoc*>(d);
      if (camera && camera->IsCameraConnected() && camera->IsStateReady()) ++ready;
    }
    return ready >= 3 && Frame().isEnabled();
  }, std::chrono::seconds(90))) << "the QV and WK stand-ins did not connect";
  selection.stop();
  ASSERT_FALSE(boxes.calls().empty());
  EXPECT_EQ(boxes.calls().front().text.rfind("PC is locked", 0), 0u) << boxes.calls().front().text;
  for (CLuvexDoc* d : Manager().AllDocuments()) {
    auto* camera = dynamic_cast<CDevCtlDoc*>(d);
    if (!camera || !camera->IsCameraConnected()) continue;
    for (QMdiSubWindow* w : Frame().MdiArea()->subWindowList())
      if (Manager().DocumentOf(w) == camera) Frame().MdiArea()->setActiveSubWindow(w);
    ASSERT_TRUE(WaitFor([camera] { return Frame().GetActiveDoc() == camera; }, std::chrono::seconds(10)));
    Walk(camera->GetDisplayName() + " connected");
  }
  ScreenshotWithMenu("camera_window_qvwk_connected.png", "popup.Control");
  // Closing disconnects the cameras with the program's window disabled until they are gone.
  Manager().OnCloseAll();
  EXPECT_TRUE(WaitFor([] {
    for (CLuvexDoc* d : Manager().AllDocuments())
      if (dynamic_cast<CDevCtlDoc*>(d)) return false;
    return Frame().isEnabled();
  }, std::chrono::seconds(30))) << "the QV and WK windows did not close";
  fs::remove(table);

  // The menu of every template whose documents exist was walked while a window of it was the
  // active one (the other templates have no document kind in this program, so no window of
  // theirs can open), and every sub-menu of the context menu.
  for (int i = 0; i < Manager().GetTemplateCount(); ++i) {
    CDocTemplate* t = Manager().GetTemplate(i);
    if (t->HasKind()) {
      EXPECT_TRUE(windows.count(t)) << "template " << i << " with menu " << t->GetResourceId();
      EXPECT_TRUE(menus.count(t->GetResourceId())) << "menu " << t->GetResourceId() << " of template " << i;
    }
  }
  const MenuResource* context = FindMenuResource(kMenuDocumentContext);
  ASSERT_NE(context, nullptr);
  for (int index = 0; index < static_cast<int>(context->popups.size()); ++index) {
    EXPECT_TRUE(contexts.count(index)) << "context sub-menu " << index << " was shown by no window";
  }
  EXPECT_TRUE(menus.count(kMenuMainFrame));
  for (int id : seen) {
    if (everEnabled.count(id)) continue;
    std::string menusOf;
    for (int menu : shownIn[id]) menusOf += " " + std::to_string(menu);
    EXPECT_TRUE(kCameraRoad.count(id) || kGreyedByTheirRule.count(id)) << "item " << id << " (" << MenuCommandText(id) << ") is never enabled"
                                       << (bound.count(id) ? "" : " and has no handler") << "; windows' menus:" << menusOf;
  }
  for (const auto& [id, part] : kCameraRoad) {
    EXPECT_TRUE(seen.count(id)) << "item " << id << " is in no menu";
    EXPECT_FALSE(everEnabled.count(id)) << "item " << id << " (" << part << ") works now: take it off the list";
  }
  for (const auto& [id, rule] : kGreyedByTheirRule) {
    EXPECT_TRUE(seen.count(id)) << "item " << id << " is in no menu";
    EXPECT_FALSE(everEnabled.count(id)) << "item " << id << " is enabled against its rule (" << rule << ")";
  }
}

}  // namespace
}  // namespace pelmora::road
