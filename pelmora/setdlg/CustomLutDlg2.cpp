// The custom LUT dialog.
#include "pelmora/setdlg/CustomLutDlg2.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpressionValidator>

#include <algorithm>

#include "common/customlut/LutEditRules.h"
#include "common/ui/DialogControls.h"
#include "pelmora/devdoc/DevCtlDoc.h"
#include "platform/gdi/DeviceContext.h"

namespace pelmora {

namespace gdi = platform::gdi;

namespace {

constexpr int kCustomLutSpinIds[] = {CCustomLutDlg2::kIdUpperSpin, CCustomLutDlg2::kIdLowerSpin,
                                     CCustomLutDlg2::kIdGammaSpin, CCustomLutDlg2::kIdShiftSpin};
constexpr int kCustomLutEditChars = 4;

gdi::RECT CustomLutRectOf(const QWidget* w) {
  const QRect g = w->geometry();
  return gdi::RECT{g.x(), g.y(), g.x() + g.width(), g.y() + g.height()};
}

gdi::POINT CustomLutPointOf(const QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  return gdi::POINT{p.x(), p.y()};
}

// The wait cursor while the camera takes a setting.
class CustomLutWaitCursor {
 public:
  CustomLutWaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
  ~CustomLutWaitCursor() { QGuiApplication::restoreOverrideCursor(); }
  CustomLutWaitCursor(const CustomLutWaitCursor&) = delete;
  CustomLutWaitCursor& operator=(const CustomLutWaitCursor&) = delete;
};

// At most that many characters typed; the dialog's own texts may be longer ("10.00").
class CustomLutTypedLimit : public QValidator {
 public:
  CustomLutTypedLimit(int chars, QObject* parent) : QValidator(parent), chars_(chars) {}
  State validate(QString& input, int&) const override { return input.size() <= chars_ ? Acceptable : Invalid; }

 private:
  int chars_;
};

class CustomLutQtTimers : public CCustomLutDlg2::SpinTimers {
 public:
  explicit CustomLutQtTimers(CCustomLutDlg2* dialog) {
    for (int id : kCustomLutSpinIds) {
      auto* timer = new QTimer(dialog);
      timer->setSingleShot(true);
      QObject::connect(timer, &QTimer::timeout, dialog, [dialog, id] { dialog->OnSpinTimer(id); });
      timers_[id] = timer;
    }
  }
  void Start(int id, int ms) override { timers_.at(id)->start(ms); }
  void Stop(int id) override { timers_.at(id)->stop(); }
  bool IsActive(int id) const override { return timers_.at(id)->isActive(); }

 private:
  std::map<int, QTimer*> timers_;  // children of the dialog
};

}  // namespace

CCustomLutDlg2::CCustomLutDlg2(const CCustomLutParam& lutParam, int depth, CDevCtlDoc* document, int editMode,
                               QWidget* parent)
    : CBaseDialog(kTemplate, parent), bitDepth(depth == 12 ? 12 : 10), mode(editMode), param(lutParam),
      doc(document) {
  setWindowTitle(tr("Custom LUT parameters"));
  // Levels arrive in 12-bit units.
  const int shift = bitDepth == 12 ? 0 : 2;
  const int white = param.value2 >> shift, black = param.value1 >> shift;
  upper = upperAtOpening = whiteApplied = white;
  lower = lowerAtOpening = blackApplied = black;
  gamma = gammaAtOpening = gammaApplied = param.value3;
  const int m = MaxLevel();
  if (white < 0 || white > m || black < 0 || black > m || white == black || gamma < 1 || gamma > 1000) {
    lower = 0;
    gamma = 100;
    upper = m;
  }
  if (upper < lower) {
    inverted = true;
    std::swap(upper, lower);
  }
  gamma = std::clamp(gamma, 1, 1000);
  lastApplied_ = Shown{upper, lower, gamma, inverted};

  // The graph and the ramp are hidden areas the dialog paints itself.
  auto* graphArea = WithId(new QLabel(this), kIdGraphArea);
  graphArea->setGeometry(8, 8, 300, 230);
  graphArea->hide();
  auto* rampArea = WithId(new QLabel(this), kIdRampArea);
  rampArea->setGeometry(40, 244, 258, 14);
  rampArea->hide();

  auto* digits = new QRegularExpressionValidator(
      QRegularExpression(QStringLiteral("[0-9]{0,%1}").arg(kCustomLutEditChars)), this);
  auto addEdit = [this](int id, int y, QValidator* validator) {
    auto* edit = WithId(new QLineEdit(this), id);
    edit->setGeometry(320, y, 56, 22);
    edit->setAlignment(Qt::AlignRight);
    if (validator) edit->setValidator(validator);
    edit->installEventFilter(this);
    return edit;
  };
  auto addSpin = [this](int id, int x, int y, int height) {
    auto* spin = WithId(new UpDown(1, this), id);
    spin->setGeometry(x, y, 16, height);
    connect(spin, &UpDown::deltaPos, this, [this, id](int delta) { OnSpin(id, delta); });
    return spin;
  };
  addEdit(kIdUpperEdit, 12, digits);
  addSpin(kIdUpperSpin, 378, 12, 22);
  WithId(new QLabel(tr("Gamma"), this), kIdGammaLabel)->setGeometry(320, 52, 70, 16);
  addEdit(kIdGammaEdit, 70, new CustomLutTypedLimit(kCustomLutEditChars, this));
  addSpin(kIdGammaSpin, 378, 70, 22);
  WithId(new QLabel(tr("Brightness"), this), kIdBrightnessLabel)->setGeometry(320, 108, 80, 16);
  addSpin(kIdShiftSpin, 320, 126, 34);
  auto* inv = WithId(new QCheckBox(tr("Inv."), this), kIdInverted);
  inv->setGeometry(320, 172, 70, 20);
  connect(inv, &QCheckBox::clicked, this, [this](bool on) { OnInvertedClicked(on); });
  addEdit(kIdLowerEdit, 216, digits);
  addSpin(kIdLowerSpin, 378, 216, 22);
  AddPushButton(1, QStringLiteral("OK"))->setGeometry(110, 270, 80, 26);
  AddPushButton(2, tr("Cancel"))->setGeometry(200, 270, 80, 26);
  setFixedSize(406, 306);

  timers_ = std::make_unique<CustomLutQtTimers>(this);
}

CCustomLutDlg2::~CCustomLutDlg2() {
  // Edits losing the focus while the dialog goes send nothing.
  ending_ = true;
  for (int id : {kIdUpperEdit, kIdGammaEdit, kIdLowerEdit})
    if (QWidget* edit = ControlWidget(this, id)) edit->removeEventFilter(this);
}

void CCustomLutDlg2::SetSpinTimers(std::unique_ptr<SpinTimers> timers) { timers_ = std::move(timers); }

bool CCustomLutDlg2::IsSpinTimerActive(int id) const { return timers_ && timers_->IsActive(id); }

// ---- helpers ----

int CCustomLutDlg2::EditValue(int id) const {
  const QLineEdit* edit = Control<QLineEdit>(this, id);
  return edit ? edit->text().toInt() : 0;
}

void CCustomLutDlg2::ShowValue(int id, int value) {
  if (auto* edit = Control<QLineEdit>(this, id)) edit->setText(QString::number(value));
}

void CCustomLutDlg2::ShowGamma(int value) {
  if (auto* edit = Control<QLineEdit>(this, kIdGammaEdit)) edit->setText(QString::asprintf("%.2f", value / 100.0));
}

std::string CCustomLutDlg2::GammaText() const {
  const QLineEdit* edit = Control<QLineEdit>(this, kIdGammaEdit);
  return edit ? edit->text().toStdString() : std::string();
}

void CCustomLutDlg2::ShowAll() {
  ShowValue(kIdUpperEdit, upper);
  ShowValue(kIdLowerEdit, lower);
  ShowGamma(gamma);
  if (auto* box = Control<QCheckBox>(this, kIdInverted)) box->setChecked(inverted);
}

int CCustomLutDlg2::ClampUpper(int value) const { return customlut::ClampLutUpper(value, lower, MaxLevel()); }

int CCustomLutDlg2::ClampLower(int value) const { return customlut::ClampLutLower(value, upper, MaxLevel()); }

bool CCustomLutDlg2::ShiftLevels(int delta) {
  const int u = EditValue(kIdUpperEdit), l = EditValue(kIdLowerEdit);
  delta = customlut::LimitLutShift(delta, u, l, MaxLevel());
  if (delta == 0) return false;
  upper = u + delta;
  lower = l + delta;
  ShowValue(kIdUpperEdit, upper);
  ShowValue(kIdLowerEdit, lower);
  return true;
}

// ---- start, apply, end ----

bool CCustomLutDlg2::OnInitDialog() {
  // The edits take at most four typed characters (their validators).
  ShowAll();
  graph.Setup(CustomLutRectOf(ControlWidget(this, kIdGraphArea)), CustomLutRectOf(ControlWidget(this, kIdRampArea)),
              0, MaxLevel());
  lut.Init(WhiteLevel(), BlackLevel(), gamma, bitDepth == 12);
  return true;
}

void CCustomLutDlg2::ApplyLut(int reason) {
  lut.Init(WhiteLevel(), BlackLevel(), gamma, bitDepth == 12);
  update();
  const bool sends = (reason >= kSendUpperEdit && reason <= kSendGammaEdit) || reason >= kSendUpperDragEnd;
  if (!sends || !doc) return;
  const int scale = bitDepth == 12 ? 1 : 4;
  CCustomLutParam setting = param;
  setting.value1 = BlackLevel() * scale;
  setting.value2 = WhiteLevel() * scale;
  setting.value3 = gamma;
  int accepted = 0;
  {
    CustomLutWaitCursor wait;
    accepted = mode == kModeRecord ? doc->SetPlayCustomLut(setting) : doc->SetCustomLut(setting);
  }
  if (accepted != 0) {
    whiteApplied = WhiteLevel();
    blackApplied = BlackLevel();
    gammaApplied = gamma;
    lastApplied_ = Shown{upper, lower, gamma, inverted};
    return;
  }
  // The camera keeps what it had: show that again rather than values it does not hold.
  upper = lastApplied_.upper;
  lower = lastApplied_.lower;
  gamma = lastApplied_.gamma;
  inverted = lastApplied_.inverted;
  ShowAll();
  lut.Init(WhiteLevel(), BlackLevel(), gamma, bitDepth == 12);
  update();
}

void CCustomLutDlg2::RejectField(int id) {
  if (auto* edit = Control<QLineEdit>(this, id)) {
    edit->setFocus();
    edit->selectAll();
  }
}

void CCustomLutDlg2::OnOK() {
  const int m = MaxLevel();
  const int u = EditValue(kIdUpperEdit);
  if (u < 0 || u > m || u <= lower) return RejectField(kIdUpperEdit);
  const int l = EditValue(kIdLowerEdit);
  if (l < 0 || l > m || l >= upper) return RejectField(kIdLowerEdit);
  const std::string text = GammaText();
  const int g = customlut::RawLutGamma(text);
  if (!customlut::IsLutGammaText(text) || g < 1 || g > 1000) return RejectField(kIdGammaEdit);
  // Arrow clicks still waiting for their pause would otherwise never reach the camera.
  bool pending = false;
  for (int id : kCustomLutSpinIds) pending = pending || IsSpinTimerActive(id);
  if (pending) {
    StopSpinPauses();
    ApplyLut(kSendPause);
  }
  ending_ = true;
  EndDialog(kIdOk);
}

void CCustomLutDlg2::OnCancel() {
  StopSpinPauses();
  // The opening values in setting order: white as upper, black as lower.
  upper = upperAtOpening;
  lower = lowerAtOpening;
  gamma = gammaAtOpening;
  inverted = false;
  ApplyLut(kSendPause);
  // The edit that loses the focus as the dialog closes sends nothing after this.
  ending_ = true;
  EndDialog(kIdCancel);
}

// ---- arrows ----

void CCustomLutDlg2::StopSpinPauses() {
  if (!timers_) return;
  for (int id : kCustomLutSpinIds) timers_->Stop(id);
}

void CCustomLutDlg2::StartSpinPause(int id) {
  StopSpinPauses();
  if (timers_) timers_->Start(id, kSpinSendDelayMs);
}

void CCustomLutDlg2::OnSpin(int id, int delta) {
  switch (id) {
    case kIdUpperSpin:
      upper = ClampUpper(EditValue(kIdUpperEdit) + delta);
      ShowValue(kIdUpperEdit, upper);
      ApplyLut(kUpperSpinStep);
      break;
    case kIdLowerSpin:
      lower = ClampLower(EditValue(kIdLowerEdit) + delta);
      ShowValue(kIdLowerEdit, lower);
      ApplyLut(kLowerSpinStep);
      break;
    case kIdGammaSpin:
      gamma = std::clamp(customlut::ParseLutGamma(GammaText()) + delta, 1, 1000);
      ShowGamma(gamma);
      ApplyLut(kGammaSpinStep);
      break;
    case kIdShiftSpin:
      if (!ShiftLevels(delta)) return;
      ApplyLut(kShiftSpinStep);
      break;
    default:
      return;
  }
  StartSpinPause(id);
}

void CCustomLutDlg2::OnSpinTimer(int id) {
  if (timers_) timers_->Stop(id);
  ApplyLut(kSendPause);
}

// ---- edits, box and keys ----

// An edit counts as changed when it differs from the level last applied, or from the level in
// effect (an arrow step waiting for its pause, typed back to the applied value, is still a
// change: the edit shows what is sent).
void CCustomLutDlg2::OnUpperCommitted() {
  const int value = EditValue(kIdUpperEdit);
  if (value == whiteApplied && value == upper) return;
  upper = ClampUpper(value);
  ShowValue(kIdUpperEdit, upper);
  ApplyLut(kSendUpperEdit);
}

void CCustomLutDlg2::OnLowerCommitted() {
  const int value = EditValue(kIdLowerEdit);
  if (value == blackApplied && value == lower) return;
  lower = ClampLower(value);
  ShowValue(kIdLowerEdit, lower);
  ApplyLut(kSendLowerEdit);
}

void CCustomLutDlg2::OnGammaCommitted() {
  const int value = customlut::ParseLutGamma(GammaText());
  ShowGamma(value);
  if (value == gammaApplied && value == gamma) return;
  gamma = value;
  ApplyLut(kSendGammaEdit);
}

void CCustomLutDlg2::OnInvertedClicked(bool checked) {
  inverted = checked;
  ApplyLut(kSendInverted);
}

bool CCustomLutDlg2::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusOut && !ending_ && isVisible() &&
      static_cast<QFocusEvent*>(event)->reason() != Qt::ActiveWindowFocusReason) {
    if (watched == ControlWidget(this, kIdUpperEdit)) OnUpperCommitted();
    else if (watched == ControlWidget(this, kIdLowerEdit)) OnLowerCommitted();
    else if (watched == ControlWidget(this, kIdGammaEdit)) OnGammaCommitted();
  }
  return CBaseDialog::eventFilter(watched, event);
}

void CCustomLutDlg2::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    event->accept();
    return;
  }
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    QWidget* focus = focusWidget();
    if (focus == ControlWidget(this, kIdUpperEdit)) return OnUpperCommitted();
    if (focus == ControlWidget(this, kIdLowerEdit)) return OnLowerCommitted();
    if (focus == ControlWidget(this, kIdGammaEdit)) return OnGammaCommitted();
  }
  CBaseDialog::keyPressEvent(event);
}

// ---- the graph's handles ----

void CCustomLutDlg2::TakeOverEdits() {
  const int u = EditValue(kIdUpperEdit), l = EditValue(kIdLowerEdit);
  const int g = customlut::ParseLutGamma(GammaText());
  if (u == upper && l == lower && g == gamma) return;
  // Kept apart and within range, so that the drag starts from a table.
  upper = ClampUpper(u);
  lower = ClampLower(l);
  gamma = g;
  ShowAll();
  ApplyLut(kUpperDrag);
}

void CCustomLutDlg2::OnButtonDown(gdi::POINT point, bool left) {
  const int kind = graph.HitTest(point, left);
  if (kind == GammaGraph::kNone) return;
  TakeOverEdits();
  dragKind = kind;
  graph.m_dragHandle = kind;
  graph.m_lastPt = point;
}

void CCustomLutDlg2::OnMouseMove(gdi::POINT point, bool leftHeld, bool rightHeld) {
  if (leftHeld && (dragKind == GammaGraph::kLow || dragKind == GammaGraph::kHigh || dragKind == GammaGraph::kMiddle)) {
    const int change = graph.DragDelta(point, dragKind);
    if (change == 0) return;
    if (dragKind == GammaGraph::kLow) {
      lower = ClampLower(EditValue(kIdLowerEdit) + change);
      ShowValue(kIdLowerEdit, lower);
      ApplyLut(kLowerDrag);
    } else if (dragKind == GammaGraph::kHigh) {
      upper = ClampUpper(EditValue(kIdUpperEdit) + change);
      ShowValue(kIdUpperEdit, upper);
      ApplyLut(kUpperDrag);
    } else {
      gamma = std::clamp(gamma + change, 1, 1000);
      ShowGamma(gamma);
      ApplyLut(kGammaDrag);
    }
  } else if (rightHeld && !leftHeld && dragKind == GammaGraph::kShift) {
    const int change = graph.DragDelta(point, dragKind);
    if (change != 0 && ShiftLevels(change)) ApplyLut(kShiftDrag);
  }
}

void CCustomLutDlg2::OnButtonUp(gdi::POINT, bool left) {
  int reason = -1;
  if (left) {
    if (dragKind == GammaGraph::kLow) reason = kSendLowerDragEnd;
    else if (dragKind == GammaGraph::kHigh) reason = kSendUpperDragEnd;
    else if (dragKind == GammaGraph::kMiddle) reason = kSendGammaDragEnd;
  } else if (dragKind == GammaGraph::kShift) {
    reason = kSendShiftDragEnd;
  }
  if (reason < 0) return;
  dragKind = GammaGraph::kNone;
  graph.m_dragHandle = GammaGraph::kNone;
  ApplyLut(reason);
}

void CCustomLutDlg2::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  gdi::DC dc(painter);
  graph.Draw(*this, dc, lut);
}

void CCustomLutDlg2::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton || event->button() == Qt::RightButton)
    OnButtonDown(CustomLutPointOf(event), event->button() == Qt::LeftButton);
  CBaseDialog::mousePressEvent(event);
}

void CCustomLutDlg2::mouseMoveEvent(QMouseEvent* event) {
  OnMouseMove(CustomLutPointOf(event), event->buttons() & Qt::LeftButton, event->buttons() & Qt::RightButton);
  CBaseDialog::mouseMoveEvent(event);
}

void CCustomLutDlg2::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton || event->button() == Qt::RightButton)
    OnButtonUp(CustomLutPointOf(event), event->button() == Qt::LeftButton);
  CBaseDialog::mouseReleaseEvent(event);
}

}  // namespace pelmora
