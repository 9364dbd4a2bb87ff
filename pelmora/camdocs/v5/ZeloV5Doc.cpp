#include "pelmora/camdocs/v5/ZeloV5Doc.h"

#include <cstdlib>

#include "common/camctl/DraloCtl.h"
#include "common/camctl/ZeloManage.h"
#include "pelmora/camdocs/v5/ServerVersion.h"
#include "platform/window/MessageBox.h"

namespace pelmora {

ZeloV5DocHosts& CurrentZeloV5DocHosts() {
  static ZeloV5DocHosts hosts;
  return hosts;
}

CZeloV5Doc::CZeloV5Doc() {
  // Block texts of this camera carry their times in the unit of the V5 server.
  blockTextUnit = 1;
}

CZeloV5Doc::~CZeloV5Doc() {
  DeleteFrameBitmap();
  // The bar's warning window goes when no other QV document, no recorded file (kind 7) and
  // no connected QV or WK camera remains.
  const ZeloV5DocHosts& hosts = CurrentZeloV5DocHosts();
  if (hosts.cameraDocuments && hosts.hideWarningWindow) {
    std::vector<CDevCtlDoc*> docs;
    hosts.cameraDocuments(docs);
    bool keep = false;
    for (CDevCtlDoc* doc : docs) {
      if (doc == nullptr || doc == this) continue;
      if (dynamic_cast<CZeloV5Doc*>(doc) != nullptr) keep = true;
      const int type = doc->GetDocType();
      if (type == kDocTypeV5) keep = true;
      if ((type == kDocKindQv || type == 5) && doc->IsCameraConnected()) keep = true;
    }
    if (!keep) hosts.hideWarningWindow();
  }
  DestroyAEAreaDialog();
  m_serverRequirements.clear();
}

bool CZeloV5Doc::OnNewDocument() {
  if (!CDevCtlDoc::OnNewDocument()) return false;
  m_nDocType = kDocTypeV5;
  SetStatusCode(kDocTypeV5);
  InitServerRequirements();
  return true;
}

bool CZeloV5Doc::OnOpenDocument(const std::string& path) {
  if (!CDevCtlDoc::OnOpenDocument(path)) return false;
  m_nDocType = kDocTypeV5;
  SetStatusCode(kDocTypeV5);
  // A document opened this way needs the requirement table as much as a new one: without it
  // the one-text range writes would go to servers that do not know them.
  InitServerRequirements();
  return true;
}

// ---- binding ----

void CZeloV5Doc::BindController(CZeloCtl*, CCamCtlBase* serverControl) {
  m_pCamCtl = serverControl;
}

CDraloCtl* CZeloV5Doc::Ctl() const { return dynamic_cast<CDraloCtl*>(m_pCamCtl); }

// ---- server requirements ----

void CZeloV5Doc::InitServerRequirements() {
  m_serverRequirements.emplace(v5id::kPlayRangesText, kRangeTextServerVersion);
  m_serverRequirements.emplace(v5id::kSaveRangesText, kRangeTextServerVersion);
}

bool CZeloV5Doc::IsParamSupported(int id) {
  const auto it = m_serverRequirements.find(id);
  if (it == m_serverRequirements.end()) return true;
  return VersionReaches(GetServerVersionText(), it->second);
}

std::string CZeloV5Doc::GetServerVersionText() {
  std::string text;
  CDraloCtl* ctl = Ctl();
  if (ctl == nullptr || ctl->Manager() == nullptr) return text;
  try {
    ctl->Manager()->GetVersion(text);
  } catch (const ulvo::ulvoException& e) {
    ShowReadError(e.message);
    text.clear();
  }
  return text;
}

// ---- head parameters ----

std::string CZeloV5Doc::GetHeadParamText(int head, int id) {
  CDraloCtl* ctl = Ctl();
  if (ctl == nullptr) return {};
  try {
    return ctl->GetString(static_cast<int16_t>(m_nNode), head, id);
  } catch (const ulvo::ulvoException& e) {
    ShowReadError(e.message);
  }
  return {};
}

bool CZeloV5Doc::SetHeadParamText(int head, int id, const std::string& text) {
  if (!IsCameraConnected()) return false;
  CDraloCtl* ctl = Ctl();
  return ctl != nullptr && ctl->SetForHeadAndWait(static_cast<int16_t>(m_nNode), head, id, text);
}

// ---- small operations ----

bool CZeloV5Doc::AcceptNumberText(const std::string& text) {
  (void)std::strtol(text.c_str(), nullptr, 10);
  return true;
}

std::unique_ptr<CIFSZDataManeger> CZeloV5Doc::CreateFrameSizeTable(int) {
  return std::make_unique<CIFSZDataManeger>();
}

int CZeloV5Doc::GetOnOffChoicesOnFirst(std::vector<std::string>& list) {
  if (!IsCameraConnected()) return 0;
  list.emplace_back("ON");
  list.emplace_back("OFF");
  return 1;
}

void CZeloV5Doc::RefreshCameraFilter() {
  m_strColourKind = GetParamText(v5id::kRecFilter);
  m_strPlayFilter = GetParamText(v5id::kPlayFilter);
}

// ---- pass-through operations ----

int CZeloV5Doc::GetLastCommandStatus() {
  if (!IsCameraConnected() || m_pCamCtl == nullptr) return 0;
  return m_pCamCtl->LastRejectedStatus();
}

void CZeloV5Doc::GetFrameSizeStep(int& horizontal, int& vertical) {
  horizontal = kFrameSizeStepX;
  vertical = kFrameSizeStepY;
}

int32_t CZeloV5Doc::GetLiveIntervalOption() {
  IDevDocApp* app = CurrentDevDocHosts().app;
  return app != nullptr ? app->LiveIntervalOption() : -1;
}

void CZeloV5Doc::ReleaseHeldLiveData() {
  if (CDraloCtl* ctl = Ctl()) ctl->ReleaseLiveData(static_cast<int16_t>(m_nNode), m_pHeldLiveData);
  m_pHeldLiveData = nullptr;
}

int CZeloV5Doc::UpdatePlayTriggerMode(const std::string&) {
  int mode = ParseTriggerMode(GetPlayTriggerSelectText());
  if (GetPlayRecMethodText().find("BURST") != std::string::npos) mode = 4;
  triggerMode = static_cast<int16_t>(mode);
  return mode;
}

void CZeloV5Doc::SetCommandTimeout(int ms) {
  if (m_pCamCtl != nullptr) m_pCamCtl->SetCommandTimeout(static_cast<uint32_t>(ms));
}

void CZeloV5Doc::SetInquireAllTimeout(int ms) {
  if (CDraloCtl* ctl = Ctl()) ctl->SetInqAllTimeout(static_cast<uint32_t>(ms));
}

int CZeloV5Doc::ApplyLiveIntervalOption() { return SetLiveInterval(GetLiveIntervalOption()); }

void CZeloV5Doc::RestartLiveImage() {
  const ZeloV5DocHosts& hosts = CurrentZeloV5DocHosts();
  if (!hosts.liveRestartOption || !hosts.liveRestartOption() || !IsStateReady()) return;
  CDraloCtl* ctl = Ctl();
  if (ctl == nullptr) return;
  ctl->SetBooleanAndWait(static_cast<int16_t>(m_nNode), v5id::kLiveSensor, false);
  ctl->SetBooleanAndWait(static_cast<int16_t>(m_nNode), v5id::kLiveSensor, true);
}

void CZeloV5Doc::SetWaitTimeout17(uint32_t ms) {
  if (CDraloCtl* ctl = Ctl()) ctl->SetUpdateDriverTimeout(ms);
}
void CZeloV5Doc::SetWaitTimeout16(uint32_t ms) {
  if (CDraloCtl* ctl = Ctl()) ctl->SetSyncModeTimeout(ms);
}
void CZeloV5Doc::SetWaitTimeout13(uint32_t ms) {
  if (CDraloCtl* ctl = Ctl()) ctl->SetLowLightTimeout(ms);
}
void CZeloV5Doc::SetWaitTimeoutOther(uint32_t ms) {
  if (CDraloCtl* ctl = Ctl()) ctl->SetAttentionTimeout(ms);
}

ZeloV5DocOptions CZeloV5Doc::Options() const {
  const ZeloV5DocHosts& hosts = CurrentZeloV5DocHosts();
  return hosts.options ? hosts.options() : ZeloV5DocOptions{};
}

void CZeloV5Doc::ShowReadError(const std::string& text) {
  platform::window::messageBox(text, {}, platform::window::MB_OK);
}

}  // namespace pelmora
