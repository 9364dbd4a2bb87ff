// "Warning Display" (33049) of a document's window: it shows and hides the multi-camera bar's
// warning log, the option WARNING_DISP_ENABLE keeps whether it is open, and it is offered to
// the documents whose warnings reach the log while the bar is not busy.
#include <gtest/gtest.h>

#include <QApplication>

#include <filesystem>

#include "pelmora/docview/tests/SyntheticDoc.h"
#include "pelmora/docview/tests/TestFolder.h"
#include "pelmora/shell/ControlBars.h"
#include "pelmora/shell/MainFrame.h"

namespace pelmora {
namespace {

namespace fs = std::filesystem;
using testkit::DocViewWorld;
using testkit::SyntheticDoc;

// The multi-camera bar with its warning log reduced to whether it is shown.
class WarningLogBar : public MultiCameraBar {
 public:
  bool IsBusy() const override { return busy; }
  bool IsWarningDispVisible() const override { return shown; }
  void ShowWarningDisp(bool show) override { shown = show; }
  bool busy = false;
  bool shown = false;
};

class WarningDisplayTest : public testing::Test {
 protected:
  void SetUp() override {
    controlBarFactories().multiCamera = [](CMainFrame&) { return std::make_unique<WarningLogBar>(); };
    dir_ = testkit::FreshTestFolder("warning_display");
    world_ = std::make_unique<DocViewWorld>(dir_.string());
    doc_ = world_->Open("a.pkv");
    ASSERT_NE(doc_, nullptr);
    QApplication::processEvents();
  }
  void TearDown() override {
    world_.reset();
    controlBarFactories().multiCamera = nullptr;
    fs::remove_all(dir_);
  }
  WarningLogBar& Bar() const { return *dynamic_cast<WarningLogBar*>(world_->frame->ZeloBar()); }
  int& Option() const { return world_->options.option.warningDispEnable; }
  CCmdUI Update() const {
    CCmdUI ui(kWarningDisplay);
    EXPECT_TRUE(world_->manager->UpdateCommand(kWarningDisplay, ui));
    return ui;
  }
  void Run() const { EXPECT_TRUE(world_->manager->RouteCommand(kWarningDisplay)); }

  static constexpr int kWarningDisplay = 33049;
  fs::path dir_;
  std::unique_ptr<DocViewWorld> world_;
  SyntheticDoc* doc_ = nullptr;
};

TEST_F(WarningDisplayTest, ShowsAndHidesTheLogAndKeepsTheOption) {
  EXPECT_TRUE(Update().IsEnabled()) << "a recorded file";
  EXPECT_EQ(Update().GetCheck(), 0);
  Run();
  EXPECT_TRUE(Bar().shown);
  EXPECT_EQ(Option(), 1);
  EXPECT_EQ(Update().GetCheck(), 1);
  Run();
  EXPECT_FALSE(Bar().shown);
  EXPECT_EQ(Option(), 0);
  EXPECT_EQ(Update().GetCheck(), 0);
  // Closed by its own button while the option says open: the command opens it again.
  Run();
  Bar().shown = false;
  EXPECT_EQ(Update().GetCheck(), 0);
  Run();
  EXPECT_TRUE(Bar().shown);
  EXPECT_EQ(Option(), 1);
}

TEST_F(WarningDisplayTest, OfferedToConnectedWarningCamerasAndRecordingsWhileTheBarIsIdle) {
  struct Case {
    int type;
    bool connected;
    bool busy;
    bool enabled;
  } cases[] = {
      {7, false, false, true},  {7, false, true, false},  {1, false, false, false}, {1, true, false, true},
      {5, true, false, true},   {6, true, false, true},   {6, true, true, false},   {0, true, false, false},
      {8, false, false, false}, {13, false, false, false},
  };
  for (const Case& c : cases) {
    doc_->docType = c.type;
    doc_->cameraConnected = c.connected;
    Bar().busy = c.busy;
    EXPECT_EQ(Update().IsEnabled(), c.enabled) << "type " << c.type << (c.connected ? " connected" : "")
                                               << (c.busy ? " busy" : "");
  }
}

}  // namespace
}  // namespace pelmora
