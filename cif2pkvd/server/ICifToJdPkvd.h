#pragma once
// The import server's class "CifToJdPkvd.CifToJdPkvd" and its dual interface ICifToJdPkvd:
// SceneSelectDlg (1), GetCutRange (2) and Cif2JdPkvdConv (3).

#include <cstdint>
#include <string>

#include "platform/com/dispatch.h"

namespace cif2pkvd {

inline constexpr platform::com::CLSID CLSID_CifToJdPkvd =
    platform::com::makeGuid("{9F2A44F3-AB35-11D6-829C-00B0D04864A2}");
inline constexpr platform::com::IID IID_ICifToJdPkvd =
    platform::com::makeGuid("{9F2A44F2-AB35-11D6-829C-00B0D04864A2}");
inline constexpr platform::com::Guid LIBID_CIFTOJDPKVDLib =
    platform::com::makeGuid("{9F2A44E5-AB35-11D6-829C-00B0D04864A2}");
inline constexpr const char* kCifToJdPkvdProgId = "CifToJdPkvd.CifToJdPkvd.1";
inline constexpr const char* kCifToJdPkvdVersionIndependentProgId = "CifToJdPkvd.CifToJdPkvd";

enum : platform::com::DISPID {
  DISPID_SceneSelectDlg = 1,
  DISPID_GetCutRange = 2,
  DISPID_Cif2JdPkvdConv = 3,
};

class ICifToJdPkvd : public platform::com::IDispatch {
 public:
  static constexpr const platform::com::IID& iid = IID_ICifToJdPkvd;
  virtual platform::com::HRESULT SceneSelectDlg(const std::string& bstrFname, const std::string& bstrCaption,
                                                const std::string& bstrMsg, int32_t* pbVal) = 0;
  virtual platform::com::HRESULT GetCutRange(int32_t* lSelectIndex, int32_t* lpStart, int32_t* lpEnd) = 0;
  virtual platform::com::HRESULT Cif2JdPkvdConv(const std::string& bstrCifFname, const std::string& bstrPkvdFname,
                                                int32_t* pbVal) = 0;

 protected:
  ~ICifToJdPkvd() = default;
};

}  // namespace cif2pkvd
