// The document's camera-type lists and its default nickname.

#include "common/CameraTable.h"
#include "pelmora/devdoc/DefTypeList.h"
#include "pelmora/devdoc/DevCtlDoc.h"

namespace pelmora {


bool CDevCtlDoc::LoadDefTypeList(const std::string& devType, const std::string& key,
                                 std::vector<std::string>& list) {
  IDevDocApp* app = CurrentDevDocHosts().app;
  if (app == nullptr) return false;
  return LoadDefTypeListFrom(app->OptionsFilePath(), devType, key, list);
}

bool CDevCtlDoc::LoadFrameRateList(std::vector<std::string>& list) {
  return LoadDefTypeList(GetModelCodeText(), "FRAME_RATE", list);
}

bool CDevCtlDoc::LoadShutterList(std::vector<std::string>& list) {
  return LoadDefTypeList(GetModelCodeText(), "FRAME_RATE_SHUTTER" + GetRecRateText(), list);
}

bool CDevCtlDoc::LoadFrameSizeList(std::vector<std::string>& list) {
  return LoadDefTypeList(GetModelCodeText(), "FRAME_RATE_SIZE" + GetRecRateText(), list);
}

std::string CDevCtlDoc::GetDefaultNickname() {
  const std::string cid = TrimBlanks(GetCidText());
  const std::string model = TrimBlanks(GetModelCodeText());
  if (IDevDocApp* app = CurrentDevDocHosts().app) {
    CTormavexJdTbl table;
    if (table.Load(app->CameraTablePath())) {
      for (const CTormavexJdtblParam& entry : table.entries)
        if (TrimBlanks(entry.devType) == model && TrimBlanks(entry.cid) == cid) return entry.name;
    }
  }
  // The device type followed by the CID right-aligned in four places, padded with zeros.
  std::string padded = cid;
  if (padded.size() < 4) padded.insert(0, 4 - padded.size(), '0');
  return GetDeviceTypeText() + padded;
}

}  // namespace pelmora
