#pragma once
// The video window: one medium shown frame by frame in the main view and a magnified view,
// with local playback, the synchronised time of the playback bar, the measurement and
// calibration tools, the measurement log, the overlays and the image save.

#include <QColor>
#include <QElapsedTimer>
#include <QImage>
#include <QWidget>

#include "lkb/ui/OwnedForms.h"

#include <memory>
#include <optional>
#include <string>

#include "lkb/core/MeasureSession.h"
#include "lkb/core/MeasurementLog.h"
#include "lkb/core/OpenRequest.h"
#include "lkb/core/OverlayGeometry.h"
#include "lkb/core/Playback.h"
#include "lkb/core/UserIni.h"
#include "lkb/ui/MediaSource.h"
#include "lkb/ui/Program.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSlider;
class QSpinBox;
class QStatusBar;
class QTabWidget;
class QTimer;
class QToolButton;

namespace lkb {

class ImageView;
class PkvdSource;
class TFullScreenForm;
class SelectionTrackBar;

class TVideoForm : public TOwnedForm {
  Q_OBJECT
 public:
  static constexpr double kMinZoom = 0.1;
  static constexpr double kMaxZoom = 10.0;
  static constexpr int kLocalTimerMs = 40;
  static constexpr int kSidePanelWidth = 345;
  static constexpr int kPkvdPageIndex = 2;  // the side panel's page of recorded files

  TVideoForm(LkbProgram& program, TOwnerForm* owner);
  ~TVideoForm() override;

  // Opens the request's medium; false after "Failed to load %s." (or the PKVD limit).
  bool load(const TLKBInfo& request);
  const std::string& fileName() const { return fileName_; }
  MediaKind kind() const { return kind_; }

  // Time base.
  const TimeBase& timeBase() const { return timeBase_; }
  float startTime() const { return timeBase_.startTime(); }
  float endTime() const { return timeBase_.endTime(); }
  float interval() const { return timeBase_.interval(); }
  int tZeroFrame() const { return tZeroFrame_; }
  int currentIndex() const { return index_; }
  float currentTime() const { return time_; }
  const QImage& frame() const { return frame_; }

  void showFrame(int index);
  // From the playback bar: followed only while synchronised.
  void goToTime(float t);
  void gotoTimeZero();
  bool synchronised() const { return synchronised_; }
  void synchronize();

  // Zoom of the main view (ignored outside 0.1 … 10) and the zoom view's factor.
  double zoom() const { return zoom_; }
  void setZoom(double z);
  void zoomIn() { setZoom(zoom_ + zoomStep_); }
  void zoomOut() { setZoom(zoom_ - zoomStep_); }
  void resizeAndUnzoom();
  // The "Zoom" action: z from the "Zoom Scale factor" spin.
  void applyZoomScale();
  void setZoomScale(double value);

  // Full screen: Alt+Enter shows the frame on a borderless black window, Escape hides it.
  void showFullScreenView();
  QWidget* fullScreenView() const;

  // Local playback.
  void playLocal(bool forward);
  void stopLocal();
  void localTick(int elapsedMs = 0);
  bool localPlaying() const;
  void stepLocal(bool forward);
  void setLocalPlaySpeed(int fps);

  // Frame rate typed into a combo; the box of "This video has camera recording information"
  // is asked when the medium has it.
  void changeFrameRate(const QString& textValue);
  bool hasRecordingInformation() const { return hasRecInfo_; }

  // Clicks in view positions.
  void clickMain(QPoint pos, Qt::KeyboardModifiers mods = {});
  void clickZoom(QPoint pos, Qt::KeyboardModifiers mods = {});
  // With the left button held and nothing to pick, a move drags the frame under a closed hand.
  void moveMain(QPoint pos, Qt::KeyboardModifiers mods = {}, Qt::MouseButtons buttons = {});
  void releaseMain(QPoint pos);
  // A move over the zoom view: with Shift, the preview is taken from the point before the last.
  void moveZoom(QPoint pos, Qt::KeyboardModifiers mods = {});
  struct ShiftSegment {
    TMeasurePoint from;  // the point the constraint keeps a row or column with
    SubPixelPos to;      // the snapped pointer position, in image pixels
  };
  // The Shift preview drawn on both views, if any.
  std::optional<ShiftSegment> shiftPreviewSegment() const;
  bool dragging() const { return dragFrom_.has_value(); }

  MeasureSession& session() { return session_; }
  MeasurementLog& log() { return log_; }
  void setRun(Run run, bool down);
  void resetRun();
  void setPoints();
  void cancelCalibration();
  // "Work Out" and "Set Direct" open their dialogs modally; a test answers them through the
  // hook, which gets the dialog before it runs.
  std::function<void(QDialog&)> dialogHook;
  void workOut();
  void setDirect();

  // Log.
  void clearLog();
  bool saveLogTo(const std::string& path);
  void logSizeChange();

  // Overlays and image save.
  void setShowTiles(bool on);
  void setShowCircles(bool on);
  void setTileSpacingUnits(double units);
  void setCircleSpacingUnits(double units);
  int tileDistance() const { return tileDistance_; }
  int circleStep() const { return circleStep_; }
  QPoint tileOrigin() const { return tileOrigin_; }
  void armOriginPick();
  void setOrigin(int x, int y);
  // Saves the shown frame with the overlays that are on and the spacing line, by extension;
  // false (nothing written) for another extension or a failed write.
  bool saveImage(const std::string& path);
  QImage composedImage() const;

  // The recorded file's conversion page: a setting put into the server (the frame developed
  // again), the conversion method (file reopened; "This method is not supported." when the
  // server refuses it) and the custom white-balance pick armed by "Set Custom WB Point".
  PkvdSource* pkvd() const;
  void setConversionSetting(const char* property, int value);
  bool changeConversionMethod(int conversionClass);
  void armCustomWhiteBalance(bool on);
  bool customWhiteBalanceArmed() const { return wbArmed_; }
  bool refinementMarkerShown() const { return refineMarker_.has_value(); }
  QWidget* pkvdPage() const { return pkvdPage_; }

  ImageView* mainView() const { return visibleimage_; }
  ImageView* zoomView() const { return zoomimage_; }
  QString statusText(int panel) const;
  void setDetail(bool on);

 signals:
  void closed(TVideoForm* form);

 protected:
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void buildUi();
  QWidget* buildAnalysisPage();
  QWidget* buildVideoSettingsPage();
  QWidget* buildVisibleSettingsPage();
  QWidget* buildPkvdSettingsPage();
  void showPkvdSettings();
  void updateStatus();
  void refreshFromSession();
  void refreshCalibrationLabels();
  void refreshOverlaySpins();
  void setRunButtonsEnabled(bool on, Run except);
  void drawMain(QPainter& p);
  void drawZoom(QPainter& p);
  void drawMarkers(QPainter& p, double zoom, double sx, double sy, bool zoomView);
  void drawOverlays(QPainter& p, const ViewPlacement& view) const;
  void followZoom(QPoint mainPos);
  void centreZoomOn(float x, float y);
  void fitWindow();
  ClickContext context(Qt::KeyboardModifiers mods) const;
  int indexOfTime(float t) const { return timeBase_.indexOf(t); }
  void readDisplayOptions();
  void writeIni();
  QColor evenColor() const;

  LkbProgram& program_;
  TLKBInfo request_;
  std::string fileName_;
  MediaKind kind_ = MediaKind::Bmp;
  std::unique_ptr<MediaSource> media_;
  TimeBase timeBase_;
  int tZeroFrame_ = 0;
  int recordedBegin_ = 0;
  int recordedEnd_ = 0;
  bool hasRecInfo_ = false;
  bool loaded_ = false;
  int index_ = 0;
  float time_ = 0;
  QImage frame_;

  double zoom_ = 1.0;
  double zoomStep_ = 0.1;
  double zoomFactor_ = 10;
  QPoint lastClick_;
  std::optional<QPoint> shiftPreview_;      // main-view pointer with Shift held
  std::optional<QPoint> zoomShiftPreview_;  // zoom-view pointer with Shift held
  QPoint mousePos_;

  // Local playback.
  QTimer* localTimer_ = nullptr;
  QElapsedTimer tickClock_;
  bool forward_ = true;
  int frameStep_ = 1;
  int localInterval_ = kLocalTimerMs;
  bool skipFrames_ = false;
  bool loopInSet_ = false, loopOutSet_ = false;
  float loopIn_ = 0, loopOut_ = 0;
  bool synchronised_ = true;
  int rememberedWidth_ = 0, rememberedHeight_ = 0;

  MeasurementLog log_;
  MeasureSession session_;
  UserSettings options_;

  // Overlays.
  QPoint tileOrigin_{0, 0};
  int tileDistance_ = 100;
  QColor tileColor_ = Qt::yellow;
  QPoint circleCentre_{0, 0};
  int circleStep_ = 100;
  QColor circleColor_ = Qt::yellow;
  bool showTiles_ = false, showCircles_ = false;
  bool originPick_ = false;
  // Where a left-button drag started (view position) and the scroll offset it started from.
  std::optional<QPoint> dragFrom_;
  QPointF dragScroll_;

  QColor pointsColor_ = Qt::red;
  QColor linesColor_ = Qt::green;
  QColor darkLines_;

  // Widgets.
  int sidePanelWidth_ = kSidePanelWidth;  // at least kSidePanelWidth: what its pages need
  ImageView* visibleimage_ = nullptr;
  ImageView* zoomimage_ = nullptr;
  QStatusBar* statusBar_ = nullptr;
  QLabel* panels_[5] = {};
  QLabel* pnlHelper_ = nullptr;
  QPushButton* btnCancelCalibration_ = nullptr;
  QWidget* pnlOperationCancel_ = nullptr;
  QTabWidget* sidePanel_ = nullptr;
  SelectionTrackBar* localTrackBar_ = nullptr;
  QLineEdit* inEdit_ = nullptr;
  QLineEdit* outEdit_ = nullptr;
  QToolButton* keybut_ = nullptr;
  QToolButton* sidePanelBut_ = nullptr;
  QToolButton* runButtons_[5] = {};
  QPushButton* resetButtons_[5] = {};
  QPushButton* calibrationButton_ = nullptr;
  QPushButton* workOutButton_ = nullptr;
  QPushButton* setDirectButton_ = nullptr;
  QLineEdit* pos1_ = nullptr;
  QLineEdit* pos2_ = nullptr;
  QLabel* calibrateLabel_ = nullptr;
  QLineEdit* distanceEdit_ = nullptr;
  QLabel* distanceLabel_ = nullptr;
  QLineEdit* areaEdit_ = nullptr;
  QLabel* areaLabel_ = nullptr;
  QLineEdit* angleCCW_ = nullptr;
  QLineEdit* angleCW_ = nullptr;
  QLabel* angle1Label_ = nullptr;
  QRadioButton* degRadio_ = nullptr;
  QRadioButton* radRadio_ = nullptr;
  QRadioButton* rpsRadio_ = nullptr;
  QLineEdit* velocityEdit_ = nullptr;
  QLineEdit* velLengthEdit_ = nullptr;
  QLineEdit* velPos1_ = nullptr;
  QLineEdit* velPos2_ = nullptr;
  QComboBox* velocityUnit_ = nullptr;
  QLabel* velUnitLabel_ = nullptr;
  QLabel* velLengthUnitLabel_ = nullptr;
  QCheckBox* detail_ = nullptr;
  QCheckBox* sticks_ = nullptr;
  QCheckBox* changeEven_ = nullptr;
  QComboBox* pointsColorBox_ = nullptr;
  QComboBox* linesColorBox_ = nullptr;
  QComboBox* evenColorBox_ = nullptr;
  QPlainTextEdit* memoLog_ = nullptr;
  QWidget* pnlAnalysis_ = nullptr;
  QPushButton* logSizeButton_ = nullptr;
  QComboBox* fpsCombo_ = nullptr;
  QComboBox* fpsCombo2_ = nullptr;
  QSpinBox* playSpeed_ = nullptr;
  QCheckBox* skipBox_ = nullptr;
  QLineEdit* imagerMake_ = nullptr;
  QLineEdit* imagerModel_ = nullptr;
  QDoubleSpinBox* tileSpin_ = nullptr;
  QDoubleSpinBox* circleSpin_ = nullptr;
  QLabel* tileUnit_ = nullptr;
  QLabel* circleUnit_ = nullptr;
  QSpinBox* originX_ = nullptr;
  QSpinBox* originY_ = nullptr;
  QPushButton* setOriginButton_ = nullptr;
  QToolButton* tilesButton_ = nullptr;
  QToolButton* circlesButton_ = nullptr;
  bool lock_ = false;
  bool frameRead_ = false;
  bool wbArmed_ = false;
  // The refinement marker on the zoom view: a 32 × 32 cross where the last refinement was
  // clicked (view position), hidden until then.
  std::optional<QPoint> refineMarker_;
  QDoubleSpinBox* zoomScale_ = nullptr;
  QToolButton* zoomAction_ = nullptr;
  TFullScreenForm* fullScreen_ = nullptr;
  QWidget* pkvdPage_ = nullptr;
  QToolButton* setCustomWB_ = nullptr;
  QSpinBox* colourSpin_ = nullptr;
  bool pkvdCounted_ = false;
};

// The colour list of the points, lines and even-point boxes.
std::vector<std::pair<QString, QColor>> markerColours();
// The prompts and labels of the measurement runs in the language in use.
SessionTexts sessionTexts();
// Each byte above 120 reduced by 120.
QColor darkerLinesColour(const QColor& c);

}  // namespace lkb
