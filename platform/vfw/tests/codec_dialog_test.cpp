// The codec-choice dialog: codec list, choices into compression options, AVISaveOptions.
#include "platform/vfw/qt/CodecDialog.h"

#include <QApplication>
#include <QTimer>
#include <gtest/gtest.h>

#include "platform/testing/TestApplication.h"

using namespace platform::vfw;

namespace {

QApplication& App() { return platform::testing::TestApplication(); }

TEST(CodecDialog, ChoicesBecomeOptions) {
  App();
  CodecDialog dialog;
  EXPECT_EQ(dialog.handlers(), (std::vector<FOURCC>{kFccDIB, kFccMJPG, kFccVMJP}));
  EXPECT_FALSE(dialog.selectHandler(mmioFOURCC('c', 'v', 'i', 'd')));
  ASSERT_TRUE(dialog.selectHandler(mmioFOURCC('m', 'j', 'p', 'g')));
  dialog.setQuality(50);
  dialog.setKeyFrameEvery(15);
  AVICOMPRESSOPTIONS options;
  dialog.fillOptions(options);
  EXPECT_EQ(options.fccType, streamtypeVIDEO);
  EXPECT_EQ(options.fccHandler, kFccMJPG);
  EXPECT_EQ(options.dwQuality, 5000u);
  EXPECT_EQ(options.dwKeyFrameEvery, 15u);
  EXPECT_EQ(options.dwFlags, AVICOMPRESSF_VALID | AVICOMPRESSF_KEYFRAMES);
  ASSERT_NE(options.lpParms, nullptr);
  EXPECT_EQ(options.cbParms, 4u);
  AVICOMPRESSOPTIONS* list[] = {&options};
  EXPECT_EQ(AVISaveOptionsFree(1, list), AVIERR_OK);
  EXPECT_EQ(options.lpParms, nullptr);
  // The options come back as the dialog's choices.
  options.fccHandler = kFccVMJP;
  options.dwQuality = 9000;
  options.dwFlags = 0;
  dialog.setOptions(options);
  EXPECT_EQ(dialog.handler(), kFccVMJP);
  EXPECT_EQ(dialog.quality(), 90);
  const QPixmap shot = dialog.grab();
  EXPECT_FALSE(shot.isNull());
}

TEST(CodecDialog, SaveOptionsShowsTheInstalledDialog) {
  App();
  AVICOMPRESSOPTIONS options;
  AVICOMPRESSOPTIONS* list[] = {&options};
  PAVISTREAM streams[] = {nullptr};
  EXPECT_EQ(AVISaveOptions(nullptr, 0, 1, streams, list), 0);  // no dialog installed
  InstallCodecDialog();
  options.fccHandler = kFccMJPG;
  QTimer::singleShot(0, [] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* d = qobject_cast<CodecDialog*>(w)) d->accept();
  });
  EXPECT_EQ(AVISaveOptions(nullptr, 0, 1, streams, list), 1);
  EXPECT_EQ(options.fccHandler, kFccMJPG);
  AVISaveOptionsFree(1, list);
  QTimer::singleShot(0, [] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* d = qobject_cast<CodecDialog*>(w)) d->reject();
  });
  EXPECT_EQ(AVISaveOptions(nullptr, 0, 1, streams, list), 0);
  SetSaveOptionsDialog({});
}

}  // namespace
