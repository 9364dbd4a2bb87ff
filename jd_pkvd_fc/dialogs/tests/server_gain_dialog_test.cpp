// The gain dialog as a client reaches it: the server library registered in a temporary
// registry store and created by ProgID, CustomGainDlg called by dispatch id on this thread,
// the dialog running in this thread's event loop and driven through its controls (found by
// their ids) while it is open. Previews reach the client as Converted with the frame
// developed at the dialog's level; OK commits the level, Cancel develops the opening one again.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <functional>
#include <numeric>

#include "jd_pkvd_fc/com/tests/ServerFixture.h"
#include "jd_pkvd_fc/dialogs/tests/DialogTesting.h"
#include "jd_pkvd_fc/fc/tests/JdFixture.h"
#include "platform/gdi/Bitmap.h"

namespace jd_pkvd_fc::server_test {
namespace {

using jd_pkvd_fc::testing::JdFixtureOptions;
using jd_pkvd_fc::testing::JdRecording;

JdFixtureOptions GreyFrames() {
  JdFixtureOptions o;
  JdRecording probe(o);
  o.frames.assign(2, probe.Mosaic({{400, 400, 400}}));
  return o;
}

// Runs `steps` on the gain dialog (template 203) once it is shown; looks again until it is.
void WhenGainDialogOpens(std::function<void(QWidget&)> steps, int tries = 500) {
  QTimer::singleShot(10, [steps, tries] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->objectName() == "id203" && w->isVisible()) return steps(*w);
    if (tries > 0) WhenGainDialogOpens(steps, tries - 1);
  });
}

class ServerGainDialog : public ServerTest {
 protected:
  ServerGainDialog() : recording(GreyFrames()) {}
  JdRecording recording;
};

TEST_F(ServerGainDialog, PreviewsOnTheFrameCommitsOnOkAndRestoresOnCancel) {
  DispatchDriver d(Create());
  d.setProperty(DISPID_JdPkvdFc_ConversionClass, Variant(int16_t{1}));
  d.call(DISPID_JdPkvdFc_Open, {Variant(recording.path)});
  d.setProperty(DISPID_JdPkvdFc_Brightness, Variant(int16_t{0}));
  ComPtr<ConvertedSink> sink = makeObject<ConvertedSink>();
  std::vector<double> means;  // mean pixel value of each frame announced
  sink->onConverted = [&](int64_t handle) {
    auto* bitmap = reinterpret_cast<platform::gdi::Bitmap*>(static_cast<intptr_t>(handle));
    ASSERT_NE(bitmap, nullptr);
    const size_t bytes = 3 * static_cast<size_t>(bitmap->width()) * static_cast<size_t>(bitmap->height());
    means.push_back(std::accumulate(bitmap->bits(), bitmap->bits() + bytes, 0.0) / static_cast<double>(bytes));
  };
  uint32_t cookie = 0;
  ASSERT_EQ(advise(d.dispatch(), DIID__IJdPkvdFcEvents, sink.get(), &cookie), S_OK);
  d.call(DISPID_JdPkvdFc_Convert);
  ASSERT_EQ(means.size(), 1u);

  WhenGainDialogOpens([](QWidget& dialog) {
    dialog.findChild<QLineEdit*>("id206")->setText("30");
    dialog.findChild<QPushButton*>("id228")->click();  // Preview
    jd_pkvd_fc::dialog_test::SaveScreenshot(dialog, "gain-dialog-from-server");
    dialog.findChild<QPushButton*>("id1")->click();
  });
  EXPECT_EQ(d.call(DISPID_JdPkvdFc_CustomGainDlg).i4(), 1);
  ASSERT_EQ(means.size(), 2u);
  EXPECT_GT(means[1], means[0] + 10);
  EXPECT_EQ(d.getProperty(DISPID_JdPkvdFc_Brightness).i2(), 307);  // 30 x 10.24

  WhenGainDialogOpens([](QWidget& dialog) {
    EXPECT_EQ(dialog.findChild<QLineEdit*>("id206")->text(), "30");
    dialog.findChild<QLineEdit*>("id206")->setText("-50");
    dialog.findChild<QPushButton*>("id228")->click();
    dialog.findChild<QPushButton*>("id2")->click();
  });
  EXPECT_EQ(d.call(DISPID_JdPkvdFc_CustomGainDlg).i4(), 2);
  ASSERT_EQ(means.size(), 4u);
  EXPECT_LT(means[2], means[0]);
  EXPECT_DOUBLE_EQ(means[3], means[1]);  // the opening level developed again
  EXPECT_EQ(d.getProperty(DISPID_JdPkvdFc_Brightness).i2(), 307);
}

}  // namespace
}  // namespace jd_pkvd_fc::server_test
