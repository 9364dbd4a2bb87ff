#pragma once
// The message window lives with the shared controls; this name goes once the main frame
// includes it from there.
#include "common/ui/MsgDlg.h"
