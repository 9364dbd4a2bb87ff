#pragma once
// The window messages of the multi-camera control bar: the bar's own requests, the messages it
// posts to camera child frames, the event-index tables of the V5 and V6 camera servers and the
// dispatch ids of the V3 control's events.

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "platform/window/Messages.h"

namespace pelmora::cambar {

using platform::window::UINT;
using platform::window::WM_APP;

// Messages the bar posts to itself or that its controllers and dialogs send it.
inline constexpr UINT kMsgJdConnectProgress = WM_APP + 0xA;
inline constexpr UINT kMsgTimeStampPhase = WM_APP + 0xB;
inline constexpr UINT kMsgSyncPhase = WM_APP + 0xC;
inline constexpr UINT kMsgJdSyncStarted = WM_APP + 0xD;
inline constexpr UINT kMsgRecordingsEnded = WM_APP + 0xE;
inline constexpr UINT kMsgAutoSequence = WM_APP + 0xF;
inline constexpr UINT kMsgLoopInterrupt = WM_APP + 0x10;
inline constexpr UINT kMsgV5ConnectProgress = WM_APP + 0x11;
inline constexpr UINT kMsgV5UsbSaveStep = WM_APP + 0x12;
inline constexpr UINT kMsgMultiDownload = WM_APP + 0x13;
inline constexpr UINT kMsgCloseAllCameras = WM_APP + 0x14;
inline constexpr UINT kMsgV6ConnectProgress = WM_APP + 0x15;
inline constexpr UINT kMsgV6UsbSaveStep = WM_APP + 0x16;
inline constexpr UINT kMsgZeloAx3Notify = WM_APP + 0x17;
inline constexpr UINT kMsgZeloV5Notify = WM_APP + 0x18;
inline constexpr UINT kMsgZeloV6Notify = WM_APP + 0x19;
inline constexpr UINT kMsgVokaNotify = WM_APP + 0x1A;
inline constexpr UINT kMsgUsbSaveStop = WM_APP + 0x1B;
inline constexpr UINT kMsgConnectCancel = WM_APP + 0x415;
inline constexpr UINT kMsgFcPtrate = WM_APP + 0x435;
// What WM_APP+0x435 carries in lParam: the conversion preview of a JD camera (a packed DIB) and
// its length, valid while the message is being sent; no data when the control gave none the
// bar can bound.
struct FcPtrateImage {
  const uint8_t* data = nullptr;
  size_t size = 0;
};
// The V3 control's events are handed from the control's thread to the bar's thread with this
// message (a heap record in lParam, owned by the bar once posted).
inline constexpr UINT kMsgJdEvent = WM_APP + 0x7F0;
// A LiveRedraw of the V3 control, sent from the control's thread; lParam points to the sender's
// JdEvent, which stays the sender's.
inline constexpr UINT kMsgJdLiveRedraw = WM_APP + 0x7F1;

// Messages the bar posts to a camera child frame.
inline constexpr UINT kFrameLiveRedraw = WM_APP + 0x1;
inline constexpr UINT kFrameFrameChanged = WM_APP + 0x3;
inline constexpr UINT kFrameParameterChanged = WM_APP + 0x4;
inline constexpr UINT kFrameModeChanged = WM_APP + 0x5;
inline constexpr UINT kFrameSceneEnded = WM_APP + 0xA;
inline constexpr UINT kFrameFrameChanged2 = WM_APP + 0xC;
inline constexpr UINT kFrameWarning = WM_APP + 0xE;
inline constexpr UINT kFrameLockNotice = WM_APP + 0xF;

// Timers of the bar's window.
inline constexpr uintptr_t kTimerV5Search = 111;
inline constexpr uintptr_t kTimerV6Search = 112;
inline constexpr uintptr_t kTimerSearchStart = 113;
inline constexpr uintptr_t kTimerLivePoll = 114;
inline constexpr uint32_t kV5SearchTimeoutMs = 10000;
inline constexpr uint32_t kDefaultLivePollMs = 100;

// Event index -> message of the V5 server (QV) and of the V6 server (WK), in registration order.
using EventMessageTable = std::array<std::pair<int, UINT>, 21>;
inline constexpr EventMessageTable kV5EventMessages{{
    {0, 0x8400}, {1, 0x8401}, {2, 0x8402}, {5, 0x8403}, {3, 0x8404}, {4, 0x8405},
    {7, 0x8407}, {15, 0x840D}, {16, 0x840E}, {6, 0x8406}, {11, 0x8409}, {12, 0x840A},
    {13, 0x840B}, {14, 0x840C}, {21, 0x840F}, {22, 0x8410}, {24, 0x8416}, {25, 0x8417},
    {26, 0x8418}, {27, 0x8419}, {28, 0x841A}}};
inline constexpr EventMessageTable kV6EventMessages{{
    {0, 0x841B}, {1, 0x841C}, {2, 0x841D}, {5, 0x841F}, {3, 0x8420}, {4, 0x8421},
    {7, 0x8423}, {15, 0x8429}, {16, 0x842A}, {6, 0x8422}, {11, 0x8425}, {12, 0x8426},
    {13, 0x8427}, {14, 0x8428}, {21, 0x842B}, {22, 0x842D}, {24, 0x842C}, {25, 0x8430},
    {26, 0x8431}, {27, 0x8432}, {28, 0x8433}}};

// The message of an event index in a table; 0 when the bar does not register the index.
constexpr UINT EventMessageOf(const EventMessageTable& table, int index) {
  for (const auto& [i, m] : table)
    if (i == index) return m;
  return 0;
}

// Dispatch ids of the V3 control's events that the bar's sink map lists.
namespace jd_event {
enum : int32_t {
  ZuvaRudavStoped = 1,
  CommandEnd = 2,
  Connected = 3,
  DbgShellReply = 4,
  Disconnected = 5,
  DrpAuxPortReply = 6,
  DrpError = 7,
  DrpWarning = 8,
  FrameChanged = 9,
  LiveRedraw = 10,
  ModeChanged = 11,
  ParameterChanged = 12,
  PlayEnd = 13,
  RecEnd = 14,
  RecStart = 15,
  SaveEnd = 16,
  SyncNotStabled = 17,
  SyncStarted = 18,
  InqAllEnd = 19,
  SaveStart = 20,
  Saving = 21,
  FrameChanged2 = 22,
  FcStart = 24,
  FcIng = 25,
  FcEnd = 26,
  FcPtrate = 27,
};
}  // namespace jd_event
// The 26 dispids of the sink map, in map order (23, Transfered, has no entry).
inline constexpr std::array<int32_t, 26> kJdSinkDispids{
    1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 24, 25, 26, 27};

// Generations in the bar's lookups.
enum Generation : int { kGenJd = 0, kGenQv = 1, kGenWk = 2, kGenVoka = 3 };
// Document type codes (per-generation queries).
inline constexpr int kDocTypeVoka = 0;
inline constexpr int kDocTypeQv = 1;
inline constexpr int kDocTypeWk = 5;
inline constexpr int kDocTypeJd = 6;
inline constexpr int kDocTypeRecording = 7;

// Camera parameters the bar sets or reads.
inline constexpr int kParamDbgShell = 1009;     // JD debug-shell command
inline constexpr int kParamLensMode = 1011;     // JD lens-control mode
inline constexpr int kParamLock = 1543;         // L_LOCK
inline constexpr int kParamVideoSelect = 1037;  // G_VIDEOSEL
inline constexpr int kParamJdLive = 1021;       // the JD camera's live display
inline constexpr int kParamJdMode = 1028;       // the JD camera's mode code

}  // namespace pelmora::cambar
