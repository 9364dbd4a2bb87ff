// The camera configuration update dialog.
#include "pelmora/setdlg/CamCfgSetDlg.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>

#include "common/ui/DialogControls.h"
#include "common/ui/ToolTipListCtrl.h"
#include "pelmora/cambar/ZeloBar.h"
#include "pelmora/camparam/SameDataCheckStr.h"
#include "pelmora/devdoc/DevCtlDoc.h"
#include "pelmora/setdlg/CamCfgDetailDlg.h"
#include "pelmora/setdlg/CamCfgHeads.h"
#include "pelmora/shell/QuorvelApp.h"
#include "pelmora/shell/StringTable.h"

namespace pelmora {

namespace {

// Template 465 in pixels.
constexpr QRect kCamCfgSetWindow{0, 0, 660, 330};
constexpr QRect kCamCfgSetIcon{12, 12, 32, 32};
constexpr QRect kCamCfgSetMessage{52, 10, 596, 52};
constexpr QRect kCamCfgSetConfigCaption{12, 72, 270, 16};
constexpr QRect kCamCfgSetConnectedCaption{292, 72, 356, 16};
constexpr QRect kCamCfgSetConfigList{12, 90, 270, 160};
constexpr QRect kCamCfgSetConnectedList{292, 90, 356, 160};
constexpr QRect kCamCfgSetQuestion{12, 260, 636, 18};
constexpr QRect kCamCfgSetYes{318, 290, 100, 26};
constexpr QRect kCamCfgSetNo{428, 290, 100, 26};
constexpr QRect kCamCfgSetDetail{538, 290, 110, 26};

struct CamCfgSetColumn {
  int stringId;
  const char* fallback;  // a caption the string table does not hold
  int width;
  bool configuration, connected;
};
constexpr CamCfgSetColumn kCamCfgSetColumns[] = {
    {3, nullptr, 85, true, true},        {4116, nullptr, 65, true, true},
    {4117, nullptr, 85, false, true},    {0, "ID", 45, false, true},
    {331, nullptr, 65, true, true},      {4118, nullptr, 40, true, false},
};

// The G_CAMCFGEX text without blanks at either end and without its trailing commas.
std::string CamCfgSetTrimDetail(const std::string& text) {
  const char* blanks = " \t\r\n\v\f";
  const size_t first = text.find_first_not_of(blanks);
  if (first == std::string::npos) return {};
  std::string trimmed = text.substr(first, text.find_last_not_of(blanks) - first + 1);
  while (!trimmed.empty() && trimmed.back() == ',') trimmed.pop_back();
  return trimmed;
}

// The most of a camera's text a fault line quotes.
constexpr size_t kCamCfgSetQuotedText = 80;
// The entries a head text may hold (its records keep no more).
constexpr int kCamCfgSetMostEntries = 8;

// What is wrong with a camera's head text (entries of `tokens` blank-separated tokens, each
// ended with ','): empty when it is well formed or empty. A text the records cannot read would
// leave its list empty without a word.
std::string CamCfgSetTextFault(const std::string& text, size_t tokens) {
  if (text.empty()) return {};
  std::vector<std::string> fields(1);
  for (char c : text) {
    if (c == ',') fields.emplace_back();
    else fields.back() += c;
  }
  const std::string blanks = " \t\r\n";
  if (fields.back().find_first_not_of(blanks) != std::string::npos) return "its last entry does not end with ','";
  fields.pop_back();
  if (fields.size() > static_cast<size_t>(kCamCfgSetMostEntries))
    return "it holds " + std::to_string(fields.size()) + " entries, more than " + std::to_string(kCamCfgSetMostEntries);
  for (size_t i = 0; i < fields.size(); ++i) {
    if (!IsReadableInfoEntry(fields[i], tokens, tokens == 4 ? 1 : 2))
      return "entry " + std::to_string(i + 1) + " is not " +
             (tokens == 4 ? "\"port type id value\"" : "\"unit port type id value\"");
  }
  return {};
}

// The line that tells why a camera's head list cannot be shown.
std::string CamCfgSetFaultLine(const std::string& camera, const char* parameter, const std::string& text,
                               const std::string& fault) {
  std::string quoted = text.substr(0, kCamCfgSetQuotedText);
  if (quoted.size() < text.size()) quoted += "...";
  return "The camera heads of '" + camera + "' cannot be read from " + parameter + " \"" + quoted + "\": " + fault + ".";
}

}  // namespace

CamCfgSetDlg::CamCfgSetDlg(const std::vector<CDevCtlDoc*>& docs, QWidget* parent)
    : CBaseDialog(kTemplate, parent), cameraTablePath(camcfg::ProgramCameraTablePath()), m_docs(docs) {
  setWindowTitle(tr("Update of camera configuration information"));
  resize(kCamCfgSetWindow.size());
  auto* icon = WithId(new QLabel(this), kIdIcon);
  icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(kCamCfgSetIcon.size()));
  icon->setGeometry(kCamCfgSetIcon);
  auto* message = WithId(new QPlainTextEdit(this), kIdMessage);
  message->setReadOnly(true);
  message->setGeometry(kCamCfgSetMessage);
  WithId(new QLabel(tr("Camera head configuration"), this), kIdConfigCaption)
      ->setGeometry(kCamCfgSetConfigCaption);
  WithId(new QLabel(tr("Camera head connecting now"), this), kIdConnectedCaption)
      ->setGeometry(kCamCfgSetConnectedCaption);
  m_configList = WithId(new CToolTipListCtrl(this), kIdConfigList);
  m_configList->setGeometry(kCamCfgSetConfigList);
  m_connectedList = WithId(new CToolTipListCtrl(this), kIdConnectedList);
  m_connectedList->setGeometry(kCamCfgSetConnectedList);
  auto* question = WithId(
      new QLabel(tr("Is the camera head configuration updated with the camera head connecting now?"), this),
      kIdQuestion);
  question->setGeometry(kCamCfgSetQuestion);
  QPushButton* yes = AddPushButton(kIdYes, tr("Yes"));
  yes->setGeometry(kCamCfgSetYes);
  yes->setDefault(true);
  AddPushButton(kIdNo, tr("No"))->setGeometry(kCamCfgSetNo);
  QPushButton* detail = AddPushButton(kIdDetail, tr("Detail setting"));
  detail->setGeometry(kCamCfgSetDetail);
  connect(detail, &QPushButton::clicked, this, [this] { OnDetailSetting(); });
}

bool CamCfgSetDlg::IsConfigurationCurrent() const { return camcfg::IsConfigurationCurrent(m_docs); }

int CamCfgSetDlg::GetHeadConnectionState() const { return camcfg::GetHeadConnectionState(m_docs); }

bool CamCfgSetDlg::IsOwnHeadConnected(CDevCtlDoc* doc) { return camcfg::IsOwnHeadConnected(doc); }

bool CamCfgSetDlg::LosesImages() const {
  for (CDevCtlDoc* doc : m_docs)
    if (doc && doc->m_tableEntry.IsQvSeries() && doc->HasCameraHeads() && !doc->IsMemoryEmpty()) return true;
  return false;
}

std::vector<std::string> CamCfgSetDlg::HeadTextFaults() const {
  std::vector<std::string> faults;
  CSameDataCheckStr cameras;
  for (CDevCtlDoc* doc : m_docs) {
    if (!camcfg::IsHeadCamera(doc) || !cameras.Add(camcfg::CameraKeyType(doc), camcfg::CameraKeyCid(doc))) continue;
    if (!doc->IsCameraConnected()) continue;
    const std::string configuration = doc->GetCamInfoText(false), connected = doc->GetPoInfoText(false);
    if (const std::string fault = CamCfgSetTextFault(configuration, 5); !fault.empty())
      faults.push_back(CamCfgSetFaultLine(doc->GetNicknameText(), "G_CAMINFO", configuration, fault));
    if (const std::string fault = CamCfgSetTextFault(connected, 4); !fault.empty())
      faults.push_back(CamCfgSetFaultLine(doc->GetNicknameText(), "L_POINFO", connected, fault));
  }
  return faults;
}

bool CamCfgSetDlg::OnInitDialog() {
  setWindowIcon(QApplication::windowIcon());
  const bool current = IsConfigurationCurrent();
  const bool losesImages = LosesImages();
  std::string text;
  if (!current && losesImages)
    text = LoadString(kStringDiffers) + "\r\n" + LoadString(kStringLosesImages);
  else if (!current)
    text = "\r\n" + LoadString(kStringDiffers);
  else if (losesImages)
    text = "\r\n" + LoadString(kStringLosesImages);
  // A camera whose head texts cannot be read says so here and in the error log, where its lists
  // would stay empty.
  const std::vector<std::string> faults = HeadTextFaults();
  for (const std::string& fault : faults) {
    text += (text.empty() ? "" : "\r\n") + fault;
    if (auto* app = CQuorvelApp::Get()) app->WriteErrorLog("CAMERA", "CamCfgSetDlg", fault);
  }
  m_messageText = text;
  // The edit breaks lines at '\n'; the "\r\n" of the message text is one break.
  QString shown = Q(text);
  shown.remove(QLatin1Char('\r'));
  Control<QPlainTextEdit>(this, kIdMessage)->setPlainText(shown);
  if (current && !losesImages && faults.empty()) {
    // Nothing to say: the message area goes and everything below moves up into its place.
    ShowControl(this, kIdIcon, false);
    ShowControl(this, kIdMessage, false);
    const int shift = ControlWidget(this, kIdMessage)->geometry().bottom() + 1;
    for (int id : {kIdConfigList, kIdConnectedList, kIdConfigCaption, kIdConnectedCaption, kIdQuestion, kIdYes, kIdNo,
                   kIdDetail})
      if (QWidget* control = ControlWidget(this, id)) control->move(control->x(), control->y() - shift);
    resize(width(), height() - shift);
  }

  SetupHeadListColumns(m_configList, true);
  SetupHeadListColumns(m_connectedList, false);
  bool yesAllowed = false, detailAllowed = false;
  CSameDataCheckStr cameras;
  for (CDevCtlDoc* doc : m_docs) {
    if (!camcfg::IsHeadCamera(doc) || !cameras.Add(camcfg::CameraKeyType(doc), camcfg::CameraKeyCid(doc))) continue;
    if (!doc->IsCameraConnected()) continue;
    const std::string mode = doc->GetCamCfgModeText(false);
    if (mode != camcfg::kModeAuto) {
      yesAllowed = true;
      if (!CamCfgSetTrimDetail(doc->GetCamCfgExText(false)).empty()) detailAllowed = true;
    }
    CCamInfoParam configuration(doc->GetCamInfoText(false));
    configuration.SetName(doc->GetNicknameText());
    configuration.SetIdText(doc->m_tableEntry.cid);
    configuration.SetModeText(mode);
    FillHeadList(m_configList, configuration, true);
    CPoInfoParam connected(doc->GetPoInfoText(false));
    connected.SetName(doc->GetNicknameText());
    connected.SetIdText(doc->m_tableEntry.cid);
    FillHeadList(m_connectedList, connected, false);
  }
  m_configList->scrollToTop();
  m_connectedList->scrollToTop();
  EnableControl(this, kIdYes, yesAllowed);
  EnableControl(this, kIdDetail, detailAllowed);
  return true;
}

void CamCfgSetDlg::SetupHeadListColumns(CToolTipListCtrl* list, bool configuration) {
  list->setSelectionBehavior(QAbstractItemView::SelectRows);
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  list->setShowGrid(true);
  list->verticalHeader()->hide();
  list->setEditTriggers(QAbstractItemView::NoEditTriggers);
  int column = 0;
  for (const CamCfgSetColumn& c : kCamCfgSetColumns) {
    if (configuration ? !c.configuration : !c.connected) continue;
    const std::string caption = c.fallback ? std::string(c.fallback) : LoadString(c.stringId);
    list->InsertColumn(column++, caption, kColumnLeft, c.width);
  }
  // A column as wide as its title at least ("Number", and longer titles in Japanese).
  list->FitColumnsToTitles();
}

int CamCfgSetDlg::FillHeadList(CToolTipListCtrl* list, const CBaseInfoParam& heads, bool configuration) {
  // The table is read again for every list: a head registered meanwhile is named.
  const std::vector<CTormavexJdtblParam> table = camcfg::LoadCameraTable(cameraTablePath);
  std::vector<CQV5CamParam> grouped;
  if (configuration)
    grouped = camcfg::GroupConfigurationRecords(heads);
  else
    heads.GetGroups(grouped);
  const auto rows = camcfg::BuildHeadRows(heads, grouped, table);
  for (const auto& cells : rows) AppendRow(list, cells);
  return static_cast<int>(rows.size());
}

void CamCfgSetDlg::AppendRow(CToolTipListCtrl* list, const std::vector<std::string>& cells) {
  if (cells.empty()) return;
  const int row = list->InsertItem(list->GetItemCount(), cells[0]);
  if (row < 0) return;
  for (size_t column = 1; column < cells.size(); ++column)
    list->SetItemText(row, static_cast<int>(column), cells[column]);
  if (QTableWidgetItem* item = list->item(row, 0)) list->scrollToItem(item);
}

void CamCfgSetDlg::OnOK() {
  m_resultMode = kResultYes;
  CBaseDialog::OnOK();
}

void CamCfgSetDlg::OnCancel() {
  m_resultMode = kResultNo;
  CBaseDialog::OnCancel();
}

void CamCfgSetDlg::OnDetailSetting() {
  CamCfgDetailDlg detail(m_docs, this);
  if (detail.DoModal() != kIdOk) return;
  m_resultMode = kResultDetail;
  m_detailTexts = detail.GetDetailTexts();
  EndDialog(kIdOk);
}

}  // namespace pelmora
