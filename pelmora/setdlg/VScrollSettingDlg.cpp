#include "pelmora/setdlg/VScrollSettingDlg.h"

#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "common/ui/DialogControls.h"
#include "common/ui/FrameNoEdit.h"
#include "pelmora/camdocs/v5/ZeloV5Doc.h"
#include "pelmora/devdoc/DevCtlDoc.h"
#include "pelmora/setdlg/ParameterSetNotify.h"
#include "pelmora/shell/StringTable.h"
#include "platform/window/QtWindow.h"

namespace pelmora {

namespace pw = platform::window;

namespace {

int VScrollSettingClamp(long long v) {
  return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX));
}

}  // namespace

CVScrollSettingDlg::CVScrollSettingDlg(const std::vector<CDevCtlDoc*>& docs, const std::string& infoText,
                                       QWidget* parent)
    : CBaseDialog(kTemplateId, parent), m_docs(docs), m_infoText(infoText) {
  for (CDevCtlDoc* doc : QvTargets())
    m_startPositions.emplace_back(ReadInteger(doc->GetScrollXText()), ReadInteger(doc->GetScrollYText()));

  setWindowTitle(tr("Scroll Position"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(WithId(new QLabel(this), kIdInfo));
  auto* centreRow = new QHBoxLayout;
  centreRow->addWidget(new QLabel(tr("Centering"), this));
  m_centre = WithId(new QPushButton(QStringLiteral("C"), this), kIdCentre);
  m_centre->setCheckable(true);
  m_centre->setAutoDefault(false);
  centreRow->addWidget(m_centre);
  centreRow->addStretch(1);
  layout->addLayout(centreRow);
  auto addRow = [this, layout](const char* label, int editId, int spinId, bool x) {
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(tr(label), this));
    auto* edit = WithId(new CFrameNoEdit(this), editId);
    edit->setAlignment(Qt::AlignRight);
    edit->installEventFilter(this);
    connect(edit, &QLineEdit::textChanged, this, [this] { OnEditChanged(); });
    row->addWidget(edit);
    auto* spin = WithId(new UpDown(-1, this), spinId);
    connect(spin, &UpDown::deltaPos, this, [this, x](int d) { OnSpin(x, d); });
    row->addWidget(spin);
    layout->addLayout(row);
    return edit;
  };
  m_editX = addRow("X Scroll Position", kIdX, kIdSpinX, true);
  m_editY = addRow("Y Scroll Position", kIdY, kIdSpinY, false);
  auto* buttons = new QHBoxLayout;
  // Enter never presses a button here: it applies the position typed.
  QPushButton* ok = AddPushButton(1, tr("OK"));
  ok->setDefault(false);
  buttons->addWidget(ok);
  buttons->addWidget(AddPushButton(2, tr("Cancel")));
  QPushButton* apply = AddPushButton(kIdApply, tr("Apply"));
  connect(apply, &QPushButton::clicked, this, [this] { OnApply(); });
  buttons->addWidget(apply);
  layout->addLayout(buttons);
  connect(m_centre, &QPushButton::clicked, this, [this] { OnCentre(); });
}

std::vector<CDevCtlDoc*> CVScrollSettingDlg::QvTargets() const {
  std::vector<CDevCtlDoc*> qv;
  for (CDevCtlDoc* doc : m_docs)
    if (doc && doc->m_tableEntry.IsQvSeries()) qv.push_back(doc);
  return qv;
}

int CVScrollSettingDlg::ReadInteger(const std::string& text) {
  const long long v = std::strtoll(text.c_str(), nullptr, 10);
  return VScrollSettingClamp(v);
}

int CVScrollSettingDlg::WriteScrollPosition(CDevCtlDoc* doc, int x, int y) {
  // The QV documents send both fields in one parameter write; other documents take them one
  // at a time.
  if (auto* v5 = dynamic_cast<CZeloV5Doc*>(doc)) return v5->SetVideoScroll(x, y);
  return doc->SetVideoScrollX(x) != 0 && doc->SetVideoScrollY(y) != 0 ? 1 : 0;
}

void CVScrollSettingDlg::Notify(CDevCtlDoc* doc) { SendParamChanged(doc, kScrollParamId); }

bool CVScrollSettingDlg::OnInitDialog() {
  CBaseDialog::OnInitDialog();
  if (m_docs.size() == 1 && m_docs[0]) {
    m_editX->setText(Q(m_docs[0]->GetScrollXText()));
    m_editY->setText(Q(m_docs[0]->GetScrollYText()));
  } else {
    for (CDevCtlDoc* doc : m_docs) {
      if (doc && doc->IsActiveInFrame()) {
        m_defaultX = ReadInteger(doc->GetScrollXText());
        m_defaultY = ReadInteger(doc->GetScrollYText());
        break;
      }
    }
  }
  SetControlText(this, kIdInfo, m_infoText);
  EnableApply(false);
  return true;
}

void CVScrollSettingDlg::EnableApply(bool enable) { EnableControl(this, kIdApply, enable); }

bool CVScrollSettingDlg::BothEditsHoldText() const {
  return !m_editX->text().isEmpty() && !m_editY->text().isEmpty();
}

bool CVScrollSettingDlg::ApplyPosition() {
  if (!BothEditsHoldText()) return false;
  const std::string xText = S(m_editX->text());
  const std::string yText = S(m_editY->text());
  const int x = ReadInteger(xText);
  const int y = ReadInteger(yText);
  for (CDevCtlDoc* doc : QvTargets()) {
    if (doc->GetScrollXText() == xText && doc->GetScrollYText() == yText) continue;
    WriteScrollPosition(doc, x, y);
    Notify(doc);
  }
  EnableApply(false);
  return true;
}

void CVScrollSettingDlg::OnSpin(bool x, int delta) {
  CFrameNoEdit* edit = x ? m_editX : m_editY;
  const std::string text = S(edit->text());
  long long v = text.empty() ? (x ? m_defaultX : m_defaultY) : ReadInteger(text);
  if (delta != 0) v -= delta;
  edit->setText(QString::number(VScrollSettingClamp(v)));
}

void CVScrollSettingDlg::OnEditChanged() {
  if (!IsInitialised()) return;
  const std::string xText = S(m_editX->text());
  const std::string yText = S(m_editY->text());
  bool differs = false;
  for (CDevCtlDoc* doc : QvTargets())
    if (doc->GetScrollXText() != xText || doc->GetScrollYText() != yText) differs = true;
  EnableApply(differs);
}

void CVScrollSettingDlg::OnOK() {
  if (!BothEditsHoldText()) {
    pw::messageBox(this, LoadString(kStringEnterInteger), {}, pw::MB_OK | pw::MB_ICONWARNING);
    return;
  }
  ApplyPosition();
  m_ending = true;
  EndDialog(kIdOk);
}

void CVScrollSettingDlg::OnApply() {
  if (!BothEditsHoldText()) {
    pw::messageBox(this, LoadString(kStringEnterInteger), {}, pw::MB_OK | pw::MB_ICONWARNING);
    return;
  }
  ApplyPosition();
}

void CVScrollSettingDlg::OnCentre() {
  for (CDevCtlDoc* doc : QvTargets()) {
    if (doc->GetScrollXText().empty() && doc->GetScrollYText().empty()) continue;
    WriteScrollPosition(doc, 0, 0);
    Notify(doc);
  }
  m_editX->setText(QStringLiteral("0"));
  m_editY->setText(QStringLiteral("0"));
  m_centre->setChecked(false);
  EnableApply(false);
}

void CVScrollSettingDlg::OnCancel() {
  const std::vector<CDevCtlDoc*> qv = QvTargets();
  for (size_t i = 0; i < qv.size() && i < m_startPositions.size(); ++i) {
    WriteScrollPosition(qv[i], m_startPositions[i].first, m_startPositions[i].second);
    Notify(qv[i]);
  }
  m_ending = true;
  EndDialog(kIdCancel);
}

void CVScrollSettingDlg::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // Enter applies the position typed and never presses OK.
      if (focusWidget() == m_editX || focusWidget() == m_editY) ApplyPosition();
      event->accept();
      return;
    case Qt::Key_Escape:
      // Escape does not cancel: Cancel puts the cameras back, which takes a deliberate click.
      event->accept();
      return;
    default:
      CBaseDialog::keyPressEvent(event);
  }
}

bool CVScrollSettingDlg::eventFilter(QObject* watched, QEvent* event) {
  if ((watched == m_editX || watched == m_editY) && event->type() == QEvent::FocusOut && !m_ending) {
    // A position typed is written as soon as the edit is left (not for a context menu).
    if (static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) ApplyPosition();
  }
  return CBaseDialog::eventFilter(watched, event);
}

}  // namespace pelmora
