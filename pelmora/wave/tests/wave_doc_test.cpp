// The waveform document in an offscreen main frame: a VWF written through the real FiowVwf.adm
// opens through the document manager as a document with the Graph, List and Comment tabs, the
// comment edited in it is saved into the file and read back, a file without graph settings
// shows the default axes, and a missing file is refused with its path.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QTest>

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "common/ui/UiHooks.h"
#include "pelmora/docview/DocManager.h"
#include "pelmora/docview/tests/SyntheticDoc.h"
#include "pelmora/docview/tests/TestFolder.h"
#include "pelmora/shell/MainFrame.h"
#include "pelmora/wave/AddinWrappers.h"
#include "pelmora/wave/WaveDataSet.h"
#include "pelmora/wave/WaveDoc.h"
#include "pelmora/wave/WaveGraphView.h"
#include "pelmora/wave/WaveHost.h"
#include "pelmora/wave/WaveListView.h"
#include "pelmora/wave/WaveTabView.h"
#include "pelmora/wave/tests/vwf_host_fixture.h"
#include "platform/chart/Chart.h"
#include "platform/window/MessageBox.h"

namespace pelmora {
namespace {

namespace fs = std::filesystem;
namespace pw = platform::window;

class WaveDocTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = testkit::FreshTestFolder("wave_doc");
    ASSERT_NO_FATAL_FAILURE(wave_test::StartVwfHost(folder, host));
    CMWaveDoc::Finder() = host->Finder();
    world = std::make_unique<testkit::DocViewWorld>(folder.string());
    RegisterWaveDocuments(*world->manager);
  }
  void TearDown() override {
    world.reset();
    CMWaveDoc::Finder() = {};
    host.reset();
    fs::remove_all(folder);
  }
  // A VWF of two channels at 1 kHz over one second.
  std::string WriteVwf(const std::string& name) {
    const std::string path = (folder / name).string();
    wave_test::WriteTwoChannelVwf(*host, path);
    return path;
  }

  fs::path folder;
  std::unique_ptr<CWaveAddinHost> host;
  std::unique_ptr<testkit::DocViewWorld> world;
  pw::MessageBoxScript boxes;
};

TEST_F(WaveDocTest, AVwfOpensWithItsTabsAndKeepsAnEditedComment) {
  const std::string path = WriteVwf("shot.vwf");
  ASSERT_TRUE(world->manager->OpenDocumentFile(path));
  auto* doc = dynamic_cast<CMWaveDoc*>(world->manager->ActiveDocument());
  ASSERT_NE(doc, nullptr);
  QApplication::processEvents();
  EXPECT_EQ(doc->GetTitle(), "shot");
  EXPECT_EQ(doc->GetDocType(), 13);
  EXPECT_EQ(doc->GetFrameRate(), 1000);
  EXPECT_TRUE(doc->HasWaveLink());
  CMWaveTabView* pane = doc->Pane();
  ASSERT_NE(pane, nullptr);
  EXPECT_EQ(pane->GetTabCount(), 3);
  ASSERT_EQ(pane->GraphView()->Graphs().size(), 1u);
  EXPECT_EQ(pane->ListView()->Table().RowCount(), 1000);

  // The document moves: graph cursor and list follow.
  doc->SetCurrentPos({0, 300});
  EXPECT_EQ(platform::chart::GetInt(pane->GraphView()->Graphs()[0]->Chart(), platform::chart::prop::kCursorPoint), 300);
  EXPECT_EQ(pane->ListView()->currentIndex().row(), 300);
  // What the playback does at each tick: the frame read, then the frame refreshed.
  doc->ReadFrameAt({0, 500});
  doc->GetViewFrame()->RefreshDocument(doc);
  QApplication::processEvents();
  EXPECT_EQ(platform::chart::GetInt(pane->GraphView()->Graphs()[0]->Chart(), platform::chart::prop::kCursorPoint), 500);
  // A row picked in the list moves the document.
  pane->ListView()->selectRow(640);
  EXPECT_EQ(doc->GetCurrentPos().frame, 640);

  if (const char* out = std::getenv("TORMAVEX_TEST_OUTPUT")) {
    fs::create_directories(out);
    world->frame->grab().save(QString::fromStdString(std::string(out) + "/wave_document.png"));
  }

  CWaveEditView* edit = pane->EditView();
  ASSERT_NE(edit, nullptr);
  edit->setPlainText("run 7");
  edit->document()->setModified(true);
  QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason);
  QApplication::sendEvent(edit, &leave);
  EXPECT_EQ(doc->Data()->GetComment(), "run 7");
  // Closing the last document writes the comment into the file.
  doc->OnCloseDocument();
  QApplication::processEvents();
  EXPECT_TRUE(boxes.calls().empty());

  ASSERT_TRUE(world->manager->OpenDocumentFile(path));
  auto* again = dynamic_cast<CMWaveDoc*>(world->manager->ActiveDocument());
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->Data()->GetComment(), "run 7");
  EXPECT_EQ(again->Pane()->EditView()->toPlainText(), "run 7");
}

// A VWF that carries its blocks and no graph settings (as other programs may write it) shows
// its channels on the default axes instead of an empty graph.
TEST_F(WaveDocTest, AVwfWithoutGraphSettingsOpensWithTheDefaultAxes) {
  const std::string path = (folder / "bare.vwf").string();
  fiowvwf::test::BlockSpec spec;
  spec.frequency = 1000;
  spec.held = 1000;
  const auto block = fiowvwf::test::MakeBlock(spec);
  const void* blocks[] = {block.data()};
  const addin::WaveWriteRequest set{1, blocks, 0, nullptr};
  std::unique_ptr<AIWio> addin = host->Finder()(path);
  ASSERT_NE(addin, nullptr);
  ASSERT_EQ(addin->Write(path, &set), 1);

  ASSERT_TRUE(world->manager->OpenDocumentFile(path));
  auto* doc = dynamic_cast<CMWaveDoc*>(world->manager->ActiveDocument());
  ASSERT_NE(doc, nullptr);
  ASSERT_EQ(doc->Data()->GetGraphConfigCount(), 1);
  const GraphConfig& config = doc->Data()->GetGraphConfig(0);
  EXPECT_EQ(config.Channels().size(), 2u);
  EXPECT_EQ(config.YAxes().size(), 1u);
  // Showing it changed nothing of the file.
  doc->OnCloseDocument();
  QApplication::processEvents();
  CWaveDataSet reread(host->Finder());
  ASSERT_EQ(reread.LoadFromFile(path), 1);
  EXPECT_EQ(reread.GetGraphConfigCount(), 0);
  EXPECT_TRUE(boxes.calls().empty());
}

// The comment of a file that cannot be written back when the document closes goes to another
// file the user picks in the save dialog, instead of being lost.
TEST_F(WaveDocTest, EditsThatCannotBeWrittenBackGoToTheFileChosenInTheSaveDialog) {
  const std::string path = WriteVwf("lost.vwf");
  ASSERT_TRUE(world->manager->OpenDocumentFile(path));
  auto* doc = dynamic_cast<CMWaveDoc*>(world->manager->ActiveDocument());
  ASSERT_NE(doc, nullptr);
  doc->Data()->SetComment("kept");
  // The file's place is taken by a folder: the write-back cannot replace it.
  fs::remove(path);
  fs::create_directory(path);
  const std::string other = (folder / "elsewhere.vwf").string();
  std::string offered;
  ScopedUiHooks answers([&] {
    UiHooks hooks;
    hooks.runModal = [&](QDialog& dialog) {
      auto* save = qobject_cast<QFileDialog*>(&dialog);
      if (save == nullptr) return 0;
      offered = save->selectedFiles().value(0).toStdString();
      save->selectFile(QString::fromStdString(other));
      dialog.accept();  // the file dialog takes the name as a user would
      return dialog.result();
    };
    return hooks;
  }());
  boxes.answer(pw::IDNO);  // save it in another file
  doc->OnCloseDocument();
  QApplication::processEvents();
  ASSERT_EQ(boxes.calls().size(), 1u);
  EXPECT_EQ(offered, path) << "the dialog starts at the file that failed";
  CWaveDataSet saved(host->Finder());
  ASSERT_EQ(saved.LoadFromFile(other), 1);
  EXPECT_EQ(saved.GetComment(), "kept");
  EXPECT_EQ(saved.GetBlockCount(), 1);
}

TEST_F(WaveDocTest, AMissingFileIsRefusedWithItsPath) {
  const std::string path = (folder / "none.vwf").string();
  boxes.answer(pw::IDOK);
  EXPECT_FALSE(world->manager->OpenDocumentFile(path));
  ASSERT_EQ(boxes.calls().size(), 1u);
  EXPECT_EQ(boxes.calls()[0].text, "The specified file does not exist.\n" + path);
  EXPECT_FALSE(world->manager->IsWaveDocOpen());
}

}  // namespace
}  // namespace pelmora
