#pragma once
// The camera heads of the DE-5 cameras as the camera configuration dialogs and the black-balance
// start see them: which camera documents have separable heads, whether the stored head
// configuration (G_CAMINFO) still matches the heads connecting now (L_POINFO), whether a
// document's own head is connected, and the rows the head lists show.

#include <string>
#include <vector>

#include "common/CameraTable.h"
#include "common/camctl/CamInfoParams.h"

namespace pelmora {

class CDevCtlDoc;

namespace camcfg {

inline constexpr const char* kHeadNone = "NONE";
inline constexpr const char* kHeadSingle = "P1V1";  // one port
inline constexpr const char* kHeadFourPort = "B1S4";  // four consecutive ports
inline constexpr const char* kHeadMultiPort = "P2V2";  // several ports
inline constexpr const char* kModeAuto = "AUTO";     // G_CAMCFGMODE: the camera configures itself
inline constexpr int kStringAuto = 4120;

// A camera with separable heads whose table entry is not of the JD series.
bool IsHeadCamera(CDevCtlDoc* doc);
// The key that tells two documents of one physical camera apart from others: the device-type
// code and the CID.
std::string CameraKeyType(CDevCtlDoc* doc);
std::string CameraKeyCid(CDevCtlDoc* doc);

// True when, for every head camera of the list (each physical camera once), every configured
// head is connected at its port with its type, and every head connecting now is configured at
// its port with its type.
bool IsConfigurationCurrent(const std::vector<CDevCtlDoc*>& docs);
// True for a document without separable heads or of the JD series; else whether the port of
// its table entry holds a head in the camera's current L_POINFO text.
bool IsOwnHeadConnected(CDevCtlDoc* doc);
// 0 no head camera in the list, 1 every one's own head connected, 2 none, 3 some.
int GetHeadConnectionState(const std::vector<CDevCtlDoc*>& docs);

// The records of a configuration list with the ports of one head merged into one record (equal
// type and number), in the order of their first port.
std::vector<CQV5CamParam> GroupConfigurationRecords(const CBaseInfoParam& heads);
// The cells of the rows a head list shows for one camera: DRP, DRP Port, Type and Number for
// configuration records; DRP, DRP Port, Camera Head, ID and Type for connecting-now records
// (number -1). `grouped` holds the records as GroupConfigurationRecords or
// CPoInfoParam::GetGroups give them; "NONE" records give no row. `heads` carries the DRP name
// and the configuration mode; `table` names the camera heads.
std::vector<std::vector<std::string>> BuildHeadRows(const CBaseInfoParam& heads,
                                                    const std::vector<CQV5CamParam>& grouped,
                                                    const std::vector<CTormavexJdtblParam>& table);

// The camera table of the program (none when it cannot be read).
std::vector<CTormavexJdtblParam> LoadCameraTable(const std::string& path);
// The program's camera table file (empty without the program's hosts).
std::string ProgramCameraTablePath();

}  // namespace camcfg
}  // namespace pelmora
