#pragma once
// The QV, DA-8 and VOKA Eye Detail settings dialogs as the camera frames open them through the
// camera dialog factory.

namespace pelmora {

void RegisterQvDetailDialogs();

}  // namespace pelmora
