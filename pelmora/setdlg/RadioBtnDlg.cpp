// The quick-select picker of the camera grid.
#include "pelmora/setdlg/RadioBtnDlg.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QStyle>

#include <algorithm>
#include <cstdlib>

#include "common/ui/DialogControls.h"
#include "pelmora/camdocs/camgrid/MultiCameraTabList.h"
#include "pelmora/devdoc/DevCtlDoc.h"
#include "pelmora/setdlg/ParameterSetNotify.h"
#include "pelmora/setdlg/PickerHosts.h"
#include "pelmora/setdlg/RangeInputDlg.h"
#include "pelmora/shell/StringTable.h"
#include "platform/window/MessageBox.h"
#include "platform/window/QtWindow.h"

namespace pelmora {

namespace pw = platform::window;

namespace {

// The template in dialog units.
constexpr int kRadioBtnWidthDlu = 137;
constexpr int kRadioBtnHeightDlu = 202;
struct RadioBtnDluRect {
  int x, y, w, h;
};
constexpr RadioBtnDluRect kRadioBtnOk{9, 181, 50, 14};
constexpr RadioBtnDluRect kRadioBtnCancel{80, 181, 50, 14};
constexpr RadioBtnDluRect kRadioBtnClose{43, 181, 50, 14};
constexpr RadioBtnDluRect kRadioBtnHeading{6, 9, 124, 16};
constexpr RadioBtnDluRect kRadioBtnGroup{7, 27, 123, 146};
constexpr RadioBtnDluRect kRadioBtnMessage{7, 29, 123, 8};
constexpr int kRadioBtnColumnGap = 4;  // pixels between a half-wide button and the next column

// Dialog units to pixels with the dialog's font: a horizontal unit is a quarter of the average
// character width, a vertical one an eighth of the character height.
QRect RadioBtnPixels(const QFontMetrics& fm, const RadioBtnDluRect& r) {
  const int bx = std::max(1, fm.averageCharWidth());
  const int by = std::max(1, fm.height());
  return {r.x * bx / 4, r.y * by / 8, r.w * bx / 4, r.h * by / 8};
}

}  // namespace

PickerGridLink MakePickerGridLink(CMultiCameraTabList* grid) {
  PickerGridLink link;
  if (grid == nullptr) return link;
  link.window = grid;
  link.isOnline = [] { return true; };
  link.updateCamera = [grid](CDevCtlDoc* doc) { grid->UpdateCamera(doc); };
  link.refreshPage = [grid] { grid->RefreshPage(); };
  link.notifyParamChanged = [grid](bool all) { grid->NotifyParamChanged(all); };
  return link;
}

CRadioBtnDlg::CRadioBtnDlg(int captionId, int parameterId, const std::vector<CDevCtlDoc*>& docs, int collective,
                           const PickerGridLink* grid)
    : CRadioBtnDlg(captionId, kTemplate, parameterId, docs, collective, grid) {}

CRadioBtnDlg::CRadioBtnDlg(int captionId, unsigned templateId, int parameterId, const std::vector<CDevCtlDoc*>& docs,
                           int collective, const PickerGridLink* grid)
    : CButtonLockDlg(templateId, false, grid ? grid->window : nullptr),
      m_docs(docs),
      m_parameterId(parameterId),
      m_collective(collective) {
  if (grid) {
    m_grid = *grid;
    m_hasGrid = true;
  }
  m_icon = QApplication::windowIcon();
  LoadValues(collective);
  ReadCurrentValues();
  m_heading = FormatSetupModeText(collective != 0, true);
  m_caption = LoadString(captionId);
  m_groupText = m_caption;
  BuildWindow(templateId);
}

CRadioBtnDlg::~CRadioBtnDlg() = default;  // the buttons are the dialog's children

void CRadioBtnDlg::BuildWindow(unsigned templateId) {
  setWindowTitle(QStringLiteral("RadioBtn"));
  const QFontMetrics fm(font());
  resize(RadioBtnPixels(fm, {0, 0, kRadioBtnWidthDlu, kRadioBtnHeightDlu}).size());
  auto* heading = WithId(new QLabel(QStringLiteral("Static"), this), kIdHeading);
  heading->setGeometry(RadioBtnPixels(fm, kRadioBtnHeading));
  auto* group = WithId(new QGroupBox(this), kIdGroup);
  group->setGeometry(RadioBtnPixels(fm, kRadioBtnGroup));
  auto* message = WithId(new QLabel(this), kIdMessage);
  message->setGeometry(RadioBtnPixels(fm, kRadioBtnMessage));
  message->setWordWrap(true);
  message->hide();
  if (templateId == kTemplateClose) {
    AddPushButton(1, tr("Close"))->setGeometry(RadioBtnPixels(fm, kRadioBtnClose));
  } else {
    AddPushButton(1, QStringLiteral("OK"))->setGeometry(RadioBtnPixels(fm, kRadioBtnOk));
    AddPushButton(2, tr("Cancel"))->setGeometry(RadioBtnPixels(fm, kRadioBtnCancel));
  }
}

void CRadioBtnDlg::LoadValues(int collective) {
  m_values.clear();
  if (collective) {
    const PickerHosts& hosts = CurrentPickerHosts();
    // Without the control bar's list (no bar, no connected camera) the picker's own cameras'.
    if (!hosts.commonValueList || hosts.commonValueList(m_parameterId, m_values) == 0)
      MergePickerValueLists(m_parameterId, m_docs, m_values);
  } else if (!m_docs.empty() && m_docs.front() != nullptr) {
    m_docs.front()->GetGridValueList(m_parameterId, m_values);
  }
  // "---" marks a setting that a camera type does not have: the first one is not offered.
  const auto dash = std::find(m_values.begin(), m_values.end(), kDash);
  if (dash != m_values.end()) m_values.erase(dash);
}

void CRadioBtnDlg::ReadCurrentValues() {
  m_openingValues.clear();
  for (CDevCtlDoc* doc : m_docs) {
    std::string text;
    if (doc != nullptr) doc->GetGridValue(text, m_parameterId);
    m_openingValues.push_back(text);
  }
  if (m_docs.size() != 1) return;
  const auto it = std::find(m_values.begin(), m_values.end(), m_openingValues.front());
  if (it != m_values.end()) m_currentIndex = static_cast<int>(it - m_values.begin());
}

int CRadioBtnDlg::DoModal() {
  if (m_values.size() < 2) return kIdCancel;
  return CButtonLockDlg::DoModal();
}

bool CRadioBtnDlg::OnInitDialog() {
  CButtonLockDlg::OnInitDialog();
  setWindowIcon(m_icon);
  setWindowTitle(Q(m_caption));
  SetControlText(this, kIdHeading, m_heading);
  if (auto* group = Control<QGroupBox>(this, kIdGroup)) group->setTitle(Q(m_groupText));
  // A reordered list keeps the value in force checked, not the position it had.
  const int indexBefore = m_currentIndex;
  const std::string textBefore = GetCurrentText();
  const std::vector<std::string> valuesBefore = m_values;
  PrepareValues();
  if (m_currentIndex == indexBefore && m_values != valuesBefore) m_currentIndex = FindValue(textBefore);
  CreateButtons();
  // Every value button is locked while OK or Cancel runs.
  for (size_t i = 0; i < m_buttons.size(); ++i) lockIds.insert(static_cast<unsigned>(kIdFirstValue + i));
  return true;
}

void CRadioBtnDlg::CreateButtons() {
  auto* group = Control<QGroupBox>(this, kIdGroup);
  if (group == nullptr) return;
  WidenForValues(*group);
  // Edges as the layout arithmetic takes them: right and bottom exclusive.
  const QRect g = group->geometry();
  const int gl = g.x(), gt = g.y(), gr = g.x() + g.width(), gb = g.y() + g.height();
  const QFontMetrics fm(font());
  const int h = std::max(1, fm.height());
  const int w = std::max(1, fm.maxWidth());
  const int x0 = gl + w;
  const int y0 = gt + h;
  const int width = gr - x0;
  const int height = (gb - h) - y0;
  // The template rectangle is half the width wide.
  int tplRight = x0 + width / 2 - kRadioBtnColumnGap;
  if (m_values.empty()) return;
  const int count = static_cast<int>(m_values.size());
  const int rows = height / h;
  int gap = 0;
  int top = y0;
  if (count <= rows) {
    // One column, full width, spread over the group.
    tplRight = gr - kRadioBtnColumnGap;
    const int pitch = height / count;
    top += std::abs(pitch / 2 - h);
    gap = pitch - h;
  }
  int left = x0, right = tplRight, column = 0;
  for (int i = 0; i < count; ++i) {
    const int id = kIdFirstValue + i;
    auto* button = WithId(new QRadioButton(Q(m_values[static_cast<size_t>(i)]), this), id);
    button->setFont(font());
    button->setGeometry(left, top, std::max(1, right - left), h);
    button->raise();
    button->show();
    // Every button handles its click, however many there are.
    connect(button, &QRadioButton::clicked, this, [this, id] { OnValueButton(id); });
    m_buttons.push_back(button);
    top += h + gap;
    // A rectangle whose bottom-right corner leaves the group starts the next column.
    const int bottom = top + h;
    if (!(right >= x0 && right < gr && bottom >= y0 && bottom < gb)) {
      ++column;
      top = y0;
      left = x0 + column * (tplRight - x0);
      right = tplRight + column * (tplRight - x0);
    }
  }
  CheckButton(m_currentIndex, 1);
}

void CRadioBtnDlg::WidenForValues(QGroupBox& group) {
  if (m_values.empty()) return;
  const QFontMetrics fm(font());
  const int h = std::max(1, fm.height());
  const int inner = group.width() - std::max(1, fm.maxWidth());
  const int rows = (group.height() - 2 * h) / h;
  // One column uses the group's width, more columns half of it each.
  const bool oneColumn = static_cast<int>(m_values.size()) <= rows;
  const int place = (oneColumn ? inner : inner / 2) - kRadioBtnColumnGap;
  QRadioButton probe;
  probe.setFont(font());
  int widest = 0;
  for (const std::string& value : m_values) {
    probe.setText(Q(value));
    widest = std::max(widest, probe.sizeHint().width());
  }
  if (widest <= place) return;
  // A value wider than its place (a long sync name, a wider font) widens the group and the
  // window with it, so that every value shows whole.
  const int grow = (widest - place) * (oneColumn ? 1 : 2);
  group.resize(group.width() + grow, group.height());
  // The window without a sizing border has its size fixed already.
  if (minimumWidth() == maximumWidth()) setFixedWidth(width() + grow);
  else resize(width() + grow, height());
}

QRadioButton* CRadioBtnDlg::Button(int index) const {
  if (index < 0 || index >= static_cast<int>(m_buttons.size())) return nullptr;
  return m_buttons[static_cast<size_t>(index)];
}

void CRadioBtnDlg::CheckButton(int index, int /*flag*/) {
  for (QRadioButton* button : m_buttons) button->setAutoExclusive(false);
  for (size_t i = 0; i < m_buttons.size(); ++i) m_buttons[i]->setChecked(static_cast<int>(i) == index);
  for (QRadioButton* button : m_buttons) button->setAutoExclusive(true);
}

int CRadioBtnDlg::ApplyValue(CDevCtlDoc* doc, const std::string& text) { return SetDocValue(doc, text, m_parameterId); }

int CRadioBtnDlg::CanSelect(int /*index*/) { return 1; }

int CRadioBtnDlg::OnValueSelected(int /*index*/) { return 1; }

int CRadioBtnDlg::BeginApply() {
  LockButtons(1);
  return 1;
}

int CRadioBtnDlg::EndApply() {
  LockButtons(0);
  return 1;
}

int CRadioBtnDlg::OnParamNotify(int /*node*/, int /*paramId*/) { return 0; }

int CRadioBtnDlg::SetDocValue(CDevCtlDoc* doc, const std::string& text, int parameterId) {
  if (!m_hasGrid) return 0;
  if (SettingTextTrim(text).empty()) return 0;
  if (GridIsOnline()) return doc != nullptr ? doc->SetGridValue(parameterId, text) : 0;
  return doc != nullptr ? doc->SetGridValueOffline(parameterId, text) : 1;
}

int CRadioBtnDlg::FindValue(const std::string& text) const {
  if (text.empty()) return -1;
  const auto it = std::find(m_values.begin(), m_values.end(), text);
  return it == m_values.end() ? -1 : static_cast<int>(it - m_values.begin());
}

void CRadioBtnDlg::RemoveFirstValue(const std::string& text) {
  const auto it = std::find(m_values.begin(), m_values.end(), text);
  if (it == m_values.end()) return;
  const int removed = static_cast<int>(it - m_values.begin());
  m_values.erase(it);
  if (m_currentIndex == removed) m_currentIndex = -1;
  else if (m_currentIndex > removed) --m_currentIndex;
}

std::string CRadioBtnDlg::GetCurrentText() const {
  if (m_currentIndex < 0 || m_currentIndex >= static_cast<int>(m_values.size())) return {};
  return m_values[static_cast<size_t>(m_currentIndex)];
}

std::string CRadioBtnDlg::GetButtonText(int index) const {
  const QRadioButton* button = Button(index);
  return button != nullptr ? S(button->text()) : std::string();
}

int CRadioBtnDlg::GetCheckedIndex() const {
  for (size_t i = 0; i < m_buttons.size(); ++i)
    if (m_buttons[i]->isChecked()) return static_cast<int>(i);
  return -1;
}

void CRadioBtnDlg::LockButtons(int flag) {
  const bool enable = flag != 1;
  for (QRadioButton* button : m_buttons) button->setEnabled(enable);
  EnableControl(this, 1, enable);
  EnableControl(this, 2, enable);
  setEnabled(enable);
}

void CRadioBtnDlg::SetCaption(const std::string& text) {
  m_caption = text;
  if (IsInitialised()) setWindowTitle(Q(text));
}

void CRadioBtnDlg::SetHeading(const std::string& text) {
  m_heading = text;
  if (IsInitialised()) SetControlText(this, kIdHeading, text);
}

void CRadioBtnDlg::SetGroupText(const std::string& text) {
  m_groupText = text;
  if (IsInitialised())
    if (auto* group = Control<QGroupBox>(this, kIdGroup)) group->setTitle(Q(text));
}

void CRadioBtnDlg::ClickValue(int index) {
  QRadioButton* button = Button(index);
  if (button != nullptr && button->isEnabled()) button->click();
}

void CRadioBtnDlg::GridUpdateCamera(CDevCtlDoc* doc) {
  if (m_hasGrid && m_grid.updateCamera) m_grid.updateCamera(doc);
}

void CRadioBtnDlg::GridRefreshPage() {
  if (m_hasGrid && m_grid.refreshPage) m_grid.refreshPage();
}

void CRadioBtnDlg::GridNotifyParamChanged(bool all) {
  if (m_hasGrid && m_grid.notifyParamChanged) m_grid.notifyParamChanged(all);
}

bool CRadioBtnDlg::GridIsOnline() const { return !m_grid.isOnline || m_grid.isOnline(); }

int CRadioBtnDlg::Ask(const std::string& text, const std::string& caption, unsigned style) {
  return pw::messageBox(this, text, caption, style);
}

void CRadioBtnDlg::OnValueButton(int id) {
  const int i = id - kIdFirstValue;
  // A click that leaves the button unchecked has no effect.
  if (i != GetCheckedIndex()) return;
  if (!CanSelect(i)) return;
  if (m_values.empty() || i >= static_cast<int>(m_values.size())) return;
  if (m_hasGrid) {
    if (!m_warningText.empty() &&
        Ask(m_warningText, kWarningCaption, pw::MB_OKCANCEL | pw::MB_ICONWARNING) != pw::IDOK) {
      CheckButton(m_currentIndex, 1);
      return;
    }
    BeginApply();
    const std::string text = GetButtonText(i);
    std::string error;
    bool errorStored = false;
    int r = 0;
    for (CDevCtlDoc* doc : m_docs) {
      r = ApplyValue(doc, text);
      if (r != 0) GridUpdateCamera(doc);
      if (doc == nullptr || errorStored) continue;
      // The first camera error of the click is reported: the control bar's, or a camera that
      // refused the value.
      std::string docError;
      const bool barError = doc->GetParamErrorText(m_parameterId, docError) == 0;
      if (barError || r == 0) {
        error = !docError.empty() ? docError : doc->GetDisplayName() + ": the camera did not accept the value.";
        errorStored = true;
      }
    }
    if (m_docs.size() > 1 || r == 1) m_currentIndex = i;
    EndApply();
    if (errorStored) Ask(error, {}, pw::MB_OK | pw::MB_ICONWARNING);
    GridNotifyParamChanged(false);
  }
  CheckButton(m_currentIndex, 1);
  OnValueSelected(m_currentIndex);
}

bool CRadioBtnDlg::DoCancel() {
  if (m_currentIndex == -1) return true;
  for (size_t i = 0; i < m_docs.size() && i < m_openingValues.size(); ++i) ApplyValue(m_docs[i], m_openingValues[i]);
  GridRefreshPage();
  return true;
}

void CRadioBtnDlg::OnShowWindow(bool /*shown*/) {
  CanSelect(m_currentIndex);
  OnValueSelected(m_currentIndex);
}

void CRadioBtnDlg::showEvent(QShowEvent* event) {
  CButtonLockDlg::showEvent(event);
  // Runs after the window is up, so that a custom dialog it opens stands over the picker; a
  // picker closed meanwhile drops the call.
  QMetaObject::invokeMethod(this, [this] { OnShowWindow(true); }, Qt::QueuedConnection);
}

}  // namespace pelmora
