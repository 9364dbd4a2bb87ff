// The custom auto-exposure area window of a QV camera.
#include "pelmora/setdlg/CustomAEAreaSetDlg.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <vector>

#include "common/ui/DialogControls.h"
#include "common/ui/NumberEdit.h"
#include "pelmora/camdocs/v5/ZeloV5Doc.h"
#include "pelmora/devdoc/DevCtlDoc.h"
#include "pelmora/setdlg/ParameterSetNotify.h"
#include "pelmora/shell/ParamList.h"
#include "pelmora/shell/StringTable.h"
#include "platform/window/QtWindow.h"

namespace pelmora {

namespace pw = platform::window;

namespace {

constexpr int kAeaIntegerMessage = 174;
constexpr int kAeaRangeMessage = 4027;
constexpr int kAeaCentreIcon = 494;
constexpr int kAeaEditChars = 4;
constexpr const char* kAeaFit = "FIT1";

}  // namespace

CCustomAEAreaSetDlg::CCustomAEAreaSetDlg(CDevCtlDoc* doc, QWidget* parent) : CBaseDialog(kTemplate, parent), m_pDoc(doc) {
  setWindowTitle(tr("Custom AOI"));
  auto* top = new QVBoxLayout(this);
  auto edit = [this](int id) {
    auto* e = WithId(new CNumberEdit(this), id);
    e->setMaxLength(kAeaEditChars);
    // Every change of the text, typed or shown from the camera, refreshes the Apply state.
    connect(e, &QLineEdit::textChanged, this, [this] { UpdateApplyButton(); });
    e->installEventFilter(this);
    return e;
  };
  auto* position = new QGroupBox(tr("Setting Under Left Position(X , Y)"), this);
  auto* p = new QHBoxLayout(position);
  p->addWidget(edit(kIdX));
  p->addWidget(edit(kIdY));
  auto* size = new QGroupBox(tr("Size( Width , Height )"), this);
  auto* s = new QHBoxLayout(size);
  s->addWidget(edit(kIdWidth));
  s->addWidget(edit(kIdHeight));
  auto* centre = WithId(new QPushButton(QStringLiteral("C"), this), kIdCentre);
  centre->setAutoDefault(false);
  auto* row = new QHBoxLayout;
  row->addWidget(position);
  row->addWidget(size);
  row->addWidget(centre);
  top->addLayout(row);
  auto* buttons = new QHBoxLayout;
  auto* apply = WithId(new QPushButton(tr("Apply"), this), kIdApply);
  apply->setAutoDefault(false);
  buttons->addWidget(apply);
  buttons->addWidget(AddPushButton(kIdOk, QStringLiteral("OK")));
  buttons->addWidget(AddPushButton(kIdCancel, tr("Cancel")));
  top->addLayout(buttons);
  connect(apply, &QPushButton::clicked, this, [this] { Apply(); });
  connect(centre, &QPushButton::clicked, this, [this] { OnCentre(); });
}

bool CCustomAEAreaSetDlg::OnInitDialog() {
  Reinitialize();
  // The centring button's picture is only looks: the ranges follow the camera either way.
  SetDlgItemIcon(this, kAeaCentreIcon, kIdCentre);
  if (QWidget* centre = ControlWidget(this, kIdCentre)) centre->setToolTip(Q(LoadString(kIdCentre)));
  std::vector<std::string> sizes;
  m_pDoc->GetFrameSizeList(sizes);
  if (!sizes.empty()) {
    const std::string& first = sizes.front();
    const size_t x = first.find('x');
    const int w = std::atoi(first.substr(0, x).c_str());
    const int h = x == std::string::npos ? 0 : std::atoi(first.substr(x + 1).c_str());
    m_widthRange.second = w;
    m_heightRange.second = h;
    if (w != 0 && h != 0) {
      m_xRange = {-w / 2, w / 2 - 1};
      m_yRange = {-h / 2, h / 2 - 1};
    }
  }
  UpdateApplyButton();
  return true;
}

void CCustomAEAreaSetDlg::NotifyMagnification() { SendParamChanged(m_pDoc, kParamMagnification); }

void CCustomAEAreaSetDlg::Reinitialize() {
  m_bClosed = false;
  m_savedArea = m_pDoc->GetPhotoAreaText();
  m_savedMagnification = m_pDoc->GetViewMagnificationText();
  m_pDoc->SetVideoMag(kAeaFit);
  NotifyMagnification();
  ShowArea();
}

void CCustomAEAreaSetDlg::ShowArea() {
  std::istringstream in(m_pDoc->GetPhotoAreaText());
  std::vector<std::string> fields;
  for (std::string field; in >> field;) fields.push_back(field);
  if (fields.size() >= 4) {
    m_x = static_cast<int32_t>(std::atol(fields[0].c_str()));
    m_y = static_cast<int32_t>(std::atol(fields[1].c_str()));
    m_width = std::max<int32_t>(1, static_cast<int32_t>(std::atol(fields[2].c_str())));
    m_height = std::max<int32_t>(1, static_cast<int32_t>(std::atol(fields[3].c_str())));
  }
  SetControlText(this, kIdX, std::to_string(m_x));
  SetControlText(this, kIdY, std::to_string(m_y));
  SetControlText(this, kIdWidth, std::to_string(m_width));
  SetControlText(this, kIdHeight, std::to_string(m_height));
}

std::string CCustomAEAreaSetDlg::AreaText() const {
  return FormatText("%ld %ld %s %s", std::atol(ControlText(this, kIdX).c_str()), std::atol(ControlText(this, kIdY).c_str()),
                    ControlText(this, kIdWidth).c_str(), ControlText(this, kIdHeight).c_str());
}

void CCustomAEAreaSetDlg::UpdateApplyButton() {
  const bool idle = m_pDoc->IsStateView() || m_pDoc->IsStateReady();
  EnableControl(this, kIdApply, idle && AreaText() != m_pDoc->GetPhotoAreaText());
}

void CCustomAEAreaSetDlg::EnableControls(bool enable) {
  for (int id : {kIdX, kIdY, kIdWidth, kIdHeight})
    if (auto* e = Control<QLineEdit>(this, id)) e->setReadOnly(!enable);
  for (int id : {kIdOk, kIdCancel, kIdCentre}) EnableControl(this, id, enable);
  UpdateApplyButton();
}

bool CCustomAEAreaSetDlg::Validate() {
  for (int id : {kIdX, kIdY, kIdWidth, kIdHeight}) {
    if (ControlText(this, id).empty()) {
      pw::messageBox(this, LoadString(kAeaIntegerMessage), {}, pw::MB_OK);
      return false;
    }
  }
  const long x = std::atol(ControlText(this, kIdX).c_str());
  const long y = std::atol(ControlText(this, kIdY).c_str());
  const long w = std::atol(ControlText(this, kIdWidth).c_str());
  const long h = std::atol(ControlText(this, kIdHeight).c_str());
  const std::string invalid = LoadString(kAeaRangeMessage);
  if (x < m_xRange.first || x > m_xRange.second || y < m_yRange.first || y > m_yRange.second) {
    pw::messageBox(this,
                   FormatText("%s ( X :%ld TO %ld , Y:%ld TO %ld )", invalid.c_str(), static_cast<long>(m_xRange.first),
                              static_cast<long>(m_xRange.second), static_cast<long>(m_yRange.first),
                              static_cast<long>(m_yRange.second)),
                   {}, pw::MB_OK);
    return false;
  }
  if (w < m_widthRange.first || w > m_widthRange.second || h < m_heightRange.first || h > m_heightRange.second) {
    pw::messageBox(this,
                   FormatText("%s ( Width :%ld TO %ld , Height:%ld TO %ld )", invalid.c_str(),
                              static_cast<long>(m_widthRange.first), static_cast<long>(m_widthRange.second),
                              static_cast<long>(m_heightRange.first), static_cast<long>(m_heightRange.second)),
                   {}, pw::MB_OK);
    return false;
  }
  m_x = static_cast<int32_t>(x);
  m_y = static_cast<int32_t>(y);
  m_width = static_cast<int32_t>(w);
  m_height = static_cast<int32_t>(h);
  return true;
}

void CCustomAEAreaSetDlg::Apply() {
  if (!Validate()) return;
  m_pDoc->SetPhotoArea(FormatText("%ld %ld %ld %ld", static_cast<long>(m_x), static_cast<long>(m_y),
                                  static_cast<long>(m_width), static_cast<long>(m_height)));
  UpdateApplyButton();
}

void CCustomAEAreaSetDlg::Restore() {
  m_pDoc->SetVideoMag(m_savedMagnification);
  if (auto* v5 = dynamic_cast<CZeloV5Doc*>(m_pDoc)) v5->m_bAeAreaDlgShown = 0;
  NotifyMagnification();
}

void CCustomAEAreaSetDlg::OnOK() {
  if (!Validate()) return;
  m_pDoc->SetPhotoArea(FormatText("%ld %ld %ld %ld", static_cast<long>(m_x), static_cast<long>(m_y),
                                  static_cast<long>(m_width), static_cast<long>(m_height)));
  Restore();
  m_bClosed = true;
  hide();
}

void CCustomAEAreaSetDlg::OnCancel() {
  m_pDoc->SetPhotoArea(m_savedArea);
  Restore();
  m_bClosed = true;
  hide();
}

void CCustomAEAreaSetDlg::OnCentre() {
  int w = 0, h = 0;
  std::sscanf(m_pDoc->GetFrameSizeText().c_str(), "%dx%d", &w, &h);
  m_pDoc->SetPhotoArea(FormatText("%d %d %d %d", -(w / 4), -(h / 4), w / 2, h / 2));
  ShowArea();
}

void CCustomAEAreaSetDlg::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    event->ignore();  // Escape does not close the window
    return;
  }
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    Apply();
    return;
  }
  CBaseDialog::keyPressEvent(event);
}

bool CCustomAEAreaSetDlg::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      Apply();
      return true;
    }
    if (key->key() == Qt::Key_Escape) return true;
  }
  return CBaseDialog::eventFilter(watched, event);
}

}  // namespace pelmora
