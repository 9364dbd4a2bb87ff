#include "pelmora/setdlg/MultiExposureSettingDlg.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include <cstdlib>

#include "common/ui/DialogControls.h"
#include "pelmora/devdoc/DevCtlDoc.h"
#include "pelmora/setdlg/IIBuddySpin.h"
#include "pelmora/setdlg/ParameterSetNotify.h"
#include "pelmora/shell/StringTable.h"
#include "platform/window/QtWindow.h"

namespace pelmora {

namespace pw = platform::window;

namespace {
constexpr unsigned kMultiExposureTemplate = 394;
constexpr int kMultiExposureDocTypeJd = 6;
constexpr int kMultiExposureInputError = 826;
constexpr int kMultiExposureFrequencyRange = 835;
constexpr int kMultiExposureIntervalRange = 836;

bool MultiExposureIsJd(const CDevCtlDoc* doc) { return doc != nullptr && doc->GetDocType() == kMultiExposureDocTypeJd; }
}  // namespace

CMultiExposureSettingDlg2::CMultiExposureSettingDlg2(int, const std::vector<CDevCtlDoc*>& docs, QWidget* parent)
    : CBaseDialog(kMultiExposureTemplate, parent), m_docs(docs) {
  setWindowTitle(tr("MultiExposure Setting"));
  auto* layout = new QVBoxLayout(this);
  auto* modes = new QHBoxLayout;
  auto* single = WithId(new QRadioButton(tr("Single"), this), kIdSingle);
  auto* multi = WithId(new QRadioButton(tr("Multi"), this), kIdMulti);
  connect(single, &QRadioButton::clicked, this, [this] { SetMulti(false); });
  connect(multi, &QRadioButton::clicked, this, [this] { SetMulti(true); });
  modes->addWidget(single);
  modes->addWidget(multi);
  layout->addLayout(modes);
  auto* grid = new QGridLayout;
  const auto digits = QRegularExpression(QStringLiteral("-?[0-9]*"));
  auto* frequency = WithId(new QLineEdit(this), kIdFrequency);
  frequency->setValidator(new QRegularExpressionValidator(digits, frequency));
  grid->addWidget(WithId(new QLabel(tr("Repetition Frequency"), this), kIdFrequencyLabel), 0, 0);
  grid->addWidget(frequency, 0, 1);
  grid->addWidget(WithId(new CIIBuddySpin(frequency, this), kIdSpin), 0, 2);
  auto* interval = WithId(new QLineEdit(this), kIdInterval);
  interval->setValidator(new QRegularExpressionValidator(digits, interval));
  grid->addWidget(WithId(new QLabel(tr("Interval"), this), kIdIntervalLabel), 1, 0);
  grid->addWidget(interval, 1, 1);
  grid->addWidget(new QLabel(tr("ns"), this), 1, 2);
  layout->addLayout(grid);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(AddPushButton(1, tr("OK")));
  buttons->addWidget(AddPushButton(2, tr("Cancel")));
  layout->addLayout(buttons);
}

bool CMultiExposureSettingDlg2::OnInitDialog() {
  // The last JD camera of the list gives the values shown.
  for (CDevCtlDoc* doc : m_docs) {
    if (!MultiExposureIsJd(doc)) continue;
    if (doc->GetExposureMode() == "MULTI") m_multi = 1;
    const std::string text = doc->GetMultiExposure();
    const size_t blank = text.find(' ');
    m_frequency = std::atoi(text.substr(0, blank).c_str());
    m_interval = blank == std::string::npos ? 0 : std::atoi(text.substr(blank + 1).c_str());
  }
  SetControlText(this, kIdFrequency, std::to_string(m_frequency));
  SetControlText(this, kIdInterval, std::to_string(m_interval));
  if (auto* radio = Control<QRadioButton>(this, m_multi == 1 ? kIdMulti : kIdSingle)) radio->setChecked(true);
  SetMulti(m_multi == 1);
  if (auto* spin = Control<CIIBuddySpin>(this, kIdSpin)) spin->SetRangeAndPos(kMinFrequency, kMaxFrequency, m_frequency);
  return true;
}

void CMultiExposureSettingDlg2::SetMulti(bool multi) {
  m_multi = multi ? 1 : 0;
  EnableControl(this, kIdFrequency, multi);
  EnableControl(this, kIdInterval, multi);
}

bool CMultiExposureSettingDlg2::CheckField(int editId, int labelId, int low, int high, int rangeTextId, int& value) {
  const long typed = std::strtol(ControlText(this, editId).c_str(), nullptr, 10);
  if (typed >= low && typed <= high) {
    value = static_cast<int>(typed);
    return true;
  }
  const std::string message = FormatText("%s\n%s %s ", ControlText(this, labelId).c_str(),
                                         LoadString(kMultiExposureInputError).c_str(), LoadString(rangeTextId).c_str());
  pw::messageBox(this, message, {}, pw::MB_OK);
  return false;
}

void CMultiExposureSettingDlg2::OnOK() {
  auto* multi = Control<QRadioButton>(this, kIdMulti);
  if (multi == nullptr || !multi->isChecked()) {
    for (CDevCtlDoc* doc : m_docs) {
      if (!MultiExposureIsJd(doc)) continue;
      doc->SetRecSingleMulti("SINGLE");
      NotifyParamChanged(doc, kParamExposureMode);
    }
    EndDialog(kIdOk);
    return;
  }
  int frequency = 0, interval = 0;
  if (!CheckField(kIdFrequency, kIdFrequencyLabel, kMinFrequency, kMaxFrequency, kMultiExposureFrequencyRange,
                  frequency))
    return;
  if (!CheckField(kIdInterval, kIdIntervalLabel, kMinInterval, kMaxInterval, kMultiExposureIntervalRange, interval))
    return;
  m_frequency = frequency;
  m_interval = interval;
  const std::string text = FormatText("%d %d", frequency, interval);
  for (CDevCtlDoc* doc : m_docs) {
    if (!MultiExposureIsJd(doc)) continue;
    doc->SetRecDepthText(text);
    doc->SetRecSingleMulti("MULTI");
    NotifyParamChanged(doc, kParamMultiExposure);
  }
  EndDialog(kIdOk);
}

void CMultiExposureSettingDlg2::NotifyParamChanged(CDevCtlDoc* doc, int paramId) { SendParamChanged(doc, paramId); }

}  // namespace pelmora
