#pragma once
// The conversion server's interface: the class "JD_PKVD_FC.JD_PKVD_FC", its dual interface
// IJdPkvdFc (members on fixed dispatch ids, also callable through the virtual table) and the
// event interface _IJdPkvdFcEvents with its one event Converted(bmpif), whose argument is the
// handle of the server's bitmap of the frame just developed as a pointer-sized integer.
//
// Failures leave the members as exceptions of the utility library (ulvo::ulvoException and its
// kinds, with file, line, code, operating-system error and text); a member that returns
// normally returns S_OK.

#include <cstdint>
#include <string>

#include "platform/com/dispatch.h"

namespace jd_pkvd_fc {

using platform::com::HRESULT;
using platform::com::S_OK;

inline constexpr platform::com::CLSID CLSID_JdPkvdFc =
    platform::com::makeGuid("{8597B741-59AA-11D5-8125-00B0D02DDC96}");
inline constexpr platform::com::IID IID_IJdPkvdFc =
    platform::com::makeGuid("{8597B73E-59AA-11D5-8125-00B0D02DDC96}");
inline constexpr platform::com::IID DIID__IJdPkvdFcEvents =
    platform::com::makeGuid("{8597B742-59AA-11D5-8125-00B0D02DDC96}");
inline constexpr platform::com::Guid LIBID_JD_PKVD_FCLib =
    platform::com::makeGuid("{8597B731-59AA-11D5-8125-00B0D02DDC96}");

inline constexpr const char* kJdPkvdFcProgId = "JD_PKVD_FC.JD_PKVD_FC.1";

// Values of the property EnableCRCCheck: no check; every section checked at open; every section
// but the frame sections (of any size), which the caller checks while the recording is shown.
inline constexpr int32_t kCrcCheckOff = 0;
inline constexpr int32_t kCrcCheckAll = 1;
inline constexpr int32_t kCrcCheckAllButFrames = 2;
inline constexpr const char* kJdPkvdFcVersionIndependentProgId = "JD_PKVD_FC.JD_PKVD_FC";

// Converted(bmpif) of _IJdPkvdFcEvents.
inline constexpr platform::com::DISPID DISPID_Converted = 1;

// Dispatch ids of the members: DISPID_JdPkvdFc_<member>.
enum : platform::com::DISPID {
#define JDPKVDFC_METHOD(id, name, params) DISPID_JdPkvdFc_##name = id,
#define JDPKVDFC_METHOD_RET(id, name, params) DISPID_JdPkvdFc_##name = id,
#define JDPKVDFC_GET(id, name, type) DISPID_JdPkvdFc_##name = id,
#define JDPKVDFC_PUT(id, name, type) DISPID_JdPkvdFc_##name = id,
#define JDPKVDFC_PROP(id, name, type) DISPID_JdPkvdFc_##name = id,
#include "jd_pkvd_fc/com/IJdPkvdFcMembers.inc"
#undef JDPKVDFC_METHOD
#undef JDPKVDFC_METHOD_RET
#undef JDPKVDFC_GET
#undef JDPKVDFC_PUT
#undef JDPKVDFC_PROP
};

class IJdPkvdFc : public platform::com::IDispatch {
 public:
  static constexpr const platform::com::IID& iid = IID_IJdPkvdFc;

#define JDPKVDFC_METHOD(id, name, params) virtual HRESULT name params = 0;
#define JDPKVDFC_METHOD_RET(id, name, params) virtual HRESULT name params = 0;
#define JDPKVDFC_GET(id, name, type) virtual HRESULT get_##name(type* value) = 0;
#define JDPKVDFC_PUT(id, name, type) virtual HRESULT put_##name(type value) = 0;
#define JDPKVDFC_PROP(id, name, type) \
  virtual HRESULT get_##name(type* value) = 0;  \
  virtual HRESULT put_##name(type value) = 0;
#include "jd_pkvd_fc/com/IJdPkvdFcMembers.inc"
#undef JDPKVDFC_METHOD
#undef JDPKVDFC_METHOD_RET
#undef JDPKVDFC_GET
#undef JDPKVDFC_PUT
#undef JDPKVDFC_PROP

 protected:
  ~IJdPkvdFc() = default;
};

}  // namespace jd_pkvd_fc
