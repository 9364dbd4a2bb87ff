// The custom low-light dialog.
#include "pelmora/setdlg/LowLightDlg.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <cstdlib>

#include "common/ui/DialogControls.h"
#include "pelmora/camdocs/v5/ZeloV5Doc.h"
#include "pelmora/devdoc/DevCtlDoc.h"
#include "pelmora/setdlg/JdShtValTimes.h"
#include "pelmora/setdlg/ParameterSetNotify.h"
#include "pelmora/shell/StringTable.h"
#include "platform/window/QtWindow.h"

namespace pelmora {

namespace pw = platform::window;

namespace {

constexpr unsigned kLowLightTemplate = 424;
constexpr int kLowLightRangeFormat = 68;   // "%ld - %ld"
constexpr int kLowLightRateRangeMsg = 229;
constexpr int kLowLightMicrosRangeMsg = 231;
constexpr int32_t kLowLightLongestExposure = 9996;

int32_t LowLightNumber(const std::string& text) { return static_cast<int32_t>(std::atol(text.c_str())); }

}  // namespace

CCustomLowLightDlg::CCustomLowLightDlg(const std::vector<CDevCtlDoc*>& docs, QWidget* parent)
    : CBaseDialog(kLowLightTemplate, parent) {
  for (CDevCtlDoc* doc : docs)
    if (doc && (doc->IsQvModel() || doc->IsWkModel())) m_docs.push_back(doc);
  setWindowTitle(tr("Setting Custom LowLight"));
  auto* layout = new QGridLayout(this);
  auto* rateRadio = WithId(new QRadioButton(QStringLiteral("PPS"), this), kIdRadioRate);
  auto* rate = WithId(new QLineEdit(this), kIdRate);
  auto* rateSpin = WithId(new UpDown(1, this), kIdRateSpin);
  auto* rateRange = WithId(new QLabel(QStringLiteral("0 ~ 98"), this), kIdRateRange);
  auto* microsRadio = WithId(new QRadioButton(tr("micro SEC"), this), kIdRadioMicros);
  auto* micros = WithId(new QLineEdit(this), kIdMicros);
  auto* microsSpin = WithId(new UpDown(1, this), kIdMicrosSpin);
  auto* microsRange = WithId(new QLabel(QStringLiteral("0 to 98"), this), kIdMicrosRange);
  layout->addWidget(rateRadio, 0, 0);
  layout->addWidget(rate, 0, 1);
  layout->addWidget(rateSpin, 0, 2);
  layout->addWidget(rateRange, 1, 1);
  layout->addWidget(microsRadio, 2, 0);
  layout->addWidget(micros, 2, 1);
  layout->addWidget(microsSpin, 2, 2);
  layout->addWidget(microsRange, 3, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(AddPushButton(1, QStringLiteral("OK")));
  auto* apply = WithId(new QPushButton(tr("Apply"), this), kIdApply);
  apply->hide();
  buttons->addWidget(apply);
  buttons->addWidget(AddPushButton(2, tr("Cancel")));
  layout->addLayout(buttons, 4, 0, 1, 3);
  connect(rateRadio, &QRadioButton::clicked, this, [this] { SelectRate(true); });
  connect(microsRadio, &QRadioButton::clicked, this, [this] { SelectRate(false); });
  connect(rate, &QLineEdit::textChanged, this, [this] { OnRateChanged(); });
  connect(micros, &QLineEdit::textChanged, this, [this] { OnMicrosChanged(); });
  connect(apply, &QPushButton::clicked, this, [this] { Apply(); });
  auto spinOf = [this](int editId, int32_t* lo, int32_t* hi) {
    return [this, editId, lo, hi](int d) {
      const int64_t v = std::clamp<int64_t>(LowLightNumber(ControlText(this, editId)) + d, *lo, *hi);
      SetControlText(this, editId, std::to_string(v));
    };
  };
  connect(rateSpin, &UpDown::deltaPos, this, spinOf(kIdRate, &m_minRate, &m_maxRate));
  connect(microsSpin, &UpDown::deltaPos, this, spinOf(kIdMicros, &m_minExposure, &m_maxExposure));
}

LowLightCamera CCustomLowLightDlg::ReadCamera(CDevCtlDoc* doc) {
  LowLightCamera c;
  c.lowLight25 = doc->HasLowLight25();
  c.current = doc->GetLowLightRate();
  if (auto* qv = dynamic_cast<CZeloV5Doc*>(doc)) {
    c.customShutter = qv->IsCustomShutter();
    c.recShutterNumber = qv->GetRecShutterNumber();
  }
  c.customShutterText = doc->GetRecCustomShutterText();
  c.frameRateText = doc->GetFrameRateText();
  c.shutterValues = doc->m_shutterValues;
  return c;
}

bool CCustomLowLightDlg::Setup(const std::vector<LowLightCamera>& cameras) {
  m_minRate = 100;
  for (const LowLightCamera& c : cameras)
    if (c.lowLight25) m_minRate = 25;
  m_minExposure = 1;
  m_maxExposure = kLowLightLongestExposure;
  m_maxRate = 0;
  for (const LowLightCamera& c : cameras) {
    m_current = c.current;
    int64_t rate = 0;
    int64_t exposure = 0;
    if (c.customShutter) {
      exposure = std::atoi(c.customShutterText.c_str());
      // A custom time that reads as 0 (no text, or below one microsecond as "0.5us") has no
      // rate: the camera is left out of the range.
      if (exposure <= 0) continue;
      rate = MicrosToPerSecond(exposure);
    } else if (c.recShutterNumber != 0) {
      rate = c.recShutterNumber;
      exposure = std::min<int64_t>(MicrosToPerSecond(rate), kLowLightLongestExposure);
    } else {
      rate = std::atol(c.frameRateText.c_str());
      jdShtVal list = c.shutterValues;
      exposure = ShutterCountToMicros(list.GetCurrentKeyCount(), list.unit);
      if (exposure <= 0) continue;
    }
    if (rate > m_maxRate && exposure >= m_minExposure) {
      m_maxRate = static_cast<int32_t>(rate);
      m_minExposure = static_cast<int32_t>(exposure);
    }
  }
  m_readOnly = m_maxRate < m_minRate;
  if (m_readOnly) m_maxRate = m_minRate;
  if (m_maxExposure < m_minExposure) m_minExposure = m_current;
  return !m_readOnly;
}

void CCustomLowLightDlg::ShowSetup() {
  updating_ = true;
  SetControlText(this, kIdRateRange, FormatText(LoadString(kLowLightRangeFormat).c_str(),
                                                static_cast<long>(m_minRate), static_cast<long>(m_maxRate)));
  SetControlText(this, kIdMicrosRange, FormatText(LoadString(kLowLightRangeFormat).c_str(),
                                                  static_cast<long>(m_minExposure), static_cast<long>(m_maxExposure)));
  SetControlText(this, kIdRate, std::to_string(MicrosToPerSecond(m_current)));
  SetControlText(this, kIdMicros, FormatText("%ld", static_cast<long>(m_current)));
  updating_ = false;
  SelectRate(true);
  if (m_readOnly) {
    for (int id : {kIdRateSpin, kIdMicrosSpin, kIdRadioRate, kIdRadioMicros}) EnableControl(this, id, false);
    for (int id : {kIdRate, kIdMicros})
      if (auto* e = Control<QLineEdit>(this, id)) e->setReadOnly(true);
  }
}

bool CCustomLowLightDlg::OnInitDialog() {
  std::vector<LowLightCamera> cameras;
  for (CDevCtlDoc* doc : m_docs) cameras.push_back(ReadCamera(doc));
  Setup(cameras);
  ShowSetup();
  return true;
}

void CCustomLowLightDlg::SelectRate(bool rate) {
  if (auto* r = Control<QRadioButton>(this, kIdRadioRate)) r->setChecked(rate);
  if (auto* r = Control<QRadioButton>(this, kIdRadioMicros)) r->setChecked(!rate);
  EnableControl(this, kIdRate, rate);
  EnableControl(this, kIdMicros, !rate);
}

void CCustomLowLightDlg::OnRateChanged() {
  auto* radio = Control<QRadioButton>(this, kIdRadioRate);
  const std::string text = ControlText(this, kIdRate);
  if (updating_ || !radio || !radio->isChecked() || text.empty()) return;
  updating_ = true;
  SetControlText(this, kIdMicros,
                 FormatText("%ld", static_cast<long>(std::min<int64_t>(MicrosToPerSecond(LowLightNumber(text)),
                                                                       m_maxExposure))));
  updating_ = false;
}

void CCustomLowLightDlg::OnMicrosChanged() {
  auto* radio = Control<QRadioButton>(this, kIdRadioMicros);
  const std::string text = ControlText(this, kIdMicros);
  if (updating_ || !radio || !radio->isChecked() || text.empty()) return;
  updating_ = true;
  SetControlText(this, kIdRate,
                 FormatText("%d", static_cast<int>(std::min<int64_t>(MicrosToPerSecond(LowLightNumber(text)),
                                                                     m_maxRate))));
  updating_ = false;
}

void CCustomLowLightDlg::Apply() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  updating_ = true;
  auto* rateRadio = Control<QRadioButton>(this, kIdRadioRate);
  if (rateRadio && rateRadio->isChecked()) {
    int64_t p = LowLightNumber(ControlText(this, kIdRate));
    const int64_t lowest = MicrosToPerSecond(m_maxExposure);
    const int64_t highest = MicrosToPerSecond(m_minExposure);
    if (p < lowest) p = lowest;
    if (p > highest) p = highest;
    SetControlText(this, kIdRate, std::to_string(p));
    SetControlText(this, kIdMicros, std::to_string(MicrosToPerSecond(p)));
  } else {
    const int32_t typed = LowLightNumber(ControlText(this, kIdMicros));
    const int32_t v = std::clamp(typed, m_minExposure, std::max(m_minExposure, m_maxExposure));
    if (v != typed) SetControlText(this, kIdMicros, FormatText("%ld", static_cast<long>(v)));
    SetControlText(this, kIdRate, std::to_string(MicrosToPerSecond(v)));
  }
  updating_ = false;
  m_result = LowLightNumber(ControlText(this, kIdRate));
  QApplication::restoreOverrideCursor();
}

void CCustomLowLightDlg::OnOK() {
  auto* rateRadio = Control<QRadioButton>(this, kIdRadioRate);
  if (rateRadio && rateRadio->isChecked()) {
    const int32_t p = LowLightNumber(ControlText(this, kIdRate));
    if (p < m_minRate || p > m_maxRate) {
      pw::messageBox(this, FormatText(LoadString(kLowLightRateRangeMsg).c_str(), m_minRate, m_maxRate), {},
                     pw::MB_OK | pw::MB_ICONWARNING);
      return;
    }
  } else {
    const int32_t v = LowLightNumber(ControlText(this, kIdMicros));
    if (v < m_minExposure || v > m_maxExposure) {
      pw::messageBox(this, FormatText(LoadString(kLowLightMicrosRangeMsg).c_str(), m_minExposure, m_maxExposure), {},
                     pw::MB_OK | pw::MB_ICONWARNING);
      return;
    }
  }
  Apply();
  EndDialog(kIdOk);
}

std::string CCustomLowLightDlg::FormatRate() const { return FormatText("%dpps", m_result); }

}  // namespace pelmora
