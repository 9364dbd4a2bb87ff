// The waveform link of a recording: the waveform file of the same base name (or of the title's
// part before "_") opens in the graph pane under the images, shared by the documents of the same
// waveform; the pane follows the document, the tick master toggles, the list saves with the
// separator of the chosen name and the graph prints. The file choice among several candidates.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QTest>
#include <QThread>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <chrono>
#include <thread>

#include "common/datetime.h"
#include "common/ui/UiHooks.h"
#include "pelmora/docview/DocManager.h"
#include "pelmora/docview/LuvexChildFrame.h"
#include "pelmora/docview/UiThread.h"
#include "pelmora/docview/WaveLink.h"
#include "pelmora/docview/tests/SyntheticDoc.h"
#include "pelmora/docview/tests/TestFolder.h"
#include "pelmora/filedialogs/CompositeFileDlg.h"
#include "pelmora/framecmds/MainFrameCommands.h"
#include "pelmora/settings/AppOptions.h"
#include "pelmora/shell/MainFrame.h"
#include "pelmora/shell/ShellServices.h"
#include "pelmora/syncdisplay/SyncDisplay.h"
#include "pelmora/syncdisplay/ThumbnailDoc.h"
#include "pelmora/wave/GraphCtrlBar.h"
#include "pelmora/wave/GraphSettingsDlg.h"
#include "pelmora/wave/WaveDoc.h"
#include "pelmora/wave/WaveFileSelect.h"
#include "pelmora/wave/WaveGraphView.h"
#include "pelmora/wave/WaveHost.h"
#include "pelmora/wave/WaveLinkPane.h"
#include "pelmora/wave/WaveListView.h"
#include "pelmora/wave/WaveTabView.h"
#include "pelmora/wave/tests/vwf_host_fixture.h"
#include "platform/chart/Chart.h"
#include "platform/window/MessageBox.h"

namespace pelmora {
namespace {

namespace fs = std::filesystem;

class WaveLinkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = testkit::FreshTestFolder("wave_link");
    ASSERT_NO_FATAL_FAILURE(wave_test::StartVwfHost(folder, host));
    InstallWaveLinkServices(host->Finder());
    world = std::make_unique<testkit::DocViewWorld>(folder.string());
  }
  void TearDown() override {
    world.reset();
    waveLinkServices() = WaveLinkServices{};
    CLuvexChildFrame::SaveListDialog() = {};
    shellServices().addinHost.reset();
    SetGraphDisplaySettings({});
    host.reset();
    fs::remove_all(folder);
  }
  std::string WriteVwf(const std::string& name) {
    const std::string path = (folder / name).string();
    wave_test::WriteTwoChannelVwf(*host, path);
    return path;
  }
  static int CursorPoint(CWaveLinkPane* pane) {
    return static_cast<int>(platform::chart::GetInt(pane->TabView()->GraphView()->Graphs()[0]->Chart(),
                                                    platform::chart::prop::kCursorPoint));
  }

  fs::path folder;
  std::unique_ptr<CWaveAddinHost> host;
  std::unique_ptr<testkit::DocViewWorld> world;
  platform::window::MessageBoxScript boxes;
};

TEST_F(WaveLinkTest, CandidatesByTitleAndByItsPartBeforeTheUnderscore) {
  auto* doc = world->Open("a_001.pkv", 10);
  ASSERT_NE(doc, nullptr);
  std::vector<std::string> list;
  doc->ListWaveCandidates(list);
  const std::string f = folder.string() + "/";
  EXPECT_EQ(list, (std::vector<std::string>{f + "a_001.vwf", f + "a_001_all.vwf", f + "a.vwf", f + "a_all.vwf"}));
  std::vector<std::string> related;
  doc->GetRelatedFileNames("csv", related);
  EXPECT_EQ(related, (std::vector<std::string>{f + "a_001.csv", f + "a_001_all.csv", f + "a.csv", f + "a_all.csv"}));
  std::string name = "x";
  doc->GetWaveName(name);
  EXPECT_EQ(name, "");
  EXPECT_EQ(doc->GetWaveLink(), nullptr);
}

// The sync display shows its members' waveforms, one graph each, in its own pane; the data sets
// stay while it shows them, even when a member closes first.
TEST_F(WaveLinkTest, SyncDisplayShowsEveryMembersWaveformAndHoldsItsData) {
  InstallSyncDisplay(*world->manager);
  WriteVwf("a.vwf");
  WriteVwf("b.vwf");
  auto* a = world->Open("a_001.pkv", 1000);
  auto* b = world->Open("b_001.pkv", 1000);
  auto* plain = world->Open("c_001.pkv", 1000);
  ASSERT_TRUE(a && b && plain);
  QApplication::processEvents();
  ASSERT_NE(a->GetWaveLink(), nullptr);
  ASSERT_NE(b->GetWaveLink(), nullptr);
  ASSERT_EQ(plain->GetWaveLink(), nullptr);
  CThumbnailDoc* sync = OpenSyncDisplay(*world->manager, SyncGrid{3, 1}, {a, b, plain});
  ASSERT_NE(sync, nullptr);
  QApplication::processEvents();
  CLuvexChildFrame* frame = sync->GetViewFrame();
  ASSERT_NE(frame, nullptr);
  auto* pane = dynamic_cast<CWaveLinkPane*>(frame->WavePane());
  ASSERT_NE(pane, nullptr);
  EXPECT_TRUE(frame->IsGraphShown());
  EXPECT_EQ(pane->GraphCount(), 2);

  // A member's window closes: the sync display still draws its waveform.
  CWaveDataSet* shown = dynamic_cast<CWaveLink*>(a->GetWaveLink())->Data();
  ASSERT_NE(shown, nullptr);
  a->OnCloseDocument();
  QApplication::processEvents();
  pane->Redraw();
  EXPECT_EQ(pane->GraphCount(), 2);
  EXPECT_EQ(pane->TabView()->GraphView()->Graphs().size(), 2u);
  sync->OnCloseDocument();
  QApplication::processEvents();
}

TEST_F(WaveLinkTest, ARecordingShowsItsWaveformInThePaneAndDrivesIt) {
  const std::string vwf = WriteVwf("a.vwf");
  auto* doc = world->Open("a_001.pkv", 1000);
  ASSERT_NE(doc, nullptr);
  QApplication::processEvents();
  ASSERT_NE(doc->GetWaveLink(), nullptr);
  std::string name;
  doc->GetWaveName(name);
  EXPECT_EQ(name, vwf);
  CLuvexChildFrame* frame = doc->GetViewFrame();
  auto* pane = dynamic_cast<CWaveLinkPane*>(frame->WavePane());
  ASSERT_NE(pane, nullptr);
  EXPECT_TRUE(frame->IsGraphShown());
  ASSERT_EQ(pane->GraphCount(), 1);
  EXPECT_EQ(pane->TabView()->GetTabCount(), 3);
  // The frame's graph rebar carries the graph control bar; its commands reach the frame.
  auto* bar = frame->findChild<CGraphCtrlBar*>();
  ASSERT_NE(bar, nullptr);
  EXPECT_TRUE(bar->isVisibleTo(frame));
  GraphBarFrameOf(*frame)->RunCommand(33021);
  EXPECT_EQ(doc->frameDriven.load(), 0);
  GraphBarFrameOf(*frame)->RunCommand(33021);

  // Playing (or stepping) moves the cursor by frame.
  doc->SetCurrentPos({0, 400});
  frame->RefreshDocument(doc);
  QApplication::processEvents();
  EXPECT_EQ(CursorPoint(pane), 400);
  double t = 0;
  EXPECT_TRUE(doc->GetWaveTime(t));
  EXPECT_DOUBLE_EQ(t, 400.0);

  // Tick master toggles which one drives.
  EXPECT_EQ(doc->frameDriven.load(), 1);
  EXPECT_TRUE(world->manager->RouteCommand(33021));
  EXPECT_EQ(doc->frameDriven.load(), 0);
  EXPECT_TRUE(world->manager->RouteCommand(33021));
  EXPECT_EQ(doc->frameDriven.load(), 1);

  // "Save List As..." with the TSV type chosen and a ".CSV" name writes commas.
  const fs::path list = folder / "list.CSV";
  CLuvexChildFrame::SaveListDialog() = [&](const std::string& filter, std::string& path) {
    EXPECT_EQ(filter, "CSV file (*.csv)|*.csv|TSV file (*.txt)|*.txt||");
    EXPECT_EQ(path, "a_001");
    path = list.string();
    return true;
  };
  EXPECT_TRUE(world->manager->RouteCommand(33011));
  std::ifstream in(list);
  std::string header;
  std::getline(in, header);
  EXPECT_EQ(header.rfind("Sample No,Time[sec],", 0), 0u) << header;

  // "Print Graph..." prints the first graph.
  const char* out = std::getenv("TORMAVEX_TEST_OUTPUT");
  const fs::path pdf = fs::path(out ? out : folder.string()) / "recording_graph_print.pdf";
  fs::create_directories(pdf.parent_path());
  fs::remove(pdf);
  platform::chart::SetPrintOutputFile(pdf.string());
  EXPECT_TRUE(world->manager->RouteCommand(33012));
  platform::chart::SetPrintOutputFile({});
  ASSERT_TRUE(fs::exists(pdf));
  EXPECT_GT(fs::file_size(pdf), 1000u);

  if (out) world->frame->grab().save(QString::fromStdString(std::string(out) + "/recording_with_graph_pane.png"));

  // "Show or hide the graph" collapses the row and opens it again.
  EXPECT_TRUE(world->manager->RouteCommand(33013));
  EXPECT_FALSE(frame->IsGraphShown());
  EXPECT_TRUE(world->manager->RouteCommand(33013));
  EXPECT_TRUE(frame->IsGraphShown());
}

// A pane that notes the thread its cursor time is read on.
class CursorReadPane : public CWaveLinkPane {
 public:
  CursorReadPane(CLuvexChildFrame& frame, QWidget* host, std::atomic<QThread*>& readOn)
      : CWaveLinkPane(frame, host), readOn_(readOn) {}
  bool GetCursorTime(double& milliseconds) const override {
    readOn_.store(QThread::currentThread());
    return CWaveLinkPane::GetCursorTime(milliseconds);
  }

 private:
  std::atomic<QThread*>& readOn_;
};

TEST_F(WaveLinkTest, ThePlaybackThreadReadsTheWaveformTimeOnTheUserInterfaceThread) {
  WriteVwf("g.vwf");
  std::atomic<QThread*> readOn{nullptr};
  waveLinkServices().createPane = [&readOn](CLuvexChildFrame& frame, QWidget* host) -> IWaveGraphPane* {
    auto* pane = new CursorReadPane(frame, host, readOn);
    QObject::connect(host, &QObject::destroyed, [pane] { delete pane; });
    return pane;
  };
  auto* doc = world->Open("g_001.pkv", 1000);
  ASSERT_NE(doc, nullptr);
  ASSERT_NE(doc->GetWaveLink(), nullptr);
  InstallUiCaller();
  doc->SetCurrentPos({0, 250});
  doc->GetViewFrame()->RefreshDocument(doc);
  QApplication::processEvents();
  std::atomic<bool> done{false};
  bool found = false;
  double t = 0.0;
  std::thread player([&] {
    found = doc->GetWaveTime(t);
    done.store(true);
  });
  while (!done.load()) {
    QApplication::processEvents(QEventLoop::AllEvents, 10);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  player.join();
  EXPECT_TRUE(found);
  EXPECT_DOUBLE_EQ(t, 250.0);
  EXPECT_EQ(readOn.load(), QApplication::instance()->thread());
}

TEST_F(WaveLinkTest, DisplaySettingsApplyThenCancelRestoresAndOkKeeps) {
  // The program's host keeps the graph template that the options file gets at exit.
  RegisterWaveHost();
  ASSERT_NE(WaveAddinHost(), nullptr);
  WriteVwf("d.vwf");
  auto* doc = world->Open("d_001.pkv", 1000);
  ASSERT_NE(doc, nullptr);
  auto* link = dynamic_cast<CWaveLink*>(doc->GetWaveLink());
  ASSERT_NE(link, nullptr);
  const std::string before = link->Data()->GetGraphConfig(0).GetTitle();
  std::string seen;
  CWaveLinkPane::SettingsDialogRunner() = [&](CGVCfgDlg& dialog) {
    dialog.EnsureInitialised();
    dialog.titleEdit->setText("Run 7");
    dialog.OnTitleEdited(1729);
    dialog.OnApply();
    seen = link->Data()->GetGraphConfig(0).GetTitle();
    dialog.OnCancel();
    return dialog.result();
  };
  EXPECT_TRUE(world->manager->RouteCommand(33025));
  EXPECT_EQ(seen, "Run 7");
  EXPECT_EQ(link->Data()->GetGraphConfig(0).GetTitle(), before);
  EXPECT_EQ(WaveAddinHost()->GraphTemplate().GetTitle(), before);
  CWaveLinkPane::SettingsDialogRunner() = [](CGVCfgDlg& dialog) {
    dialog.EnsureInitialised();
    dialog.titleEdit->setText("Run 8");
    dialog.OnTitleEdited(1729);
    dialog.OnOK();
    return dialog.result();
  };
  EXPECT_TRUE(world->manager->RouteCommand(33025));
  EXPECT_EQ(link->Data()->GetGraphConfig(0).GetTitle(), "Run 8");
  EXPECT_EQ(WaveAddinHost()->GraphTemplate().GetTitle(), "Run 8");
  CWaveLinkPane::SettingsDialogRunner() = {};
  // The pane's graphs are what the video export draws.
  auto* pane = dynamic_cast<CWaveLinkPane*>(doc->GetWavePane());
  ASSERT_NE(pane, nullptr);
  EXPECT_EQ(pane->ExportView(), static_cast<WaveExportView*>(pane->TabView()));
}

TEST_F(WaveLinkTest, TheStoredCursorLegendAndNanosecondSettingsReachTheNewGraphs) {
  WriteVwf("e.vwf");
  world->options.waveView.gcsType = 3;
  world->options.waveView.lgndDisp = 0;
  world->options.waveView.dispNsec = 1;
  auto* doc = world->Open("e_001.pkv", 1000);
  ASSERT_NE(doc, nullptr);
  auto* pane = dynamic_cast<CWaveLinkPane*>(doc->GetWavePane());
  ASSERT_NE(pane, nullptr);
  ASSERT_EQ(pane->GraphCount(), 1);
  const PEGraphDrawer& graph = *pane->TabView()->GraphView()->Graphs()[0];
  EXPECT_EQ(platform::chart::GetInt(graph.Chart(), platform::chart::prop::kCursorType), 3);
  EXPECT_FALSE(graph.IsLegendShown());
  const CWaveListView* list = pane->TabView()->ListView();
  EXPECT_EQ(list->model()->index(1, 1).data().toString().toStdString(), " 0.001000000");
}

TEST_F(WaveLinkTest, OpenRelatedVwfLinksTheChosenFile) {
  AbsTime trigger;
  trigger.date.year = 26;
  trigger.date.month = 12;
  trigger.date.day = 18;
  trigger.date.hour = 14;
  trigger.date.minute = 30;
  trigger.date.second = 5;
  trigger.millisecond = 123;
  trigger.microsecond = 456;
  EXPECT_EQ(CLuvexChildFrame::RelatedVwfTitle(trigger),
            "Open Related Vwf - Trigger Time of Image 2026/12/18 14:30:05.123456");
  const CLuvexChildFrame::RelatedVwfFilters expected = {{"day (20261218*.vwf)", "20261218*.vwf"},
                                                        {"day + hour (2026121814*.vwf)", "2026121814*.vwf"},
                                                        {"day + hour + min (202612181430*.vwf)", "202612181430*.vwf"},
                                                        {"All Vwf (*.vwf)", "*.vwf"},
                                                        {"All Files (*.*)", "*.*"}};
  EXPECT_EQ(CLuvexChildFrame::RelatedVwfFiltersFor(trigger), expected);

  // A recording without a waveform of its name links the file chosen in the dialog.
  const std::string vwf = WriteVwf("20261218_run.vwf");
  auto* doc = world->Open("shot.pkv", 1000);
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(doc->GetWaveLink(), nullptr);
  int asked = 0;
  CLuvexChildFrame::RelatedVwfDialog() = [&](const std::string&, const CLuvexChildFrame::RelatedVwfFilters& filters,
                                             const std::string&, std::string& path) {
    ++asked;
    EXPECT_EQ(filters.size(), 5u);
    path = vwf;
    return true;
  };
  EXPECT_TRUE(world->manager->RouteCommand(33182));
  CLuvexChildFrame::RelatedVwfDialog() = {};
  EXPECT_EQ(asked, 1);
  ASSERT_NE(doc->GetWaveLink(), nullptr);
  EXPECT_EQ(doc->GetWaveLink()->GetName(), vwf);
  EXPECT_TRUE(doc->GetViewFrame()->IsGraphShown());

  // The program's own dialog: the list-styled open dialog without its fit choice, in list view,
  // titled with the first block's trigger time and offering the five filters.
  const std::string other = WriteVwf("20261218_other.vwf");
  auto* second = world->Open("second.pkv", 1000);
  ASSERT_NE(second, nullptr);
  const std::string expectedTitle = CLuvexChildFrame::RelatedVwfTitle(second->GetBlockDateTime(0));
  int shown = 0;
  UiHooks hooks;
  hooks.runModal = [&](QDialog& d) {
    auto* dialog = qobject_cast<CListStyledFileDlg*>(&d);
    EXPECT_NE(dialog, nullptr);
    if (!dialog) return int(QDialog::Rejected);
    ++shown;
    EXPECT_EQ(dialog->GetViewMode(), 2);
    EXPECT_TRUE(dialog->FitGroup()->isHidden());
    EXPECT_EQ(dialog->windowTitle().toStdString(), expectedTitle);
    EXPECT_EQ(dialog->nameFilters().size(), 5);
    dialog->selectFile(QString::fromStdString(other));
    return int(QDialog::Accepted);
  };
  {
    ScopedUiHooks scoped(hooks);
    EXPECT_TRUE(world->manager->RouteCommand(33182));
  }
  EXPECT_EQ(shown, 1);
  ASSERT_NE(second->GetWaveLink(), nullptr);
  EXPECT_EQ(second->GetWaveLink()->GetName(), other);
}

// What the graph control bar and the thumbnail view ask of the frame.
TEST_F(WaveLinkTest, TheFrameAnswersForItsTimeAxisAndForwardsToItsPane) {
  WriteVwf("t.vwf");
  auto* doc = world->Open("t_001.pkv", 100);
  ASSERT_NE(doc, nullptr);
  QApplication::processEvents();
  ASSERT_NE(doc->GetWaveLink(), nullptr);
  CLuvexChildFrame* frame = doc->GetViewFrame();
  const struct {
    int docType, estMode;
    bool stamped, frameAxis, stampedAxis;
  } cases[] = {
      {7, 0, false, true, false},  {7, -2, true, true, false}, {7, 1, false, false, false},
      {7, 1, true, false, true},   {9, 0, true, false, false}, {5, 2, true, false, false},
  };
  for (const auto& c : cases) {
    doc->docType = c.docType;
    doc->estMode = static_cast<int16_t>(c.estMode);
    doc->stamps.clear();
    if (c.stamped) doc->stamps[1] = TimeOffset(1000, 1, 0);
    EXPECT_EQ(frame->IsFrameTimeAxis(), c.frameAxis) << c.docType << "/" << c.estMode;
    EXPECT_EQ(frame->HasStampedTimeAxis(), c.stampedAxis) << c.docType << "/" << c.estMode << "/" << c.stamped;
  }
  doc->docType = 7;
  doc->estMode = -2;
  doc->stamps.clear();

  // A position and a graph setting reach the pane and the link's first graph.
  EXPECT_TRUE(frame->PassToPane({0, 40}));
  auto* pane = dynamic_cast<CWaveLinkPane*>(frame->WavePane());
  ASSERT_NE(pane, nullptr);
  auto* link = dynamic_cast<CWaveLink*>(doc->GetWaveLink());
  ASSERT_NE(link, nullptr);
  GraphConfig setting = link->Data()->GetGraphConfig(0);
  setting.AddChannelEntry(GchcEntry{});
  frame->ApplyGraphSetting(setting, link);
  EXPECT_EQ(link->Data()->GetGraphConfig(0), setting);

  // A frame without a pane has nothing to forward to; the camera list bar is the main frame's.
  auto* plain = world->Open("plain.pkv", 10);
  ASSERT_NE(plain, nullptr);
  EXPECT_FALSE(plain->GetViewFrame()->PassToPane({0, 1}));
  EXPECT_EQ(frame->GetCamListBar(), world->frame->CamCtrl());
  EXPECT_EQ(frame->GetCamListBarItem(424242), nullptr);
}

TEST_F(WaveLinkTest, CalculateTimeGivesTheListEachFramesStampText) {
  WriteVwf("c.vwf");
  auto* doc = world->Open("c_001.pkv", 8);
  ASSERT_NE(doc, nullptr);
  QApplication::processEvents();
  ASSERT_NE(doc->GetWaveLink(), nullptr);
  auto* pane = dynamic_cast<CWaveLinkPane*>(doc->GetViewFrame()->WavePane());
  ASSERT_NE(pane, nullptr);
  std::map<int, std::string>& texts = pane->TabView()->ListView()->FrameTimeTexts();
  auto enabled = [&] {
    CCmdUI ui(33072);
    EXPECT_TRUE(doc->GetViewFrame()->OnCmdMsg(33072, &ui));
    return ui.IsEnabled();
  };

  // Stamped frames get their offset in seconds to the microsecond; a frame without a stamp an
  // empty text; texts of an earlier run go.
  doc->stamps[2] = TimeOffset(1000, 2, 0);
  doc->stamps[5] = TimeOffset(1000, 1500, 0);
  doc->stamps[7] = TimeOffset(1000, -3, 0);
  texts[99] = "old";
  EXPECT_TRUE(enabled());
  EXPECT_TRUE(world->manager->RouteCommand(33072));
  EXPECT_EQ(texts, (std::map<int, std::string>{{0, ""}, {1, ""}, {2, "+00000.002000"}, {3, ""}, {4, ""},
                                               {5, "+00001.500000"}, {6, ""}, {7, "-00000.003000"}}));

  // Only recorded files take part.
  doc->docType = 8;
  EXPECT_FALSE(enabled());
  EXPECT_TRUE(world->manager->RouteCommand(33072));
  EXPECT_EQ(texts.size(), 8u);

  // A recording without stamps only loses the texts.
  doc->docType = 7;
  doc->stamps.clear();
  EXPECT_FALSE(enabled());
  EXPECT_TRUE(world->manager->RouteCommand(33072));
  EXPECT_TRUE(texts.empty());
}

TEST_F(WaveLinkTest, RecordingsDroppedOnAWaveformDocumentShowItsWaveform) {
  RegisterWaveDocuments(*world->manager);
  CMWaveDoc::Finder() = host->Finder();
  struct FinderReset {
    ~FinderReset() { CMWaveDoc::Finder() = {}; }
  } finderReset;
  const std::string vwf = WriteVwf("run.vwf");
  ASSERT_TRUE(world->manager->OpenDocumentFile(vwf));
  auto* wave = dynamic_cast<CMWaveDoc*>(world->manager->ActiveDocument());
  ASSERT_NE(wave, nullptr);
  ASSERT_NE(wave->GetWaveLink(), nullptr);
  std::ofstream(folder / "shot.pkv") << "frames=100\n";
  auto* commands = dynamic_cast<CMainFrameCommands*>(world->manager->MainFrameCommands());
  ASSERT_NE(commands, nullptr);
  commands->OnDropFiles({(folder / "shot.pkv").string()});
  QApplication::processEvents();
  auto* doc = dynamic_cast<testkit::SyntheticDoc*>(world->manager->ActiveDocument());
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(doc->GetWaveLink(), wave->GetWaveLink());
  EXPECT_TRUE(doc->GetViewFrame()->IsGraphShown());
  EXPECT_EQ(commands->GetDropWaveLink(), nullptr);
  // Opened otherwise, a recording of another name has no waveform.
  auto* other = world->Open("shot2.pkv");
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(other->GetWaveLink(), nullptr);
  // The recording keeps the waveform after the waveform document closed.
  wave->OnCloseDocument();
  QApplication::processEvents();
  std::string name;
  doc->GetWaveName(name);
  EXPECT_EQ(name, vwf);
}

TEST_F(WaveLinkTest, AWaveformDocumentFollowsTheTimeZeroOfARecordingSharingItsData) {
  RegisterWaveDocuments(*world->manager);
  CMWaveDoc::Finder() = host->Finder();
  struct FinderReset {
    ~FinderReset() { CMWaveDoc::Finder() = {}; }
  } finderReset;
  const std::string vwf = WriteVwf("run.vwf");
  ASSERT_TRUE(world->manager->OpenDocumentFile(vwf));
  auto* wave = dynamic_cast<CMWaveDoc*>(world->manager->ActiveDocument());
  ASSERT_NE(wave, nullptr);
  const int32_t first = wave->GetFirstPos().frame;
  const int32_t last = wave->GetLastPos().frame;
  wave->SetRangeStart({0, first + 100});
  wave->SetCurrentPos({0, first + 200});
  auto* doc = world->Open("run_001.pkv", 1000);
  ASSERT_NE(doc, nullptr);
  QApplication::processEvents();
  ASSERT_EQ(doc->GetWaveLink(), wave->GetWaveLink());

  // T=0 set from the recording's pane renumbers the shared samples; the waveform document keeps
  // its range and position on the same samples.
  const WaveBlockAccessor block = wave->Data()->Block(0);
  ASSERT_EQ(block.FirstSample(), first);
  doc->SetWaveTime(-250.0);
  const int32_t d = block.FirstSample() - first;
  ASSERT_NE(d, 0);
  EXPECT_EQ(wave->GetFirstPos().frame, block.FirstSample());
  EXPECT_EQ(wave->GetLastPos().frame, block.LastSample());
  EXPECT_EQ(wave->GetRangeStart().frame, first + 100 + d);
  EXPECT_EQ(wave->GetRangeEnd().frame, last + d);
  EXPECT_EQ(wave->GetCurrentPos().frame, first + 200 + d);

  doc->ClearWaveTime();
  EXPECT_EQ(wave->GetFirstPos().frame, block.FirstSample());
  EXPECT_EQ(wave->GetLastPos().frame, block.LastSample());
  EXPECT_EQ(wave->GetCurrentPos().frame - wave->GetFirstPos().frame, 200);
}

TEST_F(WaveLinkTest, DocumentsOfOneWaveformShareTheLink) {
  WriteVwf("b.vwf");
  auto* first = world->Open("b_001.pkv", 1000);
  auto* second = world->Open("b_002.pkv", 1000);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  ASSERT_NE(first->GetWaveLink(), nullptr);
  EXPECT_EQ(first->GetWaveLink(), second->GetWaveLink());
  auto* link = dynamic_cast<CWaveLink*>(second->GetWaveLink());
  ASSERT_NE(link, nullptr);
  first->OnCloseDocument();
  QApplication::processEvents();
  // The second document still shows the data.
  ASSERT_EQ(second->GetWaveLink(), link);
  ASSERT_NE(link->Data(), nullptr);
  EXPECT_EQ(link->Data()->GetBlockCount(), 1);
}

TEST_F(WaveLinkTest, SeveralCandidatesAskAndCancelLinksNothing) {
  WriteVwf("c.vwf");
  WriteVwf("c_003.vwf");
  std::vector<std::string> offered;
  waveLinkServices().choose = [&](const std::vector<std::string>& paths, std::string&) {
    offered = paths;
    return false;
  };
  auto* doc = world->Open("c_003.pkv", 10);
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(offered.size(), 2u);
  EXPECT_EQ(doc->GetWaveLink(), nullptr);
}

TEST(WaveFileSelect, FirstPathUntilAnotherIsPickedAndLongPathsShortened) {
  const std::string longPath = "/recordings/" + std::string(300, 'x') + "/shot_all.vwf";
  CWaveFileSelect dialog({"/recordings/shot.vwf", longPath});
  dialog.show();
  QApplication::processEvents();
  EXPECT_EQ(dialog.GetCheckedIndex(), 0);
  EXPECT_EQ(dialog.GetSelectedFile(), "/recordings/shot.vwf");
  const QString shown = dialog.ShownText(1);
  EXPECT_TRUE(shown.contains(QChar(0x2026))) << shown.toStdString();
  EXPECT_TRUE(shown.startsWith("/recordings/"));
  EXPECT_TRUE(shown.endsWith("shot_all.vwf"));
  auto* second = dialog.findChild<QWidget*>("id1297");
  ASSERT_NE(second, nullptr);
  QTest::mouseClick(second, Qt::LeftButton);
  EXPECT_EQ(dialog.GetCheckedIndex(), 1);
  EXPECT_EQ(dialog.GetSelectedFile(), longPath);
  if (const char* out = std::getenv("TORMAVEX_TEST_OUTPUT")) {
    fs::create_directories(out);
    dialog.grab().save(QString::fromStdString(std::string(out) + "/wave_file_select.png"));
  }
}

}  // namespace
}  // namespace pelmora
