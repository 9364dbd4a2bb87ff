#include "zelov56/ZeloV6Ctrl.h"

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include <dlfcn.h>

#include "jd_pkvd_fc/fc/GPUBaseFc.h"
#include "platform/com/activation.h"
#include "platform/gdi/Dib.h"
#include "ulvolib/Utility/DebugOutput.h"
#include "zelov56/Util/ModelNames.h"
#include "zelov56/Util/Registry.h"

namespace zelov56 {

using namespace platform::com;

namespace {

constexpr const char* kSource = ".\\ZeloV6Ctrl";

// Leading blanks, an optional sign, digits up to the first other character; 0 without digits.
int32_t ReadDecimal(const std::string& text) {
  return static_cast<int32_t>(std::strtol(text.c_str(), nullptr, 10));
}

bool Contains(const std::vector<int16_t>& ids, int16_t id) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

bool IsHexText16(const std::string& text) { return text.size() == 16 && IsHexText(text); }

}  // namespace

std::string ServerVersion() {
  // The library (or program) this code was loaded from, and its version export.
  Dl_info info{};
  if (::dladdr(reinterpret_cast<void*>(&ServerVersion), &info) == 0 || info.dli_fname == nullptr)
    return {};
  void* self = ::dlopen(info.dli_fname, RTLD_LAZY | RTLD_NOLOAD);
  if (self == nullptr) return {};
  using VersionFn = const char* (*)();
  auto version = reinterpret_cast<VersionFn>(::dlsym(self, "TormavexVersion"));
  std::string text = version ? version() : "";
  ::dlclose(self);
  return text;
}

bool GraphicsDeviceAvailable() {
  return jd_pkvd_fc::GPUBaseFc::CheckEnvironment(nullptr, nullptr, nullptr);
}

int32_t MapFrameResult(int32_t result) {
  switch (result) {
    case 0: return 0;
    case 3: return -1;
    case 5: return -16;
    case 26: return -6;
    case 27: return -13;
    case 29: return -7;
    case 100: return -14;
    case 101: return -11;
    case 102: return -10;
    case 103: return -8;
    case 104: return -9;
    case 105: return -12;
    case 106: return -14;
    case 107: return -17;
    default: return -15;  // -9999 and every value not listed
  }
}

// ---- construction ----

template <class S>
CZeloCtrl<S>::CZeloCtrl() : m_config(S::Config()), pLiveImage(m_config.liveImageBytes, 0) {}

template <class S>
CZeloCtrl<S>::~CZeloCtrl() {
  // The node goes first (its threads end), then the rest with the object.
  pThreadManager.reset();
}

template <class S>
HRESULT CZeloCtrl<S>::finalConstruct() {
  GetServerFolder(m_config);
  FcParams.LoadIni();
  return S_OK;
}

// ---- plumbing ----

template <class S>
HRESULT CZeloCtrl<S>::InterfaceSupportsErrorInfo(const IID& iid) {
  return iid == S::Interface::iid ? S_OK : S_FALSE;
}

template <class S>
HRESULT CZeloCtrl<S>::EnumConnectionPoints(std::vector<ComPtr<IConnectionPoint>>* out) {
  ConnectionPoint* points[] = {&m_events.Point()};
  return enumConnectionPoints(points, out);
}

template <class S>
HRESULT CZeloCtrl<S>::FindConnectionPoint(const IID& iid, IConnectionPoint** out) {
  ConnectionPoint* points[] = {&m_events.Point()};
  return findConnectionPoint(points, iid, out);
}

template <class S>
void CZeloCtrl<S>::Trace(const char* format, ...) {
  if (!pThreadManager) return;
  char text[1024];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  pThreadManager->WriteIfLog(m_config.traceTag + text);
}

template <class S>
HRESULT CZeloCtrl<S>::ErrorRoutine(const ulvoException& e) {
  char text[1024];
  std::snprintf(text, sizeof text, "UE: [%d]%s\nOS(LAST_ERR): %d\nFNAME : %s LN : %d\n", e.code,
                e.message.c_str(), e.osError, e.file ? e.file : "", e.line);
  ulvo::DebugOutput("%s\n", text);
  if (pThreadManager) pThreadManager->WriteIfLog(text);
  return reportError(DISP_E_EXCEPTION, S::Interface::iid, m_config.progId, e.message);
}

template <class S>
HRESULT CZeloCtrl<S>::Guarded(const std::function<HRESULT()>& body,
                             const std::function<void()>& onError) {
  try {
    return body();
  } catch (const ulvoException& e) {
    if (onError) onError();
    return ErrorRoutine(e);
  } catch (...) {
    if (onError) onError();
    return ErrorRoutine(ulvoException(kSource, __LINE__, 2, errno, "OS Exception."));
  }
}

template <class S>
CDrpParameter* CZeloCtrl<S>::AddressedStore() const {
  return pThreadManager->GetNode(nCamHeadNo > 0 ? nCamHeadNo - 1 : 0);
}

template <class S>
void CZeloCtrl<S>::DestroyManager(std::unique_lock<ulvo::CLockSection>& lock) {
  // The node's event thread may be waiting for the lock inside an event: the node is taken
  // down with the lock released, so that event can finish and the thread can end.
  std::unique_ptr<CZeloTcpThreadManager> old = std::move(pThreadManager);
  lock.unlock();
  old.reset();
  lock.lock();
}

// ---- request methods ----

template <class S>
HRESULT CZeloCtrl<S>::RequestMethod(const char* request, const ZeloFuncParam& record,
                                   bool copyHead, int32_t* lpSeqNo,
                                   const std::function<void(int32_t)>& trace) {
  return Guarded([&] {
    std::lock_guard guard(Lock);
    int32_t seq = -1;
    if (pThreadManager) {
      if (copyHead) pThreadManager->nCamHead = nCamHeadNo;
      seq = pThreadManager->Request(request, record);
    }
    if (lpSeqNo) *lpSeqNo = seq;
    trace(seq);
    return S_OK;
  });
}

template <class S>
HRESULT CZeloCtrl<S>::ModeCommand(const char* mode, int32_t* lpSeqNo, const char* traceFormat) {
  return RequestMethod("CTRL", ZeloFuncParamS(1502, mode, -1), true, lpSeqNo,
                       [&](int32_t seq) { Trace(traceFormat, static_cast<long>(seq)); });
}

template <class S>
HRESULT CZeloCtrl<S>::View(int32_t* s) { return ModeCommand("VIEW", s, "View( %ld )\n"); }
template <class S>
HRESULT CZeloCtrl<S>::Arm(int32_t* s) { return ModeCommand("ARM", s, "Arm(%ld)\n"); }
template <class S>
HRESULT CZeloCtrl<S>::Rec(int32_t* s) { return ModeCommand("REC", s, "Rec(%ld)\n"); }
template <class S>
HRESULT CZeloCtrl<S>::Play(int32_t* s) { return ModeCommand("PLAY", s, "Play(%ld)\n"); }
template <class S>
HRESULT CZeloCtrl<S>::LPlay(int32_t* s) { return ModeCommand("LOOP", s, "LPlay(%ld)\n"); }
template <class S>
HRESULT CZeloCtrl<S>::Stop(int32_t* s) { return ModeCommand("READY", s, "Stop(%ld) \n"); }
template <class S>
HRESULT CZeloCtrl<S>::Pause(int32_t* s) { return ModeCommand("PAUSE", s, "Pause(%ld)\n"); }

template <class S>
HRESULT CZeloCtrl<S>::Connect(const std::string& strDevice, int16_t nID) {
  return Guarded([&] {
    std::unique_lock lock(Lock);
    if (pThreadManager && !pThreadManager->connected) DestroyManager(lock);
    nCamHeadNo = 0;
    if (!pThreadManager) {
      auto manager = std::make_unique<CZeloTcpThreadManager>(m_config, this, strDevice, nID,
                                                             strLogFilePath);
      manager->attentionMask[0] = static_cast<uint32_t>(nAttMask);
      manager->attentionMask[1] = static_cast<uint32_t>(nAttMask >> 32);
      manager->Start();
      pThreadManager = std::move(manager);
    }
    Trace("Connect(%s, %d)\n", strDevice.c_str(), nID);
    pThreadManager->SetSaveMethod(nSaveMethod);
    pThreadManager->Request("CONNECT", ZeloFuncParam());
    return S_OK;
  });
}

template <class S>
HRESULT CZeloCtrl<S>::Disconnect() {
  return Guarded([&] {
    std::lock_guard guard(Lock);
    Trace("Disconnect()\n");
    if (pThreadManager) {
      if (pThreadManager->Imc() && pThreadManager->FrameAccessOpen()) {
        int32_t sts = 0;
        PkvdLiveStop(&sts);
      }
      pThreadManager->Request("DISCONNECT", ZeloFuncParam());
    }
    return S_OK;
  });
}

template <class S>
HRESULT CZeloCtrl<S>::Save(const std::string& strFileName, int32_t* sts) {
  if (!pThreadManager || !pThreadManager->Imc()) {
    if (sts) *sts = pThreadManager ? -15 : m_config.saveWithoutNodeStatus;
    return S_FALSE;
  }
  if (pThreadManager->FrameAccessOpen()) {
    if (sts) *sts = -3;
    return S_FALSE;
  }
  return Guarded(
      [&] {
        std::lock_guard guard(Lock);
        pThreadManager->nCamHead = nCamHeadNo;
        if (pThreadManager->nSaveHead == 0) pThreadManager->nSaveHead = nCamHeadNo;
        const int32_t seq =
            pThreadManager->Request("CTRL", ZeloFuncParamS(5004, strFileName, -1));
        Trace("Save(%s) SeqNo(%ld)\n", strFileName.c_str(), static_cast<long>(seq));
        if (sts) *sts = 0;
        return S_OK;
      },
      [&] {
        if (sts) *sts = -15;
      });
}

template <class S>
HRESULT CZeloCtrl<S>::Get(int16_t nID, std::string* pVal) {
  return Guarded([&] {
    std::lock_guard guard(Lock);
    if (!pThreadManager) return S_OK;
    const ZeloFuncParam record = AddressedStore()->Find(nID);
    char text[32];
    std::string value;
    switch (nID) {
      case 1801:
      case 1803:
      case 4004:
      case 4007:
        std::snprintf(text, sizeof text, "%d", record.GetLong());
        value = text;
        break;
      case 1802:
        std::snprintf(text, sizeof text, "%ld", static_cast<long>(record.GetShort()));
        value = text;
        break;
      case 1805:
        if (pThreadManager->nSaveHead >= 1) value = std::to_string(pThreadManager->nSaveHead.load());
        break;
      default:
        value = record.GetText();
        break;
    }
    if (pVal) *pVal = value;
    Trace("Get(%d) = %s\n", nID, value.c_str());
    return S_OK;
  });
}

template <class S>
HRESULT CZeloCtrl<S>::Set(int16_t nID, const std::string& strVal, int32_t* lpSeqNo) {
  auto trace = [&](int32_t seq) {
    Trace("Set(%d, %s,%ld)\n", nID, strVal.c_str(), static_cast<long>(seq));
  };
  if (Contains(m_config.setReadyIds, nID))
    return RequestMethod("CTRL", ZeloFuncParamS(nID, "READY", -1), true, lpSeqNo, trace);
  switch (nID) {
    case 1502:
      return RequestMethod("CTRL", ZeloFuncParamS(nID, strVal, -1), true, lpSeqNo, trace);
    case 1801:
    case 1803:
      return RequestMethod("SET", ZeloFuncParamL(nID, ReadDecimal(strVal), -1), true, lpSeqNo,
                           trace);
    case 1802:
      return RequestMethod("SET",
                           ZeloFuncParamW(nID, static_cast<int16_t>(ReadDecimal(strVal)), -1),
                           true, lpSeqNo, trace);
    case 5001:
      return RequestMethod("INQALL", ZeloFuncParamN(nID, -1), true, lpSeqNo, trace);
    case 5002:
    case 5003:
      return RequestMethod("CTRL", ZeloFuncParamN(nID, -1), true, lpSeqNo, trace);
    default: {
      ZeloFuncParamS record(nID, strVal, -1);
      record.nCamHead = nCamHeadNo;
      return RequestMethod("SET", record, true, lpSeqNo, trace);
    }
  }
}

template <class S>
HRESULT CZeloCtrl<S>::Inquiry(int16_t nID, const std::string& strVal, int32_t* lpSeqNo) {
  ZeloFuncParamS record(nID, "", -1);
  if (Contains(m_config.inquiryTextIds, nID))
    record.strValue = strVal;
  else if (Contains(m_config.inquiryNumberIds, nID) && !strVal.empty())
    record.nArg = static_cast<int16_t>(ReadDecimal(strVal));
  return RequestMethod("INQ", record, true, lpSeqNo, [&](int32_t seq) {
    Trace("Inquiry(%d,%s,%ld)\n", nID, strVal.c_str(), static_cast<long>(seq));
  });
}

template <class S>
HRESULT CZeloCtrl<S>::InqAll() {
  return RequestMethod("INQALL", ZeloFuncParamN(5001, -1), false, nullptr, [&](int32_t seq) {
    Trace("InqAll() SeqNo(%ld)\n", static_cast<long>(pThreadManager ? seq : -1));
  });
}

template <class S>
HRESULT CZeloCtrl<S>::LiveStart() {
  return Guarded([&] {
    int32_t seq = -1;
    if (pThreadManager) seq = pThreadManager->Request("CTRL", ZeloFuncParamN(5002, -1));
    Trace("LiveStart() SeqNo(%ld)\n", static_cast<long>(seq));
    return S_OK;
  });
}

template <class S>
HRESULT CZeloCtrl<S>::LiveStop() {
  return Guarded([&] {
    int32_t seq = -1;
    if (pThreadManager) seq = pThreadManager->Request("CTRL", ZeloFuncParamN(5003, -1));
    Trace("LiveStop() SeqNo(%ld)\n", static_cast<long>(seq));
    return S_OK;
  });
}

template <class S>
HRESULT CZeloCtrl<S>::FcSave(const std::string& bstrFpath, const std::string& bstrFname) {
  return Guarded([&] {
    std::lock_guard guard(Lock);
    const size_t slash = bstrFpath.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : bstrFpath.substr(0, slash + 1);
    std::string name = bstrFname;
    if (name.empty()) name = slash == std::string::npos ? bstrFpath : bstrFpath.substr(slash + 1);
    if (name.empty() && folder.size() > 1) {
      const size_t previous = folder.rfind('/', folder.size() - 2);
      name = previous == std::string::npos ? folder.substr(0, folder.size() - 1)
                                           : folder.substr(previous + 1, folder.size() - previous - 2);
    }
    int32_t seq = -1;
    if (pThreadManager) {
      pThreadManager->nCamHead = nCamHeadNo;
      if (pThreadManager->nSaveHead == 0) pThreadManager->nSaveHead = nCamHeadNo;
      FcParams.savePath = folder;
      FcParams.saveName = name;
      pThreadManager->fcParams = FcParams;
      seq = pThreadManager->Request("CTRL", ZeloFuncParamS(7000, folder, -1));
    }
    Trace("FcSave(%s\\%s) SeqNo(%ld)\n", folder.c_str(), name.c_str(), static_cast<long>(seq));
    return S_OK;
  });
}

template <class S>
HRESULT CZeloCtrl<S>::AddSaveBuffer(int32_t* pBuf, uint32_t dwSize) {
  if (!pThreadManager || pBuf == nullptr || dwSize <= 264) return S_FALSE;
  std::lock_guard guard(Lock);
  pThreadManager->AddSaveBuffer(pBuf, dwSize);
  Trace("ADD_SV_B( 0x%08lX, %u )\n", static_cast<unsigned long>(reinterpret_cast<uintptr_t>(pBuf)),
        dwSize);
  return S_OK;
}

template <class S>
HRESULT CZeloCtrl<S>::ClearAllSaveBuffer() {
  if (!pThreadManager) return S_FALSE;
  std::lock_guard guard(Lock);
  pThreadManager->ClearAllSaveBuffers();
  Trace("CLR_SV_B()\n");
  return S_OK;
}

// ---- live image ----

namespace {
uint32_t StoredImageSize(uint8_t* header) {
  platform::gdi::BITMAPINFOHEADER h = platform::gdi::decodeInfoHeader(header);
  if (h.biSizeImage == 0) {
    const int64_t height = h.biHeight < 0 ? -int64_t{h.biHeight} : h.biHeight;
    h.biSizeImage = static_cast<uint32_t>(height * (h.biBitCount / 8) * int64_t{h.biWidth});
    platform::gdi::encodeInfoHeader(h, header);
  }
  return h.biSizeImage;
}
}  // namespace

template <class S>
HRESULT CZeloCtrl<S>::GetLiveSize(int32_t* sz) {
  if (!pThreadManager) return S_FALSE;
  std::lock_guard guard(Lock);
  const int32_t size =
      bLiveImageValid ? static_cast<int32_t>(StoredImageSize(pLiveImage.data()) + 40) : 0;
  if (sz) *sz = size;
  Trace("G_L_SZ, sz = %d\n", size);
  return S_OK;
}

template <class S>
HRESULT CZeloCtrl<S>::GetCurrentLive(uint8_t* buf, int32_t sz, int32_t* rsz) {
  if (!pThreadManager) return S_FALSE;
  std::lock_guard guard(Lock);
  int32_t result = 0;
  if (bLiveImageValid) {
    const int64_t size = int64_t{StoredImageSize(pLiveImage.data())} + 40;
    if (buf == nullptr || sz < size) {
      result = -1;
    } else {
      std::memcpy(buf, pLiveImage.data(), static_cast<size_t>(size));
      result = static_cast<int32_t>(size);
    }
  }
  if (rsz) *rsz = result;
  Trace("G_CUR_L() rsz = %d\n", result);
  return S_OK;
}

// ---- frame access ----

template <class S>
HRESULT CZeloCtrl<S>::FrameAccess(int32_t* sts, bool needsOpen, bool isRead,
                                 const std::function<int32_t()>& call) {
  if (!pThreadManager) {
    *sts = -1;
    return S_FALSE;
  }
  if (!pThreadManager->Imc()) {
    *sts = -15;
    return S_FALSE;
  }
  if (needsOpen && !pThreadManager->FrameAccessOpen()) {
    *sts = -4;
    return S_FALSE;
  }
  if (isRead) {
    CDrpParameter* store = AddressedStore();
    if (store->Text(1502) == "READY" && store->NoBlockInUse(m_config.extraRecordedStates)) {
      *sts = -9;
      return S_FALSE;
    }
    if (!pThreadManager->FrameReaderPrepared()) {
      *sts = -7;
      return S_FALSE;
    }
  }
  return Guarded(
      [&] {
        std::lock_guard guard(Lock);
        *sts = MapFrameResult(call());
        return *sts == 0 ? S_OK : S_FALSE;
      },
      [&] { *sts = -15; });
}

#define TVX_GET_FRAME(Method, Kind, Buffer)                                                     \
  template <class S> HRESULT CZeloCtrl<S>::Method(int32_t blkno, int64_t fno, int32_t n, Buffer* buf,               \
                              int32_t bufsize, int32_t* len, int32_t* sts) {                    \
    if (!sts) return S_FALSE;                                                                   \
    HRESULT hr;                                                                                 \
    if (!buf || !len) {                                                                         \
      *sts = -5;                                                                                \
      hr = S_FALSE;                                                                             \
    } else {                                                                                    \
      hr = FrameAccess(sts, true, true, [&] {                                                   \
        return pThreadManager->ReadFrames(Kind, blkno, fno, n, buf, bufsize, len);              \
      });                                                                                       \
    }                                                                                           \
    if (len)                                                                                    \
      Trace("GetFrame(%s, %ld, %lld,%ld,%lx , %ld , %ld , %ld )\n",                              \
            CZeloThreadManager::FrameTypeName(Kind), static_cast<long>(blkno),                  \
            static_cast<long long>(fno), static_cast<long>(n),                                  \
            static_cast<unsigned long>(reinterpret_cast<uintptr_t>(buf)),                       \
            static_cast<long>(bufsize), static_cast<long>(*len), static_cast<long>(*sts));      \
    return hr;                                                                                  \
  }

TVX_GET_FRAME(GetFrameRawData, 0, int16_t)
TVX_GET_FRAME(GetFrameLuminance, 1, int16_t)
TVX_GET_FRAME(GetFrameLuminance8, 2, uint8_t)
TVX_GET_FRAME(GetFrameRGB48, 3, int16_t)
TVX_GET_FRAME(GetFrameRGB24, 4, uint8_t)
TVX_GET_FRAME(GetFrameDIB, 5, uint8_t)
#undef TVX_GET_FRAME

template <class S>
HRESULT CZeloCtrl<S>::GetCurentFrameSize(int32_t blkno, int64_t fno, int32_t* w, int32_t* h,
                                        int32_t* sts) {
  if (!sts) return S_FALSE;
  if (!w || !h) {
    *sts = -5;
    return S_FALSE;
  }
  Trace("GetCurentFrameSize(%ld, %lld,%ld,%ld )\n", static_cast<long>(blkno),
        static_cast<long long>(fno), static_cast<long>(*w), static_cast<long>(*h));
  return FrameAccess(sts, true, false,
                     [&] { return pThreadManager->QueryCurrentFrameSize(blkno, fno, w, h); });
}

template <class S>
HRESULT CZeloCtrl<S>::GetMaxFrameSize(int32_t* w, int32_t* h, int32_t* sts) {
  if (!sts) return S_FALSE;
  if (!w || !h) {
    *sts = -5;
    return S_FALSE;
  }
  Trace("GetMaxFrameSize(%ld ,%ld)\n", static_cast<long>(*w), static_cast<long>(*h));
  return FrameAccess(sts, true, false, [&] { return pThreadManager->GetMaxFrameSize(w, h); });
}

template <class S>
HRESULT CZeloCtrl<S>::GetStraddlingFrameType(int32_t blkno, int64_t fno, int32_t* timing,
                                            int32_t* sts) {
  if (!sts) return S_FALSE;
  if (!timing) {
    *sts = -5;
    return S_FALSE;
  }
  const HRESULT hr = FrameAccess(
      sts, true, false, [&] { return pThreadManager->QueryStraddlingType(blkno, fno, timing); });
  Trace("GetStraddlingFrameType(%ld, %lld,%ld)\n", static_cast<long>(blkno),
        static_cast<long long>(fno), static_cast<long>(*timing));
  return hr;
}

template <class S>
HRESULT CZeloCtrl<S>::SetFrameSetting(int32_t blkno, int32_t* sts) {
  if (!sts) return S_FALSE;
  Trace("SetFrameSetting(%ld)\n", static_cast<long>(blkno));
  return FrameAccess(sts, true, false, [&] { return pThreadManager->SetFrameBlock(blkno); });
}

template <class S>
HRESULT CZeloCtrl<S>::PkvdLiveStart(int32_t* sts) {
  if (!sts) return S_FALSE;
  if (!pThreadManager) {
    *sts = -1;
    return S_FALSE;
  }
  if (!pThreadManager->Imc()) {
    *sts = -15;
    return S_FALSE;
  }
  if (pThreadManager->FrameAccessOpen()) {
    *sts = -3;
    return S_FALSE;
  }
  // Only models and firmware that offer frame access.
  CDrpParameter* store = AddressedStore();
  const std::string version = store->Text(1032);
  const std::string device = store->Text(1017);
  if (version.empty()) {
    *sts = -2;
    return S_FALSE;
  }
  const int number = static_cast<int>(std::strtod(version.substr(0, 4).c_str(), nullptr) * 100 + 1e-9);
  const auto& models = m_config.frameAccessModels;
  const bool model = std::find(models.begin(), models.end(), device) != models.end();
  if (!model || number < m_config.frameAccessMinVersion) {
    *sts = -2;
    return S_FALSE;
  }
  Trace("PkvdLiveStart()\n");
  return FrameAccess(sts, false, false, [&] {
    pThreadManager->fcParams = FcParams;
    return pThreadManager->OpenFrameAccess();
  });
}

template <class S>
HRESULT CZeloCtrl<S>::PkvdLiveStop(int32_t* sts) {
  if (!sts) return S_FALSE;
  Trace("PkvdLiveStop()\n");
  return FrameAccess(sts, true, false, [&] { return pThreadManager->CloseFrameAccess(); });
}

// ---- properties ----

template <class S>
HRESULT CZeloCtrl<S>::get_Version(std::string* value) {
  *value = ServerVersion();
  Trace("VER(%s)\n", value->c_str());
  return S_OK;
}

template <class S>
HRESULT CZeloCtrl<S>::get_ConnectionType(int16_t* value) {
  *value = nConnectionType;
  Trace("GetConnectionType(%d)\n", nConnectionType);
  return S_OK;
}

template <class S>
HRESULT CZeloCtrl<S>::put_ConnectionType(int16_t value) {
  if (value != nConnectionType && pThreadManager) {
    std::unique_lock lock(Lock);
    DestroyManager(lock);
  }
  nConnectionType = value;
  Trace("SetConnectionType(%d)\n", value);
  return S_OK;
}

template <class S>
HRESULT CZeloCtrl<S>::get_LogFilePath(std::string* value) {
  *value = strLogFilePath;
  Trace("GetLogFilePath(%s)\n", strLogFilePath.c_str());
  return S_OK;
}

template <class S>
HRESULT CZeloCtrl<S>::put_LogFilePath(const std::string& value) {
  if (pThreadManager && pThreadManager->connected) return S_FALSE;
  strLogFilePath = value;
  Trace("SetLogFilePath(%s)\n", value.c_str());
  return S_OK;
}

template <class S>
HRESULT CZeloCtrl<S>::get_CamHeadNo(int16_t* value) {
  *value = static_cast<int16_t>(nCamHeadNo);
  Trace("G_CHN(%d)\n", nCamHeadNo);
  return S_OK;
}

template <class S>
HRESULT CZeloCtrl<S>::put_CamHeadNo(int16_t value) {
  if ((pThreadManager && !pThreadManager->connected) || value < 1 || value > 8) return S_FALSE;
  nCamHeadNo = value;
  Trace("S_CHN(%d)\n", value);
  return S_OK;
}

template <class S>
HRESULT CZeloCtrl<S>::get_SaveMethod(int16_t* value) {
  *value = nSaveMethod;
  Trace("G_SV_M(%d)\n", nSaveMethod);
  return S_OK;
}

template <class S>
HRESULT CZeloCtrl<S>::put_SaveMethod(int16_t value) {
  if (static_cast<uint16_t>(value) > 1) return S_FALSE;
  nSaveMethod = value;
  if (pThreadManager) pThreadManager->SetSaveMethod(value);
  Trace("S_SV_M(%d)\n", value);
  return S_OK;
}

template <class S>
HRESULT CZeloCtrl<S>::get_SaveMaxSize(int32_t* value) {
  *value = static_cast<int32_t>(pThreadManager ? pThreadManager->maxSaveSize.load() : 33554440u);
  Trace("G_SV_MSZ(%d)\n", *value);
  return S_OK;
}

template <class S>
HRESULT CZeloCtrl<S>::put_AttMask(const std::string& value) {
  std::lock_guard guard(Lock);
  Trace("AttMask(%s)\n", value.c_str());
  if (!IsHexText16(value)) return S_FALSE;
  nAttMask = std::strtoull(value.c_str(), nullptr, 16);
  if (pThreadManager) {
    pThreadManager->attentionMask[0] = static_cast<uint32_t>(nAttMask);
    pThreadManager->attentionMask[1] = static_cast<uint32_t>(nAttMask >> 32);
  }
  return S_OK;
}

// ---- conversion settings ----
// The Fc properties read and write the control's CFcParams without the lock and without a trace
// line; FcSave and PkvdLiveStart hand a copy to the node.

namespace {

template <class T, class F>
HRESULT GetFc(T* out, const F& field) {
  if (!out) return E_POINTER;
  *out = static_cast<T>(field);
  return S_OK;
}
template <class T, class F>
void PutFcPlain(F& field, T value) {
  field = static_cast<F>(value);
}
template <class T, class F>
void PutFcBool(F& field, T value) {
  field = value != 0 ? 1 : 0;
}
template <class T, class F>
void PutFcLowByte(F& field, T value) {
  field = static_cast<F>((field & ~F{0xFF}) | static_cast<uint8_t>(value));
}
template <class T, class F>
void PutFcDevice(F& field, T value) {
  // The graphics-card classes only where a device can run them; else the old class stays.
  if ((value == 4 || value == 7 || value == 8) && !GraphicsDeviceAvailable()) return;
  field = static_cast<F>(value);
}

}  // namespace

#define ZELOV6_FC_DEFINE(id, Name, Type, field, kind)                                \
  template <class S> HRESULT CZeloCtrl<S>::get_##Name(Type* value) { return GetFc(value, FcParams.field); } \
  template <class S> HRESULT CZeloCtrl<S>::put_##Name(Type value) {                                       \
    PutFc##kind(FcParams.field, value);                                               \
    return S_OK;                                                                      \
  }
ZELOV6_FC_PROPERTIES(ZELOV6_FC_DEFINE)
#undef ZELOV6_FC_DEFINE

template <class S>
HRESULT CZeloCtrl<S>::put_FcSiImgFname(const std::string& value) {
  FcParams.FcSiImgFname = value;
  return S_OK;
}

template <class S>
HRESULT CZeloCtrl<S>::get_FcAviCompState(std::string* value) {
  if (!value) return E_POINTER;
  *value = FcParams.FcAviCompState;
  return S_OK;
}

template <class S>
HRESULT CZeloCtrl<S>::put_FcAviCompState(const std::string& value) {
  FcParams.FcAviCompState = value;
  return S_OK;
}

// ---- event entry points ----

template <class S>
void CZeloCtrl<S>::OnConnected(int32_t status) {
  std::lock_guard guard(Lock);
  Trace("EV_C(%d)\n", status);
  m_events.Fire_Connected(status);
}

template <class S>
void CZeloCtrl<S>::OnDisconnected(int32_t status) {
  std::lock_guard guard(Lock);
  Trace("EV_D(%d)\n", status);
  m_events.Fire_Disconnected(status);
}

template <class S>
void CZeloCtrl<S>::OnInqAllEnd(int32_t status) {
  std::lock_guard guard(Lock);
  Trace("EV_IAE(%d)\n", status);
  m_events.Fire_InqAllEnd(status);
}

template <class S>
void CZeloCtrl<S>::OnCommandEnd(int32_t id, int32_t status, int32_t seqNo) {
  std::lock_guard guard(Lock);
  Trace("EV_CE(%d, %d, %d)\n", id, status, seqNo);
  m_events.Fire_CommandEnd(id, status, seqNo);
}

template <class S>
void CZeloCtrl<S>::OnRecStarted() {
  std::lock_guard guard(Lock);
  Trace("EV_RS()\n");
  m_events.Fire_RecStarted();
}

template <class S>
void CZeloCtrl<S>::OnRecEnded() {
  std::lock_guard guard(Lock);
  Trace("EV_RE()\n");
  m_events.Fire_RecEnded();
}

template <class S>
void CZeloCtrl<S>::OnParameterChanged(int32_t id, const std::string& text) {
  std::lock_guard guard(Lock);
  if (id == 1502) {
    Trace("EV_MC(%d, %s)\n", id, text.c_str());
    m_events.Fire_ModeChanged(text);
  } else {
    Trace("EV_PC(%d, %s)\n", id, text.c_str());
    m_events.Fire_ParameterChanged(id, text);
  }
}

template <class S>
void CZeloCtrl<S>::OnFrameChanged(int32_t block, int32_t frame) {
  std::lock_guard guard(Lock);
  Trace("EV_FC(%d, %d, %s)\n", block, frame, "0 0");
  m_events.Fire_FrameChanged(block, frame, "0 0");
}

template <class S>
void CZeloCtrl<S>::OnLiveRedraw(const std::string& text, uint8_t* image) {
  std::lock_guard guard(Lock);
  if (image) {
    const uint32_t size = StoredImageSize(image);
    // An image larger than the live buffer is not kept; the event still carries it.
    if (uint64_t{size} + 40 <= pLiveImage.size()) {
      std::memcpy(pLiveImage.data(), image, size + 40u);
      bLiveImageValid = true;
    }
  }
  Trace("EV_LR(%s,0x%08lx)\n", text.c_str(),
        static_cast<unsigned long>(reinterpret_cast<uintptr_t>(image)));
  m_events.Fire_LiveRedraw(text, image);
}

template <class S>
void CZeloCtrl<S>::OnSaveStarted(int64_t size) {
  const std::string text = std::to_string(size);
  Trace("EV_SV_S(%s)\n", text.c_str());
  m_events.Fire_SaveStarted(text);
}

template <class S>
void CZeloCtrl<S>::OnSaving(int64_t size) {
  std::lock_guard guard(Lock);
  const std::string text = std::to_string(size);
  Trace("EV_SV_I(%s)\n", text.c_str());
  m_events.Fire_Saving(text);
}

template <class S>
void CZeloCtrl<S>::OnSaveEnd() {
  std::lock_guard guard(Lock);
  Trace("EV_SV_E()\n");
  m_events.Fire_SaveEnd();
}

template <class S>
void CZeloCtrl<S>::OnDrpError(int32_t type, int32_t status, const std::string& message) {
  std::lock_guard guard(Lock);
  Trace("EV_ERR(%d, %d, %s)\n", type, status, message.c_str());
  m_events.Fire_DrpError(type, status);
}

template <class S>
void CZeloCtrl<S>::OnDrpWarning(int32_t code, const std::string& message) {
  std::lock_guard guard(Lock);
  Trace("EV_WAR(%d, %s)\n", code, message.c_str());
  m_events.Fire_DrpWarning(message);
}

template <class S>
void CZeloCtrl<S>::OnAttentionInqEnd(int32_t eventId) {
  std::lock_guard guard(Lock);
  Trace("EV_AIE(%ld)\n", static_cast<long>(eventId));
  m_events.Fire_AttentionInqEnd(eventId);
}

template <class S>
void CZeloCtrl<S>::OnArmStarted() {
  std::lock_guard guard(Lock);
  Trace("EV_AS()\n");
  m_events.Fire_ArmStarted();
}

template <class S>
void CZeloCtrl<S>::OnTransfered(int32_t camHead, uint8_t* buffer, uint32_t size) {
  Trace("EV_TRNS(%d,0x%08lx,%u)\n", camHead,
        static_cast<unsigned long>(reinterpret_cast<uintptr_t>(buffer)), size);
  m_events.Fire_Transfered(camHead, buffer, size);
}

template <class S>
void CZeloCtrl<S>::OnFcStart(int32_t frames) {
  std::lock_guard guard(Lock);
  Trace("EV_FC_S(%ld)\n", static_cast<long>(frames));
  m_events.Fire_FcStart(frames);
}

template <class S>
void CZeloCtrl<S>::OnFcEnd() {
  std::lock_guard guard(Lock);
  Trace("EV_FC_E\n");
  m_events.Fire_FcEnd();
}

template <class S>
void CZeloCtrl<S>::OnFcIng(const std::string& text) {
  std::lock_guard guard(Lock);
  Trace("EV_FC_I(%s)\n", text.c_str());
  m_events.Fire_FcIng(text);
}

template <class S>
void CZeloCtrl<S>::OnFcPtrate(void* image) {
  std::lock_guard guard(Lock);
  Trace("EV_FC_P\n");
  m_events.Fire_FcPtrate(image);
}

template <class S>
void CZeloCtrl<S>::OnAuxTunnel(int32_t code, const std::string& text) {
  if (!m_config.auxTunnelEvent) return;  // a server without the event: nothing, not even a trace
  std::lock_guard guard(Lock);
  Trace("EV_TNL(%d, %s)\n", code, text.c_str());
  m_events.Fire_AuxTunnel(text);
}

template <class S>
void CZeloCtrl<S>::OnSyncStarted(int32_t status) {
  std::lock_guard guard(Lock);
  Trace("EV_SS(%d)\n", status);
}

template <class S>
void CZeloCtrl<S>::OnSyncNotStabled() {
  std::lock_guard guard(Lock);
  Trace("EV_SN()\n");
}

// ---- member table ----

template <class S>
const DispatchTable<CZeloCtrl<S>>& CZeloCtrl<S>::members() {
  using C = CZeloCtrl<S>;
  static const auto table = [] {
    auto t =
      DispatchTable<C>()
          .propGet(DISPID_Version, "Version", &C::get_Version)
          .method(DISPID_Connect, "Connect", &C::Connect)
          .method(DISPID_Disconnect, "Disconnect", &C::Disconnect)
          .methodRet(DISPID_View, "View", &C::View)
          .methodRet(DISPID_Arm, "Arm", &C::Arm)
          .methodRet(DISPID_Rec, "Rec", &C::Rec)
          .methodRet(DISPID_Play, "Play", &C::Play)
          .methodRet(DISPID_LPlay, "LPlay", &C::LPlay)
          .methodRet(DISPID_Stop, "Stop", &C::Stop)
          .methodRet(DISPID_Save, "Save", &C::Save)
          .methodRet(DISPID_Get, "Get", &C::Get)
          .methodRet(DISPID_Set, "Set", &C::Set)
          .methodRet(DISPID_Inquiry, "Inquiry", &C::Inquiry)
          .method(DISPID_InqAll, "InqAll", &C::InqAll)
          .method(DISPID_LiveStart, "LiveStart", &C::LiveStart)
          .method(DISPID_LiveStop, "LiveStop", &C::LiveStop)
          .property(DISPID_ConnectionType, "ConnectionType", &C::get_ConnectionType,
                    &C::put_ConnectionType)
          .property(DISPID_LogFilePath, "LogFilePath", &C::get_LogFilePath, &C::put_LogFilePath)
          .property(DISPID_CamHeadNo, "CamHeadNo", &C::get_CamHeadNo, &C::put_CamHeadNo)
          .property(DISPID_SaveMethod, "SaveMethod", &C::get_SaveMethod, &C::put_SaveMethod)
          .propGet(DISPID_SaveMaxSize, "SaveMaxSize", &C::get_SaveMaxSize)
          .method(DISPID_AddSaveBuffer, "AddSaveBuffer", &C::AddSaveBuffer)
          .method(DISPID_ClearAllSaveBuffer, "ClearAllSaveBuffer", &C::ClearAllSaveBuffer)
          .method(DISPID_FcSave, "FcSave", &C::FcSave)
          .method(DISPID_GetLiveSize, "GetLiveSize", &C::GetLiveSize)
          .method(DISPID_GetCurrentLive, "GetCurrentLive", &C::GetCurrentLive)
          .propPut(DISPID_AttMask, "AttMask", &C::put_AttMask)
          .methodRet(DISPID_GetFrameRawData, "GetFrameRawData", &C::GetFrameRawData)
          .methodRet(DISPID_GetFrameLuminance, "GetFrameLuminance", &C::GetFrameLuminance)
          .methodRet(DISPID_GetFrameLuminance8, "GetFrameLuminance8", &C::GetFrameLuminance8)
          .methodRet(DISPID_GetFrameRGB48, "GetFrameRGB48", &C::GetFrameRGB48)
          .methodRet(DISPID_GetFrameRGB24, "GetFrameRGB24", &C::GetFrameRGB24)
          .methodRet(DISPID_GetFrameDIB, "GetFrameDIB", &C::GetFrameDIB)
          .methodRet(DISPID_GetCurentFrameSize, "GetCurentFrameSize", &C::GetCurentFrameSize)
          .methodRet(DISPID_GetMaxFrameSize, "GetMaxFrameSize", &C::GetMaxFrameSize)
          .methodRet(DISPID_GetStraddlingFrameType, "GetStraddlingFrameType",
                     &C::GetStraddlingFrameType)
          .methodRet(DISPID_SetFrameSetting, "SetFrameSetting", &C::SetFrameSetting)
          .methodRet(DISPID_PkvdLiveStart, "PkvdLiveStart", &C::PkvdLiveStart)
          .methodRet(DISPID_PkvdLiveStop, "PkvdLiveStop", &C::PkvdLiveStop);
#define ZELOV6_FC_ENTRY(id, Name, Type, field, kind) t.property(id, #Name, &C::get_##Name, &C::put_##Name);
    ZELOV6_FC_PROPERTIES(ZELOV6_FC_ENTRY)
#undef ZELOV6_FC_ENTRY
    if constexpr (requires { &S::Interface::Pause; }) t.methodRet(DISPID_Pause, "Pause", &C::Pause);
    t.propPut(kDispidFcSiImgFname, "FcSiImgFname", &C::put_FcSiImgFname);
    t.property(kDispidFcAviCompState, "FcAviCompState", &C::get_FcAviCompState, &C::put_FcAviCompState);
    return t;
  }();
  return table;
}

template class CZeloCtrl<ZeloV6Server>;
template class CZeloCtrl<ZeloV5Server>;

}  // namespace zelov56
