#pragma once
// What the QV document's information and menu operations need of the program around it: the
// options they read, the control bar's warning log and status codes, the main frame's lock.
// Unset hooks are skipped (options: off; the lock: clear).

#include <functional>
#include <string>

class QMenu;

namespace pelmora {

class CZeloV5Doc;

struct ZeloV5SettingHosts {
  // The option that warns about recordings without time stamps.
  std::function<bool()> timeStampWarning;
  // The option that hides saving camera memory to removable drives.
  std::function<bool()> hideUsbSave;
  // The main frame's lock flag (camera commands disabled).
  std::function<bool()> mainFrameLocked;
  // Appends a line to the control bar's warning log.
  std::function<void(const std::string& line)> showWarning;
  // The control bar's status code of the document, the refresh of its camera-list row and the
  // redraw of the main frame's camera tool bar.
  std::function<int(CZeloV5Doc&)> barStatusCode;
  std::function<void(CZeloV5Doc&)> refreshListRow;
  std::function<void()> redrawCameraToolBar;
};
ZeloV5SettingHosts& CurrentZeloV5SettingHosts();

}  // namespace pelmora
