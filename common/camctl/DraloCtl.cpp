#include "common/camctl/DraloCtl.h"

#include <cstdio>
#include <cstdlib>

#include "common/camctl/CamCtlTexts.h"
#include "common/camctl/LiveData.h"
#include "common/camctl/ZeloManage.h"

namespace pelmora {
namespace {

[[noreturn]] void RaiseGetterError(const char* file, int line, const char* format, int16_t node,
                                   int id) {
  char text[96];
  std::snprintf(text, sizeof text, format, static_cast<int>(node), static_cast<long>(id));
  throw CCamCtlError(file, line, text);
}

// The command time-out of one call, put back when the call ends however it ends.
class TimeoutSwap {
 public:
  TimeoutSwap(CCamCtlBase& ctl, uint32_t timeout) : ctl_(ctl), saved_(ctl.CommandTimeout()) {
    ctl_.SetCommandTimeout(timeout);
  }
  ~TimeoutSwap() { ctl_.SetCommandTimeout(saved_); }
  TimeoutSwap(const TimeoutSwap&) = delete;
  TimeoutSwap& operator=(const TimeoutSwap&) = delete;

 private:
  CCamCtlBase& ctl_;
  uint32_t saved_;
};

}  // namespace

CDraloCtl::CDraloCtl(std::unique_ptr<CZeloManageBase> manager)
    : m_manager(std::move(manager)), m_attention(*this), m_waitParams(*this) {}

CDraloCtl::~CDraloCtl() {
  CloseWaitEvents(true);
  m_attention.CloseAttentionEvents();
  m_manager.reset();
}

bool CDraloCtl::SetParameter(int16_t node, int id, const std::string& value) {
  return m_manager && m_manager->SetParameter(node, static_cast<int16_t>(id), value) != 0;
}

bool CDraloCtl::GetParameter(int16_t node, int id, std::string& out) {
  return m_manager && m_manager->GetParameter(node, static_cast<int16_t>(id), out) != 0;
}

bool CDraloCtl::View(int16_t node) { return m_manager && m_manager->Command(node, kZeloView) != 0; }
bool CDraloCtl::Arm(int16_t node) { return m_manager && m_manager->Command(node, kZeloArm) != 0; }
bool CDraloCtl::Rec(int16_t node) { return m_manager && m_manager->Command(node, kZeloRec) != 0; }
bool CDraloCtl::LoopPlay(int16_t node) {
  return m_manager && m_manager->Command(node, kZeloLPlay) != 0;
}
bool CDraloCtl::Stop(int16_t node) { return m_manager && m_manager->Command(node, kZeloStop) != 0; }

bool CDraloCtl::Save(int16_t node, const std::string& fileName) {
  return m_manager && m_manager->Save(node, fileName) != 0;
}

bool CDraloCtl::LiveStart(int16_t node) { return m_manager && m_manager->LiveStart(node) != 0; }
bool CDraloCtl::LiveStop(int16_t node) { return m_manager && m_manager->LiveStop(node) != 0; }

bool CDraloCtl::PrepareCommand(int16_t node, int code, const std::string& value,
                               bool& followUp) {
  if (!BeginCommand(code)) return false;
  CreateWaitEvents(node);
  followUp = m_attention.PrepareAttention(node, {code}, value);
  return true;
}

bool CDraloCtl::WaitComplete(int16_t node, bool followUp) {
  if (WaitEvents(node)) return followUp ? m_attention.WaitAttentionEvents() : true;
  if (followUp) m_attention.CloseAttentionEvents();
  return false;
}

void CDraloCtl::AbandonFollowUp(int16_t, bool followUp) {
  if (followUp) m_attention.CloseAttentionEvents();
}

bool CDraloCtl::IsStatusOk(int32_t status) {
  if (status == 0 || status == 3 || status == 19) return true;
  m_lastRejected = static_cast<int16_t>(status);
  return false;
}

void CDraloCtl::SetOwnerWindow(Owner owner) {
  CCamCtlBase::SetOwnerWindow(owner);
  if (m_manager) m_manager->SetWindow(owner);
}

bool CDraloCtl::ChecksStatuses() {
  return m_pendingCode != kIdPlayRangeAlt && m_pendingCode != kIdSaveRangeAlt;
}

bool CDraloCtl::IsConnected(int16_t node) {
  return node > 0 && m_manager && m_manager->IsConnected(node) != 0;
}

bool CDraloCtl::IsAnyConnected(int16_t node) {
  if (node != 0) return IsConnected(node);
  for (const auto& entry : m_nodeTable)
    if (IsConnected(entry.first)) return true;
  return false;
}

bool CDraloCtl::GetRange(int16_t node, int id, long& low, long& high) {
  low = 0;
  high = 0;
  std::string text;
  if (!GetParameter(node, id, text) || text.empty())
    RaiseGetterError(__FILE__, __LINE__, "GetRange(%d , %ld)\n", node, id);
  std::sscanf(text.c_str(), "%ld %ld", &low, &high);
  return true;
}

long CDraloCtl::GetLong(int16_t node, int id) {
  std::string text;
  if (!GetParameter(node, id, text))
    RaiseGetterError(__FILE__, __LINE__, "GetLong(%d , %ld)\n", node, id);
  return std::strtol(text.c_str(), nullptr, 10);
}

short CDraloCtl::GetShort(int16_t node, int id) {
  std::string text;
  if (!GetParameter(node, id, text))
    RaiseGetterError(__FILE__, __LINE__, "GetShort(%d , %ld)\n", node, id);
  return static_cast<short>(std::strtol(text.c_str(), nullptr, 10));
}

bool CDraloCtl::GetBoolean(int16_t node, int id) {
  if (id == kIdLive || id == kIdLiveAlt) return m_manager && m_manager->GetNodeStatus(node) != 0;
  std::string text;
  if (!GetParameter(node, id, text))
    RaiseGetterError(__FILE__, __LINE__, "GetBoolean(%d , %ld)\n", node, id);
  return text == "TRUE" || text == "1";
}

bool CDraloCtl::WaitForCode(int16_t node, int code, long, long) {
  if (!IsConnected(node) || !BeginCommand(code)) return false;
  try {
    CreateWaitEvents(node);
    WaitEvents(node);
  } catch (...) {
    CloseWaitEvents(true);
  }
  return false;
}

bool CDraloCtl::SetLongAndWait(int16_t node, int id, long value) {
  return SetAndWait(node, id, std::to_string(value));
}

bool CDraloCtl::SetTextAndWait(int16_t node, int id, const std::string& text) {
  if (!IsConnected(node) || !BeginCommand(id)) return false;
  try {
    CreateWaitEvents(node);
    // A set that the manager refused brings no completion: the command ends at once instead
    // of waiting out its time-out, and the refusal is reported as a time-out would be.
    if (!m_manager || m_manager->SetParameter(node, static_cast<int16_t>(id), text) == 0) {
      CloseWaitEvents(true);
      ReportRefusedSet(node, id);
      return false;
    }
    return WaitEvents(node);
  } catch (...) {
    CloseWaitEvents(true);
    return false;
  }
}

void CDraloCtl::ReportRefusedSet(int16_t node, int id) {
  ReportWaitError(node, CamCtlSetRefusedText(id));
}

bool CDraloCtl::SetShortAndWait(int16_t node, int id, short value) {
  return SetTextAndWait(node, id, std::to_string(value));
}

bool CDraloCtl::SetBooleanAndWait(int16_t node, int id, bool value) {
  if (!IsConnected(node)) return false;
  if (id == kIdLive || id == kIdLiveAlt) return value ? LiveStartAndWait(node) : LiveStopAndWait(node);
  return SetTextAndWait(node, id, value ? "TRUE" : "FALSE");
}

bool CDraloCtl::SetForHeadAndWait(int16_t node, int head, int id, const std::string& value) {
  if (!IsConnected(node) || !BeginCommand(id)) return false;
  try {
    CreateWaitEvents(node);
    const bool prepared = m_attention.PrepareAttention(node, {id}, value);
    // A refused set brings neither a completion nor an attention event: end at once, and say
    // so as a time-out would be told.
    if (!m_manager ||
        m_manager->SetParameterForHead(node, head, static_cast<int16_t>(id), value) == 0) {
      CloseWaitEvents(true);
      m_attention.CloseAttentionEvents();
      ReportRefusedSet(node, id);
      return false;
    }
    bool ok = WaitEvents(node);
    if (prepared && ok)
      ok = m_attention.WaitAttentionEvents();
    else
      m_attention.CloseAttentionEvents();
    return ok;
  } catch (...) {
    CloseWaitEvents(true);
    m_attention.CloseAttentionEvents();
    return false;
  }
}

std::string CDraloCtl::GetString(int16_t node, int head, int id) {
  std::string text;
  if (!m_manager || m_manager->GetParameterForHead(node, head, static_cast<int16_t>(id), text) == 0)
    return {};
  return text;
}

CLiveData* CDraloCtl::GetLiveData(int16_t, bool& ok) {
  ok = true;
  return nullptr;
}

void CDraloCtl::ReleaseLiveData(int16_t, CLiveData*) {}

void CDraloCtl::GetAllLiveData(int16_t, std::vector<CLiveData*>&, std::vector<int32_t>&) {}

void CDraloCtl::ReleaseAllLiveData(int16_t, std::vector<CLiveData*>& data) {
  data.clear();
  data.shrink_to_fit();
}

bool CDraloCtl::RunManagerCommand(int16_t node, int code, const std::function<bool()>& call) {
  if (!BeginCommand(code)) return false;
  bool sent = false;
  try {
    CreateWaitEvents(node);
    sent = m_manager && call();
  } catch (...) {
    sent = false;  // a failed call: the command is released below and the caller gets false
  }
  if (!sent) {
    CloseWaitEvents(true);
    return false;
  }
  return WaitEvents(node);
}

bool CDraloCtl::PlayAndWait(int16_t node) {
  return RunManagerCommand(node, kCodeMode, [&] { return m_manager->Command(node, kZeloPlay) != 0; });
}

bool CDraloCtl::InquiryAndWait(int16_t node, int id, const std::string& text) {
  return RunManagerCommand(
      node, id, [&] { return m_manager->Inquiry(node, static_cast<int16_t>(id), text) != 0; });
}

bool CDraloCtl::ReadyAndWait(int16_t node) {
  return RunManagerCommand(node, kCodeReady,
                           [&] { return m_manager->Command(node, kZeloReady) != 0; });
}

bool CDraloCtl::InqAllAndWait(int16_t node) {
  TimeoutSwap swap(*this, InqAllTimeout());
  return RunManagerCommand(node, kCodeInqAll,
                           [&] { return m_manager->Command(node, kZeloInqAll) != 0; });
}

std::string CDraloCtl::GetServerVersion(std::string& text) {
  return m_manager ? m_manager->GetVersion(text) : std::string();
}

bool CDraloCtl::ServerStopAndWait(int16_t node) {
  return RunManagerCommand(node, kCodeServerStop,
                           [&] { return m_manager->Command(node, kZeloSet1557) != 0; });
}

bool CDraloCtl::FcSaveAndWait(int16_t node, const std::string& folder,
                              const std::string& fileName) {
  return RunAwaited(node, kCodeFcSave, {}, false,
                    [&] { return m_manager && m_manager->FcSave(node, folder, fileName) != 0; });
}

void CDraloCtl::CancelWait() {
  // A cancel ends the command wait only. The attention wait that follows a parameter change
  // runs on until its events arrive, its time-out passes or an awaited camera goes away.
  if (HasWaitEvents()) SignalCancel();
}

}  // namespace pelmora
