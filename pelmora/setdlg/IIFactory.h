#pragma once
// Registers the image-intensifier windows with the camera dialog factory (the custom gate and
// gain dialogs, the property list and the information window the JD camera frames open, and
// the multiple-exposure dialog of the camera grid) and the I.I. tool bar (bar 388) with the
// main frame's bar factories.

namespace pelmora {

void RegisterIIDialogs();

}  // namespace pelmora
