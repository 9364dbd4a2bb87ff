// A waveform file driven through the menus as a user drives it: File > Open shows it in a
// waveform window of its own, File > Property tells about it and File > Close closes it.
#include <QMdiArea>
#include <QMdiSubWindow>

#include "pelmora/appcmds/tests/ProgramWorld.h"
#include "pelmora/appcmds/tests/WaveformSample.h"
#include "pelmora/setdlg/CamCtrl.h"
#include "pelmora/setdlg/ItemListCtrl.h"
#include "pelmora/wave/WaveDoc.h"
#include "platform/window/MessageBox.h"

namespace pelmora::road {
namespace {

constexpr int kFileOpen = 57601;
constexpr int kFileClose = 57602;
constexpr int kProperty = 32786;

TEST(WaveformRoad, AWaveformFileOpensShowsItsPropertyAndClosesThroughTheMenus) {
  const fs::path folder = FreshFolder("waveform");
  const std::string path = (folder / "ramps.vwf").string();
  ASSERT_TRUE(WriteWaveformSample(path));
  platform::window::MessageBoxScript boxes;

  Manager().runOpenFileDialog = [path](std::vector<std::string>& chosen) {
    chosen = {path};
    return true;
  };
  ASSERT_TRUE(ClickMenuItemOnceEnabled(kFileOpen));
  CMWaveDoc* wave = nullptr;
  EXPECT_TRUE(WaitFor([&] { return (wave = dynamic_cast<CMWaveDoc*>(Manager().ActiveDocument())) != nullptr; },
                      std::chrono::seconds(20)));
  Manager().runOpenFileDialog = nullptr;
  ASSERT_NE(wave, nullptr);
  EXPECT_TRUE(wave->HasWaveLink());
  QMdiSubWindow* window = Frame().MdiArea()->activeSubWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->windowTitle().startsWith("ramps")) << window->windowTitle().toStdString();
  // Its row of the item list gives the file's type, as the other files' rows do.
  auto* list = dynamic_cast<CCamCtrl*>(Frame().CamCtrl());
  ASSERT_NE(list, nullptr);
  const int row = list->FindDocumentRow(wave, 0);
  ASSERT_GE(row, 0);
  EXPECT_EQ(list->List()->GetItemText(row, 1), "vwf");
  if (const fs::path out = SampleFolder(); !out.empty()) {
    fs::create_directories(out);
    Frame().resize(1280, 800);
    QApplication::processEvents();
    Frame().grab().save(QString::fromStdString((out / "waveform_window.png").string()));
  }

  bool told = false;
  WhenModal([&told](QWidget* property) {
    told = true;
    property->close();
  });
  ASSERT_TRUE(ClickMenuItemOnceEnabled(kProperty));
  EXPECT_TRUE(WaitFor([&told] { return told; }, std::chrono::seconds(20)));

  ASSERT_TRUE(ClickMenuItemOnceEnabled(kFileClose));
  EXPECT_TRUE(WaitFor([] { return Manager().ActiveDocument() == nullptr; }, std::chrono::seconds(20)));
  for (const auto& box : boxes.calls()) ADD_FAILURE() << "box: " << box.text;
}

}  // namespace
}  // namespace pelmora::road
