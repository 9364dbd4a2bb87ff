#include "findkelv/CFindKelvCtrl.h"

#include <algorithm>

#include "findkelv/FindIScsiListDlg.h"
#include "findkelv/FindScsiListDlg.h"
#include "findkelv/FindTcpListDlg.h"
#include "findkelv/IcmpEchoService.h"

namespace findkelv {

using namespace platform::com;

namespace {

// The network search over the system's echo service, which it owns.
struct EchoHolder {
  CIcmpEchoService service;
};

class CSystemTcpListDlg : private EchoHolder, public CFindTcpListDlg {
 public:
  explicit CSystemTcpListDlg(CFindOwner& owner) : EchoHolder(), CFindTcpListDlg(owner, service) {}
};

// The iSCSI search over the system's echo service.
class CSystemIScsiListDlg : private EchoHolder, public CFindIScsiListDlg {
 public:
  explicit CSystemIScsiListDlg(CFindOwner& owner) : EchoHolder(), CFindIScsiListDlg(owner, service) {}
};

}  // namespace

CCFindKelvCtrl::CCFindKelvCtrl() : factory_(&CCFindKelvCtrl::MakeSearchDialog) {}

CCFindKelvCtrl::~CCFindKelvCtrl() = default;

std::unique_ptr<CFindListDlg> CCFindKelvCtrl::MakeSearchDialog(int32_t connectionType, CFindOwner& owner) {
  switch (connectionType) {
    case kConnectionNetwork:
      return std::make_unique<CSystemTcpListDlg>(owner);
    case kConnectionScsi:
      return std::make_unique<CFindScsiListDlg>(owner);
    case kConnectionIScsi:
      return std::make_unique<CSystemIScsiListDlg>(owner);
    default:
      return nullptr;
  }
}

HRESULT CCFindKelvCtrl::get_TimeOutValue(int32_t* pVal) {
  *pVal = timeOut_;
  return S_OK;
}

HRESULT CCFindKelvCtrl::put_TimeOutValue(int32_t newVal) {
  timeOut_ = newVal;
  return S_OK;
}

HRESULT CCFindKelvCtrl::get_MaxRetry(int32_t* pVal) {
  *pVal = maxRetry_;
  return S_OK;
}

HRESULT CCFindKelvCtrl::put_MaxRetry(int32_t newVal) {
  maxRetry_ = newVal > kMaxRetryLimit ? kMaxRetryLimit : newVal;
  return S_OK;
}

HRESULT CCFindKelvCtrl::get_ConnectionType(int32_t* pVal) {
  *pVal = connectionType_;
  return S_OK;
}

HRESULT CCFindKelvCtrl::put_ConnectionType(int32_t newVal) {
  connectionType_ = newVal;
  return S_OK;
}

HRESULT CCFindKelvCtrl::StartFind(int64_t table) { return Run(table, false); }

HRESULT CCFindKelvCtrl::StartFindEx(int64_t table) { return Run(table, true); }

HRESULT CCFindKelvCtrl::Run(int64_t table, bool extended) {
  // A call from an event handler of the running search.
  if (dialog_) return S_OK;
  if (connectionType_ < kConnectionNetwork || connectionType_ > kConnectionIScsi) return S_OK;
  std::unique_ptr<CFindListDlg> dialog = factory_(connectionType_, *this);
  // A connection type without a search is a failure, not an empty search.
  if (!dialog) return E_NOTIMPL;
  dialog_ = std::move(dialog);
  // A negative count or time-out would never let a search end: it counts as 0.
  dialog_->retries = std::max(maxRetry_, 0);
  dialog_->timeOut = std::max(timeOut_, 0);
  void* address = reinterpret_cast<void*>(static_cast<intptr_t>(table));
  if (extended) dialog_->LoadTableEx(static_cast<FindDeviceEx*>(address));
  else dialog_->LoadTable(static_cast<FindDevice*>(address));
  try {
    dialog_->Run();
  } catch (...) {
    dialog_.reset();
    throw;
  }
  dialog_.reset();
  return S_OK;
}

HRESULT CCFindKelvCtrl::AbortFind() {
  if (dialog_) dialog_->Abort();
  return S_OK;
}

HRESULT CCFindKelvCtrl::InterfaceSupportsErrorInfo(const IID& iid) {
  return iid == IID_ICFindKelvCtrl ? S_OK : S_FALSE;
}

HRESULT CCFindKelvCtrl::EnumConnectionPoints(std::vector<ComPtr<IConnectionPoint>>* out) {
  ConnectionPoint* points[] = {&events_};
  return enumConnectionPoints(points, out);
}

HRESULT CCFindKelvCtrl::FindConnectionPoint(const IID& iid, IConnectionPoint** out) {
  ConnectionPoint* points[] = {&events_};
  return findConnectionPoint(points, iid, out);
}

const DispatchTable<CCFindKelvCtrl>& CCFindKelvCtrl::members() {
  using C = CCFindKelvCtrl;
  static const auto table = [] {
    DispatchTable<C> t;
    t.property(DISPID_TimeOutValue, "TimeOutValue", &C::get_TimeOutValue, &C::put_TimeOutValue)
        .property(DISPID_MaxRetry, "MaxRetry", &C::get_MaxRetry, &C::put_MaxRetry)
        .property(DISPID_ConnectionType, "ConnectionType", &C::get_ConnectionType, &C::put_ConnectionType)
        .method(DISPID_StartFind, "StartFind", &C::StartFind)
        .method(DISPID_AbortFind, "AbortFind", &C::AbortFind)
        .method(DISPID_StartFindEx, "StartFindEx", &C::StartFindEx);
    return t;
  }();
  return table;
}

}  // namespace findkelv
