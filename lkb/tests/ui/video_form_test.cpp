// The video window over a numbered BMP sequence: loading and the first frame, zoom limits,
// local playback, frame-rate changes, measurement runs by clicks with their log, both
// calibration dialogs, the overlays and the image save.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStandardPaths>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <fstream>
#include <sstream>

#include "lkb/tests/ui/Fixtures.h"
#include "lkb/ui/CalForms.h"
#include "lkb/ui/ImageView.h"
#include "lkb/ui/SelectionTrackBar.h"
#include "lkb/ui/VideoForm.h"
#include "platform/window/MessageBox.h"

namespace lkb {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;

class VideoFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::isolate(program, folder.path());
    first = testing::writeSequence(folder.path() / "media", "shot", 10, 320, 240);
  }
  // A loaded window; the caller owns it.
  std::unique_ptr<TVideoForm> open(int frameNumber = 0) {
    auto form = std::make_unique<TVideoForm>(program, nullptr);
    form->setAttribute(Qt::WA_DeleteOnClose, false);
    TLKBInfo request{first.string(), "", frameNumber};
    EXPECT_TRUE(form->load(request));
    form->resize(1000, 700);
    return form;
  }
  template <class T>
  T* child(QWidget& w, const char* name) {
    T* c = w.findChild<T*>(name);
    EXPECT_NE(c, nullptr) << name;
    return c;
  }
  std::string logText(TVideoForm& form) {
    std::string all;
    for (const auto& l : form.log().lines()) all += l + "\n";
    return all;
  }

  TempFolder folder;
  LkbProgram program;
  fs::path first;
  platform::window::MessageBoxScript boxes;
};

TEST_F(VideoFormTest, LoadsTheSequenceAndStartsAtTheRequestedFrame) {
  const struct {
    int frameNumber;
    int index;
  } cases[] = {{0, 0}, {3, 3}, {-5, 0}, {50, 9}};
  for (const auto& c : cases) {
    auto form = open(c.frameNumber);
    EXPECT_EQ(form->currentIndex(), c.index) << c.frameNumber;
    EXPECT_EQ(form->timeBase().frameCount, 10);
    EXPECT_EQ(form->timeBase().frameRate, 1000);
    EXPECT_EQ(form->windowTitle().toStdString(), first.string());
    EXPECT_EQ(form->frame().size(), QSize(320, 240));
    EXPECT_EQ(form->statusText(0), QString::number(c.index));
    EXPECT_EQ(form->statusText(2).toStdString(),
              "shot_000" + std::to_string(c.index) + ".bmp");
  }
  EXPECT_NE(logText(*open()).find("FileName = " + first.string()), std::string::npos);
}

TEST_F(VideoFormTest, TiffAndJpegSequencesInTheirOrder) {
  const fs::path dir = folder.path() / "seq";
  fs::create_directories(dir);
  const char* tiffs[] = {"a+0001.tif", "a-0001.tif", "a+0000.tif", "a-0002.tif"};
  for (int i = 0; i < 4; ++i)
    testing::testFrame(40, 30, i).save(QString::fromStdString((dir / tiffs[i]).string()), "TIFF");
  for (const char* name : {"b_9.jpg", "b_10.jpg"})
    testing::testFrame(40, 30, 0).save(QString::fromStdString((dir / name).string()), "JPEG");
  const struct {
    const char* open;
    std::vector<std::string> order;
  } cases[] = {
      {"a+0000.tif", {"a-0002.tif", "a-0001.tif", "a+0000.tif", "a+0001.tif"}},
      {"b_9.jpg", {"b_10.jpg", "b_9.jpg"}},
  };
  for (const auto& c : cases) {
    TVideoForm form(program, nullptr);
    form.setAttribute(Qt::WA_DeleteOnClose, false);
    ASSERT_TRUE(form.load({(dir / c.open).string(), "", 0})) << c.open;
    ASSERT_EQ(form.timeBase().frameCount, static_cast<int>(c.order.size()));
    for (size_t i = 0; i < c.order.size(); ++i) {
      form.showFrame(static_cast<int>(i));
      EXPECT_EQ(form.statusText(2).toStdString(), c.order[i]);
      EXPECT_EQ(form.frame().size(), QSize(40, 30));
      if (std::string(c.open).ends_with(".tif")) {  // exact, neither flipped nor swapped
        const QImage source = testing::testFrame(40, 30, 0);
        for (const QPoint p : {QPoint(1, 1), QPoint(39, 29), QPoint(39, 0)})
          EXPECT_EQ(form.frame().pixel(p), source.pixel(p)) << c.order[i];
      }
    }
  }
}

TEST_F(VideoFormTest, RefusesWhatItCannotOpen) {
  const fs::path plain = folder.path() / "media" / "plain.bmp";
  testing::testFrame(8, 8, 0).save(QString::fromStdString(plain.string()), "BMP");
  const fs::path text = folder.path() / "media" / "notes.txt";
  testing::writeText(text, "x");
  for (const fs::path& p : {plain, text}) {
    TVideoForm form(program, nullptr);
    form.setAttribute(Qt::WA_DeleteOnClose, false);
    boxes.clear();
    EXPECT_FALSE(form.load({p.string(), "", 0})) << p;
    ASSERT_EQ(boxes.calls().size(), 1u);
    EXPECT_EQ(boxes.calls()[0].text, "Failed to load " + p.filename().string() + ".");
  }
}

TEST_F(VideoFormTest, ZoomStaysWithinItsLimits) {
  auto form = open();
  const struct {
    double start;
    bool in;
    double expected;
  } cases[] = {{1.0, true, 1.1}, {9.95, true, 9.95}, {0.15, false, 0.15}, {0.3, false, 0.2}};
  for (const auto& c : cases) {
    form->setZoom(c.start);
    c.in ? form->zoomIn() : form->zoomOut();
    EXPECT_NEAR(form->zoom(), c.expected, 1e-9) << c.start;
  }
  form->setZoom(20);
  EXPECT_NEAR(form->zoom(), 0.2, 1e-9);
  form->setZoom(2.5);
  EXPECT_EQ(form->statusText(4), "Zoom: 2.5");
  form->resizeAndUnzoom();
  EXPECT_EQ(form->zoom(), 1.0);
}

TEST_F(VideoFormTest, ZoomScaleSpinAndFullScreen) {
  auto form = open();
  form->show();
  child<QDoubleSpinBox>(*form, "ZoomScaleSpin")->setValue(2.5);
  EXPECT_EQ(form->zoom(), 2.5);
  EXPECT_EQ(child<QToolButton>(*form, "Zoom")->toolTip(), "x 2.5");
  form->resizeAndUnzoom();
  child<QToolButton>(*form, "Zoom")->click();
  EXPECT_EQ(form->zoom(), 2.5);

  QTest::keyClick(form.get(), Qt::Key_Return, Qt::AltModifier);
  QWidget* full = form->fullScreenView();
  ASSERT_NE(full, nullptr);
  EXPECT_TRUE(full->isVisible());
  form->showFrame(5);
  EXPECT_EQ(form->statusText(0), "5");
  QTest::keyClick(full, Qt::Key_Escape);
  EXPECT_FALSE(full->isVisible());
}

TEST_F(VideoFormTest, LocalPlaybackStopsAtTheEndsAndLoops) {
  auto form = open(3);
  form->playLocal(false);
  for (int i = 0; i < 5; ++i) form->localTick();
  EXPECT_FALSE(form->localPlaying());
  EXPECT_EQ(form->currentIndex(), 0);
  EXPECT_EQ(form->currentTime(), form->timeBase().timeOf(0));
  form->playLocal(true);
  for (int i = 0; i < 12; ++i) form->localTick();
  EXPECT_FALSE(form->localPlaying());
  EXPECT_EQ(form->currentIndex(), 9);
  form->stepLocal(true);
  EXPECT_EQ(form->currentIndex(), 9);
  form->stepLocal(false);
  EXPECT_EQ(form->currentIndex(), 8);
  EXPECT_FALSE(form->synchronised());

  // Rewind and the local track bar move the current time with the frame: the loop marks and
  // the points taken afterwards carry the time of the frame shown.
  child<QToolButton>(*form, "RewBut")->click();
  EXPECT_EQ(form->currentIndex(), 0);
  EXPECT_EQ(form->currentTime(), form->timeBase().timeOf(0));
  child<QToolButton>(*form, "ToolButton15")->click();
  EXPECT_EQ(child<QLineEdit>(*form, "inEdit")->text(), "0");
  child<QSlider>(*form, "localtrackbar")->setValue(8);  // the frame before the rewind
  EXPECT_EQ(form->currentIndex(), 8);
  EXPECT_EQ(form->currentTime(), form->timeBase().timeOf(8));
  child<QToolButton>(*form, "ToolButton16")->click();
  EXPECT_EQ(child<QLineEdit>(*form, "outedit")->text(), "0.008");

  // The local bar shows the loop as its selection; Local Reset clears it.
  auto* local = child<SelectionTrackBar>(*form, "localtrackbar");
  EXPECT_EQ(local->selStart(), 0);
  EXPECT_EQ(local->selEnd(), 8);
  EXPECT_TRUE(local->selectionShown());
  const auto selectionPixels = [](const QImage& image) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        n += (image.pixel(x, y) & 0xffffff) == (SelectionTrackBar::kSelectionColour & 0xffffff);
    return n;
  };
  const QImage drawn = local->grab().toImage();
  // The band runs over most of the bar (frames 0 to 8 of 0 to 9).
  EXPECT_GT(selectionPixels(drawn), local->width() / 2);
  child<QToolBar>(*form, "ToolBar3")->grab().save(
      QString::fromStdString((testing::outputFolder() / "local_bar_loop.png").string()));
  child<QToolButton>(*form, "ToolButton17")->click();
  EXPECT_EQ(local->selStart(), 0);
  EXPECT_EQ(local->selEnd(), 0);
  EXPECT_FALSE(local->selectionShown());
  EXPECT_EQ(selectionPixels(local->grab().toImage()), 0);
}

TEST_F(VideoFormTest, FrameRateChangeTakesNumbersAndLogsThem) {
  auto form = open();
  auto* combo = child<QComboBox>(*form, "fpscombo");
  auto* combo2 = child<QComboBox>(*form, "FpsCombo2");
  form->changeFrameRate("abc");
  EXPECT_EQ(combo->currentText(), "1000");
  EXPECT_EQ(combo2->currentText(), "1000");
  form->changeFrameRate("0");
  EXPECT_EQ(form->timeBase().frameRate, 1000);
  form->changeFrameRate("500");
  EXPECT_EQ(form->timeBase().frameRate, 500);
  EXPECT_EQ(combo2->currentText(), "500");
  EXPECT_NE(logText(*form).find(" Set FFrame Rate \n*****************************\n"
                                "FrameRate = 500 fps\n"),
            std::string::npos);
}

TEST_F(VideoFormTest, LengthRunByClicksWithMarkersOverlaysAndLog) {
  auto form = open();
  form->show();
  auto* length = child<QToolButton>(*form, "LengthButton");
  length->setChecked(true);
  EXPECT_FALSE(child<QToolButton>(*form, "AreaButton")->isEnabled());
  EXPECT_TRUE(child<QPushButton>(*form, "LengthResetButton")->isEnabled());
  EXPECT_EQ(child<QLabel>(*form, "pnlHelper")->text(), "Please select 1st point on image");
  form->clickMain({10, 10});
  form->clickMain({40, 50});
  EXPECT_EQ(child<QLineEdit>(*form, "DistanceEdit")->text(), "50");
  form->clickMain({40, 60});
  EXPECT_EQ(child<QLineEdit>(*form, "DistanceEdit")->text(), "60");
  // Shift: from (40, 60) towards (90, 64) stays on the row.
  form->clickMain({90, 64}, Qt::ShiftModifier);
  EXPECT_EQ(form->session().points().back().Y, 60);
  EXPECT_EQ(child<QLineEdit>(*form, "DistanceEdit")->text(), "110");

  form->setShowTiles(true);
  form->setShowCircles(true);
  form->setOrigin(160, 120);
  form->grab().save(QString::fromStdString((testing::outputFolder() /
                                            "video_window_markers_tiles_circles.png").string()));

  length->setChecked(false);
  EXPECT_TRUE(child<QToolButton>(*form, "AreaButton")->isEnabled());
  EXPECT_TRUE(form->session().points().empty());
  const std::string log = logText(*form);
  EXPECT_NE(log.find(" LENGTH MEASUREMENT"), std::string::npos);
  EXPECT_NE(log.find("Point1:  X 10  Y 10  FFrame 0  Time 0 msec"), std::string::npos);
  EXPECT_NE(log.find("Total Length = 110 pixel"), std::string::npos);

  const fs::path saved = testing::outputFolder() / proposedLogName(first);
  EXPECT_EQ(saved.filename(), "shot_0000_LKB_Result.txt");
  ASSERT_TRUE(form->saveLogTo(saved.string()));
  std::ifstream in(saved, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  EXPECT_NE(bytes.str().find("Total Length = 110 pixel\r\n"), std::string::npos);

  boxes.answer(platform::window::IDYES);
  child<QPushButton>(*form, "btnClearAllLog")->click();
  EXPECT_EQ(logText(*form).find("LENGTH"), std::string::npos);
  EXPECT_NE(logText(*form).find("L.K.B. MEASUREMENT LOGFILE"), std::string::npos);

  auto* panel = child<QWidget>(*form, "pnlAnalysis");
  child<QPushButton>(*form, "btnLogSizeChange")->click();
  EXPECT_FALSE(panel->isVisible());
  child<QPushButton>(*form, "btnLogSizeChange")->click();
  EXPECT_TRUE(panel->isVisible());
}

TEST_F(VideoFormTest, AngleDisplayButtonsFollowTheMeasurement) {
  auto form = open();
  form->show();
  auto* angle2 = child<QToolButton>(*form, "Angle2Button");
  auto* deg = child<QRadioButton>(*form, "DegRadioButton");
  auto* rps = child<QRadioButton>(*form, "radBtnRotationFrequency");
  EXPECT_EQ(rps->text(), "rotational frequency");
  angle2->setChecked(true);
  EXPECT_FALSE(rps->isEnabled());
  // The first line points right, the second, some frames later, points up: 90 degrees.
  form->clickMain({20, 10});
  form->clickMain({10, 10});
  for (int i = 0; i < 5; ++i) form->stepLocal(true);
  form->clickMain({10, 0});
  EXPECT_FALSE(rps->isEnabled());
  form->clickMain({10, 10});
  EXPECT_EQ(child<QLineEdit>(*form, "AngleCCWEdit")->text(), "90");
  ASSERT_TRUE(rps->isEnabled());
  rps->click();
  EXPECT_EQ(child<QLabel>(*form, "Angle1Label")->text(), "rps");
  const double ccw = child<QLineEdit>(*form, "AngleCCWEdit")->text().toDouble();
  EXPECT_GT(ccw, 0);
  EXPECT_DOUBLE_EQ(child<QLineEdit>(*form, "AngleCWEdit")->text().toDouble(), 3 * ccw);
  // A new angle run shows degrees again and offers no frequency until its lines are set.
  angle2->setChecked(false);
  angle2->setChecked(true);
  EXPECT_TRUE(deg->isChecked());
  EXPECT_FALSE(rps->isChecked());
  EXPECT_FALSE(rps->isEnabled());
  angle2->setChecked(false);

  // Uncalibrated, a velocity run is in pixels per second and its unit list is out of use.
  auto* velocity = child<QToolButton>(*form, "VelocityBtn");
  auto* units = child<QComboBox>(*form, "VelocityUnitCombo");
  velocity->setChecked(true);
  EXPECT_FALSE(units->isEnabled());
  velocity->setChecked(false);
  EXPECT_TRUE(units->isEnabled());
}

TEST_F(VideoFormTest, LeftDragMovesTheFrameUnderAClosedHand) {
  auto form = open();
  form->show();
  form->setZoom(4);
  auto* view = child<ImageView>(*form, "visibleimage");
  QWidget* port = view->viewport();
  const auto send = [&](QEvent::Type type, QPoint at, Qt::MouseButton button,
                        Qt::MouseButtons held) {
    QMouseEvent e(type, QPointF(at), port->mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(port, &e);
  };
  view->scrollTo(20, 20);
  send(QEvent::MouseButtonPress, {200, 200}, Qt::LeftButton, Qt::LeftButton);
  send(QEvent::MouseMove, {160, 180}, Qt::NoButton, Qt::LeftButton);
  EXPECT_TRUE(form->dragging());
  EXPECT_EQ(port->cursor().shape(), Qt::ClosedHandCursor);
  EXPECT_DOUBLE_EQ(view->scrollX(), 30);  // 40 view pixels at zoom 4
  EXPECT_DOUBLE_EQ(view->scrollY(), 25);
  send(QEvent::MouseButtonRelease, {160, 180}, Qt::LeftButton, Qt::NoButton);
  EXPECT_FALSE(form->dragging());
  EXPECT_EQ(port->cursor().shape(), Qt::ArrowCursor);

  // During a run a left press picks a point and does not drag.
  child<QToolButton>(*form, "LengthButton")->setChecked(true);
  send(QEvent::MouseButtonPress, {200, 200}, Qt::LeftButton, Qt::LeftButton);
  send(QEvent::MouseMove, {160, 180}, Qt::NoButton, Qt::LeftButton);
  EXPECT_FALSE(form->dragging());
  EXPECT_EQ(port->cursor().shape(), Qt::CrossCursor);
  EXPECT_DOUBLE_EQ(view->scrollX(), 30);
  EXPECT_EQ(form->session().points().size(), 1u);
  send(QEvent::MouseButtonRelease, {160, 180}, Qt::LeftButton, Qt::NoButton);
}

TEST_F(VideoFormTest, ShiftPreviewFromEitherView) {
  auto form = open();
  form->show();
  child<QCheckBox>(*form, "DetailCheckBox")->setChecked(true);
  child<QToolButton>(*form, "LengthButton")->setChecked(true);
  form->clickMain({10, 10});
  form->moveMain({60, 14}, Qt::ShiftModifier);  // over the main view: from the last point
  auto segment = form->shiftPreviewSegment();
  ASSERT_TRUE(segment.has_value());
  EXPECT_EQ(segment->from.X, 10);
  EXPECT_FLOAT_EQ(segment->to.x, 60);
  EXPECT_FLOAT_EQ(segment->to.y, 10);
  form->moveZoom({50, 50}, Qt::ShiftModifier);  // one point: nothing before the last
  EXPECT_FALSE(form->shiftPreviewSegment().has_value());

  form->clickMain({40, 80});
  // Over the zoom view the last point is being refined: the preview keeps to the one before.
  auto* zoom = child<ImageView>(*form, "zoomimage");
  const QPoint at(zoom->viewport()->width() / 2, zoom->viewport()->height() / 2);
  form->moveZoom(at, Qt::ShiftModifier);
  segment = form->shiftPreviewSegment();
  ASSERT_TRUE(segment.has_value());
  EXPECT_EQ(segment->from.X, 10);
  EXPECT_EQ(segment->from.Y, 10);
  EXPECT_FLOAT_EQ(segment->to.x, 10);  // steeper than 45 degrees: the column of (10, 10)
  form->moveZoom(at);
  EXPECT_FALSE(form->shiftPreviewSegment().has_value());
  form->grab();  // draws both views with whatever preview there is
}

TEST_F(VideoFormTest, CalibrationByPointsConfirmedAndCancelled) {
  auto form = open();
  auto pick = [&] {
    child<QPushButton>(*form, "CalibrationButton")->click();
    form->clickMain({10, 10});
    form->clickMain({110, 10});
    EXPECT_TRUE(child<QPushButton>(*form, "WorkOutButton")->isEnabled());
    EXPECT_EQ(child<QLineEdit>(*form, "Pos2EditBox")->text(), "x: 110 y: 10");
  };
  // Cancel puts back the calibration the dialog started with, typed values and all.
  pick();
  form->dialogHook = [](QDialog& d) {
    auto& cal = static_cast<TCalForm&>(d);
    cal.distanceEdit()->setText("25");
    EXPECT_EQ(cal.unitCombo()->currentText(), "mm");
    d.reject();
  };
  form->workOut();
  EXPECT_EQ(program.calibration.CalFactor, 1.0f);
  EXPECT_EQ(program.calibration.CalUnits, "pixel");
  EXPECT_EQ(form->session().calibrationStep(), 3);
  EXPECT_TRUE(child<QWidget>(*form, "pnlOperationCancel")->isVisibleTo(form.get()));

  form->dialogHook = [](QDialog& d) {
    auto& cal = static_cast<TCalForm&>(d);
    cal.distanceEdit()->setText("50");
    cal.unitCombo()->setCurrentText("mm");
    EXPECT_EQ(cal.calST()->text(), "1 pixel = 0.50000 mm");
    EXPECT_TRUE(cal.okButton()->isEnabled());
    cal.okButton()->click();
  };
  form->workOut();
  EXPECT_EQ(program.calibration.CalFactor, 2.0f);
  EXPECT_EQ(program.calibration.CalUnits, "mm");
  EXPECT_EQ(child<QLabel>(*form, "CalibrateLabel")->text(), "1 pixel = 0.50000 mm");
  EXPECT_EQ(child<QLabel>(*form, "AreaLabel")->text(), "mm ^2");
  EXPECT_EQ(form->session().calibrationStep(), 0);
  EXPECT_TRUE(child<QPushButton>(*form, "CalibrationButton")->isEnabled());
  EXPECT_NE(logText(*form).find("Therefore 1 pixel = 0.5 mm approx."), std::string::npos);
  // Tile spacing typed in millimetres becomes image pixels.
  auto* tiles = child<QDoubleSpinBox>(*form, "speTileDistance");
  EXPECT_EQ(tiles->singleStep(), 0.5);
  tiles->setValue(10);
  EXPECT_EQ(form->tileDistance(), 20);
}

TEST_F(VideoFormTest, DetailRefinesTheLastPointInTheZoomView) {
  auto form = open();
  form->show();
  child<QCheckBox>(*form, "DetailCheckBox")->setChecked(true);
  child<QToolButton>(*form, "Angle1Button")->setChecked(true);
  form->clickMain({20, 20});
  EXPECT_EQ(child<QLabel>(*form, "pnlHelper")->text(),
            "Please select exact location from zoomed up image");
  EXPECT_FALSE(form->session().follow());
  // The zoom view is centred on the point; a click at its centre refines it to sub-pixels.
  ImageView* zoom = form->zoomView();
  const QPoint centre(zoom->viewport()->width() / 2 + 5, zoom->viewport()->height() / 2 + 5);
  form->clickZoom(centre);
  ASSERT_EQ(form->session().points().size(), 1u);
  const TMeasurePoint& p = form->session().points()[0];
  EXPECT_NEAR(p.SubX, zoom->scrollX() + centre.x() / 10.0, 1e-4);
  EXPECT_NEAR(p.SubY, zoom->scrollY() + centre.y() / 10.0, 1e-4);
  EXPECT_TRUE(form->refinementMarkerShown());
  EXPECT_TRUE(form->session().follow());
  EXPECT_EQ(child<QLabel>(*form, "pnlHelper")->text(), "Please select next point on image");
  form->moveMain({30, 30});
  EXPECT_FALSE(form->refinementMarkerShown());

  // A change of the zoom view's factor hides the marker too; the factor stays within 1 … 30.
  form->clickZoom(centre);
  ASSERT_TRUE(form->refinementMarkerShown());
  child<QToolButton>(*form, "ZoomPlusButton")->click();
  EXPECT_FALSE(form->refinementMarkerShown());
  EXPECT_DOUBLE_EQ(zoom->zoom(), 11);
  for (int i = 0; i < 25; ++i) child<QToolButton>(*form, "ZoomPlusButton")->click();
  EXPECT_DOUBLE_EQ(zoom->zoom(), 30);
}

TEST_F(VideoFormTest, DirectCalibrationRefusesNonPositiveValues) {
  auto form = open();
  form->dialogHook = [this](QDialog& d) {
    auto& direct = static_cast<TDirectCalValueForm&>(d);
    EXPECT_EQ(direct.valueEdit()->value(), 1.0);
    direct.valueEdit()->setValue(0);
    d.accept();
    EXPECT_TRUE(d.isVisible());
    direct.valueEdit()->setValue(0.25);
    direct.unitCombo()->setCurrentText("mm");
    d.accept();
  };
  form->setDirect();
  ASSERT_EQ(boxes.calls().size(), 1u);
  EXPECT_EQ(boxes.calls()[0].text, "Please enter vaild value.");
  EXPECT_EQ(program.calibration.CalFactor, 4.0f);
  EXPECT_EQ(child<QLabel>(*form, "CalibrateLabel")->text(), "1 pixel = 0.25 mm");
  EXPECT_NE(logText(*form).find("Entered 2D Calibration Value directly.\n1 pixel = 0.25 mm"),
            std::string::npos);
  EXPECT_TRUE(child<QToolButton>(*form, "LengthButton")->isEnabled());
}

TEST_F(VideoFormTest, NumbersAndDatesFollowTheLocale) {
  const QLocale before;
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  {
    auto form = open();
    const std::string header = logText(*form);
    const std::string created = header.substr(header.find(" Created  ") + 10, 10);
    EXPECT_EQ(created[2], '.') << created;
    EXPECT_EQ(created[5], '.') << created;
    form->dialogHook = [](QDialog& d) {
      auto& direct = static_cast<TDirectCalValueForm&>(d);
      direct.valueEdit()->setValue(0.25);
      direct.unitCombo()->setCurrentText("mm");
      d.accept();
    };
    form->setDirect();
    EXPECT_EQ(child<QLabel>(*form, "CalibrateLabel")->text(), "1 pixel = 0,25 mm");
    child<QToolButton>(*form, "LengthButton")->setChecked(true);
    form->clickMain({10, 10});
    form->clickMain({15, 10});
    EXPECT_EQ(child<QLineEdit>(*form, "DistanceEdit")->text(), "1,25");
    child<QToolButton>(*form, "LengthButton")->setChecked(false);
    EXPECT_NE(logText(*form).find("Total Length = 1,25 mm"), std::string::npos);
  }
  QLocale::setDefault(before);
}

TEST_F(VideoFormTest, SavesTheFrameWithOverlaysByExtension) {
  auto form = open();
  form->setShowTiles(true);
  form->setShowCircles(true);
  form->setOrigin(100, 80);
  form->setZoom(2.0);
  const QString ffprobe = QStandardPaths::findExecutable("ffprobe");
  for (const char* ext : {"png", "jpg", "bmp", "gif"}) {
    const fs::path file = testing::outputFolder() / (std::string("save_image.") + ext);
    fs::remove(file);
    ASSERT_TRUE(form->saveImage(file.string())) << ext;
    QImageReader reader(QString::fromStdString(file.string()));
    EXPECT_EQ(reader.size(), QSize(320, 240)) << ext;
    if (!ffprobe.isEmpty()) {
      QProcess probe;
      probe.start(ffprobe, {"-v", "error", "-show_entries", "stream=width,height", "-of",
                            "csv=p=0", QString::fromStdString(file.string())});
      ASSERT_TRUE(probe.waitForFinished(10000));
      EXPECT_EQ(probe.exitCode(), 0) << ext;
      EXPECT_EQ(probe.readAllStandardOutput().trimmed(), "320,240") << ext;
    }
  }
  EXPECT_EQ(form->zoom(), 2.0);
  const fs::path tif = folder.path() / "save_image.tif";
  EXPECT_FALSE(form->saveImage(tif.string()));
  EXPECT_FALSE(fs::exists(tif));
  EXPECT_TRUE(boxes.calls().empty());
  // A file that cannot be written is said so, whatever its kind.
  for (const char* ext : {"png", "gif"}) {
    const fs::path nowhere = folder.path() / "missing" / (std::string("save_image.") + ext);
    EXPECT_FALSE(form->saveImage(nowhere.string())) << ext;
  }
  ASSERT_EQ(boxes.calls().size(), 2u);
  EXPECT_NE(boxes.calls()[0].text.find("Cannot write"), std::string::npos);
  // The saved picture has the tile line colour on the grid through the origin, and no markers.
  const QImage composed = form->composedImage();
  EXPECT_EQ(composed.pixelColor(100, 200), QColor(Qt::yellow));
}

}  // namespace
}  // namespace lkb
