// The window's media through the real servers: an AVI file written by the suite through the
// AVI filter server, a recording through the conversion server with and without a
// conversion-parameter file, the limit of recordings open at once, and the information object
// with its errors.

#include <gtest/gtest.h>

#include <QProcess>
#include <QTest>
#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

#include <climits>
#include <cstdlib>

#include "jd_pkvd_fc/com/IJdPkvdFc.h"
#include "jd_pkvd_fc/pkvd/testing/PkvdFixture.h"
#include "lkb/core/VideoInfo.h"
#include "lkb/tests/ui/Fixtures.h"
#include "lkb/ui/CalForms.h"
#include "lkb/ui/ImageView.h"
#include "lkb/ui/PkvdSource.h"
#include "lkb/ui/VideoForm.h"
#include "platform/com/activation.h"
#include "platform/registry/registry.h"
#include "platform/vfw/vfw.h"
#include "platform/window/MessageBox.h"
#include "ulvolib/avi/AVI2.h"

namespace lkb {
namespace {

namespace fs = std::filesystem;
namespace vfw = platform::vfw;
using jd_pkvd_fc::testing::PkvdFileBuilder;
using jd_pkvd_fc::testing::RecordBuilder;

constexpr int kWidth = 64, kHeight = 48;

std::string serverPath(const char* name) {
  const char* bin = std::getenv("TORMAVEX_BIN_DIR");
  const std::string path = std::string(bin ? bin : ".") + "/" + name;
  char resolved[PATH_MAX];
  return realpath(path.c_str(), resolved) ? resolved : path;
}

// An uncompressed AVI of `frames` frames at 25 fps.
fs::path writeAvi(const fs::path& file, int frames) {
  ulvo::AVI2 avi(file.string(), ulvo::kOpenWrite);
  vfw::AVISTREAMINFO info;
  info.fccType = vfw::streamtypeVIDEO;
  info.dwScale = 1;
  info.dwRate = 25;
  info.rcFrame = {0, 0, kWidth, kHeight};
  ulvo::CreateParams p;
  p.streamInfo = &info;
  EXPECT_EQ(avi.Create(p), 1);
  std::vector<uint8_t> f(static_cast<size_t>(kWidth) * kHeight * 3, 0);
  for (int n = 0; n < frames; ++n) {
    std::fill(f.begin(), f.end(), static_cast<uint8_t>(40 + n * 10));
    EXPECT_EQ(avi.AddFrame(f.data(), static_cast<uint32_t>(f.size())), 1);
  }
  EXPECT_EQ(avi.Close(), 1);
  return file;
}

// A small recording of one block, frames -2 … 5 of 64 × 48 packed 10-bit pixels at 500 fps.
fs::path writeRecording(const fs::path& file) {
  constexpr uint32_t frameBytes = kWidth * kHeight * 10 / 8;
  RecordBuilder gen(576);
  gen.CommonHeader("GENP", 576, "jd_gn_gen").BE32(64, 0x00020305).Chars(80, "jdr5");
  RecordBuilder play(1648);
  play.CommonHeader("PLAY", 1648, "jd_gn_com").BE16(162, 2).BE32(164, 100).BE16(184, 1);
  play.BE16(186, 1).BE16(1590, 3).BE16(1626, 1).BE32(1632, 500);
  play.BE16(272 + 2, 1).S32(272 + 4, -2).S32(272 + 8, 5).S32(272 + 12, -2).S32(272 + 16, 5);
  play.Stamp(272 + 32, 2024, 3, 5, 6, 7, 8, 9, 0);
  RecordBuilder fsz(400);
  fsz.CommonHeader("FSZP", 400, "jd_gn_fsz").BE32(48, 500).BE16(52, kWidth).BE16(54, kHeight);
  fsz.BE16(60, kWidth).BE16(62, kHeight).BE32(96, frameBytes);
  RecordBuilder fpn(128);
  fpn.CommonHeader("FPNP", 128, "FPN4");
  RecordBuilder dsp(80);
  dsp.CommonHeader("DSPP", 80, "DSP ");
  std::vector<uint8_t> frames;
  for (int k = 0; k < 8; ++k) frames.insert(frames.end(), frameBytes, static_cast<uint8_t>(k * 20 + 30));
  PkvdFileBuilder b;
  b.Add("GENP", 0x10000, gen.Build())
      .Add("PLAY", 0x10000, play.Build())
      .Add("FSZP", 0x10000, fsz.Build())
      .Add("FPNP", 0x10000, fpn.Build())
      .Add("DSPP", 0x10000, dsp.Build())
      .Add("FRAM", 0x10000, frames);
  b.WriteTo(file.string());
  return file;
}

class MediaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::isolate(program, folder.path());
    ASSERT_EQ(platform::com::registerServerLibrary(serverPath("Reelscope.so")), platform::com::S_OK);
    ASSERT_EQ(platform::com::registerServerLibrary(serverPath("JD_PKVD_FC.so")),
              platform::com::S_OK);
    media = folder.path() / "media";
    fs::create_directories(media);
  }
  std::unique_ptr<TVideoForm> open(const TLKBInfo& request, bool expect = true) {
    auto form = std::make_unique<TVideoForm>(program, nullptr);
    form->setAttribute(Qt::WA_DeleteOnClose, false);
    EXPECT_EQ(form->load(request), expect) << request.fileName;
    return form;
  }
  fs::path fcv(const std::string& name, const std::string& text) {
    const fs::path p = media / name;
    testing::writeText(p, text);
    return p;
  }

  testing::TempFolder folder;
  LkbProgram program;
  fs::path media;
  platform::window::MessageBoxScript boxes;
};

template <class T>
T* child(QWidget& w, const char* name) {
  T* c = w.findChild<T*>(name);
  EXPECT_NE(c, nullptr) << name;
  return c;
}

TEST_F(MediaTest, AviFileOpensWithItsCountRateAndSize) {
  const fs::path avi = writeAvi(media / "clip.avi", 12);
  auto form = open({avi.string(), "", 3});
  EXPECT_EQ(form->timeBase().frameCount, 12);
  EXPECT_EQ(form->timeBase().frameRate, 25);
  EXPECT_EQ(form->currentIndex(), 3);
  ASSERT_EQ(form->frame().size(), QSize(kWidth, kHeight));
  EXPECT_NEAR(qRed(form->frame().pixel(10, 10)), 70, 2);
  form->showFrame(11);
  EXPECT_NEAR(qGreen(form->frame().pixel(10, 10)), 150, 2);
  EXPECT_FALSE(form->hasRecordingInformation());
}

// An AVI file through the AVI filter server as a user steps it: "Local Step" clicked three
// times from the first frame shows the file's fourth frame, as the AVI container reads it.
TEST_F(MediaTest, AviFramesStepByClicksThroughTheFilterServer) {
  const fs::path file = writeAvi(media / "steps.avi", 12);
  auto form = open({file.string(), "", 0});
  form->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
  for (int i = 0; i < 3; ++i) QTest::mouseClick(child<QToolButton>(*form, "stepFbut"), Qt::LeftButton);
  EXPECT_EQ(form->currentIndex(), 3);
  ulvo::AVI2 avi(file.string(), ulvo::kOpenRead);
  ASSERT_NE(avi.Parse(), 0);
  uint8_t format[64] = {};
  uint32_t size = sizeof format;
  ASSERT_NE(avi.GetOutputFormat(format, size, 0), 0);
  std::vector<uint8_t> bits(static_cast<size_t>(kWidth) * kHeight * 3);
  ASSERT_NE(avi.ReadFrame(0, 3, format, bits.data(), bits.size()), 0);
  const QRgb shown = form->frame().pixel(10, 10);
  EXPECT_EQ(qRed(shown), bits[2]);
  EXPECT_EQ(qGreen(shown), bits[1]);
  EXPECT_EQ(qBlue(shown), bits[0]);
  EXPECT_EQ(bits[0], 70);
}

TEST_F(MediaTest, VelocityBetweenTwoFramesOfAnAvi) {
  const fs::path avi = writeAvi(media / "move.avi", 12);
  auto form = open({avi.string(), "", 0});
  form->findChild<QToolButton*>("VelocityBtn")->setChecked(true);
  form->clickMain({10, 10});
  form->clickMain({20, 10});  // same frame
  ASSERT_EQ(boxes.calls().size(), 1u);
  EXPECT_EQ(boxes.calls()[0].text, "Please add a point on the other frame.");
  for (int i = 0; i < 5; ++i) form->stepLocal(true);
  form->clickMain({20, 10});
  EXPECT_EQ(form->findChild<QLineEdit*>("VelLengthEdit")->text(), "10");
  EXPECT_EQ(form->findChild<QLineEdit*>("VelocityEdit")->text(), "50");  // 10 pixels in 0.2 s
  EXPECT_EQ(form->findChild<QLabel*>("VelUnitLabel")->text(), "pixel/s");
  form->findChild<QToolButton*>("VelocityBtn")->setChecked(false);
  bool logged = false;
  for (const auto& l : form->log().lines()) logged |= l == "Average Velocity = 50 pixel/s";
  EXPECT_TRUE(logged);
}

TEST_F(MediaTest, AviSideFileNamesTheCameraAndAPlainTextRefusesTheFile) {
  const fs::path avi = writeAvi(media / "cam.avi", 4);
  testing::writeText(media / "cam_avi.txt",
                     "Type: DRV-9\r\nFrame_Rate: 2000\r\nConversion Range : -10  -> 20\r\n"
                     "Rec_Time: 98/03/05 10:11:12\r\n");
  const TVideoInfo info(avi.string());
  EXPECT_EQ(info.cameraType, "DRV-9");
  EXPECT_EQ(info.frameRateNumerator, 2000);
  EXPECT_EQ(info.conversionBegin, -10);
  EXPECT_EQ(info.conversionEnd, 20);
  EXPECT_EQ(info.triggerFrame, 10);
  EXPECT_EQ(info.timeZeroFrame, 10);
  EXPECT_EQ(info.recordingTime, "1998/03/05 10:11:12");
  EXPECT_EQ(info.shutterSpeed, "NoMatch");
  auto form = open({avi.string(), "", 0});
  EXPECT_EQ(form->timeBase().frameRate, 2000);  // the side file's rate and range
  EXPECT_EQ(form->timeBase().frameOffset, -10);
  EXPECT_TRUE(form->hasRecordingInformation());
  EXPECT_EQ(form->findChild<QLineEdit*>("ImagerModelEdit")->text(), "DRV-9");
  // Changing the rate of a medium with camera information asks first; No keeps it.
  boxes.answer(platform::window::IDNO);
  form->changeFrameRate("100");
  EXPECT_EQ(form->timeBase().frameRate, 2000);
  ASSERT_FALSE(boxes.calls().empty());
  EXPECT_EQ(boxes.calls().back().caption, "Confirmation");

  const fs::path other = writeAvi(media / "other.avi", 2);
  testing::writeText(media / "other.txt", "not this file's information\n");
  try {
    TVideoInfo bad(other.string());
    ADD_FAILURE() << "no error";
  } catch (const EVideoInfo& e) {
    EXPECT_STREQ(e.what(), "Can't create TVideoInfo");
  }
  boxes.clear();
  open({other.string(), "", 0}, false);
  ASSERT_EQ(boxes.calls().size(), 1u);
  EXPECT_EQ(boxes.calls()[0].text, "Can't create TVideoInfo");
}

TEST_F(MediaTest, VideoInfoErrors) {
  const std::string missing = (media / "none.avi").string();
  EXPECT_THROW(TVideoInfo{missing}, EVideoInfoFileNotFound);
  const fs::path mov = media / "clip.mov";
  testing::writeText(mov, "x");
  try {
    TVideoInfo info(mov.string());
    ADD_FAILURE();
  } catch (const EVideoInfo& e) {
    EXPECT_EQ(std::string(e.what()), "Unknown video type of '" + mov.string() + "'");
  }
  const fs::path broken = media / "broken.avi";
  testing::writeText(broken, "RIFF but not really");
  EXPECT_THROW(TVideoInfo{broken.string()}, EVideoInfoFileOpen);
  const fs::path brokenPkv = media / "broken.pkv";
  testing::writeText(brokenPkv, "nothing");
  EXPECT_THROW(TVideoInfo{brokenPkv.string()}, EVideoInfoFileOpen);
  // The server's time ends in milliseconds and a count of 0.84 µs steps.
  EXPECT_EQ(pkvdRecordingTime("2079/07/04 08:09:10 123 420"), "2079/07/04 08:09:10.123500");
  EXPECT_EQ(pkvdRecordingTime("2079/07/04 08:09:10"), "");
}

TEST_F(MediaTest, RecordingThroughTheConversionServer) {
  const fs::path rec = writeRecording(media / "rec.pkv");
  auto plain = open({rec.string(), "", 0});
  EXPECT_EQ(plain->timeBase().frameCount, 8);
  EXPECT_EQ(plain->timeBase().frameOffset, -2);
  EXPECT_EQ(plain->timeBase().frameRate, 500);
  EXPECT_EQ(plain->currentIndex(), 2);  // frame number 0 is index 2
  EXPECT_EQ(plain->frame().size(), QSize(kWidth, kHeight));
  EXPECT_TRUE(plain->hasRecordingInformation());

  const struct {
    std::string text;
    QSize size;
  } cases[] = {
      {"CONVERT_ANGLE=90\n", QSize(kHeight, kWidth)},
      {"CUT_SEL=1\nCRECT_X=100\nCRECT_Y=50\nCRECT_W=10\nCRECT_H=10\n", QSize(640, 480)},
      {"CUT_SEL=1\nCRECT_X=100\nCRECT_Y=50\nCRECT_W=10\nCRECT_H=10\nRESIZE_SEL=1\n",
       QSize(320, 240)},
  };
  for (const auto& c : cases) {
    const fs::path p = fcv("geometry.fcv", "[CONV]\n" + c.text);
    auto form = open({rec.string(), p.string(), 0});
    EXPECT_EQ(form->frame().size(), c.size) << c.text;
    bool logged = false;
    for (const auto& l : form->log().lines()) logged |= l == "Load geometry.fcv .";
    EXPECT_TRUE(logged);
  }
}

TEST_F(MediaTest, ParameterFileValuesReachTheServer) {
  const fs::path rec = writeRecording(media / "rec.pkv");
  // Without a parameter file a JD recording develops with the main program's settings: its
  // colour-matrix setting is off (the server's own is on); a parameter file's value wins.
  {
    PkvdSource plain;
    ASSERT_TRUE(plain.open(rec.string(), ""));
    int32_t matrix = -1;
    plain.server()->get_RGBMatrixCorrect(&matrix);
    EXPECT_EQ(matrix, kMainProgramRgbMatrix);
    ASSERT_TRUE(plain.changeMethod(3));
    plain.server()->get_RGBMatrixCorrect(&matrix);
    EXPECT_EQ(matrix, kMainProgramRgbMatrix);
    PkvdSource withFile;
    ASSERT_TRUE(withFile.open(rec.string(), fcv("matrix.fcv", "RGB_MATRIX=1\n").string()));
    withFile.server()->get_RGBMatrixCorrect(&matrix);
    EXPECT_EQ(matrix, 1);
  }
  auto gainOf = [&](const std::string& line) {
    PkvdSource source;
    const fs::path p = fcv("gain.fcv", line + "\n");
    EXPECT_TRUE(source.open(rec.string(), p.string()));
    int16_t gain = -1;
    source.server()->get_Gain(&gain);
    return gain;
  };
  PkvdSource reference;
  ASSERT_TRUE(reference.open(rec.string(), ""));
  int16_t serverDefault = -1;
  reference.server()->get_Gain(&serverDefault);
  EXPECT_EQ(gainOf("GAIN_SEL=HIGH"), 12);
  EXPECT_EQ(gainOf("GAIN_SEL=12"), 12);
  EXPECT_EQ(gainOf("GAIN_SEL="), serverDefault);

  PkvdSource lut;
  const fs::path p = fcv("lut.fcv", "LUT_SEL=CUSTOM\nCUSTOM_LUT_MAX=200\n");
  ASSERT_TRUE(lut.open(rec.string(), p.string()));
  int16_t sel = -1, max = -1;
  lut.server()->get_LutSel(&sel);
  lut.server()->get_CustomLutMax(&max);
  EXPECT_EQ(sel, 2);
  EXPECT_EQ(max, 200);
}

TEST_F(MediaTest, ConversionPageAndCustomWhiteBalancePick) {
  const fs::path rec = writeRecording(media / "rec.pkv");
  auto form = open({rec.string(), "", 0});
  ASSERT_NE(form->pkvd(), nullptr);
  // The page of recorded files shows, with the server's values.
  EXPECT_TRUE(form->pkvdPage()->isEnabled());
  auto* panel = form->findChild<QTabWidget*>("Sidepanel");
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->isTabVisible(TVideoForm::kPkvdPageIndex));
  const PkvdSource::Settings st = form->pkvd()->settings();
  auto* gainRadio =
      form->findChild<QRadioButton*>(QString("Gain_%1").arg(st.gain));
  ASSERT_NE(gainRadio, nullptr);
  EXPECT_TRUE(gainRadio->isChecked());

  form->findChild<QRadioButton*>("Gain_12")->setChecked(true);
  EXPECT_EQ(form->pkvd()->settings().gain, 12);

  form->findChild<QRadioButton*>("WhiteBalance_0")->setChecked(true);
  auto* pick = form->findChild<QToolButton*>("SetCustomWBBut");
  ASSERT_TRUE(pick->isEnabled());
  pick->setChecked(true);
  EXPECT_TRUE(form->customWhiteBalanceArmed());
  form->clickMain({10, 20});
  EXPECT_FALSE(form->customWhiteBalanceArmed());
  EXPECT_FALSE(pick->isChecked());
  form->findChild<QRadioButton*>("WhiteBalance_2")->setChecked(true);
  EXPECT_FALSE(pick->isEnabled());

  // A method the server refuses is put back, with the message.
  const int method = form->pkvd()->settings().conversionClass;
  boxes.clear();
  EXPECT_FALSE(form->changeConversionMethod(99));
  ASSERT_EQ(boxes.calls().size(), 1u);
  EXPECT_EQ(boxes.calls()[0].text, "This method is not supported.");
  EXPECT_EQ(form->pkvd()->settings().conversionClass, method);
  EXPECT_EQ(form->frame().size(), QSize(kWidth, kHeight));
}

// LKB's main job as a user does it, with mouse and keys only: a generated recording opens, a
// calibration by two points of the frame and a typed distance, then a length run of two points
// that reads in the calibrated unit; the frame stays where it is while the points are picked.
TEST_F(MediaTest, MeasuresACalibratedLengthByMouseAndKeys) {
  const std::string bin = std::getenv("TORMAVEX_BIN_DIR") ? std::getenv("TORMAVEX_BIN_DIR") : ".";
  ASSERT_EQ(QProcess::execute(QString::fromStdString(bin + "/pkvdsample"), {QString::fromStdString(media.string())}), 0);
  auto form = open({(media / "colour-bars.pkv").string(), "", 0});
  form->resize(1100, 640);
  form->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
  QWidget* view = form->mainView()->viewport();
  const auto scroll = [&] { return QPointF(form->mainView()->scrollX(), form->mainView()->scrollY()); };
  // Where the frame is on the screen: the view's place in the window and its scroll offset.
  const auto place = [&] { return std::make_pair(view->mapTo(form.get(), QPoint(0, 0)), scroll()); };
  const auto still = place();
  auto click = [&](const char* name) { QTest::mouseClick(child<QAbstractButton>(*form, name), Qt::LeftButton); };
  // A point of the frame: the view position that shows it.
  const ViewPlacement at0 = form->mainView()->placement();
  auto pick = [&](QPoint pixel) {
    const QPoint at(static_cast<int>((pixel.x() - at0.scrollX) * at0.zoom), static_cast<int>((pixel.y() - at0.scrollY) * at0.zoom));
    QTest::mouseMove(view, at);
    QTest::mouseClick(view, Qt::LeftButton, {}, at);
    EXPECT_EQ(place(), still) << "the frame moved at " << pixel.x() << "," << pixel.y();
  };

  click("CalibrationButton");
  pick({100, 100});
  pick({300, 100});  // 200 pixels apart
  form->dialogHook = [](QDialog& d) {
    auto& cal = static_cast<TCalForm&>(d);
    QTest::mouseClick(cal.distanceEdit(), Qt::LeftButton);
    QTest::keyClick(cal.distanceEdit(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(cal.distanceEdit(), "50");
    cal.unitCombo()->setFocus();
    const int mm = cal.unitCombo()->findText("mm");
    ASSERT_GE(mm, 0);
    while (cal.unitCombo()->currentIndex() != mm)
      QTest::keyClick(cal.unitCombo(), cal.unitCombo()->currentIndex() < mm ? Qt::Key_Down : Qt::Key_Up);
    QTest::mouseClick(cal.okButton(), Qt::LeftButton);
  };
  click("WorkOutButton");
  EXPECT_EQ(program.calibration.CalUnits, "mm");
  EXPECT_FLOAT_EQ(program.calibration.CalFactor, 4.0f);

  click("LengthButton");
  pick({100, 300});
  pick({100 + 96, 300 + 128});  // 160 pixels: 40 mm
  EXPECT_EQ(child<QLineEdit>(*form, "DistanceEdit")->text(), "40");
  form->grab().save(QString::fromStdString((testing::outputFolder() / "video_window_length_run.png").string()));
  click("LengthButton");
  // The page of recorded files, chosen by its tab: the server's settings.
  auto* panel = child<QTabWidget>(*form, "Sidepanel");
  QTest::mouseClick(panel->tabBar(), Qt::LeftButton, {}, panel->tabBar()->tabRect(TVideoForm::kPkvdPageIndex).center());
  EXPECT_EQ(panel->currentIndex(), TVideoForm::kPkvdPageIndex);
  EXPECT_TRUE(child<QRadioButton>(*form, "ConversionClass_2")->isChecked());
  form->grab().save(QString::fromStdString((testing::outputFolder() / "video_window_pkvd_settings.png").string()));
  bool logged = false;
  for (const auto& l : form->log().lines()) logged |= l == "Total Length = 40 mm";
  EXPECT_TRUE(logged);
}

TEST_F(MediaTest, RecordingsOpenAtOnceAreLimited) {
  platform::registry::Key key;
  ASSERT_EQ(platform::registry::createKey(platform::registry::Root::LocalMachine,
                                          "SOFTWARE\\vey\\JD_PKVD_FC", key),
            platform::registry::kSuccess);
  ASSERT_EQ(key.setDword("MaxOpenCount", 1), platform::registry::kSuccess);
  const fs::path rec = writeRecording(media / "rec.pkv");
  auto first = open({rec.string(), "", 0});
  open({rec.string(), "", 0}, false);
  ASSERT_FALSE(boxes.calls().empty());
  EXPECT_EQ(boxes.calls().back().text,
            "The number of the PKVD image which can be displayed simultaneously is 1");
  first->close();
  auto again = open({rec.string(), "", 0});
}

}  // namespace
}  // namespace lkb
