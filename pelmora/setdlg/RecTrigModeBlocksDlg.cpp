// The recording mode and blocks dialog.
#include "pelmora/setdlg/RecTrigModeBlocksDlg.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstdlib>
#include <set>

#include "common/ui/DialogControls.h"
#include "pelmora/devdoc/docparams/FszChecks.h"
#include "pelmora/devdoc/DevCtlDoc.h"
#include "pelmora/setdlg/CommentEdit.h"
#include "pelmora/setdlg/ParameterSetNotify.h"
#include "pelmora/shell/StringTable.h"
#include "platform/window/QtWindow.h"

namespace pelmora {

namespace pw = platform::window;

namespace {

constexpr unsigned kBlocksTemplate = 377;
constexpr int kBlocksNotSelectedMsg = 4070;
constexpr int kBlocksErrorGroup = 34;
constexpr int kBlocksKindJd = 6;

void BlocksSelectExact(QComboBox* combo, const std::string& text) {
  const int index = combo->findText(Q(text), Qt::MatchExactly | Qt::MatchCaseSensitive);
  if (index >= 0) combo->setCurrentIndex(index);
}

}  // namespace

bool CBlockChgDlg::IsMultiBlockMode(const std::string& mode) {
  return mode == "MULTI(A)" || mode == "MULTI(C)" || mode == "MULTIS(A)" || mode == "MULTIS(L)";
}

CBlockChgDlg::CBlockChgDlg(const std::vector<CDevCtlDoc*>& docs, const CameraGridLink* grid, bool icon)
    : CButtonLockDlg(kBlocksTemplate, false, grid ? grid->window : nullptr), m_docs(docs), m_icon(icon) {
  if (grid) {
    m_grid = *grid;
    m_hasGrid = true;
  }
  BuildControls();
}

CBlockChgDlg::CBlockChgDlg(CDevCtlDoc* doc, QWidget* parent, bool icon)
    : CButtonLockDlg(kBlocksTemplate, false, parent), m_icon(icon) {
  if (doc) m_docs.push_back(doc);
  BuildControls();
}

void CBlockChgDlg::BuildControls() {
  setWindowTitle(tr("Blocks"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(WithId(new QLabel(this), kIdInfo));
  auto* form = new QFormLayout;
  auto* mode = WithId(new QComboBox(this), kIdMode);
  mode->addItems({QStringLiteral("All Blocks"), QStringLiteral("Continuous")});
  auto* blocks = WithId(new QComboBox(this), kIdBlocks);
  for (int i = 1; i <= 16; ++i) blocks->addItem(QString::number(i));
  form->addRow(tr("Recording Mode"), mode);
  form->addRow(tr("Number of Blocks"), blocks);
  layout->addLayout(form);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(AddPushButton(1, QStringLiteral("OK")));
  buttons->addWidget(AddPushButton(2, tr("Cancel")));
  layout->addLayout(buttons);
  connect(mode, &QComboBox::currentIndexChanged, this, [this] {
    if (!filling_) OnModeChanged();
  });
}

void CBlockChgDlg::SetInfoText(const std::string& text) {
  m_infoText = text;
  if (IsInitialised()) {
    SetControlText(this, kIdInfo, text);
    ShowControl(this, kIdInfo, !text.empty());
  }
}

bool CBlockChgDlg::OnInitDialog() {
  CButtonLockDlg::OnInitDialog();
  if (const std::string caption = GetCaptionText(this); !caption.empty()) setWindowTitle(Q(caption));
  SetControlText(this, kIdInfo, m_infoText);
  ShowControl(this, kIdInfo, !m_infoText.empty());
  for (int id : {kIdMode, kIdBlocks})
    if (auto* c = Control<QComboBox>(this, id); c && c->count() > 0) c->setCurrentIndex(0);
  std::string blocks, mode;
  if (m_docs.size() == 1) {
    blocks = m_docs[0]->GetMultiBlockCountText();
    mode = m_docs[0]->GetRecMethodText();
  }
  m_blocks = std::atoi(blocks.c_str());
  FillLists(blocks, mode);
  lockIds.insert({kIdMode, kIdBlocks});
  return true;
}

std::string CBlockChgDlg::CurrentText(int id) const {
  auto* combo = Control<QComboBox>(this, id);
  if (!combo) return {};
  return combo->currentIndex() >= 0 ? S(combo->currentText()) : std::string();
}

void CBlockChgDlg::OnModeChanged() { FillLists(CurrentText(kIdBlocks), CurrentText(kIdMode)); }

void CBlockChgDlg::FillLists(const std::string& blocksText, const std::string& mode) {
  if (m_docs.empty()) return;
  auto* modeCombo = Control<QComboBox>(this, kIdMode);
  auto* blockCombo = Control<QComboBox>(this, kIdBlocks);
  if (!modeCombo || !blockCombo) return;
  std::vector<std::string> modes, counts;
  for (CDevCtlDoc* doc : m_docs) {
    std::vector<std::string> list;
    if (doc && doc->GetRecordModeList(list)) {
      modes = list;
      break;
    }
  }
  for (CDevCtlDoc* doc : m_docs) {
    std::vector<std::string> list;
    if (doc && doc->GetBlockCountList(list)) {
      counts = list;
      break;
    }
  }
  filling_ = true;
  modeCombo->clear();
  for (const std::string& m : modes) modeCombo->addItem(Q(m));
  modeCombo->setCurrentIndex(-1);
  blockCombo->clear();
  const int typed = std::atoi(blocksText.c_str());
  std::string chosen;
  if (IsMultiBlockMode(mode)) {
    if (typed > 1) m_blocks = typed;
    if (m_blocks < 2) {
      const int requested = m_docs[0]->GetMultiBlockCount();
      m_blocks = requested < 2 ? 2 : requested;
    }
    for (size_t i = 1; i < counts.size(); ++i) blockCombo->addItem(Q(counts[i]));
    blockCombo->setEnabled(true);
    chosen = std::to_string(m_blocks);
  } else {
    if (typed > 1) m_blocks = typed;
    for (const std::string& c : counts) blockCombo->addItem(Q(c));
    blockCombo->setEnabled(false);
    chosen = "1";
  }
  blockCombo->setCurrentIndex(-1);
  BlocksSelectExact(modeCombo, mode);
  BlocksSelectExact(blockCombo, chosen);
  if (modeCombo->count() <= 1) modeCombo->setEnabled(false);
  if (blockCombo->count() <= 1) blockCombo->setEnabled(false);
  filling_ = false;
}

bool CBlockChgDlg::DoOK() {
  const std::string blocks = CurrentText(kIdBlocks);
  const std::string mode = CurrentText(kIdMode);
  if (blocks.empty() || mode.empty()) {
    pw::messageBox(this, LoadString(kBlocksNotSelectedMsg), {}, pw::MB_OK | pw::MB_ICONWARNING);
    return false;
  }
  StraddlingFszCheck check(m_docs, 0);
  check.recMethodOverride = mode;
  if (!check.Run()) {
    const int answer = check.Confirm(this);
    if (answer == kIdNo) return false;
    if (answer == kIdYes) check.Apply();
  }
  setEnabled(false);
  std::set<std::string> cameras;
  std::string message;
  bool kept = false;
  for (CDevCtlDoc* doc : m_docs) {
    if (!doc) continue;
    // Documents of one QV camera (its heads) share the setting: the camera is written once.
    if (doc->IsQvModel() && !cameras.insert(doc->m_tableEntry.devType + "," + doc->m_tableEntry.cid).second) continue;
    doc->SetRecMethodAndBlocks(mode, blocks);
    std::string error;
    if (doc->GetParamErrorText(kBlocksErrorGroup, error) == 0 && !kept) {
      message = error;
      kept = true;
    }
    SendParamChanged(doc, doc->GetDocType() == kBlocksKindJd ? kParamJd : kParamOther);
  }
  setEnabled(true);
  if (kept) pw::messageBox(this, message, {}, pw::MB_OK);
  if (m_hasGrid && m_grid.refreshPage) m_grid.refreshPage();
  return true;
}

}  // namespace pelmora
