// The custom shutter dialog.
#include "pelmora/setdlg/CustomShtDlg.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "common/ui/DialogControls.h"
#include "common/ui/FrameNoEdit.h"
#include "common/ui/UiHooks.h"
#include "pelmora/devdoc/DevCtlDoc.h"
#include "pelmora/setdlg/JdShtValTimes.h"
#include "pelmora/setdlg/ParameterSetNotify.h"
#include "pelmora/shell/StringTable.h"

namespace pelmora {

namespace {

constexpr unsigned kCustomShtTemplate = 264;
constexpr int kCustomShtRangeMicros = 68;     // "%ld - %ld"
constexpr int kCustomShtRangeOneDecimal = 1932;  // "%0.1f - %0.1f"
constexpr int kCustomShtParamJd = 2019;
constexpr int kCustomShtParamOther = 2026;
constexpr int kCustomShtKindJd = 6;

// A whole decimal number without sign; false when anything follows the digits.
bool CustomShtParseUnsigned(const std::string& text, uint32_t& out) {
  if (text.empty()) return false;
  uint64_t v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + static_cast<uint64_t>(c - '0');
    if (v > UINT32_MAX) return false;
  }
  out = static_cast<uint32_t>(v);
  return true;
}

// A decimal number; false when characters follow it.
bool CustomShtParseDouble(const std::string& text, double& out) {
  if (text.empty()) return false;
  char* end = nullptr;
  errno = 0;
  const double v = std::strtod(text.c_str(), &end);
  if (end == text.c_str() || *end != '\0' || errno == ERANGE || !std::isfinite(v)) return false;
  out = v;
  return true;
}

bool CustomShtContains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

}  // namespace

CCustomShtDlg::CCustomShtDlg(const std::vector<CDevCtlDoc*>& docs, QWidget* parent)
    : CBaseDialog(kCustomShtTemplate, parent), m_docs(docs) {
  if (m_docs.size() == 1 && m_docs[0]) m_singleNode = m_docs[0]->m_nNode;
  setWindowTitle(tr("Setting shutter speed by exposure time"));
  auto* layout = new QGridLayout(this);
  auto* overN = WithId(new QRadioButton(QStringLiteral("1/n SEC"), this), kIdRadioOverN);
  auto* micros = WithId(new QRadioButton(tr("micro SEC"), this), kIdRadioMicros);
  auto* overNEdit = WithId(new CFrameNoEdit(this), kIdOverN);
  auto* overNSpin = WithId(new UpDown(1, this), kIdOverNSpin);
  auto* exposure = WithId(new CFrameNoEdit(this), kIdExposure);
  auto* exposureSpin = WithId(new UpDown(-1, this), kIdExposureSpin);
  auto* range = WithId(new QLabel(QStringLiteral("0 to 98"), this), kIdRange);
  layout->addWidget(overN, 0, 0);
  layout->addWidget(overNEdit, 0, 1);
  layout->addWidget(overNSpin, 0, 2);
  layout->addWidget(micros, 1, 0);
  layout->addWidget(exposure, 1, 1);
  layout->addWidget(exposureSpin, 1, 2);
  layout->addWidget(range, 2, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(AddPushButton(1, QStringLiteral("OK")));
  auto* apply = WithId(new QPushButton(tr("Apply"), this), kIdApply);
  buttons->addWidget(apply);
  buttons->addWidget(AddPushButton(2, tr("Cancel")));
  layout->addLayout(buttons, 3, 0, 1, 3);
  overNEdit->setMaxLength(kMaxChars);
  exposure->setMaxLength(kMaxChars);
  connect(overN, &QRadioButton::clicked, this, [this] { SelectMicros(false); });
  connect(micros, &QRadioButton::clicked, this, [this] { SelectMicros(true); });
  connect(overNEdit, &QLineEdit::textChanged, this, [this] { OnOverNChanged(); });
  connect(exposure, &QLineEdit::textChanged, this, [this] { OnExposureChanged(); });
  connect(exposure, &QLineEdit::editingFinished, this, [this] { OnExposureKillFocus(); });
  connect(exposureSpin, &UpDown::deltaPos, this, [this](int d) { OnExposureSpin(d); });
  connect(overNSpin, &UpDown::deltaPos, this, [this, overNEdit](int d) {
    const int64_t v = std::clamp<int64_t>(overNEdit->text().toLongLong() + d, 1, static_cast<int64_t>(m_timeBase));
    overNEdit->setText(QString::number(v));
  });
  connect(apply, &QPushButton::clicked, this, [this] { Apply(); });
}

void CCustomShtDlg::ReadDocuments() {
  if (m_docs.size() == 1) {
    CDevCtlDoc* doc = m_docs[0];
    jdShtVal list = doc->m_shutterValues;
    const int32_t count = list.GetCurrentKeyCount();
    if (list.unit != kShutterNanoClock) {
      m_maxExposure = static_cast<double>(ShutterCountToMicros(count, list.unit));
      m_exposure = static_cast<double>(list.GetBaseMicros());
    } else {
      m_timeBase = 1000000000.0;
      const int64_t nanos = ShutterCountToNanos(count, list.unit);
      m_maxExposure = static_cast<double>((nanos + 50) / 100 * 100) / 1000.0;
      m_exposure = static_cast<double>(list.GetBaseNanos()) / 1000.0;
      m_minExposure = doc->GetMinExposureMicros();
    }
    return;
  }
  m_exposure = 1.0;
  bool haveMin = false;
  uint64_t largest = 0;
  for (CDevCtlDoc* doc : m_docs) {
    jdShtVal list = doc->m_shutterValues;
    const int32_t count = list.GetCurrentKeyCount();
    uint64_t maximum = 0;
    if (list.unit != kShutterNanoClock) {
      maximum = static_cast<uint64_t>(ShutterCountToMicros(count, list.unit));
      m_exposure = static_cast<double>(list.GetBaseMicros());
    } else {
      m_timeBase = 1000000000.0;
      maximum = static_cast<uint64_t>((ShutterCountToNanos(count, list.unit) + 50) / 1000);
      m_exposure = static_cast<double>(list.GetBaseNanos()) / 1000.0;
    }
    largest = std::max(largest, maximum);  // compared unsigned, as the camera's counts are
    const double minimum = doc->GetMinExposureMicros();
    if (!haveMin || minimum < m_minExposure) m_minExposure = minimum;
    haveMin = true;
  }
  m_maxExposure = static_cast<double>(largest);
}

bool CCustomShtDlg::OnInitDialog() {
  ReadDocuments();
  if (m_exposure <= 0) {
    m_n = static_cast<uint32_t>(m_timeBase);
  } else {
    m_n = static_cast<uint32_t>(IsNanoBase() ? m_timeBase / (m_exposure * 1000.0) : m_timeBase / m_exposure);
  }
  m_range.Set(static_cast<long>(m_minExposure * 1000.0), static_cast<long>(m_maxExposure * 1000.0));
  updating_ = true;
  if (IsNanoBase()) {
    SetControlText(this, kIdExposure, FormatText("%0.1f", m_exposure));
    SetControlText(this, kIdRange,
                   FormatText(LoadString(kCustomShtRangeOneDecimal).c_str(), m_minExposure, m_maxExposure));
  } else {
    SetControlText(this, kIdExposure, FormatText("%lu", static_cast<unsigned long>(m_exposure)));
    SetControlText(this, kIdRange, FormatText(LoadString(kCustomShtRangeMicros).c_str(),
                                              static_cast<long>(m_minExposure), static_cast<long>(m_maxExposure)));
  }
  SetControlText(this, kIdOverN, FormatText("%u", m_n));
  updating_ = false;
  SelectMicros(true);
  return true;
}

void CCustomShtDlg::SelectMicros(bool micros) {
  if (auto* r = Control<QRadioButton>(this, kIdRadioMicros)) r->setChecked(micros);
  if (auto* r = Control<QRadioButton>(this, kIdRadioOverN)) r->setChecked(!micros);
  EnableControl(this, kIdOverN, !micros);
  EnableControl(this, kIdExposure, micros);
}

std::string CCustomShtDlg::FormatExposure(double micros) const {
  if (IsNanoBase()) return FormatText("%0.1f", micros);
  return FormatText("%lu", static_cast<unsigned long>(micros < 0 ? 0 : micros));
}

double CCustomShtDlg::ClampExposure(double micros) const {
  if (micros <= std::trunc(m_minExposure)) return m_minExposure;
  if (micros >= m_maxExposure) return m_maxExposure;
  return micros;
}

void CCustomShtDlg::OnOverNChanged() {
  auto* radio = Control<QRadioButton>(this, kIdRadioOverN);
  if (updating_ || !radio || !radio->isChecked()) return;
  uint32_t n = 0;
  if (!CustomShtParseUnsigned(ControlText(this, kIdOverN), n)) return;
  double exposure = m_maxExposure;  // n = 0: the longest exposure
  if (n != 0) exposure = IsNanoBase() ? m_timeBase / n / 1000.0 : m_timeBase / n;
  exposure = ClampExposure(exposure);
  m_n = n;
  updating_ = true;
  SetControlText(this, kIdExposure, FormatExposure(exposure));
  updating_ = false;
}

void CCustomShtDlg::OnExposureChanged() {
  auto* radio = Control<QRadioButton>(this, kIdRadioMicros);
  if (updating_ || !radio || !radio->isChecked()) return;
  double exposure = 0;
  if (!CustomShtParseDouble(ControlText(this, kIdExposure), exposure)) return;
  exposure = ClampExposure(exposure);
  uint32_t n = static_cast<uint32_t>(m_timeBase);
  if (exposure > 0) n = static_cast<uint32_t>(IsNanoBase() ? m_timeBase / (exposure * 1000.0) : m_timeBase / exposure);
  m_n = n;
  updating_ = true;
  SetControlText(this, kIdOverN, FormatText("%lu", static_cast<unsigned long>(n)));
  updating_ = false;
}

void CCustomShtDlg::OnExposureKillFocus() {
  double exposure = 0;
  if (!CustomShtParseDouble(ControlText(this, kIdExposure), exposure)) exposure = m_exposure;
  exposure = std::clamp(exposure, m_minExposure, std::max(m_minExposure, m_maxExposure));
  updating_ = true;
  SetControlText(this, kIdExposure, FormatExposure(exposure));
  updating_ = false;
}

void CCustomShtDlg::OnExposureSpin(int delta) {
  double value = 0;
  CustomShtParseDouble(ControlText(this, kIdExposure), value);
  int64_t t = static_cast<int64_t>(value * 1000.0);
  int64_t step = 1000;
  if (delta > 0 && t <= 1000) step = 100;
  if (delta < 0 && t <= 900) step = 100;
  t -= static_cast<int64_t>(delta) * step;
  t = std::clamp<int64_t>(t, m_range.min, std::max<int64_t>(m_range.min, m_range.max));
  SetControlText(this, kIdExposure, FormatExposure(static_cast<double>(t) / 1000.0));
}

std::string CCustomShtDlg::ShutterTextFor(CDevCtlDoc* doc, double micros) const {
  const std::string type = doc->GetDeviceText();
  if (IsNanoBase() && (CustomShtContains(type, "qv8") || CustomShtContains(type, "voka")))
    return FormatText(LoadString(1933).c_str(), micros);
  return FormatText(LoadString(69).c_str(), std::max(1L, static_cast<long>(micros)));
}

bool CCustomShtDlg::Apply() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  double exposure = 0;
  const bool parsed = CustomShtParseDouble(ControlText(this, kIdExposure), exposure);
  const long t = parsed ? static_cast<long>(exposure * 1000.0) : -1;
  if (!parsed || t < m_range.min || t > m_range.max) {
    QApplication::restoreOverrideCursor();
    UiBeep(kBeepWarning);
    return false;
  }
  m_exposure = exposure;
  setEnabled(false);
  for (CDevCtlDoc* doc : m_docs) {
    if (!doc) continue;
    // A document that refuses the time keeps its shutter; the others go on.
    if (doc->SetCustomShutterText(ShutterTextFor(doc, exposure))) doc->SetShutterText("CUSTOM");
    SendParamChanged(doc, doc->GetDocType() == kCustomShtKindJd ? kCustomShtParamJd : kCustomShtParamOther);
  }
  setEnabled(true);
  QApplication::restoreOverrideCursor();
  return true;
}

void CCustomShtDlg::OnOK() {
  if (Apply()) {
    EndDialog(kIdOk);
  } else {
    OnExposureKillFocus();
  }
}

}  // namespace pelmora
