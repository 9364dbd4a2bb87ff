// The event sink of a camera server object: argument checks, routing to the node of the event
// and posting of the registered window message.

#include <cstdio>
#include <cstdlib>
#include <array>
#include <cstring>
#include <mutex>

#include "common/camctl/CamInfoParams.h"
#include "common/camctl/ZeloNode.h"
#include "platform/com/variant.h"
#include "ulvolib/Utility/DebugOutput.h"
#include "ulvolib/Utility/MessagePump.h"

namespace pelmora {

namespace com = platform::com;
namespace win = platform::window;

namespace {

enum EventDispid : com::DISPID {
  kConnected = 1,
  kDisconnected = 2,
  kInqAllEnd = 3,
  kCommandEnd = 4,
  kRecStarted = 5,
  kRecEnded = 6,
  kModeChanged = 7,
  kParameterChanged = 8,
  kFrameChanged = 9,
  kLiveRedraw = 10,
  kSaveStarted = 11,
  kSaving = 12,
  kSaveEnd = 13,
  kDrpError = 14,
  kDrpWarning = 15,
  kAttentionInqEnd = 16,
  kArmStarted = 17,
  kTransfered = 18,
  kFcStart = 19,
  kFcEnd = 20,
  kFcIng = 21,
  kFcPtrate = 22,
  kAuxText = 23,
};

struct EventDecl {
  const char* name;
  std::vector<com::VARTYPE> params;
};

// Index = dispid. Addresses of the server's memory are pointer-sized (VT_I8).
const std::vector<EventDecl>& Declarations() {
  using namespace com;
  static const std::vector<EventDecl> decls = {
      {"", {}},
      {"Connected", {VT_I4}},
      {"Disconnected", {VT_I4}},
      {"InqAllEnd", {VT_I4}},
      {"CommandEnd", {VT_I2, VT_I4, VT_I4}},
      {"RecStarted", {}},
      {"RecEnded", {}},
      {"ModeChanged", {VT_BSTR}},
      {"ParameterChanged", {VT_I2, VT_BSTR}},
      {"FrameChanged", {VT_I2, VT_I4, VT_BSTR}},
      {"LiveRedraw", {VT_BSTR, VT_I8}},
      {"SaveStarted", {VT_BSTR}},
      {"Saving", {VT_BSTR}},
      {"SaveEnd", {}},
      {"DrpError", {VT_I4, VT_I4}},
      {"DrpWarning", {VT_BSTR}},
      {"AttentionInqEnd", {VT_I4}},
      {"ArmStarted", {}},
      {"Transfered", {VT_I2, static_cast<VARTYPE>(VT_BYREF | VT_I4), VT_UI4}},
      {"FcStart", {VT_I4}},
      {"FcEnd", {}},
      {"FcIng", {VT_BSTR}},
      {"FcPtrate", {VT_I8}},
      {"AuxTunnel", {VT_BSTR}},
  };
  return decls;
}

constexpr int16_t kParamMode = 1502;
constexpr int16_t kParamLiveStart = 5002;
constexpr int16_t kParamLiveStop = 5003;
constexpr int16_t kParamHeadChange = 4007;
constexpr int16_t kParamSelectedHead = 1805;
constexpr int16_t kParamCamInfo = 1100;
constexpr int32_t kStatusNotFound = 21;
constexpr int32_t kStatusKeep = 13;

enum SearchKind { kSearchConnected, kSearchDisconnected, kSearchCommandEnd };
enum SearchState : int32_t {
  kSearchWaitConnected = 1,
  kSearchInquiring = 2,
  kSearchDisconnecting = 6,
  kSearchDone = 7,
};

// Leading decimal digits of a text as a 64-bit number; 0 when there are none.
int64_t LeadingNumber(const std::string& text) { return std::strtoll(text.c_str(), nullptr, 10); }

void* Address(const com::Variant& v) { return v.toPointer<void>(); }

}  // namespace

CZeloEvents::CZeloEvents(const ZeloServerKind& kind) : kind_(kind) {}

CZeloEvents::~CZeloEvents() = default;

void* CZeloEvents::queryOther(const com::IID& iid) {
  return iid == kind_.eventsIid ? static_cast<com::IDispatch*>(this) : nullptr;
}

com::HRESULT CZeloEvents::GetIDsOfNames(std::span<const std::string_view> names,
                                   std::span<com::DISPID> ids) {
  com::HRESULT hr = com::S_OK;
  for (size_t i = 0; i < names.size() && i < ids.size(); ++i) {
    ids[i] = com::DISPID_UNKNOWN;
    if (i > 0) {
      hr = com::DISP_E_UNKNOWNNAME;
      continue;
    }
    const auto& decls = Declarations();
    for (int d = 1; d <= kind_.lastEventDispid; ++d)
      if (strcasecmp(decls[static_cast<size_t>(d)].name, std::string(names[i]).c_str()) == 0)
        ids[i] = d;
    if (ids[i] == com::DISPID_UNKNOWN) hr = com::DISP_E_UNKNOWNNAME;
  }
  return hr;
}

void CZeloEvents::Attach(CZeloNode* node, CZeloManageBase* manager) {
  std::lock_guard guard(attachLock_);
  m_node = node;
  m_manager = manager;
}

void CZeloEvents::Detach() {
  std::lock_guard guard(attachLock_);
  m_node = nullptr;
  m_manager = nullptr;
  m_servedNodes.clear();
  m_pendingNodes.clear();
}

com::HRESULT CZeloEvents::Invoke(com::DISPID id, com::DispatchFlags, com::DispParams& params,
                            com::Variant* result, com::ExcepInfo*, unsigned* argErr) {
  std::lock_guard guard(attachLock_);
  if (result) result->clear();
  if (!m_node || !m_manager) return com::S_OK;  // the node is gone: nothing to deliver
  if (m_manager->IsSearchConnecting() && id != kConnected && id != kDisconnected &&
      id != kCommandEnd)
    return com::S_OK;
  if (id < 1 || id > kind_.lastEventDispid) return com::DISP_E_MEMBERNOTFOUND;
  const EventDecl& decl = Declarations()[static_cast<size_t>(id)];
  if (params.args.size() != decl.params.size()) return com::DISP_E_BADPARAMCOUNT;
  // Every argument converted before anything is delivered: one that does not convert refuses
  // the whole event. An argument of the declared type is used where it is (no copy, so a live
  // image allocates nothing here).
  std::array<com::Variant, kMaxEventArgs> converted;
  Args args{};
  for (size_t i = decl.params.size(); i-- > 0;) {
    const com::VARTYPE want = decl.params[i];
    const com::Variant& given = params.args[i];
    if (given.vt() == want) {
      args[i] = &given;
    } else if ((want & com::VT_BYREF) ||
               com::failed(com::changeType(converted[i], given, want))) {
      if (argErr) *argErr = static_cast<unsigned>(i);
      return com::DISP_E_TYPEMISMATCH;
    } else {
      args[i] = &converted[i];
    }
  }
  const com::HRESULT hr = Dispatch(id, args);
  // What the event posted runs now when the user-interface thread waits for a command, not when
  // the wait's quiet slice ends. The wake comes after the whole event, its follow-ups included
  // (a mode command's end and the mode read after it, a live command's end and its live status),
  // so that a wait ending on the event finds everything the event brings.
  ulvo::WakePumpThread();
  return hr;
}

com::HRESULT CZeloEvents::Dispatch(com::DISPID id, const Args& args) {
  auto a = [&args](size_t i) -> const com::Variant& { return *args[i]; };
  switch (id) {
    case kConnected: OnConnected(a(0).i4()); break;
    case kDisconnected: OnDisconnected(a(0).i4()); break;
    case kInqAllEnd: Post(m_node, kEvInqAllEnd, 0, a(0).i4()); break;
    case kCommandEnd: OnCommandEnd(a(0).i2(), a(1).i4()); break;
    case kRecStarted: PostEvent(kEvRecStarted, 0); break;
    case kRecEnded: PostEvent(kEvRecEnded, 0); break;
    case kModeChanged: OnModeChanged(ByTargetHead(), a(0).bstr()); break;
    case kParameterChanged: OnParameterChanged(a(0).i2(), a(1).bstr()); break;
    case kFrameChanged:
      Post(ByTargetHead(), kEvFrameChanged, static_cast<uint16_t>(a(0).i2()), a(1).i4());
      break;
    case kLiveRedraw: OnLiveRedraw(a(0).bstr(), static_cast<uint8_t*>(Address(a(1)))); break;
    case kSaveStarted:
    case kSaving: {
      char text[32];
      std::snprintf(text, sizeof text, "%lld", static_cast<long long>(LeadingNumber(a(0).bstr())));
      PostText(BySaveHead(), id == kSaveStarted ? kEvSaveStarted : kEvSaving, text);
      break;
    }
    case kSaveEnd: Post(BySaveHead(), kEvSaveEnd, 0, 0); break;
    case kDrpError:
      Post(ByTargetHead(), kEvDrpError, static_cast<uint16_t>(a(0).i4()), a(1).i4());
      break;
    case kDrpWarning: PostText(ByTargetHead(), kEvDrpWarning, a(0).bstr()); break;
    case kAttentionInqEnd: PostEvent(kEvAttentionInqEnd, a(0).i4()); break;
    case kArmStarted: PostEvent(kEvArmStarted, 0); break;
    case kTransfered: OnTransfered(a(0).i2(), a(1).ref<int32_t>(), a(2).ui4()); break;
    case kFcStart: {
      char text[32];
      std::snprintf(text, sizeof text, "%ld", static_cast<long>(a(0).i4()));
      PostText(BySaveHead(), kEvFcStart, text);
      break;
    }
    case kFcEnd: Post(BySaveHead(), kEvFcEnd, 0, 0); break;
    case kFcIng: PostText(BySaveHead(), kEvFcIng, a(0).bstr()); break;
    case kFcPtrate: OnFcPtrate(static_cast<uint8_t*>(Address(a(0)))); break;
    case kAuxText: PostText(ByTargetHead(), kEvAuxText, a(0).bstr()); break;
    default: return com::DISP_E_MEMBERNOTFOUND;
  }
  return com::S_OK;
}

std::vector<CZeloNode*> CZeloEvents::AllServed() const {
  std::vector<CZeloNode*> all = m_servedNodes;
  all.push_back(m_node);
  return all;
}

bool CZeloEvents::IsNodeConnected(const CZeloNode* node) const {
  std::lock_guard guard(m_manager->m_lockConnected);
  return node->Record().connected != 0;
}

CZeloNode* CZeloEvents::FindNode(int32_t head) const {
  for (CZeloNode* node : AllServed())
    if (node->Head() == head) return IsNodeConnected(node) ? node : nullptr;
  // A camera connected without head numbers (its node's head is -1) is still addressed by head
  // by the server, which selects head 1 before it inquires after an attention: every head
  // number then means that camera's one node.
  if (head >= 1 && m_servedNodes.empty() && m_node->Head() == -1)
    return IsNodeConnected(m_node) ? m_node : nullptr;
  return nullptr;
}

CZeloNode* CZeloEvents::ByTargetHead() const {
  const int32_t head = m_targetHead.load();
  return head == -1 ? m_node : FindNode(head);
}

CZeloNode* CZeloEvents::BySaveHead() const {
  std::string selected;
  try {
    if (m_node->Server()) selected = m_node->Server()->Get(kParamSelectedHead);
  } catch (...) {
  }
  CZeloNode* target =
      selected.empty() ? m_node : FindNode(static_cast<int32_t>(std::atol(selected.c_str())));
  return target && IsNodeConnected(target) ? target : nullptr;
}

CZeloNode* CZeloEvents::ByPendingQueue() {
  if (m_servedNodes.empty()) return m_node;
  {
    std::lock_guard guard(m_manager->m_lockPending);
    if (!m_pendingNodes.empty()) {
      CZeloNode* oldest = m_pendingNodes.front();
      m_pendingNodes.erase(m_pendingNodes.begin());
      return oldest;
    }
  }
  return FindNode(m_targetHead.load());
}

bool CZeloEvents::Post(CZeloNode* target, int32_t index, uint16_t low, win::LPARAM lParam) {
  if (!target || !target->m_eventMessages) return false;
  const auto it = target->m_eventMessages->find(index);
  if (it == target->m_eventMessages->end()) return false;
  const win::WPARAM wParam =
      win::MAKEWPARAM(low, static_cast<uint16_t>(target->Record().nodeNumber));
  return target->m_hWnd.post(it->second, wParam, lParam);
}

void CZeloEvents::PostText(CZeloNode* target, int32_t index, const std::string& text,
                           uint16_t low) {
  if (!target || !target->m_hWnd.isAlive()) return;  // nothing allocated for a closed window
  auto owned = std::make_unique<CamEventText>(text);
  if (Post(target, index, low, reinterpret_cast<win::LPARAM>(owned.get()))) owned.release();
}

void CZeloEvents::PostEvent(int32_t index, win::LPARAM lParam) {
  Post(ByTargetHead(), index, 0, lParam);
}

void CZeloEvents::OnConnected(int32_t status) {
  for (CZeloNode* node : AllServed()) {
    CZeloDeviceRecord& record = node->Record();
    const int32_t result = (status == kStatusKeep || record.present) ? status : kStatusNotFound;
    record.connectResult = result;
    if (result == 0) {
      std::lock_guard guard(m_manager->m_lockConnected);
      record.connected = 1;
      m_targetHead = record.headNumber;
    }
    if (m_manager->IsSearchConnecting())
      OnSearchEvent(node, kSearchConnected);
    else
      Post(node, kEvConnected, 0, result);
  }
}

void CZeloEvents::OnDisconnected(int32_t status) {
  for (CZeloNode* node : AllServed()) {
    node->Record().connectResult = 0;
    if (status == 0) {
      std::lock_guard guard(m_manager->m_lockConnected);
      node->Record().connected = 0;
    }
    if (m_manager->IsSearchConnecting())
      OnSearchEvent(node, kSearchDisconnected);
    else
      Post(node, kEvDisconnected, 0, status);
  }
}

void CZeloEvents::OnCommandEnd(int16_t id, int32_t status) {
  CZeloNode* target = ByPendingQueue();
  if (!target) return;
  // A live start or stop changes the live status before its command end goes out: whoever waits
  // for that end reads the status next, and must find the new one.
  const bool liveChange = status == 0 && (id == kParamLiveStart || id == kParamLiveStop);
  if (liveChange) SetLiveStatus(id == kParamLiveStart);
  if (m_manager->IsSearchConnecting())
    OnSearchEvent(target, kSearchCommandEnd);
  else
    Post(target, kEvCommandEnd, static_cast<uint16_t>(id), status);
  if (status != 0) return;
  if (id == kParamMode) {
    std::string mode;
    try {
      if (target->Server()) mode = target->Server()->Get(kParamMode);
    } catch (...) {
      return;
    }
    OnModeChanged(target->Head() == -1 ? m_node : FindNode(target->Head()), mode);
  } else if (liveChange) {
    Post(m_node, id == kParamLiveStart ? kEvLiveStarted : kEvLiveStopped, 0, 0);
  }
}

void CZeloEvents::OnModeChanged(CZeloNode* target, const std::string& mode) {
  PostText(target, kEvModeChanged, mode);
}

void CZeloEvents::OnParameterChanged(int16_t id, const std::string& text) {
  if (id == kParamHeadChange) {
    m_targetHead = static_cast<int32_t>(std::atol(text.c_str()));
    return;
  }
  CZeloNode* target = ByTargetHead();
  if (!target) return;
  if (id == kParamMode)
    OnModeChanged(target, text);
  else
    PostText(target, kEvParameterChanged, text, static_cast<uint16_t>(id));
}

void CZeloEvents::SetLiveStatus(bool started) {
  std::vector<CZeloNode*> connected;
  for (CZeloNode* node : AllServed())
    if (IsNodeConnected(node)) connected.push_back(node);
  std::lock_guard guard(m_manager->m_lockStatus);
  for (CZeloNode* node : connected) node->Record().status = started ? 1 : 0;
}

void CZeloEvents::OnLiveRedraw(const std::string& text, uint8_t* bitmap) {
  // The head number is the first field; an empty first field names no head.
  const int head = text.empty() || text[0] == ',' ? -1 : std::atoi(text.c_str());
  size_t size = 0;
  if (bitmap) {
    size = PackedDibSize(bitmap, m_node->Kind().liveCapacity);
    if (size == 0) {
      ulvo::DebugOutput("LiveRedraw: bitmap header does not check out; image dropped\n");
      return;
    }
  }
  m_node->PutLive(head, text, bitmap, size);
}

void CZeloEvents::OnFcPtrate(uint8_t* bitmap) {
  CZeloNode* target = BySaveHead();
  if (!target) return;
  if (bitmap) {
    const size_t size = PackedDibSize(bitmap, kMaxFcImageBytes);
    if (size == 0) {
      ulvo::DebugOutput("FcPtrate: bitmap header does not check out; image dropped\n");
      return;
    }
    m_fcImage.assign(bitmap, bitmap + size);
  }
  if (!target->m_hWnd.isAlive()) return;
  // Each message carries its own copy: the next FcPtrate may come before this one is read.
  std::unique_ptr<CamEventImage> copy;
  if (!m_fcImage.empty()) copy = std::make_unique<CamEventImage>(m_fcImage);
  if (Post(target, kEvFcPtrate, 0, reinterpret_cast<win::LPARAM>(copy.get()))) copy.release();
}

void CZeloEvents::OnTransfered(int16_t head, const int32_t* buffer, uint32_t size) {
  CZeloNode* target = m_targetHead.load() == -1 ? m_node : FindNode(head);
  if (!target || !target->m_eventMessages) return;
  const auto it = target->m_eventMessages->find(kEvTransfered);
  if (it == target->m_eventMessages->end()) return;
  m_saveData.head = head;
  m_saveData.buffer = buffer;
  m_saveData.size = size;
  const win::WPARAM wParam = win::MAKEWPARAM(0, static_cast<uint16_t>(target->Number()));
  if (!target->m_hWnd.sendTimeout(it->second, wParam, reinterpret_cast<win::LPARAM>(&m_saveData),
                                  kTransferSendTimeout))
    ulvo::DebugOutput("Transfered: %u bytes of head %d not taken in time; dropped\n", size, head);
}

void CZeloEvents::OnSearchEvent(CZeloNode* node, int kind) { SearchStep(node, kind); }

void CZeloEvents::SearchStep(CZeloNode* node, int kind) {
  int32_t r = m_node->m_searchState.load();
  const int32_t s = node->m_searchState.load();
  if (s == kSearchWaitConnected && kind == kSearchConnected) {
    r = kSearchDone;
    if (IsNodeConnected(node)) {
      if (m_manager->Inquiry(node->Number(), kParamCamInfo, "")) {
        r = kSearchInquiring;
      } else {
        // No inquiry under way: go straight on to the disconnection.
        try {
          if (node->Server()) node->Server()->Disconnect();
          r = kSearchDisconnecting;
        } catch (...) {
        }
      }
    }
  } else if (s == kSearchInquiring && kind == kSearchCommandEnd) {
    if (kind_.v5)
      static_cast<CZeloV5Manage*>(m_manager)->StoreHeadInfo(node->Number());
    else
      m_manager->PassSearchLock();
    r = kSearchDone;
    if (IsNodeConnected(m_node)) {
      try {
        if (node->Server()) node->Server()->Disconnect();
        r = kSearchDisconnecting;
      } catch (...) {
      }
    }
  } else if (s == kSearchDisconnecting && kind == kSearchDisconnected) {
    r = kSearchDone;
  }
  node->m_searchState = r;
  for (CZeloNode* served : m_servedNodes) served->m_searchState = r;
  m_manager->CheckSearchFinished(r);
}

}  // namespace pelmora
