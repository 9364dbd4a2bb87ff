#include "pelmora/setdlg/CommentDlg.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/ui/DialogControls.h"
#include "pelmora/devdoc/DevCtlDoc.h"
#include "pelmora/setdlg/CommentEdit.h"
#include "pelmora/shell/StringTable.h"
#include "platform/window/QtWindow.h"

namespace pelmora {

namespace pw = platform::window;

CCommentDlg::CCommentDlg(int column, const std::vector<CDevCtlDoc*>& docs, const CameraGridLink* grid)
    : CButtonLockDlg(kTemplateId, false, grid ? grid->window : nullptr), m_column(column), m_docs(docs) {
  if (grid) {
    m_grid = *grid;
    m_hasGrid = true;
  }
  for (CDevCtlDoc* doc : m_docs) {
    std::string text;
    if (doc) doc->GetGridValue(text, m_column);
    m_startTexts.push_back(text);
  }
  const bool online = !m_grid.isOnline || m_grid.isOnline();
  m_infoText = FormatSetupModeText(m_docs.size() > 1, online);
  m_groupText = LoadString(kStringComment);
  if (m_docs.size() == 1) m_editText = m_startTexts.front();

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(WithId(new QLabel(this), kIdInfo));
  auto* group = WithId(new QGroupBox(this), kIdGroup);
  auto* groupLayout = new QVBoxLayout(group);
  m_edit = WithId(new CCommentEdit(group), kIdEdit);
  m_edit->setMinimumWidth(240);
  groupLayout->addWidget(m_edit);
  layout->addWidget(group);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(AddPushButton(1, QStringLiteral("OK")));
  buttons->addWidget(AddPushButton(2, tr("Cancel")));
  layout->addLayout(buttons);
}

void CCommentDlg::SetInfoText(const std::string& text) {
  m_infoText = text;
  if (IsInitialised()) SetControlText(this, kIdInfo, text);
}

void CCommentDlg::SetGroupText(const std::string& text) {
  m_groupText = text;
  if (IsInitialised())
    if (auto* g = Control<QGroupBox>(this, kIdGroup)) g->setTitle(Q(text));
}

void CCommentDlg::SetEditText(const std::string& text) {
  m_editText = text;
  if (IsInitialised()) m_edit->setText(Q(text));
}

bool CCommentDlg::OnInitDialog() {
  CButtonLockDlg::OnInitDialog();
  const std::string caption = GetCaptionText(this);
  if (!caption.empty()) setWindowTitle(Q(caption));
  SetControlText(this, kIdInfo, m_infoText);
  if (auto* g = Control<QGroupBox>(this, kIdGroup)) g->setTitle(Q(m_groupText));
  m_edit->setText(Q(m_editText));
  m_edit->setMaxLength(CCommentEdit::kMaxChars);
  lockIds.insert(kIdEdit);
  return true;
}

int CCommentDlg::WriteValue(CDevCtlDoc* doc, const std::string& text) {
  if (!m_hasGrid || !doc) return 0;
  const bool online = !m_grid.isOnline || m_grid.isOnline();
  return online ? doc->SetGridValue(m_column, text) : doc->SetGridValueOffline(m_column, text);
}

void CCommentDlg::WriteAll(const std::vector<std::string>& texts) {
  std::string refusal;
  bool refused = false;
  for (size_t i = 0; i < m_docs.size() && i < texts.size(); ++i) {
    CDevCtlDoc* doc = m_docs[i];
    if (WriteValue(doc, texts[i]) != 0 || !m_hasGrid || !doc || refused) continue;
    // The first refusal is kept and reported once every camera was written.
    refused = true;
    std::string error;
    doc->GetParamErrorText(m_column, error);
    refusal = error.empty() ? doc->GetDisplayName() + ": the camera did not accept the value." : error;
  }
  if (refused) pw::messageBox(this, refusal, {}, pw::MB_OK | pw::MB_ICONWARNING);
  if (m_hasGrid && m_grid.refreshPage) m_grid.refreshPage();
}

bool CCommentDlg::DoOK() {
  WriteAll(std::vector<std::string>(m_docs.size(), S(m_edit->text())));
  return true;
}

bool CCommentDlg::DoCancel() {
  WriteAll(m_startTexts);
  return true;
}

}  // namespace pelmora
