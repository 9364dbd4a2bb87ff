#pragma once
// Joins the option sheets to the program: the application's Option command and the main
// frame's Option button open the Options sheet, the camera-connection command its sheet.
// Pelmora's main() calls RegisterOptionSheets after the periphery is registered.

namespace pelmora {

class CDocManager;
class CMainFrame;

void RegisterOptionSheets();
// What happens once the main frame and its command tables exist.
void AttachOptionSheetsToMainFrame(CDocManager& manager, CMainFrame& frame);

}  // namespace pelmora
