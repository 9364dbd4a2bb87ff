#include "jd_pkvd_fc/dialogs/CustomLutDlg2.h"

#include <QCheckBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

#include <algorithm>

#include "jd_pkvd_fc/com/ServerDialogs.h"
#include "jd_pkvd_fc/dialogs/RangeEdit.h"
#include "jd_pkvd_fc/dialogs/SpinButton.h"
#include "jd_pkvd_fc/dialogs/PointerGeometry.h"

namespace jd_pkvd_fc {

namespace gdi = platform::gdi;

namespace {

constexpr int kSpinIds[] = {CCustomLutDlg2::kUpperSpin, CCustomLutDlg2::kLowerSpin, CCustomLutDlg2::kGammaSpin,
                            CCustomLutDlg2::kShiftSpin};

using customlut::RawLutGamma;
using pointer::PointOf;

RECT RectOf(const QWidget* w) {
  const QRect g = w->geometry();
  return RECT{g.x(), g.y(), g.x() + g.width(), g.y() + g.height()};
}

}  // namespace

// ---- construction ----

CCustomLutDlg2::CCustomLutDlg2(int upper, int lower, int gamma, int depth, DialogOwner* owner, QWidget* parent)
    : ServerDialog(129, DialogText("Custom LUT parameters", "カスタム輝度特性"), 250, 196, parent),
      m_owner(owner),
      m_depth(depth == 12 ? 12 : 10) {
  const int m = M();
  m_upper = m_initUpper = m_lastUpper = upper;
  m_lower = m_initLower = m_lastLower = lower;
  m_gamma = m_initGamma = m_lastGamma = gamma;
  if (upper < 0 || upper > m || lower < 0 || lower > m || upper == lower || gamma < 1 || gamma > 1000) {
    m_lower = 0;
    m_gamma = 100;
    m_upper = m;
  }
  if (m_lower > m_upper) {
    // An inverted curve: the edits keep upper above lower and the box is checked. The opening
    // values that Cancel restores are kept the same way, so that they reach the server as they
    // came.
    m_inverted = true;
    std::swap(m_upper, m_lower);
    std::swap(m_initUpper, m_initLower);
  }
  m_gamma = std::clamp(m_gamma, 1, 1000);

  auto* graph = Place(new QLabel(this), kGraphArea, 7, 7, 180, 150);
  graph->hide();
  auto* bar = Place(new QLabel(this), kBarArea, 27, 160, 160, 8);
  bar->hide();
  Place(new CEdit(this), kUpperEdit, 195, 7, 30, 14);
  Place(new CSpinButton(this), kUpperSpin, 226, 7, 10, 14);
  AddLabel(-1, DialogText("Gamma", "ガンマ"), 195, 32, 50, 8);
  Place(new CEdit(this), kGammaEdit, 195, 42, 30, 14);
  Place(new CSpinButton(this), kGammaSpin, 226, 42, 10, 14);
  AddLabel(-1, DialogText("Brightness", "明るさ"), 195, 64, 50, 8);
  Place(new CSpinButton(this), kShiftSpin, 195, 74, 10, 20);
  Place(new QCheckBox(DialogText("Inv.", "反転"), this), kInverted, 195, 100, 45, 10);
  Place(new CEdit(this), kLowerEdit, 195, 143, 30, 14);
  Place(new CSpinButton(this), kLowerSpin, 226, 143, 10, 14);
  AddOkCancel(7, 174, DialogText("Cancel", "キャンセル"));
  // OK and Cancel side by side under the graph.
  Control<QPushButton>(2)->setGeometry(DluRect(52, 174, 40, 14));

  for (int id : kSpinIds) {
    connect(Control<CSpinButton>(id), &CSpinButton::stepped, this, Guarded([this, id](int step) { OnSpin(id, step); }));
    auto* timer = new QTimer(this);
    timer->setSingleShot(true);
    timer->setInterval(kSpinDelayMs);
    connect(timer, &QTimer::timeout, this, [this, id] { Guard([&] { OnTimer(id); }); });
    m_timers[id] = timer;
  }
  connect(Control<CEdit>(kUpperEdit), &CEdit::focusOut, this, Guarded([this] { OnUpperCommitted(); }));
  connect(Control<CEdit>(kLowerEdit), &CEdit::focusOut, this, Guarded([this] { OnLowerCommitted(); }));
  connect(Control<CEdit>(kGammaEdit), &CEdit::focusOut, this, Guarded([this] { OnGammaCommitted(); }));
  connect(Control<QCheckBox>(kInverted), &QCheckBox::clicked, this, Guarded([this](bool on) { OnInvertClicked(on); }));
  KeepOpenOnKeys();
}

// ---- helpers ----

int CCustomLutDlg2::EditInt(int id) const {
  int v = 0;
  ScanNumber(Control<QLineEdit>(id)->text().toStdString(), v);
  return v;
}

void CCustomLutDlg2::ShowInt(int id, int value) { Control<QLineEdit>(id)->setText(QString::number(value)); }

void CCustomLutDlg2::ShowGamma(int gamma) {
  Control<QLineEdit>(kGammaEdit)->setText(QString::asprintf("%.2f", gamma / 100.0));
}

bool CCustomLutDlg2::InGraphicsClass() const {
  const int16_t c = m_owner->DialogConversionClass();
  return c == 4 || c == 7 || c == 8;
}

int CCustomLutDlg2::ClampUpper(int v) const { return customlut::ClampLutUpper(v, m_lower, M()); }

int CCustomLutDlg2::ClampLower(int v) const { return customlut::ClampLutLower(v, m_upper, M()); }

void CCustomLutDlg2::Shift(int d) {
  const int upper = EditInt(kUpperEdit), lower = EditInt(kLowerEdit);
  d = customlut::LimitLutShift(d, upper, lower, M());
  if (d == 0) return;
  m_upper = upper + d;
  m_lower = lower + d;
  ShowInt(kUpperEdit, m_upper);
  ShowInt(kLowerEdit, m_lower);
}

// ---- start, apply, end ----

void CCustomLutDlg2::OnInitDialog() {
  for (int id : {kUpperEdit, kGammaEdit, kLowerEdit}) Control<CEdit>(id)->SetLimitText(4);
  ShowInt(kUpperEdit, m_upper);
  ShowInt(kLowerEdit, m_lower);
  ShowGamma(m_gamma);
  Control<QCheckBox>(kInverted)->setChecked(m_inverted);
  Control<CSpinButton>(kUpperSpin)->SetRange(0, M());
  Control<CSpinButton>(kLowerSpin)->SetRange(0, M());
  Control<CSpinButton>(kGammaSpin)->SetRange(1, 1000);
  Control<CSpinButton>(kShiftSpin)->SetRange(0, 4095);
  m_graph.Layout(RectOf(Control<QWidget>(kGraphArea)), RectOf(Control<QWidget>(kBarArea)), 0, M());
  Apply(16);
}

void CCustomLutDlg2::Apply(int code) {
  m_curve.Set(UpperSent(), LowerSent(), m_gamma, m_depth == 12);
  repaint();
  const bool previews = code == 4 || code == 5 || code == 6 || (code >= 11 && code <= 16);
  if (!previews) return;
  bool previewed = false;
  {
    WaitCursor wait;
    previewed = m_owner->PreviewCustomLut(UpperSent(), LowerSent(), m_gamma);
  }
  if (previewed) {
    m_lastUpper = UpperSent();
    m_lastLower = LowerSent();
    m_lastGamma = m_gamma;
  } else {
    ShowFailedPreview();
  }
}

void CCustomLutDlg2::RejectEntry(int id, const char* message) {
  ShowMessage(message);
  auto* edit = Control<QLineEdit>(id);
  edit->selectAll();
  edit->setFocus();
}

void CCustomLutDlg2::OnOK() {
  const int upper = EditInt(kUpperEdit);
  if (upper < 0 || upper > M() || upper <= m_lower) return RejectEntry(kUpperEdit, "入力最大値が不正です。");
  const int lower = EditInt(kLowerEdit);
  if (lower < 0 || lower > M() || lower >= m_upper) return RejectEntry(kLowerEdit, "入力最小値が不正です。");
  const std::string gammaText = Control<QLineEdit>(kGammaEdit)->text().toStdString();
  const int gamma = RawLutGamma(gammaText);
  if (!IsLutGammaText(gammaText) || gamma <= 0 || gamma > 1000)
    return RejectEntry(kGammaEdit, "ガンマ値が不正です。");
  m_upper = upper;
  m_lower = lower;
  m_gamma = gamma;
  EndDialog(1);
}

void CCustomLutDlg2::OnCancel() {
  m_upper = m_initUpper;
  m_lower = m_initLower;
  m_gamma = m_initGamma;
  Apply(16);
  EndDialog(2);
}

// ---- spins and timers ----

void CCustomLutDlg2::OnSpin(int id, int step) {
  switch (id) {
    case kUpperSpin:
      m_upper = ClampUpper(EditInt(kUpperEdit) + step);
      ShowInt(kUpperEdit, m_upper);
      Apply(0);
      break;
    case kLowerSpin:
      m_lower = ClampLower(EditInt(kLowerEdit) + step);
      ShowInt(kLowerEdit, m_lower);
      Apply(1);
      break;
    case kGammaSpin:
      m_gamma = std::clamp(ParseLutGamma(Control<QLineEdit>(kGammaEdit)->text().toStdString()) + step, 1, 1000);
      ShowGamma(m_gamma);
      Apply(2);
      break;
    case kShiftSpin:
      Shift(step);
      Apply(3);
      break;
    default:
      return;
  }
  if (InGraphicsClass()) {
    Apply(15);
    return;
  }
  for (auto& [timerId, timer] : m_timers) timer->stop();
  m_timers.at(id)->start();
}

void CCustomLutDlg2::OnTimer(int id) {
  m_timers.at(id)->stop();
  Apply(16);
}

bool CCustomLutDlg2::IsSpinTimerActive(int id) const {
  const auto it = m_timers.find(id);
  return it != m_timers.end() && it->second->isActive();
}

// ---- edits, box, keys ----

void CCustomLutDlg2::OnUpperCommitted() {
  const int value = EditInt(kUpperEdit);
  if (value == m_lastUpper) return;
  m_upper = ClampUpper(value);
  ShowInt(kUpperEdit, m_upper);
  Apply(4);
}

void CCustomLutDlg2::OnLowerCommitted() {
  const int value = EditInt(kLowerEdit);
  if (value == m_lastLower) return;
  m_lower = ClampLower(value);
  ShowInt(kLowerEdit, m_lower);
  Apply(5);
}

void CCustomLutDlg2::OnGammaCommitted() {
  const int gamma = ParseLutGamma(Control<QLineEdit>(kGammaEdit)->text().toStdString());
  ShowGamma(gamma);
  if (gamma == m_lastGamma) return;
  m_gamma = gamma;
  Apply(6);
}

void CCustomLutDlg2::OnInvertClicked(bool checked) {
  m_inverted = checked;
  Apply(15);
}

void CCustomLutDlg2::OnEnterKey() {
  QWidget* focus = focusWidget();
  if (focus == Control<QWidget>(kUpperEdit)) OnUpperCommitted();
  else if (focus == Control<QWidget>(kLowerEdit)) OnLowerCommitted();
  else if (focus == Control<QWidget>(kGammaEdit)) OnGammaCommitted();
}

// ---- the graph's handles ----

void CCustomLutDlg2::TakeOverEdits() {
  const int upper = EditInt(kUpperEdit), lower = EditInt(kLowerEdit);
  const int gamma = ParseLutGamma(Control<QLineEdit>(kGammaEdit)->text().toStdString());
  if (upper == m_upper && lower == m_lower && gamma == m_gamma) return;
  m_upper = upper;
  m_lower = lower;
  m_gamma = gamma;
  m_curve.Set(UpperSent(), LowerSent(), m_gamma, m_depth == 12);
  repaint();
}

void CCustomLutDlg2::OnButtonDown(POINT point, bool left) {
  const int handle = m_graph.HitTest(point, left);
  if (handle == GammaGraph::kNone) return;
  TakeOverEdits();
  m_graph.m_dragHandle = handle;
  m_graph.m_lastPt = point;
}

void CCustomLutDlg2::OnMouseMove(POINT point, bool leftHeld, bool rightHeld) {
  const int handle = m_graph.m_dragHandle;
  if (leftHeld && (handle == GammaGraph::kLow || handle == GammaGraph::kHigh || handle == GammaGraph::kMiddle)) {
    const int delta = m_graph.DragDelta(point, handle);
    if (delta == 0) return;
    if (handle == GammaGraph::kHigh) {
      m_upper = ClampUpper(EditInt(kUpperEdit) + delta);
      ShowInt(kUpperEdit, m_upper);
      Apply(7);
    } else if (handle == GammaGraph::kLow) {
      m_lower = ClampLower(EditInt(kLowerEdit) + delta);
      ShowInt(kLowerEdit, m_lower);
      Apply(8);
    } else {
      m_gamma = std::clamp(ParseLutGamma(Control<QLineEdit>(kGammaEdit)->text().toStdString()) + delta, 1, 1000);
      ShowGamma(m_gamma);
      Apply(9);
    }
    if (InGraphicsClass()) Apply(15);
  } else if (rightHeld && handle == GammaGraph::kShift) {
    const int delta = m_graph.DragDelta(point, handle);
    if (delta != 0) {
      Shift(delta);
      Apply(10);
    }
    if (InGraphicsClass()) Apply(15);
  }
}

void CCustomLutDlg2::OnButtonUp(POINT, bool left) {
  const int handle = m_graph.m_dragHandle;
  int code = 0;
  if (left) {
    if (handle == GammaGraph::kHigh) code = 11;
    else if (handle == GammaGraph::kLow) code = 12;
    else if (handle == GammaGraph::kMiddle) code = 13;
  } else if (handle == GammaGraph::kShift) {
    code = 14;
  }
  if (code == 0) return;
  m_graph.m_dragHandle = GammaGraph::kNone;
  Apply(code);
}

void CCustomLutDlg2::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  gdi::DC dc(painter);
  m_graph.Draw(*this, dc, m_curve);
}

void CCustomLutDlg2::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton || event->button() == Qt::RightButton)
    Guard([&] { OnButtonDown(PointOf(event), event->button() == Qt::LeftButton); });
  ServerDialog::mousePressEvent(event);
}

void CCustomLutDlg2::mouseMoveEvent(QMouseEvent* event) {
  Guard([&] {
    OnMouseMove(PointOf(event), event->buttons() & Qt::LeftButton, event->buttons() & Qt::RightButton);
  });
  ServerDialog::mouseMoveEvent(event);
}

void CCustomLutDlg2::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton || event->button() == Qt::RightButton)
    Guard([&] { OnButtonUp(PointOf(event), event->button() == Qt::LeftButton); });
  ServerDialog::mouseReleaseEvent(event);
}

// ---- the notice ----

CLutSelDlg::CLutSelDlg(QWidget* parent) : ServerDialog(214, DialogText("Dialog", "ﾀﾞｲｱﾛｸﾞ"), 186, 62, parent) {
  auto* text = AddLabel(-1,
                        DialogText("Illegal Develix.dll. It doesn't support sdp_set_lut().",
                                   "異なるバージョンのDevelix.dllがインストールされています。 "),
                        7, 7, 172, 24);
  text->setWordWrap(true);
  AddOkCancel(73, 40, DialogText("Cancel", "ｷｬﾝｾﾙ"));
  Control<QPushButton>(2)->setGeometry(DluRect(120, 40, 40, 14));
  Control<QPushButton>(2)->hide();
}

}  // namespace jd_pkvd_fc
