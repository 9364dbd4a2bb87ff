#pragma once
// The options' debug switch ([DEBUG] DEBUG) as the camera property texts keep it: while it is
// non-zero they show their debug-only lines. The application sets it from the options.

namespace pelmora {

void SetCamPropertyDebug(int value);
int GetCamPropertyDebug();

}  // namespace pelmora
