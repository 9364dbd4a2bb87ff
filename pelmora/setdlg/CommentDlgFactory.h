#pragma once
// Registers the grid's comment, scroll position and warning display dialogs with the camera
// dialog factory (kind GridCell: CCommentDlg, CVScrollSettingDlg, CWarningSetDlg), and installs
// the program's warning log window for the multi-camera control bar.

namespace pelmora {

void RegisterCommentAndWarningDialogs();

}  // namespace pelmora
