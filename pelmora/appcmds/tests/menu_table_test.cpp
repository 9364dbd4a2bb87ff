// Every menu of the main frame and of the document templates, walked in the states a user
// meets (no window, a recording idle and playing, AVI and still-image windows, the sync
// display): an item that can be chosen has a handler that can run, and an item that is never
// enabled belongs to a part of the program that is not built yet (the list below shrinks as
// those parts land).
#include <cstring>
#include <map>
#include <set>

#include "addin/wave_fio/tests/VwfFixture.h"
#include "pelmora/appcmds/tests/ProgramWorld.h"
#include "pelmora/docview/MainFrameCommands.h"
#include "pelmora/pkvddoc/doc/PkvdDoc.h"
#include "pelmora/pkvddoc/testing/RecordingMaker.h"
#include "pelmora/settings/AppOptions.h"
#include "pelmora/shell/MenuResources.h"
#include "pelmora/syncdisplay/SyncDisplay.h"
#include "pelmora/wave/WaveBlock.h"
#include "pelmora/wave/WaveDataSet.h"
#include "pelmora/wave/WaveHost.h"
#include "platform/window/MessageBox.h"

namespace pelmora::road {
namespace {

// Commands whose part is not in the program yet, with the part they wait for.
const std::map<int, const char*> kNotBuilt = {
    {32824, "downloads: a connected camera with a recording"},
    {32945, "downloads: cameras recording in step"},
    {32946, "JD: the camera's Control bar"},
    {32967, "JD: the image-intensifier bar"},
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
      if (!Choosable(action)) continue;
      everEnabled.insert(id);
      EXPECT_TRUE(Manager().IsCommandBound(id)) << "item " << id << " is enabled without a handler";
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
    const CWaveAddinHost* host = WaveAddinHost();
    EXPECT_NE(host, nullptr);
    if (!host) return {};
    fiowvwf::test::BlockSpec spec;
    spec.frequency = 1000;
    spec.held = 1000;
    const auto block = fiowvwf::test::MakeBlock(spec);
    auto* memory = static_cast<std::uint8_t*>(AllocWaveMemory(block.size()));
    std::memcpy(memory, block.data(), block.size());
    CWaveDataSet made(host->Finder());
    made.CreateFromBlocks({{memory, block.size()}}, GraphDefaults{});
    const std::string path = (folder / name).string();
    EXPECT_EQ(made.Write(path), 1);
    return path;
  }

  platform::window::MessageBoxScript boxes;
  fs::path folder = FreshFolder("menu_table");
  std::set<int> seen, everEnabled, menus;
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

  // The menu of every template whose documents exist was walked while a window of it was the
  // active one; the other templates have no document kind in this program, so no window of
  // theirs can open. The camera templates (0 to 6) are walked with a connected camera of their
  // family.
  for (int i = 0; i < Manager().GetTemplateCount(); ++i) {
    CDocTemplate* t = Manager().GetTemplate(i);
    if (t->HasKind() && i > 6) {
      EXPECT_TRUE(windows.count(t)) << "template " << i << " with menu " << t->GetResourceId();
    }
  }
  EXPECT_TRUE(menus.count(kMenuMainFrame));
  for (int id : seen) {
    if (everEnabled.count(id)) continue;
    EXPECT_TRUE(kNotBuilt.count(id)) << "item " << id << " (" << MenuCommandText(id)
                                    << ") is never enabled and waits for no missing part";
  }
  for (const auto& [id, part] : kNotBuilt) {
    EXPECT_TRUE(seen.count(id)) << "item " << id << " is in no menu";
    EXPECT_FALSE(everEnabled.count(id)) << "item " << id << " (" << part << ") works now: take it off the list";
  }
}

}  // namespace
}  // namespace pelmora::road
