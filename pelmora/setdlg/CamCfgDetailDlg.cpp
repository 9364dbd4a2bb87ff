// The camera configuration detail dialog.
#include "pelmora/setdlg/CamCfgDetailDlg.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>

#include "common/CameraModels.h"
#include "common/ui/DialogControls.h"
#include "pelmora/camparam/SameDataCheckStr.h"
#include "pelmora/devdoc/DevCtlDoc.h"
#include "pelmora/setdlg/CamCfgExList.h"
#include "pelmora/setdlg/CamCfgHeads.h"
#include "pelmora/shell/StringTable.h"

namespace pelmora {

namespace {

// Template 489 in pixels.
constexpr QRect kCamCfgDetailWindow{0, 0, 330, 330};
constexpr QRect kCamCfgDetailList{10, 10, 310, 250};
constexpr QRect kCamCfgDetailQuestion{10, 266, 310, 18};
constexpr QRect kCamCfgDetailYes{110, 292, 100, 26};
constexpr QRect kCamCfgDetailCancel{220, 292, 100, 26};

struct CamCfgDetailColumn {
  int stringId;
  int width;
};
constexpr CamCfgDetailColumn kCamCfgDetailColumns[] = {{3, 100}, {4116, 65}, {331, 85}, {4118, 40}};

// The configuration text a camera shows when it has none of its own.
bool CamCfgDetailIsEmptyConfig(const std::string& text) { return text.empty() || text == ","; }

}  // namespace

CamCfgDetailDlg::CamCfgDetailDlg(const std::vector<CDevCtlDoc*>& docs, QWidget* parent)
    : CBaseDialog(kTemplate, parent), m_docs(docs) {
  setWindowTitle(tr("Detail setting of camera configuration"));
  resize(kCamCfgDetailWindow.size());
  m_list = WithId(new CamcfgExList(this), kIdList);
  m_list->setGeometry(kCamCfgDetailList);
  auto* question = new QLabel(tr("Is the camera head configuration updated?"), this);
  question->setGeometry(kCamCfgDetailQuestion);
  AddPushButton(kIdYes, tr("Yes"))->setGeometry(kCamCfgDetailYes);
  AddPushButton(kIdCancel, tr("Cancel"))->setGeometry(kCamCfgDetailCancel);
  connect(m_list, &CamcfgExList::headEdited, this, [this](int row) { OnHeadEdited(row); });
  connect(m_list, &QTableWidget::currentCellChanged, this, [this] { OnListItemChanged(); });
}

void CamCfgDetailDlg::SetupList() {
  m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
  m_list->setSelectionMode(QAbstractItemView::SingleSelection);
  m_list->setShowGrid(true);
  m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
  m_list->verticalHeader()->hide();
  m_list->verticalHeader()->setDefaultSectionSize(kRowHeight);
  m_list->horizontalHeader()->setSectionsClickable(false);
  int column = 0;
  for (const CamCfgDetailColumn& c : kCamCfgDetailColumns)
    m_list->InsertColumn(column++, LoadString(c.stringId), kColumnLeft, c.width);
  // A column as wide as its title at least ("Number", and longer titles in Japanese).
  m_list->FitColumnsToTitles();
  m_list->SetEditColumn(CamcfgExList::kColumnType);
  m_list->SetChoices({ModelNameFromCode(camcfg::kHeadSingle), ModelNameFromCode(camcfg::kHeadFourPort),
                      ModelNameFromCode(camcfg::kHeadNone)});
}

bool CamCfgDetailDlg::OnInitDialog() {
  setWindowIcon(QApplication::windowIcon());
  m_detailTexts.clear();
  SetupList();
  CSameDataCheckStr cameras;
  for (CDevCtlDoc* doc : m_docs) {
    if (!camcfg::IsHeadCamera(doc) || !cameras.Add(camcfg::CameraKeyType(doc), camcfg::CameraKeyCid(doc))) continue;
    std::string text = doc->GetCamCfgExText(true);
    bool editable = true;
    if (CamCfgDetailIsEmptyConfig(text)) {
      // No configuration of its own: the heads connected now, shown read-only.
      text = BuildDefaultCamCfgExText(doc->GetCamInfoText(true), doc->GetPoInfoText(true));
      editable = false;
    }
    CCamcfgExParam heads(text);
    heads.SetName(doc->GetNicknameText());
    heads.SetIdText(doc->m_tableEntry.cid);
    heads.SetModeText(doc->GetCamCfgModeText(true));
    heads.SetEditable(editable);
    AddCameraRows(heads);
  }
  m_list->scrollToTop();
  return true;
}

int CamCfgDetailDlg::AddCameraRows(const CCamcfgExParam& heads) {
  const bool automatic = heads.GetModeText() == camcfg::kModeAuto;
  const std::string none = ModelNameFromCode(camcfg::kHeadNone);
  int added = 0;
  for (const CQV5CamParam& record : heads.GetItems()) {
    const std::string type = automatic ? LoadString(camcfg::kStringAuto) : ModelNameFromCode(record.type);
    const int row = m_list->InsertItem(m_list->GetItemCount(), heads.GetName());
    if (row < 0) continue;
    m_list->SetItemText(row, CamcfgExList::kColumnPort, std::to_string(record.port));
    m_list->SetItemText(row, CamcfgExList::kColumnType, type);
    m_list->SetItemText(row, CamcfgExList::kColumnNumber, type == none ? std::string() : std::to_string(record.unit));
    if (QTableWidgetItem* item = m_list->item(row, 0)) m_list->scrollToItem(item);
    m_list->SetItemData(row, !automatic && heads.IsEditable() ? 1 : 0);
    ++added;
  }
  return added;
}

void CamCfgDetailDlg::OnHeadEdited(int row) {
  if (row < 0 || row >= m_list->GetItemCount()) return;
  const std::string drp = m_list->GetItemText(row, CamcfgExList::kColumnDrp);
  const std::string none = ModelNameFromCode(camcfg::kHeadNone);
  bool keepsHead = false;
  for (int r = 0; r < m_list->GetItemCount() && !keepsHead; ++r)
    keepsHead = m_list->GetItemText(r, CamcfgExList::kColumnDrp) == drp &&
                m_list->GetItemText(r, CamcfgExList::kColumnType) != none;
  EnableControl(this, kIdYes, keepsHead);
}

void CamCfgDetailDlg::OnOK() { OnYes(); }

void CamCfgDetailDlg::OnYes() {
  BuildConfigurationTexts();
  CBaseDialog::OnOK();
}

void CamCfgDetailDlg::BuildConfigurationTexts() {
  m_detailTexts.clear();
  std::string currentDrp;
  int sequence = 0;
  for (int row = 0; row < m_list->GetItemCount(); ++row) {
    if (!m_list->IsEditable(row)) continue;
    const CamcfgExRow cells = m_list->Row(row);
    const std::string code = TrimText(CodeFromModelName(cells.type));
    const bool head = code != camcfg::kHeadNone;
    const std::string number = head ? cells.number : cells.port;
    const std::string id = head ? number : "0";
    std::string sequenceText;
    if (code == camcfg::kHeadFourPort) {
      // The position of the port inside its head: the rows of one head follow each other.
      const bool sameHead = row > 0 && m_list->GetItemText(row - 1, CamcfgExList::kColumnDrp) == cells.drp &&
                           m_list->GetItemText(row - 1, CamcfgExList::kColumnNumber) == number;
      sequence = sameHead ? sequence + 1 : 1;
      sequenceText = std::to_string(sequence);
    } else {
      sequenceText = head ? "1" : "0";
    }
    // Every record ends with ',' as in the texts the camera reports: the reader of these texts
    // never takes what follows the last ',' as a record, so the camera's last port would
    // otherwise be lost when its configuration is read back.
    const std::string record = number + " " + cells.port + " " + code + " " + id + " " + sequenceText + ",";
    if (cells.drp != currentDrp) {
      currentDrp = cells.drp;
      m_detailTexts[currentDrp] = record;
    } else {
      m_detailTexts[currentDrp] += record;
    }
  }
}

}  // namespace pelmora
