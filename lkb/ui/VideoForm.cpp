#include "lkb/ui/VideoForm.h"
#include "lkb/ui/SelectionTrackBar.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>
#include <filesystem>

#include "lkb/core/GifWriter.h"
#include "lkb/core/NumberText.h"
#include "lkb/core/OverlayGeometry.h"
#include "lkb/core/SideFile.h"
#include "lkb/core/PPRegistry.h"
#include "lkb/core/VideoInfo.h"
#include "lkb/ui/AviSource.h"
#include "lkb/ui/CalForms.h"
#include "lkb/ui/PkvdSource.h"
#include "lkb/ui/ImageView.h"
#include "lkb/ui/LocaleStyle.h"
#include "lkb/ui/Texts.h"
#include "platform/window/MessageBox.h"

namespace lkb {

namespace fs = std::filesystem;
namespace pw = platform::window;

namespace {
constexpr Run kRuns[5] = {Run::Length, Run::Velocity, Run::Area, Run::Angle1, Run::Angle2};
constexpr const char* kRunNames[5] = {"LengthButton", "VelocityBtn", "AreaButton",
                                      "Angle1Button", "Angle2Button"};
constexpr TextId kRunCaptions[5] = {kTextLength, kTextVelocity, kTextArea, kTextAngle1,
                                    kTextAngle2};
constexpr const char* kResetNames[5] = {"LengthResetButton", "VelocityResetBtn",
                                        "AreaResetButton", "Angle1ResetButton",
                                        "Angle2ResetButton"};
constexpr int kBigCross = 6;
constexpr int kSmallCross = 3;
constexpr int kMarkerHalf = 16;

QString qtext(const std::string& s) { return QString::fromStdString(s); }
int runSlot(Run run) {
  for (int i = 0; i < 5; ++i)
    if (kRuns[i] == run) return i;
  return -1;
}
long roundEven(double v) { return std::lrint(v); }

void cross(QPainter& p, QPointF c, int len, const QColor& colour) {
  p.setPen(QPen(colour, 1));
  p.drawLine(c, c + QPointF(len, 0));
  p.drawLine(c, c - QPointF(len, 0));
  p.drawLine(c, c + QPointF(0, len));
  p.drawLine(c, c - QPointF(0, len));
}
}  // namespace

// The borderless black window that shows the frame over the whole screen.
class TFullScreenForm : public QWidget {
 public:
  explicit TFullScreenForm(QWidget* owner) : QWidget(owner, Qt::Window | Qt::FramelessWindowHint |
                                                               Qt::WindowStaysOnTopHint) {
    setObjectName("TFullScreenForm");
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    setPalette(pal);
  }
  void setImage(const QImage& image) {
    image_ = image;
    update();
  }
  const QImage& image() const { return image_; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    if (image_.isNull()) return;
    const QSize shown = image_.size().scaled(size(), Qt::KeepAspectRatio);
    p.drawImage(QRect(QPoint((width() - shown.width()) / 2, (height() - shown.height()) / 2), shown),
                image_);
  }
  void keyPressEvent(QKeyEvent* e) override {
    if (e->key() == Qt::Key_Escape) hide();
    else QWidget::keyPressEvent(e);
  }

 private:
  QImage image_;
};

// The colours of the colour boxes, named in the language in use.
std::vector<std::pair<QString, QColor>> markerColours() {
  return {
      {text(kTextRed), Qt::red},         {text(kTextLime), Qt::green},
      {text(kTextBlue), Qt::blue},       {text(kTextYellow), Qt::yellow},
      {text(kTextAqua), Qt::cyan},       {text(kTextFuchsia), Qt::magenta},
      {text(kTextWhite), Qt::white},     {text(kTextBlack), Qt::black},
  };
}

SessionTexts sessionTexts() {
  auto t = [](TextId id) { return text(id).toStdString(); };
  SessionTexts s;
  s.first = t(kTextPromptFirst);
  s.second = t(kTextPromptSecond);
  s.next = t(kTextPromptNext);
  s.exact = t(kTextPromptExact);
  s.workOut = t(kTextPromptWorkOut);
  s.forward = t(kTextPromptForward);
  s.otherFrame = t(kTextMessageOtherFrame);
  s.addAnother = t(kTextPromptAddAnother);
  s.depress = t(kTextPromptDepress);
  s.length = t(kTextLength);
  s.area = t(kTextArea);
  s.angle = t(kTextAngle);
  s.velocity = t(kTextVelocity);
  s.degrees = t(kTextDegrees);
  s.radians = t(kTextRadians);
  s.rps = t(kTextRps);
  return s;
}

QColor darkerLinesColour(const QColor& c) {
  auto d = [](int v) { return v > 120 ? v - 120 : v; };
  return QColor(d(c.red()), d(c.green()), d(c.blue()));
}

TVideoForm::TVideoForm(LkbProgram& program, TOwnerForm* owner)
    : TOwnedForm(owner),
      program_(program),
      log_(localeLogStyle()),
      session_(program.calibration, log_, localeNumberStyle()) {
  setObjectName("TVideoForm");
  setAttribute(Qt::WA_DeleteOnClose);
  session_.texts = sessionTexts();
  setWindowTitle(text(kTextVideoFormTitle));
  buildUi();
  localTimer_ = new QTimer(this);
  localTimer_->setInterval(kLocalTimerMs);
  connect(localTimer_, &QTimer::timeout, this, [this] {
    const int elapsed = tickClock_.isValid() ? static_cast<int>(tickClock_.restart()) : 0;
    localTick(elapsed);
  });
  if (readUserIni(program_.iniFolder, IniPart::Calibration, options_, ""))
    program_.calibration = options_.calibration;
  readDisplayOptions();
  refreshCalibrationLabels();
  refreshOverlaySpins();
  auto clampIndex = [](int i) {
    return std::clamp(i, 0, static_cast<int>(markerColours().size()) - 1);
  };
  pointsColorBox_->setCurrentIndex(clampIndex(program_.registry.PointClrIdx));
  linesColorBox_->setCurrentIndex(clampIndex(program_.registry.LineClrIdx));
  pointsColor_ = pointsColorBox_->currentData().value<QColor>();
  linesColor_ = linesColorBox_->currentData().value<QColor>();
  darkLines_ = darkerLinesColour(linesColor_);
  if (program_.registry.GSpeed > 0) setLocalPlaySpeed(program_.registry.GSpeed);
  skipBox_->setChecked(program_.skipFrames);
  if (program_.hasAck) {
    imagerMake_->setEnabled(false);
    imagerModel_->setEnabled(false);
  }
  setRunButtonsEnabled(true, Run::None);
}

TVideoForm::~TVideoForm() {
  if (pkvdCounted_) --program_.openPkvdWindows;  // freed without a close
}

// ---- layout ---------------------------------------------------------------------------

void TVideoForm::buildUi() {
  auto* root = new QVBoxLayout(this);
  root->setContentsMargins(0, 0, 0, 0);
  root->setSpacing(0);

  auto* bars = new QHBoxLayout;
  auto* toolBar2 = new QToolBar(this);
  toolBar2->setObjectName("ToolBar2");
  auto addTool = [this](QToolBar* bar, const char* name, const QString& caption) {
    auto* b = new QToolButton(bar);
    b->setObjectName(name);
    b->setText(caption);
    b->setToolTip(caption);
    bar->addWidget(b);
    return b;
  };
  connect(addTool(toolBar2, "playbut", text(kTextLocalPlay)), &QToolButton::clicked, this,
          [this] { playLocal(true); });
  connect(addTool(toolBar2, "stopbut", text(kTextLocalStop)), &QToolButton::clicked, this,
          [this] { stopLocal(); });
  connect(addTool(toolBar2, "stepFbut", text(kTextLocalStep)), &QToolButton::clicked, this,
          [this] { stepLocal(true); });
  connect(addTool(toolBar2, "StempBBut", text(kTextLocalStepB)), &QToolButton::clicked, this,
          [this] { stepLocal(false); });
  connect(addTool(toolBar2, "playBbut", text(kTextLocalPlayB)), &QToolButton::clicked, this,
          [this] { playLocal(false); });
  auto* rewind = addTool(toolBar2, "RewBut", text(kTextLocalRewind));
  connect(rewind, &QToolButton::clicked, this, [this] {
    synchronised_ = false;
    frameStep_ = 1;
    time_ = timeBase_.timeOf(0);
    showFrame(0);
  });
  connect(addTool(toolBar2, "Tzerobut", text(kTextGotoTZero)), &QToolButton::clicked, this,
          [this] { gotoTimeZero(); });
  bars->addWidget(toolBar2);

  auto* toolBar3 = new QToolBar(this);
  toolBar3->setObjectName("ToolBar3");
  localTrackBar_ = new SelectionTrackBar(toolBar3);
  localTrackBar_->setObjectName("localtrackbar");
  localTrackBar_->setMinimumWidth(120);
  toolBar3->addWidget(localTrackBar_);
  connect(localTrackBar_, &QSlider::valueChanged, this, [this](int pos) {
    if (lock_) return;
    localTimer_->stop();
    synchronised_ = false;
    const float t = timeBase_.timeOf(pos);
    if (t == time_) return;
    time_ = t;
    showFrame(pos);
  });
  inEdit_ = new QLineEdit("0", toolBar3);
  inEdit_->setObjectName("inEdit");
  inEdit_->setMaximumWidth(60);
  outEdit_ = new QLineEdit("0", toolBar3);
  outEdit_->setObjectName("outedit");
  outEdit_->setMaximumWidth(60);
  auto* localFrom = addTool(toolBar3, "ToolButton15", text(kTextLocalFrom));
  connect(localFrom, &QToolButton::clicked, this, [this] {
    loopIn_ = time_;
    loopInSet_ = true;
    inEdit_->setText(qtext(formatGeneral(time_, 5)));
    localTrackBar_->setSelStart(localTrackBar_->value());
  });
  toolBar3->addWidget(inEdit_);
  toolBar3->addWidget(new QLabel(text(kTextSec), toolBar3));
  auto* localTo = addTool(toolBar3, "ToolButton16", text(kTextLocalTo));
  connect(localTo, &QToolButton::clicked, this, [this] {
    loopOut_ = time_;
    loopOutSet_ = true;
    outEdit_->setText(qtext(formatGeneral(time_, 5)));
    localTrackBar_->setSelEnd(localTrackBar_->value());
  });
  toolBar3->addWidget(outEdit_);
  toolBar3->addWidget(new QLabel(text(kTextSec), toolBar3));
  auto* localReset = addTool(toolBar3, "ToolButton17", text(kTextLocalReset));
  connect(localReset, &QToolButton::clicked, this, [this] {
    loopInSet_ = loopOutSet_ = false;
    localTrackBar_->clearSelection();
    inEdit_->setText("0");
    outEdit_->setText("0");
  });

  auto* toolBar1 = new QToolBar(this);
  toolBar1->setObjectName("ToolBar1");
  sidePanelBut_ = addTool(toolBar1, "sidepannelbut", text(kTextTools));
  sidePanelBut_->setCheckable(true);
  sidePanelBut_->setChecked(true);
  sidePanelBut_->setToolTip(text(kTextCloseTools));
  connect(sidePanelBut_, &QToolButton::toggled, this, [this](bool down) {
    showFrame(index_);
    if (down) {
      sidePanelBut_->setToolTip(text(kTextCloseTools));
      sidePanel_->show();
      if (rememberedWidth_ > 0) resize(rememberedWidth_, rememberedHeight_);
    } else {
      sidePanelBut_->setToolTip(text(kTextOpenTools));
      rememberedWidth_ = width();
      rememberedHeight_ = height();
      sidePanel_->hide();
      resize(rememberedWidth_ - sidePanelWidth_, height());
    }
  });
  keybut_ = addTool(toolBar1, "keybut", text(kTextSynchronize));
  connect(keybut_, &QToolButton::clicked, this, [this] { synchronize(); });
  connect(addTool(toolBar1, "ToolButton13", text(kTextCopyToClipboard)), &QToolButton::clicked,
          this,
          [this] { QApplication::clipboard()->setImage(frame_); });
  connect(addTool(toolBar1, "ToolButton5", text(kTextResizeUnzoom)), &QToolButton::clicked, this,
          [this] { resizeAndUnzoom(); });
  connect(addTool(toolBar1, "zoominbut", text(kTextZoomIn)), &QToolButton::clicked, this,
          [this] { zoomIn(); });
  connect(addTool(toolBar1, "zoomoutbut", text(kTextZoomOut)), &QToolButton::clicked, this,
          [this] { zoomOut(); });
  zoomAction_ = addTool(toolBar1, "Zoom", text(kTextZoom));
  zoomAction_->setToolTip("x 1");
  connect(zoomAction_, &QToolButton::clicked, this, [this] { applyZoomScale(); });
  tilesButton_ = addTool(toolBar1, "DrawTile", text(kTextShowTiles));
  tilesButton_->setCheckable(true);
  connect(tilesButton_, &QToolButton::toggled, this, [this](bool on) { setShowTiles(on); });
  circlesButton_ = addTool(toolBar1, "DrawCircle", text(kTextShowCircles));
  circlesButton_->setCheckable(true);
  connect(circlesButton_, &QToolButton::toggled, this, [this](bool on) { setShowCircles(on); });
  auto* saveImageTool = addTool(toolBar1, "SaveImageTool", text(kTextSaveImage));
  connect(saveImageTool, &QToolButton::clicked, this, [this] {
    QFileDialog dlg(this, text(kTextSaveImage));
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setNameFilters(text(kTextSaveImageFilter).split(";;"));
    dlg.setDefaultSuffix("png");
    if (dlg.exec() == QDialog::Accepted && !dlg.selectedFiles().isEmpty())
      saveImage(dlg.selectedFiles().front().toStdString());
  });
  bars->addWidget(toolBar1);
  bars->addStretch();
  auto* bars2 = new QHBoxLayout;
  bars2->addWidget(toolBar3);
  bars2->addStretch();
  root->addLayout(bars);
  root->addLayout(bars2);

  pnlHelper_ = new QLabel(this);
  pnlHelper_->setObjectName("pnlHelper");
  pnlHelper_->setStyleSheet("background: #ffffe0; padding: 4px;");
  pnlHelper_->hide();
  pnlOperationCancel_ = new QWidget(this);
  pnlOperationCancel_->setObjectName("pnlOperationCancel");
  auto* cancelRow = new QHBoxLayout(pnlOperationCancel_);
  cancelRow->setContentsMargins(0, 0, 0, 0);
  btnCancelCalibration_ = new QPushButton(text(kTextCancelCalibration), pnlOperationCancel_);
  btnCancelCalibration_->setObjectName("btnCancelCalibration");
  cancelRow->addWidget(btnCancelCalibration_);
  pnlOperationCancel_->hide();
  connect(btnCancelCalibration_, &QPushButton::clicked, this, [this] { cancelCalibration(); });
  // The prompt and the cancel button share one row that keeps its height while they come and
  // go, so the frame does not move under the pointer while points are picked.
  auto* promptRow = new QHBoxLayout;
  promptRow->addWidget(pnlHelper_, 1);
  promptRow->addWidget(pnlOperationCancel_);
  for (QWidget* w : {static_cast<QWidget*>(pnlHelper_), pnlOperationCancel_}) {
    QSizePolicy policy = w->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    w->setSizePolicy(policy);
  }
  pnlHelper_->setMinimumHeight(std::max(pnlHelper_->fontMetrics().height() + 8,
                                        btnCancelCalibration_->sizeHint().height()));
  root->addLayout(promptRow);

  auto* body = new QHBoxLayout;
  visibleimage_ = new ImageView(this);
  visibleimage_->setObjectName("visibleimage");
  visibleimage_->overlay = [this](QPainter& p) { drawMain(p); };
  connect(visibleimage_, &ImageView::mousePressed, this,
          [this](QPoint pos, Qt::MouseButton b, Qt::KeyboardModifiers m) {
            if (b != Qt::LeftButton) return;
            const bool picking = session_.activeRun() != Run::None ||
                                 session_.calibrationStep() != 0 || wbArmed_ || originPick_;
            clickMain(pos, m);
            if (!picking) {
              dragFrom_ = pos;
              dragScroll_ = QPointF(visibleimage_->scrollX(), visibleimage_->scrollY());
            }
          });
  connect(visibleimage_, &ImageView::mouseMoved, this,
          [this](QPoint pos, Qt::MouseButtons b, Qt::KeyboardModifiers m) { moveMain(pos, m, b); });
  connect(visibleimage_, &ImageView::mouseReleased, this,
          [this](QPoint pos, Qt::MouseButton) { releaseMain(pos); });
  connect(visibleimage_, &ImageView::wheelTurned, this,
          [this](int delta) { delta > 0 ? zoomIn() : zoomOut(); });
  body->addWidget(visibleimage_, 1);

  sidePanel_ = new QTabWidget(this);
  sidePanel_->setObjectName("Sidepanel");
  // Pages scroll up and down when the window is lower than they are, never sideways: the panel
  // is as wide as its widest page needs (at least its 345 pixels).
  int pageWidth = 0;
  auto scrolled = [&pageWidth](QWidget* page) {
    auto* area = new QScrollArea;
    area->setObjectName(page->objectName() + "Scroll");
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setWidget(page);
    pageWidth = std::max(pageWidth, page->minimumSizeHint().width() + area->verticalScrollBar()->sizeHint().width());
    return area;
  };
  sidePanel_->addTab(scrolled(buildAnalysisPage()), text(kTextAnalysisPage));
  sidePanel_->addTab(scrolled(buildVideoSettingsPage()), text(kTextVideoSettingsPage));
  sidePanel_->addTab(scrolled(buildVisibleSettingsPage()), text(kTextVisibleSettingsPage));
  // The conversion page of recorded files: shown when a recorded file opens.
  pkvdPage_ = buildPkvdSettingsPage();
  sidePanel_->insertTab(kPkvdPageIndex, scrolled(pkvdPage_), text(kTextPkvdSettingsPage));
  sidePanel_->setTabVisible(kPkvdPageIndex, false);
  pkvdPage_->setEnabled(false);
  sidePanelWidth_ = std::max(kSidePanelWidth, pageWidth + 2 * sidePanel_->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) + 4);
  sidePanel_->setFixedWidth(sidePanelWidth_);
  body->addWidget(sidePanel_);
  root->addLayout(body, 1);

  statusBar_ = new QStatusBar(this);
  statusBar_->setObjectName("StatusBar1");
  const QString starts[5] = {"0/100", text(kTextTime) + " : 0.00s", text(kTextFilenamePanel),
                             "x: 0     y: 0", text(kTextZoom) + ": x 1"};
  for (int i = 0; i < 5; ++i) {
    panels_[i] = new QLabel(starts[i], statusBar_);
    panels_[i]->setObjectName(QString("StatusPanel%1").arg(i));
    statusBar_->addWidget(panels_[i], i == 2 ? 1 : 0);
  }
  root->addWidget(statusBar_);
}

QWidget* TVideoForm::buildAnalysisPage() {
  auto* page = new QWidget;
  page->setObjectName("Analysis");
  auto* v = new QVBoxLayout(page);
  pnlAnalysis_ = new QWidget(page);
  pnlAnalysis_->setObjectName("pnlAnalysis");
  auto* a = new QVBoxLayout(pnlAnalysis_);
  a->setContentsMargins(0, 0, 0, 0);

  auto* calGroup = new QGroupBox(text(kTextCalibration), pnlAnalysis_);
  auto* cg = new QGridLayout(calGroup);
  calibrationButton_ = new QPushButton(text(kTextSetPoints), calGroup);
  calibrationButton_->setObjectName("CalibrationButton");
  workOutButton_ = new QPushButton(text(kTextWorkOut), calGroup);
  workOutButton_->setObjectName("WorkOutButton");
  workOutButton_->setEnabled(false);
  setDirectButton_ = new QPushButton(text(kTextSetDirect), calGroup);
  setDirectButton_->setObjectName("SetDirectButton");
  pos1_ = new QLineEdit(qtext(kEmptyPosition), calGroup);
  pos1_->setObjectName("Pos1EditBox");
  pos1_->setReadOnly(true);
  pos2_ = new QLineEdit(qtext(kEmptyPosition), calGroup);
  pos2_->setObjectName("Pos2EditBox");
  pos2_->setReadOnly(true);
  calibrateLabel_ = new QLabel(calGroup);
  calibrateLabel_->setObjectName("CalibrateLabel");
  QFont bold = calibrateLabel_->font();
  bold.setBold(true);
  calibrateLabel_->setFont(bold);
  cg->addWidget(calibrationButton_, 0, 0);
  cg->addWidget(workOutButton_, 0, 1);
  cg->addWidget(setDirectButton_, 0, 2);
  cg->addWidget(pos1_, 1, 0, 1, 3);
  cg->addWidget(pos2_, 2, 0, 1, 3);
  cg->addWidget(calibrateLabel_, 3, 0, 1, 3);
  connect(calibrationButton_, &QPushButton::clicked, this, [this] { setPoints(); });
  connect(workOutButton_, &QPushButton::clicked, this, [this] { workOut(); });
  connect(setDirectButton_, &QPushButton::clicked, this, [this] { setDirect(); });
  a->addWidget(calGroup);

  auto* runs = new QGroupBox(text(kTextMeasurement), pnlAnalysis_);
  auto* rg = new QGridLayout(runs);
  for (int i = 0; i < 5; ++i) {
    runButtons_[i] = new QToolButton(runs);
    runButtons_[i]->setObjectName(kRunNames[i]);
    runButtons_[i]->setText(text(kRunCaptions[i]));
    runButtons_[i]->setCheckable(true);
    resetButtons_[i] = new QPushButton(text(kTextReset), runs);
    resetButtons_[i]->setObjectName(kResetNames[i]);
    resetButtons_[i]->setEnabled(false);
    const Run run = kRuns[i];
    connect(runButtons_[i], &QToolButton::toggled, this,
            [this, run](bool down) { setRun(run, down); });
    connect(resetButtons_[i], &QPushButton::clicked, this, [this] { resetRun(); });
    rg->addWidget(runButtons_[i], i, 0);
    rg->addWidget(resetButtons_[i], i, 1);
  }
  auto edit = [](QWidget* parent, const char* name) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setReadOnly(true);
    return e;
  };
  auto label = [](QWidget* parent, const char* name, const QString& t) {
    auto* l = new QLabel(t, parent);
    l->setObjectName(name);
    return l;
  };
  distanceEdit_ = edit(runs, "DistanceEdit");
  distanceLabel_ = label(runs, "DistanceLabel", "pixel");
  rg->addWidget(distanceEdit_, 0, 2);
  rg->addWidget(distanceLabel_, 0, 3);
  velocityEdit_ = edit(runs, "VelocityEdit");
  velocityUnit_ = new QComboBox(runs);
  velocityUnit_->setObjectName("VelocityUnitCombo");
  velocityUnit_->addItems({"m/s", "cm/s", "mm/s", "um/s", "km/h", ""});
  velUnitLabel_ = label(runs, "VelUnitLabel", "m/s");
  velUnitLabel_->hide();
  rg->addWidget(velocityEdit_, 1, 2);
  rg->addWidget(velocityUnit_, 1, 3);
  areaEdit_ = edit(runs, "AreaEdit");
  areaLabel_ = label(runs, "AreaLabel", "pixel ^2");
  rg->addWidget(areaEdit_, 2, 2);
  rg->addWidget(areaLabel_, 2, 3);
  angleCCW_ = edit(runs, "AngleCCWEdit");
  angleCW_ = edit(runs, "AngleCWEdit");
  angle1Label_ = label(runs, "Angle1Label", text(kTextDegrees));
  rg->addWidget(angleCCW_, 3, 2);
  rg->addWidget(angleCW_, 4, 2);
  rg->addWidget(angle1Label_, 3, 3);
  auto* velGroup = new QGroupBox(text(kTextVelocity), runs);
  velGroup->setObjectName("VelocityGroup");
  auto* vg = new QFormLayout(velGroup);
  velPos1_ = edit(velGroup, "VelPos1Edit");
  velPos2_ = edit(velGroup, "VelPos2Edit");
  velLengthEdit_ = edit(velGroup, "VelLengthEdit");
  velLengthUnitLabel_ = label(velGroup, "VelLengthUnitLabel", "pixel");
  vg->addRow(velPos1_);
  vg->addRow(velPos2_);
  vg->addRow(velLengthEdit_, velLengthUnitLabel_);
  velUnitLabel_->setParent(velGroup);
  velUnitLabel_->show();
  vg->addRow(new QLabel(text(kTextVelocityUnit), velGroup), velUnitLabel_);
  rg->addWidget(velGroup, 5, 0, 1, 4);
  auto* deg = degRadio_ = new QRadioButton(text(kTextDegrees), runs);
  deg->setObjectName("DegRadioButton");
  deg->setChecked(true);
  auto* rad = radRadio_ = new QRadioButton(text(kTextRadians), runs);
  rad->setObjectName("RadRadioButton");
  // Offered only while an Angle 2 measurement has its two lines on different frames.
  auto* rps = rpsRadio_ = new QRadioButton(text(kTextRotationalFrequency), runs);
  rps->setObjectName("radBtnRotationFrequency");
  rps->setEnabled(false);
  rg->addWidget(deg, 6, 0);
  rg->addWidget(rad, 6, 1);
  rg->addWidget(rps, 6, 2);
  connect(deg, &QRadioButton::toggled, this, [this](bool on) {
    if (on) session_.setAngleDisplay(AngleDisplay::Degrees), refreshFromSession();
  });
  connect(rad, &QRadioButton::toggled, this, [this](bool on) {
    if (on) session_.setAngleDisplay(AngleDisplay::Radians), refreshFromSession();
  });
  connect(rps, &QRadioButton::toggled, this, [this](bool on) {
    if (on) session_.setAngleDisplay(AngleDisplay::RotationalFrequency), refreshFromSession();
  });
  connect(velocityUnit_, &QComboBox::currentIndexChanged, this, [this](int i) {
    session_.setVelocityUnit(i, velocityUnit_->itemText(i).toStdString());
    refreshFromSession();
  });
  a->addWidget(runs);

  auto* opts = new QGroupBox(text(kTextOptions), pnlAnalysis_);
  auto* og = new QGridLayout(opts);
  detail_ = new QCheckBox(text(kTextEnableDetail), opts);
  detail_->setObjectName("DetailCheckBox");
  sticks_ = new QCheckBox(text(kTextShowStick), opts);
  sticks_->setObjectName("SticksCheckBox");
  sticks_->setChecked(true);
  changeEven_ = new QCheckBox(text(kTextChangeEvenColour), opts);
  changeEven_->setObjectName("ckbIsChangedOddPointColor");
  auto colourBox = [&](const char* name) {
    auto* box = new QComboBox(opts);
    box->setObjectName(name);
    for (const auto& [n, c] : markerColours()) box->addItem(n, c);
    return box;
  };
  pointsColorBox_ = colourBox("PointsColorBox");
  linesColorBox_ = colourBox("LinesColorBox");
  evenColorBox_ = colourBox("clbOddPointColor");
  evenColorBox_->setCurrentIndex(3);
  evenColorBox_->setEnabled(false);
  zoomimage_ = new ImageView(opts);
  zoomimage_->setObjectName("zoomimage");
  zoomimage_->setZoom(zoomFactor_);
  zoomimage_->setMinimumHeight(120);
  zoomimage_->setEnabled(false);
  zoomimage_->overlay = [this](QPainter& p) { drawZoom(p); };
  connect(zoomimage_, &ImageView::mousePressed, this,
          [this](QPoint pos, Qt::MouseButton b, Qt::KeyboardModifiers m) {
            if (b == Qt::LeftButton) clickZoom(pos, m);
          });
  connect(zoomimage_, &ImageView::mouseMoved, this,
          [this](QPoint pos, Qt::MouseButtons, Qt::KeyboardModifiers m) { moveZoom(pos, m); });
  auto* plus = new QToolButton(opts);
  plus->setObjectName("ZoomPlusButton");
  plus->setText("+");
  auto* minus = new QToolButton(opts);
  minus->setObjectName("ZoomMinusButton");
  minus->setText("-");
  auto changeFactor = [this](double d) {
    const double f = zoomFactor_ + d;
    if (f < 1 || f > 30) return;
    zoomFactor_ = f;
    refineMarker_.reset();  // it stands where the old factor put the point
    zoomimage_->setZoom(f);
    const PixelPos p = mainViewToPixel(lastClick_.x(), lastClick_.y(), zoom_,
                                       visibleimage_->scrollX(), visibleimage_->scrollY());
    centreZoomOn(static_cast<float>(p.x), static_cast<float>(p.y));
  };
  connect(plus, &QToolButton::clicked, this, [changeFactor] { changeFactor(1); });
  connect(minus, &QToolButton::clicked, this, [changeFactor] { changeFactor(-1); });
  og->addWidget(detail_, 0, 0);
  og->addWidget(sticks_, 0, 1);
  og->addWidget(new QLabel(text(kTextPoints), opts), 1, 0);
  og->addWidget(pointsColorBox_, 1, 1);
  og->addWidget(new QLabel(text(kTextLines), opts), 2, 0);
  og->addWidget(linesColorBox_, 2, 1);
  og->addWidget(changeEven_, 3, 0);
  og->addWidget(evenColorBox_, 3, 1);
  og->addWidget(zoomimage_, 4, 0, 1, 2);
  og->addWidget(plus, 5, 0);
  og->addWidget(minus, 5, 1);
  connect(detail_, &QCheckBox::toggled, this, [this](bool on) { setDetail(on); });
  connect(sticks_, &QCheckBox::toggled, this, [this] { visibleimage_->viewport()->update(); });
  connect(pointsColorBox_, &QComboBox::currentIndexChanged, this, [this](int) {
    pointsColor_ = pointsColorBox_->currentData().value<QColor>();
    showFrame(index_);
  });
  connect(linesColorBox_, &QComboBox::currentIndexChanged, this, [this](int) {
    linesColor_ = linesColorBox_->currentData().value<QColor>();
    darkLines_ = darkerLinesColour(linesColor_);
    showFrame(index_);
  });
  connect(evenColorBox_, &QComboBox::currentIndexChanged, this,
          [this](int) { visibleimage_->viewport()->update(); });
  connect(changeEven_, &QCheckBox::toggled, this, [this](bool on) {
    evenColorBox_->setEnabled(on);
    if (evenColorBox_->currentData().value<QColor>() == pointsColor_)
      evenColorBox_->setCurrentIndex(pointsColor_ == QColor(Qt::yellow) ? 0 : 3);
    visibleimage_->viewport()->update();
  });
  a->addWidget(opts);
  v->addWidget(pnlAnalysis_);

  auto* logHead = new QHBoxLayout;
  v->addWidget(new QLabel(text(kTextAnalysisResult), page));
  auto* clear = new QPushButton(text(kTextClear), page);
  clear->setObjectName("btnClearAllLog");
  auto* save = new QPushButton(text(kTextSaveLogToFile), page);
  save->setObjectName("btnSaveLog");
  logSizeButton_ = new QPushButton("^", page);
  logSizeButton_->setObjectName("btnLogSizeChange");
  logSizeButton_->setToolTip(text(kTextMaximizeLog));
  logHead->addWidget(clear);
  logHead->addWidget(save);
  logHead->addWidget(logSizeButton_);
  v->addLayout(logHead);
  memoLog_ = new QPlainTextEdit(page);
  memoLog_->setObjectName("memoLog");
  memoLog_->setReadOnly(true);
  v->addWidget(memoLog_, 1);
  connect(clear, &QPushButton::clicked, this, [this] {
    if (pw::messageBox(text(kTextConfirmClearLog).toStdString(), "", pw::MB_YESNO, this) ==
        pw::IDYES)
      clearLog();
  });
  connect(save, &QPushButton::clicked, this, [this] {
    QFileDialog dlg(this, text(kTextSaveLog));
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setNameFilter(text(kTextTextFileFilter));
    dlg.setDefaultSuffix("txt");
    dlg.selectFile(qtext(proposedLogName(fileName_)));
    if (dlg.exec() == QDialog::Accepted && !dlg.selectedFiles().isEmpty())
      saveLogTo(dlg.selectedFiles().front().toStdString());
  });
  connect(logSizeButton_, &QPushButton::clicked, this, [this] { logSizeChange(); });
  return page;
}

QWidget* TVideoForm::buildVideoSettingsPage() {
  auto* page = new QWidget;
  page->setObjectName("VideoSettings");
  auto* f = new QFormLayout(page);
  playSpeed_ = new QSpinBox(page);
  playSpeed_->setObjectName("PlaySpeedEdit");
  playSpeed_->setRange(-1000000, 1000000);
  playSpeed_->setValue(25);
  skipBox_ = new QCheckBox(text(kTextSkipFrames), page);
  skipBox_->setObjectName("SkipCheckBox");
  f->addRow(text(kTextPlaySpeed), playSpeed_);
  f->addRow(skipBox_);
  connect(playSpeed_, &QSpinBox::valueChanged, this, [this](int v) {
    if (!lock_) setLocalPlaySpeed(v);
  });
  connect(skipBox_, &QCheckBox::toggled, this, [this](bool on) {
    skipFrames_ = on;
    if (!on) {
      frameStep_ = 1;
      localTimer_->setInterval(localInterval_);
    }
  });
  zoomScale_ = new QDoubleSpinBox(page);
  zoomScale_->setObjectName("ZoomScaleSpin");
  zoomScale_->setRange(kMinZoom, kMaxZoom);
  zoomScale_->setSingleStep(0.1);
  zoomScale_->setDecimals(1);
  zoomScale_->setValue(1.0);
  f->addRow(text(kTextZoomScaleFactor), zoomScale_);
  connect(zoomScale_, &QDoubleSpinBox::valueChanged, this, [this](double v) {
    if (!lock_) setZoomScale(v);
  });
  imagerMake_ = new QLineEdit(page);
  imagerMake_->setObjectName("ImagerMakeEdit");
  imagerModel_ = new QLineEdit(page);
  imagerModel_->setObjectName("ImagerModelEdit");
  f->addRow(text(kTextMaker), imagerMake_);
  f->addRow(text(kTextModel), imagerModel_);
  const QStringList rates = {"30",    "60",    "100",   "250",   "500",   "1000",  "2000",
                             "3000",  "4000",  "5000",  "6000",  "8000",  "10000", "20000",
                             "30000", "40000", "60000", "70000", "80000"};
  auto combo = [&](const char* name) {
    auto* c = new QComboBox(page);
    c->setObjectName(name);
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    c->addItems(rates);
    connect(c->lineEdit(), &QLineEdit::editingFinished, this, [this, c] {
      if (!lock_) changeFrameRate(c->currentText());
    });
    return c;
  };
  fpsCombo_ = combo("fpscombo");
  fpsCombo2_ = combo("FpsCombo2");
  f->addRow(text(kTextFrameRate), fpsCombo_);
  f->addRow(text(kTextFrameRateFps), fpsCombo2_);
  return page;
}

QWidget* TVideoForm::buildVisibleSettingsPage() {
  auto* page = new QWidget;
  page->setObjectName("VisibleSettings");
  auto* f = new QFormLayout(page);
  setOriginButton_ = new QPushButton(text(kTextSetOrigin), page);
  setOriginButton_->setObjectName("btnSetTileOrigin");
  auto* zero = new QPushButton(text(kTextSetOriginZero), page);
  zero->setObjectName("btnTileOriginZero");
  originX_ = new QSpinBox(page);
  originX_->setObjectName("edtOriginX");
  originY_ = new QSpinBox(page);
  originY_->setObjectName("edtOriginY");
  auto spin = [&](const char* name) {
    auto* s = new QDoubleSpinBox(page);
    s->setObjectName(name);
    s->setDecimals(4);
    s->setRange(0, 9999999);
    return s;
  };
  tileSpin_ = spin("speTileDistance");
  circleSpin_ = spin("speCircleRadius");
  tileUnit_ = new QLabel(page);
  tileUnit_->setObjectName("lblTileLineUnit");
  circleUnit_ = new QLabel(page);
  circleUnit_->setObjectName("lblCircleLineUnit");
  auto* tileColour = new QComboBox(page);
  tileColour->setObjectName("clbTileLine");
  auto* circleColour = new QComboBox(page);
  circleColour->setObjectName("clbCircleLineColor");
  for (const auto& [n, c] : markerColours()) {
    tileColour->addItem(n, c);
    circleColour->addItem(n, c);
  }
  tileColour->setCurrentIndex(3);
  circleColour->setCurrentIndex(3);
  auto* saveButton = new QPushButton(text(kTextSaveImage), page);
  saveButton->setObjectName("btnSaveImage");
  f->addRow(setOriginButton_, zero);
  f->addRow("x:", originX_);
  f->addRow("y:", originY_);
  auto* tileRow = new QHBoxLayout;
  tileRow->addWidget(tileSpin_);
  tileRow->addWidget(tileUnit_);
  f->addRow(text(kTextTileDistance), tileRow);
  f->addRow(text(kTextTileLine), tileColour);
  auto* circleRow = new QHBoxLayout;
  circleRow->addWidget(circleSpin_);
  circleRow->addWidget(circleUnit_);
  f->addRow(text(kTextCircleRadius), circleRow);
  f->addRow(text(kTextCircleLine), circleColour);
  f->addRow(saveButton);
  connect(setOriginButton_, &QPushButton::clicked, this, [this] { armOriginPick(); });
  connect(zero, &QPushButton::clicked, this, [this] { setOrigin(0, 0); });
  connect(originX_, &QSpinBox::editingFinished, this,
          [this] { setOrigin(originX_->value(), originY_->value()); });
  connect(originY_, &QSpinBox::editingFinished, this,
          [this] { setOrigin(originX_->value(), originY_->value()); });
  connect(tileSpin_, &QDoubleSpinBox::valueChanged, this, [this](double v) {
    if (!lock_) setTileSpacingUnits(v);
  });
  connect(circleSpin_, &QDoubleSpinBox::valueChanged, this, [this](double v) {
    if (!lock_) setCircleSpacingUnits(v);
  });
  connect(tileColour, &QComboBox::currentIndexChanged, this, [this, tileColour](int) {
    tileColor_ = tileColour->currentData().value<QColor>();
    visibleimage_->viewport()->update();
  });
  connect(circleColour, &QComboBox::currentIndexChanged, this, [this, circleColour](int) {
    circleColor_ = circleColour->currentData().value<QColor>();
    visibleimage_->viewport()->update();
  });
  connect(saveButton, &QPushButton::clicked, this, [this] {
    if (auto* tool = findChild<QToolButton*>("SaveImageTool")) tool->click();
  });
  return page;
}

QWidget* TVideoForm::buildPkvdSettingsPage() {
  auto* page = new QWidget;
  page->setObjectName("PkvdSettings");
  auto* col = new QVBoxLayout(page);
  // The settings' values keep the camera's own names; the methods are "Method A" to "D".
  struct Group {
    TextId name;
    const char* property;
    std::vector<std::pair<QString, int>> items;
  };
  const QString method = text(kTextMethod);
  const Group groups[] = {
      {kTextGain, "Gain", {{"0db", 0}, {"6db", 6}, {"12db", 12}}},
      {kTextGamma, "Gamma", {{"OFF", 0}, {"LOW", 2}, {"NORMAL", 4}}},
      {kTextEnhance, "Enhance", {{"OFF", 0}, {"NORMAL", 4}, {"HIGH", 6}}},
      {kTextKnee, "Knee", {{"OFF", 0}, {"ON", 1}}},
      {kTextWhiteBalance,
       "WhiteBalance",
       {{"CUSTOM", 0}, {"3100", 1}, {"5000", 2}, {"9000", 3}, {"REG", 4}, {"AUTO", 5}}},
      {kTextConversion,
       "ConversionClass",
       {{method.arg("A"), 1}, {method.arg("B"), 2}, {method.arg("C"), 3}, {method.arg("D"), 4}}},
  };
  for (const Group& g : groups) {
    auto* box = new QGroupBox(text(g.name), page);
    box->setObjectName(QString(g.property) + "Group");
    auto* row = new QHBoxLayout(box);
    for (const auto& [caption, value] : g.items) {
      auto* r = new QRadioButton(caption, box);
      r->setObjectName(QString(g.property) + "_" + QString::number(value));
      r->setProperty("settingValue", value);
      row->addWidget(r);
      const std::string property = g.property;
      const int v = value;
      connect(r, &QRadioButton::toggled, this, [this, r, property, v](bool on) {
        if (!on || lock_) return;
        if (property == "ConversionClass") changeConversionMethod(v);
        else setConversionSetting(property.c_str(), v);
        (void)r;
      });
    }
    col->addWidget(box);
  }
  auto* colourRow = new QHBoxLayout;
  colourSpin_ = new QSpinBox(page);
  colourSpin_->setObjectName("ChromaSpin");
  colourSpin_->setRange(0, 200);
  colourRow->addWidget(new QLabel(text(kTextColour), page));
  colourRow->addWidget(colourSpin_);
  col->addLayout(colourRow);
  connect(colourSpin_, &QSpinBox::valueChanged, this, [this](int v) {
    if (!lock_) setConversionSetting("Chroma", v);
  });
  setCustomWB_ = new QToolButton(page);
  setCustomWB_->setObjectName("SetCustomWBBut");
  setCustomWB_->setText(text(kTextSetCustomWb));
  setCustomWB_->setCheckable(true);
  setCustomWB_->setEnabled(false);
  connect(setCustomWB_, &QToolButton::toggled, this, [this](bool on) { armCustomWhiteBalance(on); });
  col->addWidget(setCustomWB_);
  col->addStretch();
  return page;
}

PkvdSource* TVideoForm::pkvd() const {
  return kind_ == MediaKind::Pkvd ? dynamic_cast<PkvdSource*>(media_.get()) : nullptr;
}

void TVideoForm::showPkvdSettings() {
  PkvdSource* source = pkvd();
  if (!source) return;
  const PkvdSource::Settings st = source->settings();
  lock_ = true;
  auto select = [this](const char* property, int value) {
    if (auto* r = findChild<QRadioButton*>(QString(property) + "_" + QString::number(value)))
      r->setChecked(true);
  };
  select("Gain", st.gain);
  select("Gamma", st.gamma);
  select("Enhance", st.enhance);
  select("Knee", st.knee);
  select("WhiteBalance", st.whiteBalance);
  select("ConversionClass", st.conversionClass);
  colourSpin_->setValue(st.chroma);
  setCustomWB_->setEnabled(st.whiteBalance == 0);
  lock_ = false;
}

void TVideoForm::setConversionSetting(const char* property, int value) {
  PkvdSource* source = pkvd();
  if (!source) return;
  source->put(property, value);
  if (std::string(property) == "WhiteBalance") setCustomWB_->setEnabled(value == 0);
  frameRead_ = false;
  showFrame(index_);
}

bool TVideoForm::changeConversionMethod(int conversionClass) {
  PkvdSource* source = pkvd();
  if (!source) return false;
  const bool ok = source->changeMethod(conversionClass);
  if (!ok) {
    pw::messageBox(text(kTextMethodNotSupported).toStdString(), "", pw::MB_OK, this);
    showPkvdSettings();  // the class in effect selected again
  }
  frameRead_ = false;
  showFrame(index_);
  return ok;
}

void TVideoForm::armCustomWhiteBalance(bool on) {
  wbArmed_ = on;
  if (setCustomWB_->isChecked() != on) {
    lock_ = true;
    setCustomWB_->setChecked(on);
    lock_ = false;
  }
  visibleimage_->viewport()->setCursor(on ? Qt::CrossCursor : Qt::ArrowCursor);
}

// ---- loading and frames ------------------------------------------------------------------

bool TVideoForm::load(const TLKBInfo& request) {
  const auto kind = mediaKindOf(request.fileName);
  const std::string shortName = fs::path(request.fileName).filename().string();
  auto fail = [&] {
    pw::messageBox(text(kTextFailedToLoad).arg(qtext(shortName)).toStdString(), "", pw::MB_OK,
                   this);
    return false;
  };
  if (!kind) return fail();
  kind_ = *kind;
  fileName_ = request.fileName;
  MediumTiming timing;
  if (kind_ == MediaKind::Avi) {
    auto avi = std::make_unique<TveyAVI>();
    if (!avi->open(request.fileName)) return fail();
    timeBase_ = {avi->frameRate(), 0, avi->frameCount()};
    frame_ = QImage(avi->width(), avi->height(), QImage::Format_RGB888);
    frame_.fill(Qt::black);
    media_ = std::move(avi);
  } else if (kind_ == MediaKind::Pkvd) {
    if (program_.openPkvdWindows >= pkvdMaxOpenCount()) {
      pw::messageBox(text(kTextPkvdLimit).arg(pkvdMaxOpenCount()).toStdString(), "", pw::MB_OK,
                     this);
      return false;
    }
    auto pkvd = std::make_unique<PkvdSource>();
    if (!pkvd->open(request.fileName, request.fcvFile)) return fail();
    timeBase_ = {pkvd->frameRate(), pkvd->recordedBegin(), pkvd->frameCount()};
    recordedBegin_ = pkvd->recordedBegin();
    recordedEnd_ = pkvd->recordedEnd();
    tZeroFrame_ = 0;
    hasRecInfo_ = true;
    frame_ = QImage(std::max(1, pkvd->width()), std::max(1, pkvd->height()),
                    QImage::Format_RGB888);
    frame_.fill(Qt::black);
    const bool withFcv = pkvd->fcvLoaded();
    const std::string fcvName = pkvd->fcv().fileName();
    media_ = std::move(pkvd);
    pkvdCounted_ = true;
    ++program_.openPkvdWindows;
    if (withFcv) log_.writeLoad(fs::path(fcvName).filename().string());
    // The page shows the server's settings and changes them.
    showPkvdSettings();
    sidePanel_->setTabVisible(kPkvdPageIndex, true);
    pkvdPage_->setEnabled(true);
  } else {
    auto sequence = makeSequence(kind_);
    if (!sequence || !sequence->buildList(request.fileName)) return fail();
    QImage first;
    if (!sequence->readFrame(0, first)) return fail();
    frame_ = first;
    frameRead_ = true;
    timing.frameRate = sequence->frameRate();
    timeBase_ = {sequence->frameRate(), 0, sequence->frameCount()};
    media_ = std::move(sequence);
  }
  timing.frameRate = timeBase_.frameRate;
  timing.frameOffset = timeBase_.frameOffset;
  timing.tZeroFrame = tZeroFrame_;
  timing.recordedBegin = recordedBegin_;
  timing.recordedEnd = recordedEnd_;
  request_ = request;
  try {
    if (readSideFile(request.fileName, timing)) {
      timeBase_.frameRate = timing.frameRate;
      timeBase_.frameOffset = timing.frameOffset;
      tZeroFrame_ = timing.tZeroFrame;
      recordedBegin_ = timing.recordedBegin;
      recordedEnd_ = timing.recordedEnd;
    }
  } catch (const std::exception& e) {
    pw::messageBox(messageText(e.what()).toStdString(), "", pw::MB_OK, this);
    media_.reset();
    return false;
  }
  if (recordedBegin_ == 0 && recordedEnd_ == 0) recordedEnd_ = timeBase_.frameCount;
  int first_index = 0;
  if (!options_.displayFirstFrame) {
    const long long n = static_cast<long long>(request.frameNumber) - timeBase_.frameOffset;
    if (n <= 0) first_index = 0;
    else if (n >= timeBase_.frameCount) first_index = timeBase_.frameCount - 1;
    else first_index = static_cast<int>(n);
  }
  index_ = first_index;
  time_ = timeBase_.timeOf(index_);
  setWindowTitle(qtext(fileName_));
  loaded_ = true;
  session_.frameRate = timeBase_.frameRate;
  {
    lock_ = true;
    fpsCombo_->setEditText(QString::number(timeBase_.frameRate));
    fpsCombo2_->setEditText(QString::number(timeBase_.frameRate));
    localTrackBar_->setRange(0, timeBase_.frameCount - 1);
    originX_->setMaximum(frame_.width());
    originY_->setMaximum(frame_.height());
    lock_ = false;
  }
  if (kind_ == MediaKind::Avi || kind_ == MediaKind::Pkvd) {
    try {
      const TVideoInfo info(fileName_);
      hasRecInfo_ = info.cameraType != "Unknown";
      if (hasRecInfo_) {
        imagerMake_->setText("vey");
        imagerModel_->setText(qtext(info.cameraType));
      }
    } catch (const std::exception& e) {
      pw::messageBox(messageText(e.what()).toStdString(), "", pw::MB_OK, this);
      media_.reset();
      loaded_ = false;
      return false;
    }
  }
  findChild<QGroupBox*>("VelocityGroup")->setVisible(kind_ == MediaKind::Avi ||
                                                     kind_ == MediaKind::Pkvd);
  showFrame(index_);
  log_.writeHeader(fileName_, timeBase_.frameRate, program_.calibration, program_.clock());
  refreshFromSession();
  fitWindow();
  return true;
}

void TVideoForm::showFrame(int i) {
  if (!media_) {
    visibleimage_->viewport()->update();
    return;
  }
  if (i < 0) i = 0;
  if (i > timeBase_.frameCount - 1) i = timeBase_.frameCount - 1;
  if (i != index_ || !frameRead_) {
    QImage next;
    if (media_->readFrame(i, next)) {
      frame_ = next;
      frameRead_ = true;
    }
  }
  index_ = i;
  lock_ = true;
  localTrackBar_->setValue(i);
  lock_ = false;
  updateStatus();
  if (fullScreen_ && fullScreen_->isVisible()) fullScreen_->setImage(frame_);
  else visibleimage_->setImage(frame_);
  if (detail_->isChecked()) zoomimage_->setImage(frame_);
  else zoomimage_->clearImage();
}

void TVideoForm::goToTime(float t) {
  if (!synchronised_ || !loaded_) return;
  time_ = t;
  showFrame(indexOfTime(t));
}

void TVideoForm::gotoTimeZero() {
  synchronised_ = false;
  frameStep_ = 1;
  const bool inside = recordedBegin_ <= tZeroFrame_ && tZeroFrame_ < recordedEnd_;
  const int i = inside ? std::abs(timeBase_.frameOffset) : 0;
  time_ = timeBase_.timeOf(i);
  showFrame(i);
}

void TVideoForm::synchronize() {
  synchronised_ = true;
  if (program_.globalTime) goToTime(program_.globalTime());
}

void TVideoForm::updateStatus() {
  panels_[0]->setText(QString::number(index_ + timeBase_.frameOffset));
  panels_[1]->setText(text(kTextTime) + " : " + qtext(formatGeneral(timeBase_.timeOf(index_), 5)) +
                      " " + text(kTextSec));
  const std::string name = media_ ? media_->frameName(index_) : std::string();
  panels_[2]->setText(qtext(name.empty() ? fs::path(fileName_).filename().string() : name));
  panels_[4]->setText(text(kTextZoom) + ": " + qtext(formatGeneral(zoom_, 2)));
}

QString TVideoForm::statusText(int panel) const { return panels_[panel]->text(); }

void TVideoForm::setZoom(double z) {
  if (z < kMinZoom - 1e-9 || z > kMaxZoom + 1e-9) return;
  zoom_ = z;
  visibleimage_->setZoom(z);
  updateStatus();
}

void TVideoForm::resizeAndUnzoom() {
  setZoom(1.0);
  visibleimage_->scrollTo(0, 0);
}

void TVideoForm::applyZoomScale() { setZoom(zoomScale_->value()); }

void TVideoForm::setZoomScale(double value) {
  lock_ = true;
  zoomScale_->setValue(value);
  lock_ = false;
  zoomAction_->setToolTip("x " + qtext(formatGeneral(zoomScale_->value(), 2)));
  if (loaded_) applyZoomScale();
}

QWidget* TVideoForm::fullScreenView() const { return fullScreen_; }

void TVideoForm::showFullScreenView() {
  if (!fullScreen_) fullScreen_ = new TFullScreenForm(this);
  fullScreen_->setImage(frame_);
  fullScreen_->showMaximized();
}

void TVideoForm::setDetail(bool on) {
  session_.detail = on;
  refineMarker_.reset();
  zoomimage_->setEnabled(on);
  if (on) zoomimage_->setImage(frame_);
  else zoomimage_->clearImage();
}

// ---- local playback ---------------------------------------------------------------------

void TVideoForm::setLocalPlaySpeed(int fps) {
  if (fps <= 0) fps = 1;
  program_.registry.GSpeed = fps;
  localInterval_ = timerIntervalMs(fps);
  localTimer_->setInterval(localInterval_);
  lock_ = true;
  playSpeed_->setValue(fps);
  lock_ = false;
}

void TVideoForm::playLocal(bool forward) {
  synchronised_ = false;
  forward_ = forward;
  tickClock_.start();
  localTimer_->start();
}

void TVideoForm::stopLocal() {
  localTimer_->stop();
  frameStep_ = 1;
}

bool TVideoForm::localPlaying() const { return localTimer_->isActive(); }

void TVideoForm::localTick(int elapsedMs) {
  int i = index_;
  if (forward_) {
    i += frameStep_;
    if (i >= timeBase_.frameCount) {
      localTimer_->stop();
      i = timeBase_.frameCount - 1;
    }
  } else {
    i -= frameStep_;
    if (i <= 0) {
      localTimer_->stop();
      i = 0;
    }
  }
  time_ = timeBase_.timeOf(i);
  if (loopInSet_ && loopOutSet_) {
    if (forward_ && time_ > loopOut_) time_ = loopIn_;
    else if (!forward_ && time_ < loopIn_) time_ = loopOut_;
    i = indexOfTime(time_);
  }
  showFrame(i);
  if (skipFrames_ && frameStep_ > 0 && elapsedMs > localInterval_ / frameStep_)
    frameStep_ = std::max(1, static_cast<int>(roundEven(double(elapsedMs) / localInterval_)));
}

void TVideoForm::stepLocal(bool forward) {
  localTimer_->stop();
  synchronised_ = false;
  frameStep_ = 1;
  const int i = std::clamp(index_ + (forward ? 1 : -1), 0, std::max(0, timeBase_.frameCount - 1));
  time_ = timeBase_.timeOf(i);
  showFrame(i);
}

void TVideoForm::changeFrameRate(const QString& value) {
  const QString old = QString::number(timeBase_.frameRate);
  auto putBack = [this, old] {
    lock_ = true;
    fpsCombo_->setEditText(old);
    fpsCombo2_->setEditText(old);
    lock_ = false;
  };
  if (value == old) return;
  if (hasRecInfo_) {
    if (pw::messageBox(text(kTextConfirmFpsChange).toStdString(),
                       text(kTextConfirmation).toStdString(),
                       pw::MB_YESNO | pw::MB_ICONWARNING | pw::MB_DEFBUTTON2, this) != pw::IDYES) {
      QTimer::singleShot(0, this, putBack);
      return;
    }
    hasRecInfo_ = false;
  }
  synchronised_ = false;
  bool ok = false;
  const int rate = value.trimmed().toInt(&ok);
  if (!ok) {
    putBack();
    return;
  }
  if (rate <= 0) return;
  timeBase_.frameRate = rate;
  session_.frameRate = rate;
  const float iv = timeBase_.interval();
  if (program_.widenRange)
    program_.widenRange(-tZeroFrame_ * iv, (timeBase_.frameCount - tZeroFrame_) * iv, iv);
  time_ = timeBase_.timeOf(index_);
  updateStatus();
  lock_ = true;
  fpsCombo_->setEditText(QString::number(rate));
  fpsCombo2_->setEditText(QString::number(rate));
  lock_ = false;
  log_.writeFrameRate(rate);
  refreshFromSession();
}

// ---- measurement ------------------------------------------------------------------------

ClickContext TVideoForm::context(Qt::KeyboardModifiers mods) const {
  ClickContext c;
  c.frameNumber = index_ + timeBase_.frameOffset;
  c.time = time_;
  c.shift = mods & Qt::ShiftModifier;
  return c;
}

void TVideoForm::clickMain(QPoint pos, Qt::KeyboardModifiers mods) {
  lastClick_ = pos;
  if (originPick_) return;  // served on release
  const PixelPos px =
      mainViewToPixel(pos.x(), pos.y(), zoom_, visibleimage_->scrollX(), visibleimage_->scrollY());
  if (wbArmed_) {
    armCustomWhiteBalance(false);
    if (PkvdSource* source = pkvd()) source->setAwbSamplePos(px.x, px.y);
    frameRead_ = false;
    showFrame(index_);
  }
  const int before = static_cast<int>(session_.points().size());
  session_.clickMain(px, context(mods));
  if (session_.detail && static_cast<int>(session_.points().size()) != before &&
      !session_.points().empty())
    centreZoomOn(session_.points().back().SubX, session_.points().back().SubY);
  refreshFromSession();
}

void TVideoForm::clickZoom(QPoint pos, Qt::KeyboardModifiers mods) {
  const SubPixelPos sub = zoomViewToSubPixel(pos.x(), pos.y(), zoomFactor_,
                                             zoomimage_->scrollX(), zoomimage_->scrollY());
  const bool hadPoints = !session_.points().empty();
  session_.clickZoom(sub, context(mods));
  if (hadPoints && (session_.activeRun() != Run::None || session_.calibrationStep() != 0)) {
    refineMarker_ = pos;
    const Run run = session_.activeRun();
    const size_t n = session_.points().size();
    if ((run == Run::Angle1 && n > 3) || (run == Run::Angle2 && n > 4)) refineMarker_.reset();
  }
  refreshFromSession();
}

void TVideoForm::moveMain(QPoint pos, Qt::KeyboardModifiers mods, Qt::MouseButtons buttons) {
  mousePos_ = pos;
  if (!(buttons & Qt::LeftButton)) dragFrom_.reset();
  const PixelPos px =
      mainViewToPixel(pos.x(), pos.y(), zoom_, visibleimage_->scrollX(), visibleimage_->scrollY());
  panels_[3]->setText(QString("x: %1  y: %2").arg(px.x).arg(px.y));
  refineMarker_.reset();
  shiftPreview_.reset();
  zoomShiftPreview_.reset();
  if ((mods & Qt::ShiftModifier) && !session_.points().empty()) shiftPreview_ = pos;
  if (session_.follow()) followZoom(pos);
  const bool picking =
      session_.activeRun() != Run::None || session_.calibrationStep() != 0 || wbArmed_;
  if (dragFrom_ && !picking) {
    const QPoint moved = pos - *dragFrom_;
    visibleimage_->scrollTo(dragScroll_.x() - moved.x() / zoom_,
                            dragScroll_.y() - moved.y() / zoom_);
    visibleimage_->viewport()->setCursor(Qt::ClosedHandCursor);
  } else {
    visibleimage_->viewport()->setCursor(picking ? Qt::CrossCursor : Qt::ArrowCursor);
  }
  visibleimage_->viewport()->update();
  zoomimage_->viewport()->update();
}

void TVideoForm::moveZoom(QPoint pos, Qt::KeyboardModifiers mods) {
  shiftPreview_.reset();
  zoomShiftPreview_.reset();
  if ((mods & Qt::ShiftModifier) && session_.points().size() >= 2) zoomShiftPreview_ = pos;
  visibleimage_->viewport()->update();
  zoomimage_->viewport()->update();
}

std::optional<TVideoForm::ShiftSegment> TVideoForm::shiftPreviewSegment() const {
  const auto& pts = session_.points();
  if (shiftPreview_ && !pts.empty()) {
    // As a main-view click would snap: to the last point's pixel row or column.
    const TMeasurePoint& last = pts.back();
    const PixelPos px = mainViewToPixel(shiftPreview_->x(), shiftPreview_->y(), zoom_,
                                        visibleimage_->scrollX(), visibleimage_->scrollY());
    return ShiftSegment{last, shiftConstrained({static_cast<float>(last.X),
                                                static_cast<float>(last.Y)},
                                               {static_cast<float>(px.x),
                                                static_cast<float>(px.y)})};
  }
  if (zoomShiftPreview_ && pts.size() >= 2) {
    // As a refinement would snap: to the point before the last, sub-pixel.
    const TMeasurePoint& before = pts[pts.size() - 2];
    const SubPixelPos sub =
        zoomViewToSubPixel(zoomShiftPreview_->x(), zoomShiftPreview_->y(), zoomFactor_,
                           zoomimage_->scrollX(), zoomimage_->scrollY());
    return ShiftSegment{before, shiftConstrained({before.SubX, before.SubY}, sub)};
  }
  return std::nullopt;
}

void TVideoForm::releaseMain(QPoint pos) {
  if (dragFrom_) {
    dragFrom_.reset();
    visibleimage_->viewport()->setCursor(Qt::ArrowCursor);
  }
  if (!originPick_) return;
  originPick_ = false;
  setOriginButton_->setEnabled(true);
  const ViewPlacement v = visibleimage_->placement();
  const QRectF rect(-v.scrollX * v.zoom, -v.scrollY * v.zoom,
                    std::lround((v.frameWidth - v.scrollX) * v.zoom) + v.scrollX * v.zoom,
                    std::lround((v.frameHeight - v.scrollY) * v.zoom) + v.scrollY * v.zoom);
  if (rect.contains(pos)) {
    const PixelPos px = mainViewToPixel(pos.x(), pos.y(), v.zoom, v.scrollX, v.scrollY);
    tileOrigin_ = circleCentre_ = QPoint(px.x, px.y);
  }
  lock_ = true;
  originX_->setValue(tileOrigin_.x());
  originY_->setValue(tileOrigin_.y());
  lock_ = false;
  pnlHelper_->hide();
  visibleimage_->viewport()->update();
}

void TVideoForm::followZoom(QPoint pos) {
  const QSize zs = zoomimage_->viewport()->size();
  const PixelPos off = zoomFollowOffset(pos.x(), pos.y(), zoom_, visibleimage_->scrollX(),
                                        visibleimage_->scrollY(), zs.width(), zs.height(),
                                        zoomFactor_);
  zoomimage_->scrollTo(off.x, off.y);
}

void TVideoForm::centreZoomOn(float x, float y) {
  const QSize zs = zoomimage_->viewport()->size();
  zoomimage_->scrollTo(std::lround(x - zs.width() / zoomFactor_ / 2),
                       std::lround(y - zs.height() / zoomFactor_ / 2));
}

void TVideoForm::setRunButtonsEnabled(bool on, Run except) {
  for (int i = 0; i < 5; ++i) {
    runButtons_[i]->setEnabled(on || kRuns[i] == except);
    resetButtons_[i]->setEnabled(!on && kRuns[i] == except);
  }
  calibrationButton_->setEnabled(on);
  setDirectButton_->setEnabled(on);
}

void TVideoForm::setRun(Run run, bool down) {
  if (lock_) return;
  if (down) {
    session_.startRun(run);
    if (session_.activeRun() != run) {
      lock_ = true;
      runButtons_[runSlot(run)]->setChecked(false);
      lock_ = false;
      return;
    }
    setRunButtonsEnabled(false, run);
    if (run == Run::Length) distanceLabel_->setText(qtext(program_.calibration.CalUnits));
    if (run == Run::Area) areaLabel_->setText(qtext(program_.calibration.CalUnits + " ^2"));
  } else {
    if (session_.activeRun() != run) return;
    session_.endRun();
    setRunButtonsEnabled(true, Run::None);
    showFrame(index_);
  }
  refreshFromSession();
}

void TVideoForm::resetRun() {
  session_.resetRun();
  showFrame(index_);
  refreshFromSession();
}

void TVideoForm::setPoints() {
  session_.startCalibration();
  setRunButtonsEnabled(false, Run::None);
  refreshFromSession();
}

void TVideoForm::cancelCalibration() {
  session_.cancelCalibration();
  if (session_.calibrationStep() == 0) setRunButtonsEnabled(true, Run::None);
  showFrame(index_);
  refreshFromSession();
}

void TVideoForm::workOut() {
  if (session_.points().size() < 2) return;
  TCalForm form(program_.calibration, session_.points()[0], session_.points()[1], this);
  if (dialogHook) QTimer::singleShot(0, &form, [this, &form] { dialogHook(form); });
  if (form.exec() == QDialog::Accepted) {
    calibrateLabel_->setText(form.calST()->text());
    session_.confirmCalibration(form.model());
    setRunButtonsEnabled(true, Run::None);
    distanceLabel_->setText(qtext(program_.calibration.CalUnits));
    areaLabel_->setText(qtext(program_.calibration.CalUnits + " ^2"));
    refreshOverlaySpins();
    showFrame(index_);
  }
  refreshFromSession();
}

void TVideoForm::setDirect() {
  setRunButtonsEnabled(false, Run::None);
  TDirectCalValueForm form(program_.calibration, this);
  if (dialogHook) QTimer::singleShot(0, &form, [this, &form] { dialogHook(form); });
  if (form.exec() == QDialog::Accepted &&
      DirectCalModel::apply(program_.calibration, form.valueEdit()->value(),
                            form.unitCombo()->currentText().toStdString())) {
    calibrateLabel_->setText(qtext(calibrationLabel(program_.calibration, 2, localeNumberStyle())));
    distanceLabel_->setText(qtext(program_.calibration.CalUnits));
    areaLabel_->setText(qtext(program_.calibration.CalUnits + " ^2"));
    refreshOverlaySpins();
    session_.confirmDirectCalibration();
  }
  setRunButtonsEnabled(true, Run::None);
  workOutButton_->setEnabled(false);
  refreshFromSession();
}

void TVideoForm::refreshCalibrationLabels() {
  calibrateLabel_->setText(qtext(calibrationLabel(program_.calibration, 4, localeNumberStyle())));
  distanceLabel_->setText(qtext(program_.calibration.CalUnits));
  areaLabel_->setText(qtext(program_.calibration.CalUnits + " ^2"));
}

void TVideoForm::refreshFromSession() {
  const std::string& prompt = session_.prompt();
  const bool busy = session_.activeRun() != Run::None || session_.calibrationStep() != 0;
  pnlHelper_->setText(qtext(prompt));
  pnlHelper_->setVisible(busy && !prompt.empty());
  pnlOperationCancel_->setVisible(session_.calibrationStep() == 3);
  workOutButton_->setEnabled(session_.workOutEnabled());
  pos1_->setText(qtext(session_.pos1Text()));
  pos2_->setText(qtext(session_.pos2Text()));
  if (session_.calibrationStep() == 0 && session_.activeRun() == Run::None)
    setRunButtonsEnabled(true, Run::None);
  const ResultTexts& r = session_.results();
  distanceEdit_->setText(qtext(r.distance));
  if (!r.area.empty()) areaEdit_->setText(qtext(r.area));
  angleCCW_->setText(qtext(r.angleCCW));
  angleCW_->setText(qtext(r.angleCW));
  if (!r.angleLabel.empty()) angle1Label_->setText(qtext(r.angleLabel));
  {
    // The radio buttons follow the display the measurement uses: a new angle run goes back to
    // degrees, and rotational frequency is offered only while it can be computed.
    const QSignalBlocker b1(degRadio_), b2(radRadio_), b3(rpsRadio_);
    QRadioButton* selected = session_.angleDisplay == AngleDisplay::Radians ? radRadio_
                             : session_.angleDisplay == AngleDisplay::RotationalFrequency
                                 ? rpsRadio_
                                 : degRadio_;
    selected->setChecked(true);
    rpsRadio_->setEnabled(session_.rotationalFrequencyAvailable());
  }
  // Uncalibrated velocities are in pixels per second: the unit list does not apply then.
  velocityUnit_->setEnabled(!(session_.activeRun() == Run::Velocity &&
                              isPixelUnit(program_.calibration.CalUnits)));
  velocityEdit_->setText(qtext(r.velocity));
  velLengthEdit_->setText(qtext(r.velLength));
  velPos1_->setText(qtext(r.velPos1));
  velPos2_->setText(qtext(r.velPos2));
  velUnitLabel_->setText(qtext(session_.velocityUnitText));
  velLengthUnitLabel_->setText(qtext(program_.calibration.CalUnits));
  if (!session_.message().empty())
    pw::messageBox(session_.message(), "", pw::MB_OK, this);
  QStringList lines;
  for (const auto& l : log_.lines()) lines << qtext(l);
  const QString joined = lines.join('\n');
  if (memoLog_->toPlainText() != joined) memoLog_->setPlainText(joined);
  visibleimage_->viewport()->update();
  zoomimage_->viewport()->update();
}

QColor TVideoForm::evenColor() const {
  return changeEven_->isChecked() ? evenColorBox_->currentData().value<QColor>() : pointsColor_;
}

void TVideoForm::drawMain(QPainter& p) {
  const ViewPlacement v = visibleimage_->placement();
  if (frame_.isNull() || !loaded_) return;
  drawOverlays(p, v);
  drawMarkers(p, v.zoom, v.scrollX, v.scrollY, false);
}

void TVideoForm::drawZoom(QPainter& p) {
  if (!detail_->isChecked()) return;
  drawMarkers(p, zoomFactor_, zoomimage_->scrollX(), zoomimage_->scrollY(), true);
  if (refineMarker_) {
    p.setPen(QPen(pointsColor_, 1));
    p.setBrush(Qt::NoBrush);
    const QPoint c = *refineMarker_;
    p.drawLine(c - QPoint(kMarkerHalf, 0), c + QPoint(kMarkerHalf, 0));
    p.drawLine(c - QPoint(0, kMarkerHalf), c + QPoint(0, kMarkerHalf));
  }
}

void TVideoForm::drawMarkers(QPainter& p, double z, double sx, double sy, bool zoomView) {
  const auto& pts = session_.points();
  auto at = [&](const TMeasurePoint& m) {
    const PixelPos s = imageToMainView(m.SubX, m.SubY, z, sx, sy);
    return QPointF(s.x, s.y);
  };
  const Run run = session_.activeRun();
  const bool cal = session_.calibrationStep() != 0;
  const bool sticks = sticks_->isChecked();
  const QColor even = evenColor();
  p.setRenderHint(QPainter::Antialiasing, false);
  auto stick = [&](size_t a, size_t b, const QColor& c) {
    if (!sticks) return;
    p.setPen(QPen(c, 1));
    p.drawLine(at(pts[a]), at(pts[b]));
  };
  const size_t n = pts.size();
  if (cal) {
    if (n == 2) stick(0, 1, linesColor_);
    if (n == 1) cross(p, at(pts[0]), kBigCross, pointsColor_);
    if (n == 2) {
      cross(p, at(pts[0]), kSmallCross, pointsColor_);
      cross(p, at(pts[1]), kSmallCross, even);
    }
  } else if (run == Run::Length || run == Run::Velocity || run == Run::Area) {
    for (size_t i = 1; i < n; ++i) stick(i - 1, i, linesColor_);
    if (run == Run::Area && n >= 2) stick(n - 1, 0, darkLines_);
    for (size_t i = 0; i < n; ++i)
      cross(p, at(pts[i]), i == 0 ? kBigCross : kSmallCross,
            i == 0 ? pointsColor_ : (i % 2 == 1 ? even : pointsColor_));
  } else if (run == Run::Angle1) {
    for (size_t i = 1; i < std::min<size_t>(n, 3); ++i) stick(i - 1, i, linesColor_);
    for (size_t i = 0; i < n; ++i) cross(p, at(pts[i]), kSmallCross, i == 1 ? even : pointsColor_);
  } else if (run == Run::Angle2) {
    if (n >= 2) stick(0, 1, linesColor_);
    if (n >= 4) stick(2, 3, linesColor_);
    for (size_t i = 0; i < n; ++i)
      cross(p, at(pts[i]), kSmallCross, i % 2 == 1 ? even : pointsColor_);
  }
  (void)zoomView;
  if (const auto segment = shiftPreviewSegment()) {
    TMeasurePoint s;
    s.SubX = segment->to.x;
    s.SubY = segment->to.y;
    p.setPen(QPen(linesColor_, 1));
    p.drawLine(at(segment->from), at(s));
    cross(p, at(s), kBigCross, linesColor_);
  }
}

// ---- overlays ---------------------------------------------------------------------------

void TVideoForm::drawOverlays(QPainter& p, const ViewPlacement& v) const {
  if (showTiles_) {
    p.setPen(QPen(tileColor_, 1));
    for (const ViewLine& l : tileLines(v, tileOrigin_.x(), tileOrigin_.y(), tileDistance_))
      p.drawLine(l.x1, l.y1, l.x2, l.y2);
  }
  if (showCircles_) {
    p.setPen(QPen(circleColor_, 1));
    p.setBrush(Qt::NoBrush);
    for (const ViewRect& r : circleRects(v, circleCentre_.x(), circleCentre_.y(), circleStep_))
      p.drawEllipse(QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1)));
    // Nothing of the circles outside the frame.
    const int right = static_cast<int>(std::lround((v.frameWidth - v.scrollX) * v.zoom));
    const int bottom = static_cast<int>(std::lround((v.frameHeight - v.scrollY) * v.zoom));
    const QRect all = p.viewport();
    p.fillRect(QRect(right, 0, std::max(0, all.width() - right), all.height()), Qt::black);
    p.fillRect(QRect(0, bottom, all.width(), std::max(0, all.height() - bottom)), Qt::black);
  }
}

void TVideoForm::setShowTiles(bool on) {
  showTiles_ = on;
  if (tilesButton_->isChecked() != on) tilesButton_->setChecked(on);
  visibleimage_->viewport()->update();
}

void TVideoForm::setShowCircles(bool on) {
  showCircles_ = on;
  if (circlesButton_->isChecked() != on) circlesButton_->setChecked(on);
  visibleimage_->viewport()->update();
}

void TVideoForm::setTileSpacingUnits(double units) {
  tileDistance_ = unitsToPixels(units, program_.calibration.CalFactor);
  if (loaded_) showFrame(index_);
}

void TVideoForm::setCircleSpacingUnits(double units) {
  circleStep_ = unitsToPixels(units, program_.calibration.CalFactor);
  if (loaded_) showFrame(index_);
}

void TVideoForm::refreshOverlaySpins() {
  const float f = program_.calibration.CalFactor;
  lock_ = true;
  tileSpin_->setSingleStep(1.0 / f);
  circleSpin_->setSingleStep(1.0 / f);
  tileSpin_->setValue(pixelsToUnits(tileDistance_, f));
  circleSpin_->setValue(pixelsToUnits(circleStep_, f));
  lock_ = false;
  tileUnit_->setText(qtext(program_.calibration.CalUnits));
  circleUnit_->setText(qtext(program_.calibration.CalUnits));
}

void TVideoForm::armOriginPick() {
  originPick_ = true;
  pnlHelper_->setText(text(kTextSelectOrigin));
  pnlHelper_->show();
  setOriginButton_->setEnabled(false);
}

void TVideoForm::setOrigin(int x, int y) {
  tileOrigin_ = circleCentre_ = QPoint(x, y);
  lock_ = true;
  originX_->setValue(x);
  originY_->setValue(y);
  lock_ = false;
  showFrame(index_);
}

QImage TVideoForm::composedImage() const {
  QImage out = frame_.convertToFormat(QImage::Format_RGB888);
  QPainter p(&out);
  const ViewPlacement v{1.0, 0, 0, frame_.width(), frame_.height()};
  drawOverlays(p, v);
  const QString line = text(kTextTileDistance) + ":" +
                       qtext(formatFixed(tileSpin_->value(), 5, 4, localeNumberStyle())) +
                       qtext(program_.calibration.CalUnits) + "      " + text(kTextCircleRadius) +
                       ":" + qtext(formatFixed(circleSpin_->value(), 5, 4, localeNumberStyle())) +
                       qtext(program_.calibration.CalUnits);
  p.setBackgroundMode(Qt::OpaqueMode);
  p.setBackground(Qt::black);
  p.setPen(Qt::white);
  p.drawText(QPoint(0, 15 + p.fontMetrics().ascent()), line);
  return out;
}

bool TVideoForm::saveImage(const std::string& path) {
  std::string ext = fs::path(path).extension().string();
  for (auto& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (ext != ".png" && ext != ".jpg" && ext != ".bmp" && ext != ".gif") return false;
  const double keep = zoom_;
  const QImage image = composedImage();
  bool ok = false;
  if (ext == ".gif") {
    ok = writeGif(path, {image.constBits(), image.width(), image.height(), image.bytesPerLine()});
  } else {
    const char* format = ext == ".png" ? "PNG" : ext == ".jpg" ? "JPEG" : "BMP";
    ok = image.save(qtext(path), format, ext == ".jpg" ? 100 : -1);
  }
  setZoom(keep);
  if (!ok)
    pw::messageBox(text(kTextCannotWrite).arg(qtext(path)).toStdString(), "",
                   pw::MB_OK | pw::MB_ICONERROR, this);
  return ok;
}

// ---- log --------------------------------------------------------------------------------

void TVideoForm::clearLog() {
  log_.clearAndWriteHeader(fileName_, timeBase_.frameRate, program_.calibration,
                           program_.clock());
  refreshFromSession();
}

bool TVideoForm::saveLogTo(const std::string& path) {
  if (!log_.save(path)) {
    pw::messageBox(text(kTextCannotWrite).arg(qtext(path)).toStdString(), "",
                   pw::MB_OK | pw::MB_ICONERROR, this);
    return false;
  }
  return true;
}

void TVideoForm::logSizeChange() {
  if (pnlAnalysis_->isVisible()) {
    pnlAnalysis_->hide();
    logSizeButton_->setToolTip(text(kTextRestoreLog));
  } else {
    pnlAnalysis_->show();
    logSizeButton_->setToolTip(text(kTextMaximizeLog));
  }
}

// ---- window -----------------------------------------------------------------------------

void TVideoForm::fitWindow() {
  UserSettings geometry;
  if (readUserIni(program_.iniFolder, IniPart::Form, geometry,
                  fs::path(fileName_).filename().string())) {
    resize(geometry.width != -1 ? geometry.width : width(),
           geometry.height != -1 ? geometry.height : height());
    move(geometry.left != -1 ? geometry.left : x(), geometry.top != -1 ? geometry.top : y());
    return;
  }
  const QSize hint = sizeHint();
  const int frameW = frame_.width() + visibleimage_->frameWidth() * 2;
  const int frameH = frame_.height() + visibleimage_->frameWidth() * 2;
  int w = frameW + (sidePanel_->isVisible() || !isVisible() ? sidePanelWidth_ : 0) + 8;
  int h = std::max(hint.height(), frameH + 120);
  if (const QScreen* screen = QApplication::primaryScreen()) {
    const QRect avail = screen->availableGeometry();
    w = std::min(w, avail.width());
    h = std::min(h, avail.height());
    resize(w, h);
    move(avail.center() - QPoint(w / 2, h / 2));
  } else {
    resize(w, h);
  }
}

void TVideoForm::readDisplayOptions() {
  readUserIni(program_.iniFolder, IniPart::Status, options_, "");
  if (program_.hasAck) options_.displayFirstFrame = false;
  detail_->setChecked(options_.enableDetail);
  changeEven_->setChecked(options_.changedOddColor);
  if (options_.zoomScale != -1 && options_.zoomScale >= kMinZoom && options_.zoomScale <= kMaxZoom) {
    lock_ = true;
    zoomScale_->setValue(options_.zoomScale);
    lock_ = false;
  }
  zoomAction_->setToolTip("x " + qtext(formatGeneral(zoomScale_->value(), 2)));
}

void TVideoForm::writeIni() {
  UserSettings s = options_;
  s.calibration = program_.calibration;
  s.fileName = fs::path(fileName_).filename().string();
  s.width = width();
  s.height = height();
  s.top = y();
  s.left = x();
  s.enableDetail = detail_->isChecked();
  s.changedOddColor = changeEven_->isChecked();
  const QColor even = evenColorBox_->currentData().value<QColor>();
  s.oddColor = even.red() | even.green() << 8 | even.blue() << 16;
  s.zoomScale = zoomScale_->value();
  writeUserIni(program_.iniFolder, s);
}

void TVideoForm::closeEvent(QCloseEvent* event) {
  const Run run = session_.activeRun();
  if (run != Run::None && run != Run::Velocity) {
    lock_ = true;
    runButtons_[runSlot(run)]->setChecked(false);
    lock_ = false;
    session_.endRun();
  }
  program_.registry.PointClrIdx = pointsColorBox_->currentIndex();
  program_.registry.LineClrIdx = linesColorBox_->currentIndex();
  stopLocal();
  if (loaded_) {
    writeIni();
  }
  media_.reset();
  if (pkvdCounted_) {
    --program_.openPkvdWindows;
    pkvdCounted_ = false;
  }
  TOwnedForm::closeEvent(event);
  emit closed(this);
}

void TVideoForm::keyPressEvent(QKeyEvent* event) {
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
      (event->modifiers() & Qt::AltModifier)) {
    showFullScreenView();
    return;
  }
  QWidget::keyPressEvent(event);
}

}  // namespace lkb
