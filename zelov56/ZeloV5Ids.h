#pragma once
// Identifiers of the V5 camera server's class and interfaces. Its dispatch ids are those of the
// V6 server (ZeloV6Ids.h) less Pause (89) and the AuxTunnel event (23).

#include "platform/com/guid.h"

namespace zelov56 {

inline constexpr platform::com::CLSID CLSID_ZeloV5Ctrl =
    platform::com::makeGuid("{8FBC7949-9D27-40EB-809E-D70E178220F1}");
inline constexpr platform::com::IID IID_IZeloV5Ctrl =
    platform::com::makeGuid("{72BD603C-CAAF-4D66-9419-09C0A805A0B3}");
inline constexpr platform::com::IID DIID__IZeloV5CtrlEvents =
    platform::com::makeGuid("{B63CDD9D-2FB9-479B-9979-879640897B85}");
inline constexpr platform::com::Guid LIBID_ZeloV5Lib =
    platform::com::makeGuid("{53607C34-99BA-404D-97BE-8C762C2FFDD4}");
inline constexpr platform::com::Guid APPID_ZeloV5 =
    platform::com::makeGuid("{F5128E09-A77E-48EC-B5E5-F69C05EF71D8}");
inline constexpr const char* kZeloV5ProgId = "ZeloV5.ZeloV5Ctrl.1";
inline constexpr const char* kZeloV5IndependentProgId = "ZeloV5.ZeloV5Ctrl";

}  // namespace zelov56
