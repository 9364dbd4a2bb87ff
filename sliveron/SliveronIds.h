#pragma once
// Identity of the frame slider control: class ids, interface ids, ProgIDs and the dispatch ids
// of its members and events. A container includes only this header and drives the control
// through dispatch.

#include "platform/com/dispatch.h"
#include "platform/com/guid.h"

namespace sliveron {

using platform::com::CLSID;
using platform::com::DISPID;
using platform::com::Guid;
using platform::com::IID;
using platform::com::makeGuid;

inline constexpr const char* kControlProgId = "SLIVERON.SliveronCtrl.1";
inline constexpr const char* kPropPageProgId = "SLIVERON.SliveronPropPage.1";
inline constexpr CLSID CLSID_Sliveron = makeGuid("{8DCAE9C6-D2A8-11D1-B90C-006052036C2A}");
inline constexpr CLSID CLSID_SliveronPropPage = makeGuid("{8DCAE9C7-D2A8-11D1-B90C-006052036C2A}");
inline constexpr Guid LIBID_SLIVERONLib = makeGuid("{8DCAE9C3-D2A8-11D1-B90C-006052036C2A}");
// The dispatch interface "_DSliveron" and the event interface "_DSliveronEvents".
inline constexpr IID IID_DSliveron = makeGuid("{8DCAE9C4-D2A8-11D1-B90C-006052036C2A}");
inline constexpr IID DIID_DSliveronEvents = makeGuid("{8DCAE9C5-D2A8-11D1-B90C-006052036C2A}");

// The window's parent in the playback tool bar and the slider window inside the control.
inline constexpr int kPlaybackBarTemplate = 136;
inline constexpr int kPlaybackBarControlId = 1084;
inline constexpr int kSliderWindowId = 102;

// Properties of _DSliveron.
enum : DISPID {
  DISPID_CurrentFrame = 1,
  DISPID_BegFrame = 2,
  DISPID_EndFrame = 3,
  DISPID_SubBegFrame = 4,
  DISPID_SubEndFrame = 5,
  DISPID_SliderEnable = 6,
  DISPID_PageSize = 7,
  DISPID_SamplingTime = 8,
  DISPID_LBtnUpInterval = 9,
  DISPID_ThumbVisible = 10,
  DISPID_FrameRate = 11,
  DISPID_DisplayType = 12,
  DISPID_RangeOffset = 13,
  DISPID_FrameType = 14,
  DISPID_ThumToolTip = 15,
  // Methods.
  DISPID_SetTrigger = 16,
  DISPID_SetFrameRange = 17,
  DISPID_SetSubRange = 18,
  DISPID_GetRange = 19,
  DISPID_SetCurrent = 20,
  DISPID_GetCurrent = 21,
  DISPID_SetEventFrameList = 22,
  DISPID_SetBlockInfo = 23,
  DISPID_SetEventFrameList2 = 24,
};

// Events of _DSliveronEvents; each carries one long, the frame.
enum : DISPID {
  DISPID_ChangeFrame = 1,
  DISPID_ChangeSubBegFrame = 2,
  DISPID_ChangeSubEndFrame = 3,
};

}  // namespace sliveron
