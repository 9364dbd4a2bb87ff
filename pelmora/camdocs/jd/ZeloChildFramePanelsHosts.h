#pragma once
// What the JD camera frame's parameter panels, I.I. tool bar and recording-parameter file
// commands need beyond the frame's other hosts: the control bar's agreement checks, the I.I.
// tool bar (dialog bar 388, controls found by the object name "id<number>") and the file
// dialogs of the ".rec" commands. Unset entries skip the step; the file dialogs default to
// the program's own.

#include <functional>
#include <string>
#include <vector>

class QWidget;

namespace pelmora {

class CDevCtlDoc;

// The control bar's checks the panels run after a change.
class IZeloPanelBar {
 public:
  virtual ~IZeloPanelBar() = default;
  // Compares the item across the connected cameras and shows the explanation when they differ.
  virtual void CheckParamConsistency(CDevCtlDoc* doc, int item) = 0;
  // Thins the list of cameras whose settings are one group's (CheckSameSettings).
  virtual void CheckSameSettings(std::vector<CDevCtlDoc*>& docs) = 0;
};

struct ZeloPanelHosts {
  IZeloPanelBar* bar = nullptr;
  QWidget* iiBar = nullptr;
  // The save and open dialogs of the recording-parameter file: (preset file name, initial
  // folder) -> the chosen path, empty when cancelled.
  std::function<std::string(const std::string& preset, const std::string& folder)> chooseSaveFile;
  std::function<std::string(const std::string& preset, const std::string& folder)> chooseLoadFile;
};

ZeloPanelHosts& CurrentZeloPanelHosts();

}  // namespace pelmora
