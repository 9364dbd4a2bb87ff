// The server object: construction and end, the member table, the event, error information and
// the objects of the open source.
#include "jd_pkvd_fc/com/JdPkvdFc.h"

#include "jd_pkvd_fc/com/src/ServerError.h"
#include "jd_pkvd_fc/fc/BaseFc.h"
#include "jd_pkvd_fc/magazine/DataMagazine.h"
#include "jd_pkvd_fc/pkvd/JdIPKVD.h"
#include "jd_pkvd_fc/pkvd/Range.h"
#include "jd_pkvd_fc/pkvd/RawCameraFile.h"
#include "ulvolib/Utility/DebugOutput.h"

namespace jd_pkvd_fc {

using namespace platform::com;

CJdPkvdFc::CJdPkvdFc() : m_events(*this) {}

HRESULT CJdPkvdFc::finalConstruct() {
  ulvo::DebugOutput("!!!!  ::JD_PKVD_FC FinalConstruct. !!!!\n");
  m_reader.reset();
  m_converter.reset();
  m_currentBlock = 0;
  m_currentFrame = 0;
  m_open = false;
  return S_OK;
}

CJdPkvdFc::~CJdPkvdFc() {
  Close();
  ulvo::DebugOutput("!!!!  ::JD_PKVD_FC FinalRelease. !!!!\n");
  ulvo::DebugOutput("!!!!  ::JD_PKVD_FC destruct. !!!!\n");
}

const DispatchTable<CJdPkvdFc>& CJdPkvdFc::members() {
  static const DispatchTable<CJdPkvdFc> table = [] {
    DispatchTable<CJdPkvdFc> t;
#define JDPKVDFC_METHOD(id, name, params) t.method(id, #name, &CJdPkvdFc::name);
#define JDPKVDFC_METHOD_RET(id, name, params) t.methodRet(id, #name, &CJdPkvdFc::name);
#define JDPKVDFC_GET(id, name, type) t.propGet(id, #name, &CJdPkvdFc::get_##name);
#define JDPKVDFC_PUT(id, name, type) t.propPut(id, #name, &CJdPkvdFc::put_##name);
#define JDPKVDFC_PROP(id, name, type) \
  t.property(id, #name, &CJdPkvdFc::get_##name, &CJdPkvdFc::put_##name);
#include "jd_pkvd_fc/com/IJdPkvdFcMembers.inc"
#undef JDPKVDFC_METHOD
#undef JDPKVDFC_METHOD_RET
#undef JDPKVDFC_GET
#undef JDPKVDFC_PUT
#undef JDPKVDFC_PROP
    return t;
  }();
  return table;
}

HRESULT CJdPkvdFc::Invoke(DISPID id, DispatchFlags flags, DispParams& params, Variant* result,
                          ExcepInfo* excep, unsigned* argErr) {
  // The utility library's records pass unchanged; the file layer's and the range objects'
  // own exceptions become records a client catches like every other failure.
  try {
    return members().invoke(*this, id, flags, params, result, excep, argErr);
  } catch (const ulvoRfile::XSeek&) {
    RaiseServerError(__LINE__, 2, "PKVD seek error ");
  } catch (const ulvoWfile::XSeek&) {
    RaiseServerError(__LINE__, 2, "PKVD seek error ");
  } catch (const ulvoRfile::XRead&) {
    RaiseServerError(__LINE__, 3, "PKVD read error ");
  } catch (const ulvoWfile::XWrite&) {
    RaiseServerError(__LINE__, 7, "PKVD write error ");
  } catch (const Range<long>::illegal&) {
    RaiseServerError(__LINE__, kErrOther, "illegal range.");
  } catch (const Range<short>::illegal&) {
    RaiseServerError(__LINE__, kErrOther, "illegal range.");
  }
}

HRESULT CJdPkvdFc::InterfaceSupportsErrorInfo(const IID& iid) {
  return iid == IID_IJdPkvdFc ? S_OK : S_FALSE;
}

HRESULT CJdPkvdFc::EnumConnectionPoints(std::vector<ComPtr<IConnectionPoint>>* out) {
  ConnectionPoint* points[] = {&m_events.Point()};
  return enumConnectionPoints(points, out);
}

HRESULT CJdPkvdFc::FindConnectionPoint(const IID& iid, IConnectionPoint** out) {
  ConnectionPoint* points[] = {&m_events.Point()};
  return findConnectionPoint(points, iid, out);
}


void CJdPkvdFc::RequireOpen(int line) const {
  if (!m_open) RaiseServerError(line, kErrNotInitialized, "not initialized");
}

// ---- the objects of the open source ----

BaseGen* CJdPkvdFc::CurrentGen() const {
  if (m_media) return m_scene.gen.get();
  if (m_raw) return m_raw->GetGen();
  return m_reader ? m_reader->GetGen() : nullptr;
}

BasePlay* CJdPkvdFc::CurrentPlay() const {
  if (m_media) return m_scene.play.get();
  if (m_raw) return m_raw->GetPlay();
  return m_reader ? m_reader->GetPlay() : nullptr;
}

BaseFsz* CJdPkvdFc::CurrentFsz() const {
  if (m_media) return m_scene.fsz.get();
  if (m_raw) return m_raw->GetFsz();
  return m_reader ? m_reader->GetFsz() : nullptr;
}

BaseFpn* CJdPkvdFc::CurrentFpn() const {
  if (m_media) return m_scene.fpn.get();
  if (m_raw) return m_raw->GetFpn();
  return m_reader ? m_reader->GetFpn() : nullptr;
}

const PKVDHeadder& CJdPkvdFc::CurrentHeader() const {
  return m_reader ? m_reader->GetHeader() : m_ownHeader;
}

// ---- layout tests ----

bool CJdPkvdFc::IsLayout3200OrMedia() const {
  return m_reader ? m_reader->IsLayout3200() : m_media != nullptr;
}
bool CJdPkvdFc::IsLayout20000() const { return m_reader && m_reader->IsLayout20000(); }
bool CJdPkvdFc::IsLayout30000() const { return m_reader && m_reader->IsLayout30000(); }
bool CJdPkvdFc::IsLayout30000Only() const { return m_reader && m_reader->IsLayout30000Only(); }
bool CJdPkvdFc::IsLayout40000() const { return m_reader && m_reader->IsLayout40000(); }
bool CJdPkvdFc::IsLayout5() const {
  return m_reader && m_reader->IsWkFamily();
}
bool CJdPkvdFc::IsLayoutOther() const {
  return m_reader && !m_reader->IsLayout3200() && !m_reader->IsLayout20000() &&
         !m_reader->IsLayout30000() && !m_reader->IsLayout40000() && !IsLayout5() &&
         !m_reader->IsLayout60000();
}

}  // namespace jd_pkvd_fc
