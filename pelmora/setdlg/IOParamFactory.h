#pragma once
// Registers the input and output signal dialogs with the camera dialog factory (the camera
// grid asks for them by class name) and installs what they take from the program: the
// application's stored signal assignments and the control bar's common camera values.

#include <memory>
#include <string>
#include <vector>

class QWidget;

namespace pelmora {

class CDevCtlDoc;
class CIOParamBaseDlg;

void RegisterIOParamDialogs();
// The signal dialog of a class name (CIOParamTrigDlg, ...); null for any other name.
std::unique_ptr<CIOParamBaseDlg> MakeIOParamDialog(const std::string& className, const std::vector<CDevCtlDoc*>& docs,
                                                   QWidget* parent);

}  // namespace pelmora
