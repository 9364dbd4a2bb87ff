#pragma once
// The discovery object "FindKelv.CFindKelvCtrl": three properties and a search over the caller's
// device table that runs inside StartFind or StartFindEx, in the find dialog of the connection
// type, raising FoundDevice and EndedFind on the calling thread before the call returns.

#include <cstdint>
#include <functional>
#include <memory>

#include "findkelv/FindKelvEvents.h"
#include "findkelv/FindKelvIds.h"
#include "findkelv/FindListDlg.h"
#include "platform/com/connection_point.h"
#include "platform/com/dispatch_table.h"
#include "platform/com/error_info.h"

namespace findkelv {

using platform::com::HRESULT;

class ICFindKelvCtrl : public platform::com::IDispatch {
 public:
  static constexpr const platform::com::IID& iid = IID_ICFindKelvCtrl;

  virtual HRESULT get_TimeOutValue(int32_t* pVal) = 0;
  virtual HRESULT put_TimeOutValue(int32_t newVal) = 0;
  virtual HRESULT get_MaxRetry(int32_t* pVal) = 0;
  virtual HRESULT put_MaxRetry(int32_t newVal) = 0;
  virtual HRESULT get_ConnectionType(int32_t* pVal) = 0;
  virtual HRESULT put_ConnectionType(int32_t newVal) = 0;
  // The table's address as a pointer-sized value (FindDeviceTable.h).
  virtual HRESULT StartFind(int64_t table) = 0;
  virtual HRESULT AbortFind() = 0;
  virtual HRESULT StartFindEx(int64_t table) = 0;

 protected:
  ~ICFindKelvCtrl() = default;
};

class CCFindKelvCtrl
    : public platform::com::DispatchObject<CCFindKelvCtrl, ICFindKelvCtrl, platform::com::ISupportErrorInfo,
                                           platform::com::IConnectionPointContainer>,
      public CProxy_ICFindKelvCtrlEvents<CCFindKelvCtrl> {
 public:
  static constexpr int32_t kDefaultTimeOut = 300;
  static constexpr int32_t kDefaultMaxRetry = 3;
  static constexpr int32_t kMaxRetryLimit = 255;

  // Makes the search dialog of a connection type, or null when that type has no search.
  using DialogFactory = std::function<std::unique_ptr<CFindListDlg>(int32_t connectionType, CFindOwner& owner)>;

  CCFindKelvCtrl();
  ~CCFindKelvCtrl() override;

  static const platform::com::DispatchTable<CCFindKelvCtrl>& members();
  // The dialogs of the searches this server offers.
  static std::unique_ptr<CFindListDlg> MakeSearchDialog(int32_t connectionType, CFindOwner& owner);
  // Replaces the dialog factory of this object (tests run scripted searches through it).
  void SetDialogFactory(DialogFactory factory) { factory_ = std::move(factory); }
  bool Searching() const { return dialog_ != nullptr; }

  // ---- ICFindKelvCtrl ----
  HRESULT get_TimeOutValue(int32_t* pVal) override;
  HRESULT put_TimeOutValue(int32_t newVal) override;
  HRESULT get_MaxRetry(int32_t* pVal) override;
  HRESULT put_MaxRetry(int32_t newVal) override;
  HRESULT get_ConnectionType(int32_t* pVal) override;
  HRESULT put_ConnectionType(int32_t newVal) override;
  HRESULT StartFind(int64_t table) override;
  HRESULT AbortFind() override;
  HRESULT StartFindEx(int64_t table) override;

  // ---- ISupportErrorInfo, IConnectionPointContainer ----
  HRESULT InterfaceSupportsErrorInfo(const platform::com::IID& iid) override;
  HRESULT EnumConnectionPoints(std::vector<platform::com::ComPtr<platform::com::IConnectionPoint>>* out) override;
  HRESULT FindConnectionPoint(const platform::com::IID& iid, platform::com::IConnectionPoint** out) override;

  // The connection point of _ICFindKelvCtrlEvents, through which the events go.
  platform::com::ConnectionPoint& EventConnections() { return events_; }

 private:
  HRESULT Run(int64_t table, bool extended);

  std::unique_ptr<CFindListDlg> dialog_;
  int32_t connectionType_ = kConnectionNetwork;
  int32_t timeOut_ = kDefaultTimeOut;
  int32_t maxRetry_ = kDefaultMaxRetry;
  DialogFactory factory_;
  platform::com::ConnectionPoint events_{*this, DIID__ICFindKelvCtrlEvents};
};

}  // namespace findkelv
