#pragma once
// What opening and registering cameras read from the application: the connection type of the
// JD cameras, the switches of the option file and where the camera table file lies. The
// program's values come from the running application; tests fill their own.

#include <string>

namespace pelmora {

struct CamSelSettings {
  int connectJdType = 0;       // OPTION CONNECT_JD_TYPE: 0 TCP/IP, 1 SCSI, 2 iSCSI
  int regChkWarnEnb = 1;       // PROGRAM REGCHK_WARNENB
  bool wk1FuncEnable = false;  // PROGRAM WK1_FUNC_ENABLE
  bool jdGuiCompat = false;    // PROGRAM JD_GUI_COMPATI
  std::string programFolder;   // with its trailing '/'
  std::string cameraTablePath;
};

// The running application's settings (defaults without one).
CamSelSettings CurrentCamSelSettings();

// The camera table file of a program folder (with its trailing '/'): the first of
// "TORMAVEX.tbl", "TORMAVEX.tbl.lnk", "TORMAVEXjd.tbl" and "TORMAVEXjd.tbl.lnk" that exists (a
// link followed to its target), else "TORMAVEX.tbl" in that folder.
std::string FindCameraTablePath(const std::string& programFolder);

}  // namespace pelmora
