#include "common/camctl/VokaEvents.h"

#include <cstdlib>
#include <cstring>

#include "platform/com/connection_point.h"
#include "platform/com/variant.h"
#include "ulvolib/Utility/DebugOutput.h"

namespace pelmora {

namespace com = platform::com;
namespace win = platform::window;

namespace {

enum VokaEventId : com::DISPID {
  kConnected = 1,
  kDisconnected = 2,
  kModeChanged = 3,
  kLiveRedraw = 4,
  kRecEnded = 5,
  kRecStarted = 6,
  kSaveStarted = 7,
  kSaving = 8,
  kSaveEnd = 9,
  kParameterChanged = 10,
  kDrpError = 11,
  kCommandEnd = 12,
  kFrameChanged = 13,
};

int64_t Number(const com::DispParams& params, size_t index) {
  if (index >= params.args.size()) return 0;
  com::Variant n;
  if (com::failed(com::changeType(n, params.args[index].dereferenced(), com::VT_I8))) return 0;
  return n.i8();
}

std::string Text(const com::DispParams& params, size_t index) {
  if (index >= params.args.size()) return {};
  const com::Variant v = params.args[index].dereferenced();
  return v.baseType() == com::VT_BSTR ? v.bstr() : std::string();
}

// A size text read as a decimal number; 0 for a text that is not one.
win::LPARAM SizeOf(const std::string& text) {
  return static_cast<win::LPARAM>(std::strtol(text.c_str(), nullptr, 10));
}

}  // namespace

win::LPARAM PackVokaCommandEnd(int32_t id, int32_t status) {
  const uint64_t packed = static_cast<uint64_t>(static_cast<uint32_t>(id)) |
                          (static_cast<uint64_t>(static_cast<uint32_t>(status)) << 32);
  return static_cast<win::LPARAM>(packed);
}
int32_t VokaCommandEndId(win::LPARAM l) {
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(l)));
}
int32_t VokaCommandEndStatus(win::LPARAM l) {
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(l) >> 32));
}

void* CVokaEvents::queryOther(const com::IID& iid) {
  return iid == DIID_IVokaifEvents ? static_cast<com::IDispatch*>(this) : nullptr;
}

com::HRESULT CVokaEvents::GetIDsOfNames(std::span<const std::string_view>,
                                        std::span<com::DISPID> ids) {
  for (com::DISPID& id : ids) id = com::DISPID_UNKNOWN;
  return com::DISP_E_UNKNOWNNAME;
}

void CVokaEvents::Post(win::UINT message, win::LPARAM lParam) {
  const win::WPARAM wParam =
      static_cast<win::WPARAM>(static_cast<uint16_t>(m_node.load())) << 16;
  // Events for an owner that is gone are traced and dropped.
  m_owner.post(message, wParam, lParam);
}

com::HRESULT CVokaEvents::Invoke(com::DISPID id, com::DispatchFlags, com::DispParams& p,
                                 com::Variant*, com::ExcepInfo*, unsigned*) {
  switch (id) {
    case kConnected:
      ulvo::DebugOutput("CVokaEvents::Connected\n");
      Post(voka_msg::kConnected, static_cast<win::LPARAM>(static_cast<int32_t>(Number(p, 0))));
      break;
    case kDisconnected:
      ulvo::DebugOutput("CVokaEvents::Disconnected\n");
      Post(voka_msg::kDisconnected, static_cast<win::LPARAM>(static_cast<int32_t>(Number(p, 0))));
      break;
    case kModeChanged: {
      ulvo::DebugOutput("CVokaEvents::ModeChanged\n");
      {
        std::lock_guard guard(m_modesLock);
        m_modes.push_back(Text(p, 0));
      }
      Post(voka_msg::kModeChanged, 0);
      break;
    }
    case kLiveRedraw: {
      ulvo::DebugOutput("CVokaEvents::LiveRedraw\n");
      // An event without an image changes nothing.
      const auto* image = p.args.size() > 1 ? p.args[1].dereferenced().toPointer<const uint8_t>() : nullptr;
      if (image == nullptr) break;
      m_live.Put(Text(p, 0), image, kVokaLiveImageBytes);
      Post(voka_msg::kLiveRedraw, 1);
      break;
    }
    case kRecEnded:
      ulvo::DebugOutput("CVokaEvents::RecEnded\n");
      Post(voka_msg::kRecEnded, 0);
      break;
    case kRecStarted:
      ulvo::DebugOutput("CVokaEvents::RecStarted\n");
      Post(voka_msg::kRecStarted, 0);
      break;
    case kSaveStarted: {
      const std::string size = Text(p, 0);
      ulvo::DebugOutput("CVokaEvents::SaveStarted, bstrPkvdSize = %s\n", size.c_str());
      Post(voka_msg::kSaveStarted, SizeOf(size));
      break;
    }
    case kSaving:
      ulvo::DebugOutput("CVokaEvents::Saving\n");
      Post(voka_msg::kSaving, SizeOf(Text(p, 0)));
      break;
    case kSaveEnd:
      ulvo::DebugOutput("CVokaEvents::SaveEnd\n");
      Post(voka_msg::kSaveEnd, 0);
      break;
    case kParameterChanged: {
      const int16_t parameter = static_cast<int16_t>(Number(p, 0));
      ulvo::DebugOutput("CVokaEvents::ParameterChanged(%d, %s)\n", parameter, Text(p, 1).c_str());
      Post(voka_msg::kParameterChanged, static_cast<win::LPARAM>(parameter));
      break;
    }
    case kDrpError: {
      const int32_t type = static_cast<int32_t>(Number(p, 0));
      const int32_t error = static_cast<int32_t>(Number(p, 1));
      ulvo::DebugOutput("CVokaEvents::DrpError(%ld, %ld)\n", static_cast<long>(type),
                        static_cast<long>(error));
      const uint32_t packed = (static_cast<uint32_t>(type) & 0xFFFFu) |
                              ((static_cast<uint32_t>(error) & 0xFFFFu) << 16);
      Post(voka_msg::kDrpError, static_cast<win::LPARAM>(packed));
      break;
    }
    case kCommandEnd: {
      const int32_t command = static_cast<int32_t>(Number(p, 0));
      const int32_t status = static_cast<int32_t>(Number(p, 1));
      ulvo::DebugOutput("CVokaEvents::CommandEnd(%ld, %ld, %ld)\n", static_cast<long>(command),
                        static_cast<long>(status), static_cast<long>(Number(p, 2)));
      Post(voka_msg::kCommandEnd, PackVokaCommandEnd(command, status));
      break;
    }
    case kFrameChanged:
      ulvo::DebugOutput("CVokaEvents::FrameChanged(%ld, %s)\n", static_cast<long>(Number(p, 0)),
                        Text(p, 1).c_str());
      Post(voka_msg::kFrameChanged, static_cast<win::LPARAM>(static_cast<int32_t>(Number(p, 0))));
      break;
    default:
      return com::DISP_E_MEMBERNOTFOUND;
  }
  return com::S_OK;
}

bool CVokaEvents::Advise(com::IDispatch* server) {
  Unadvise();
  if (server == nullptr) return false;
  uint32_t cookie = 0;
  if (com::failed(com::advise(server, DIID_IVokaifEvents, asUnknown(), &cookie))) return false;
  m_server = com::ComPtr<com::IDispatch>(server);
  m_cookie = cookie;
  return true;
}

void CVokaEvents::Unadvise() {
  if (!m_server) return;
  com::unadvise(m_server.get(), DIID_IVokaifEvents, m_cookie);
  m_server.reset();
  m_cookie = 0;
}

bool CVokaEvents::ApplyModeChange() {
  std::string mode;
  {
    std::lock_guard guard(m_modesLock);
    if (m_modes.empty()) return false;
    mode = std::move(m_modes.front());
    m_modes.pop_front();
  }
  if (m_document != nullptr) {
    m_document->SetPreviousStateText(m_document->GetStateText());
    m_document->SetStateText(mode);
  }
  return true;
}

bool CVokaEvents::TakeLiveImage(std::span<uint8_t> into) {
  if (into.size() < kVokaLiveImageBytes) return false;
  int32_t ok = 0;
  CLiveData* image = m_live.TakeLatest(ok);
  if (image == nullptr) return false;
  std::memcpy(into.data(), image->image, kVokaLiveImageBytes);
  m_live.GiveBack(image);
  return true;
}

VokaParamChange VokaParameterChange(int id) {
  switch (id) {
    case 2033:
    case 2026: return {VokaParamAction::RefreshControls, {1356, 1365}};
    case 2021:
    case 3021: return {VokaParamAction::RefreshControls, {1358, 1367}};
    case 3012: return {VokaParamAction::RebuildBlockList, {0, 0}};
    case 3047: return {VokaParamAction::ReloadSaveRange, {0, 0}};
    default: return {};
  }
}

}  // namespace pelmora
