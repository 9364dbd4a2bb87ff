// The conversion settings dialogs, the quality dialog, the output-type wizard and the
// parameter-file save dialog.
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>

#include "pelmora/conversion/CodecChoice.h"
#include "pelmora/convdlg/ConvDlgTexts.h"
#include "pelmora/convdlg/ConvSettingDlg.h"
#include "common/ui/DialogControls.h"
#include "pelmora/convdlg/FcTypeDlg.h"
#include "pelmora/convdlg/JpegQualityDlg.h"
#include "pelmora/convdlg/tests/TestKit.h"

namespace pelmora::testing {
namespace {

using platform::window::MessageBoxScript;

FCTypeParam Type(int type) {
  FCTypeParam t;
  t.type = type;
  t.codecCode = kFccDib;
  t.quality = 7500;
  return t;
}

TEST(SettingsDialog, UnknownTypeBecomesTheFirstRow) {
  TestEnv env;
  CConvSettingDlg dialog(Type(42), false);
  dialog.CreateChild(nullptr);
  EXPECT_EQ(Control<QComboBox>(&dialog, 1388)->currentIndex(), 0);
  EXPECT_EQ(dialog.GetParam().type, 1);
  EXPECT_TRUE(IsControlEnabled(&dialog, 1391));
  EXPECT_TRUE(IsControlEnabled(&dialog, 1392));
  EXPECT_EQ(ControlText(&dialog, 1389), "(uncompress)");
  EXPECT_EQ(ControlText(&dialog, 1390), "---");
  EXPECT_TRUE(Control<QRadioButton>(&dialog, 1430)->isChecked());
}

TEST(SettingsDialog, EnableRulesByType) {
  TestEnv env;
  struct Case {
    int type;
    bool settings, avi, playback, convRate;
  };
  const Case cases[] = {{1, true, true, true, true},
                        {11, false, false, true, true},
                        {4, true, false, false, true},
                        {3, false, false, false, true},
                        {5, false, false, false, false}};
  for (const Case& c : cases) {
    CConvSettingDlg dialog(Type(c.type), false);
    dialog.CreateChild(nullptr);
    EXPECT_EQ(dialog.GetParam().type, c.type);
    EXPECT_EQ(IsControlEnabled(&dialog, 1391), c.settings) << c.type;
    EXPECT_EQ(IsControlEnabled(&dialog, 1429), c.avi) << c.type;
    EXPECT_EQ(IsControlEnabled(&dialog, 1430), c.avi) << c.type;
    EXPECT_EQ(IsControlEnabled(&dialog, 1392), c.playback) << c.type;
    EXPECT_EQ(IsControlEnabled(&dialog, 1487), c.convRate) << c.type;
  }
  // Every option on: everything enabled, "MJPEG/JPEG".
  CConvSettingDlg all(Type(5), true);
  all.CreateChild(nullptr);
  EXPECT_TRUE(IsControlEnabled(&all, 1487));
  EXPECT_TRUE(IsControlEnabled(&all, 1391));
  EXPECT_EQ(ControlText(&all, 1429), "MJPEG/JPEG");
  EXPECT_EQ(ControlText(&all, 1390), "75");
}

TEST(SettingsDialog, ConversionRateLimit) {
  TestEnv env;
  CConvSettingDlg dialog(Type(1), false);
  dialog.maxConvRate = 100;
  dialog.CreateChild(nullptr);
  auto* rate = Control<QComboBox>(&dialog, 1487);
  rate->setCurrentIndex(rate->findText("200pps"));
  EXPECT_FALSE(dialog.IsConvRateAllowed());
  rate->setCurrentIndex(rate->findText("50pps"));
  EXPECT_TRUE(dialog.IsConvRateAllowed());
  // The recorded-file type allows any rate.
  Control<QComboBox>(&dialog, 1388)->setCurrentIndex(10);
  dialog.OnFormatChanged();
  rate->setCurrentIndex(rate->findText("500pps"));
  EXPECT_TRUE(dialog.IsConvRateAllowed());
  EXPECT_FALSE(IsControlEnabled(&dialog, 1487));
  // A preselected rate: the typed text wins over the list.
  FCTypeParam t = Type(1);
  t.convFrameRate = 60;
  CConvSettingDlg preset(t, false);
  preset.CreateChild(nullptr);
  EXPECT_EQ(preset.GetParam().convFrameRate, 60);
  t.convFrameRate = 77;
  preset.SetSaveParams(t);
  EXPECT_EQ(preset.GetParam().convFrameRate, 77);
}

TEST(SettingsDialog, PlaybackRates) {
  TestEnv env;
  CConvSettingDlg dialog(Type(1), false);
  dialog.CreateChild(nullptr);
  auto* playback = Control<QComboBox>(&dialog, 1392);
  EXPECT_EQ(playback->currentText().toStdString(), "30");
  playback->setEditText("8");
  dialog.OnPlaybackDropDown();
  EXPECT_GE(playback->findText("8"), 0);  // a typed rate stays as an item
  ASSERT_TRUE(dialog.ReadPlaybackRate());
  EXPECT_EQ(dialog.GetParam().aviRate, 8000);
  EXPECT_EQ(dialog.GetParam().aviRateScale, 1000);
  playback->setEditText("abc");
  EXPECT_FALSE(dialog.ReadPlaybackRate());
  EXPECT_EQ(dialog.GetParam().aviRate, 8000);  // unchanged
}

TEST(SettingsDialog, MjpegQualityAndCodecRadios) {
  TestEnv env;
  CConvSettingDlg dialog(Type(1), false);
  dialog.CreateChild(nullptr);
  dialog.OnMjpeg();
  EXPECT_EQ(ControlText(&dialog, 1389), "MJPEG");
  EXPECT_EQ(ControlText(&dialog, 1390), "75");
  EXPECT_TRUE(Control<QRadioButton>(&dialog, 1429)->isChecked());
  std::string caption;
  WhenModal([&](QWidget* w) {
    caption = w->windowTitle().toStdString();
    Control<QSlider>(w, 1169)->setValue(40);
    EXPECT_EQ(ControlText(w, 1171), "40");
    static_cast<QDialog*>(w)->accept();
  });
  dialog.OnSettings();
  EXPECT_EQ(caption, "MJPEG Quality Setting");
  EXPECT_EQ(dialog.GetParam().quality, 4000);
  EXPECT_EQ(ControlText(&dialog, 1390), "40");
  dialog.OnCodec();
  EXPECT_EQ(ControlText(&dialog, 1389), "(uncompress)");
  EXPECT_EQ(dialog.GetParam().softwareMjpeg, 0);

  // JPEG output: its own caption.
  CConvSettingDlg jpeg(Type(4), false);
  jpeg.CreateChild(nullptr);
  WhenModal([&](QWidget* w) {
    caption = w->windowTitle().toStdString();
    static_cast<QDialog*>(w)->reject();
  });
  jpeg.OnSettings();
  EXPECT_EQ(caption, "JPEG Quality Setting");
  EXPECT_EQ(jpeg.GetParam().quality, 7500);  // Cancel changes nothing
}

TEST(SettingsDialog, CodecTestWithoutChooserChangesNothing) {
  TestEnv env;
  MessageBoxScript script;
  CConvSettingDlg dialog(Type(1), false);
  dialog.codecChooserFolder = "/nonexistent-chooser-folder";
  dialog.CreateChild(nullptr);
  dialog.OnSettings();
  EXPECT_EQ(dialog.GetParam().codecCode, kFccDib);
  EXPECT_EQ(Texts(script), std::vector<std::string>{"not vcodec.so"});
}

TEST(SettingsDialog, SaveVariant) {
  TestEnv env;
  env.options.conversion.avi2ChkDisp = 0;
  FCTypeParam t = Type(1);
  t.secondAviFormat = 1;
  CFCSaveSettingDlg dialog(t, false);
  dialog.intermittent = 5;
  dialog.CreateChild(nullptr);
  dialog.show();
  auto* avi2 = Control<QCheckBox>(&dialog, 1791);
  EXPECT_TRUE(avi2->isChecked());
  EXPECT_TRUE(avi2->isVisible());
  EXPECT_FALSE(avi2->isEnabled());
  EXPECT_EQ(Control<QSpinBox>(&dialog, 1765)->value(), 5);
  Control<QComboBox>(&dialog, 1388)->setCurrentIndex(10);  // recorded file
  dialog.OnFormatChanged();
  EXPECT_FALSE(IsControlEnabled(&dialog, 1765));
  // The plain dialog hides the option when the settings say so.
  CConvSettingDlg plain(t, false);
  plain.CreateChild(nullptr);
  plain.show();
  EXPECT_FALSE(Control<QCheckBox>(&plain, 1791)->isVisible());
}

TEST(TypeWizard, OneOkButtonAndBothRateChecks) {
  TestEnv env;
  CFcTypeSheet sheet(Type(1), "Test");
  EXPECT_EQ(sheet.FinishButton()->text().toStdString(), "OK");
  sheet.Page().SetRecordingRate(100);
  sheet.show();
  Control<QComboBox>(&sheet, 1392)->setEditText("-1");
  auto* rate = Control<QComboBox>(&sheet, 1487);
  rate->setCurrentIndex(rate->findText("200pps"));
  {
    MessageBoxScript script;
    EXPECT_FALSE(sheet.Page().OnWizardFinish());
    EXPECT_EQ(Texts(script), (std::vector<std::string>{ConvDlgText(4273), ConvDlgText(4366)}));
  }
  Control<QComboBox>(&sheet, 1392)->setEditText("25");
  rate->setCurrentIndex(rate->findText("50pps"));
  MessageBoxScript script;
  EXPECT_TRUE(sheet.Page().OnWizardFinish());
  EXPECT_TRUE(script.calls().empty());

  sheet.hide();
  WhenModal([](QWidget* w) { Control<QPushButton>(w, 12325)->click(); });
  EXPECT_EQ(sheet.DoModal(), kIdWizFinish);
  EXPECT_EQ(sheet.Page().GetConvRate(), 50);
  WhenModal([](QWidget* w) { Control<QPushButton>(w, 2)->click(); });
  EXPECT_EQ(sheet.DoModal(), kIdCancel);
}

TEST(TypeWizard, WaveBoxAndDeleteSource) {
  TestEnv env;
  env.waveSupport = true;
  {
    CFcTypeSheet save(Type(1), "Test", nullptr, 0, true);
    save.show();
    EXPECT_FALSE(Control<QCheckBox>(&save, 2125)->isVisible());
  }
  CFcTypeSheet plain(Type(1), "Test");
  plain.Page().waveDataPresent = 0;
  plain.show();
  EXPECT_TRUE(Control<QCheckBox>(&plain, 2125)->isVisible());
  EXPECT_FALSE(Control<QCheckBox>(&plain, 2125)->isEnabled());

  // The options page: the delete box asks first.
  CFcTypeDlg page(Type(1), 672);
  page.showFileBoxes = 1;
  page.show();
  EXPECT_EQ(page.windowTitle().toStdString(), "Default Conversion");
  auto* box = Control<QCheckBox>(&page, 1933);
  ASSERT_TRUE(box->isVisible());
  {
    MessageBoxScript script;
    script.answer(platform::window::IDNO);
    box->click();
    EXPECT_FALSE(box->isChecked());
    EXPECT_EQ(page.deleteSource, 0);
  }
  MessageBoxScript script;
  script.answer(platform::window::IDYES);
  box->click();
  EXPECT_TRUE(box->isChecked());
  EXPECT_EQ(page.deleteSource, 1);
  Control<QCheckBox>(&page, 2125)->setEnabled(true);
  Control<QCheckBox>(&page, 2125)->click();
  EXPECT_EQ(page.Settings().WaveformOverlay(), 1);
}

TEST(ParamSaveDialog, BoxStateAndFolder) {
  TestEnv env;
  TempFolder folder;
  CPkvdParamSave dialog(1);
  dialog.setDirectory(QString::fromStdString(folder.Path()));
  EXPECT_TRUE(Control<QCheckBox>(&dialog, 1211)->isChecked());
  // The name is chosen before the dialog shows: once it shows, the file-name field may hold the
  // focus, and a name selected then does not reach the field.
  dialog.selectFile(QString::fromStdString(folder.Path("params")));
  WhenModal([&](QWidget* w) {
    auto* d = static_cast<CPkvdParamSave*>(w);
    Control<QCheckBox>(d, 1211)->setChecked(false);
    EXPECT_EQ(d->GetPathName(), folder.Path("params.fcv"));
    d->accept();
  });
  ASSERT_EQ(dialog.DoModal(), kIdOk);
  EXPECT_EQ(dialog.BoxState(), 0);
  EXPECT_EQ(dialog.GetPathName(), folder.Path("params.fcv"));
}

}  // namespace
}  // namespace pelmora::testing
