#pragma once
// Registers the custom LUT dialog with the camera dialog factory: the camera windows' "CUSTOM"
// LUT command (kind CustomLut) and the camera grid (kind GridCell, class CCustomLutDlg2).

namespace pelmora {

void RegisterCustomLutDialogs();

}  // namespace pelmora
