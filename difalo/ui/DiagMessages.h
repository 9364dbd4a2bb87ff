#pragma once
// The main dialog's window messages: the control's events that reach it as messages, and its
// own steps.

#include "platform/window/Messages.h"

namespace difalo {

using platform::window::UINT;
using platform::window::WM_APP;

inline constexpr UINT WM_DIAG_CONNECTION = WM_APP + 10;    // wParam: node << 16 | event (0..3), lParam: status
inline constexpr UINT WM_DIAG_SYNC_STARTED = WM_APP + 13;  // wParam: node, lParam: status
inline constexpr UINT WM_DIAG_RECORD_END = WM_APP + 14;    // wParam: 0 done, -1 abandoned
inline constexpr UINT WM_DIAG_RECORD_STEP = WM_APP + 15;   // wParam: step 1 to 3
inline constexpr UINT WM_DIAG_SAVE_START = WM_APP + 17;    // wParam: node
inline constexpr UINT WM_DIAG_SAVING = WM_APP + 18;        // wParam: node
inline constexpr UINT WM_DIAG_SAVE_END = WM_APP + 19;      // wParam: node
// The control raises its events on a thread of its own; these carry the mode changes and the
// ends of recordings over to the dialog's thread.
inline constexpr UINT WM_DIAG_MODE_CHANGED = WM_APP + 20;  // wParam: node, lParam: mode
inline constexpr UINT WM_DIAG_REC_END = WM_APP + 21;       // wParam: node

// Connection events in the low word of WM_DIAG_CONNECTION's wParam.
inline constexpr int kConnectionConnected = 0;
inline constexpr int kConnectionDisconnected = 1;
inline constexpr int kConnectionAllReported = 2;
inline constexpr int kConnectionAllDisconnected = 3;

// The count-down timer of the recording sequence.
inline constexpr unsigned kCountdownTimerId = 100;
inline constexpr unsigned kCountdownIntervalMs = 1000;

}  // namespace difalo
