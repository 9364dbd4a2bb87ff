#include "pelmora/devdoc/DefTypeList.h"

#include <algorithm>

#include "common/CameraTable.h"
#include "pelmora/devdoc/DevCtlDoc.h"
#include "platform/profile/profile.h"

namespace pelmora {

std::vector<std::string> SplitCommaList(const std::string& text) {
  std::vector<std::string> list;
  size_t pos = 0;
  while (pos < text.size()) {
    if (text[pos] == ',') {
      ++pos;
      continue;
    }
    const size_t comma = text.find(',', pos);
    const size_t end = comma == std::string::npos ? text.size() : comma;
    list.push_back(text.substr(pos, end - pos));
    pos = end;
  }
  return list;
}

std::string TrimBlanks(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  const size_t last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

bool LoadDefTypeListFrom(const std::string& iniPath, const std::string& devType,
                         const std::string& key, std::vector<std::string>& list) {
  namespace profile = platform::profile;
  const int count =
      std::min(profile::getInt(iniPath, "DEFINE_DEFTYPE", "COUNT", 0), kMaxDefTypeTables);
  const std::string type = TrimBlanks(devType);
  std::string section;
  for (int i = 0; i < count && section.empty(); ++i) {
    const std::string name = "TBL" + std::to_string(i);
    const std::string types =
        profile::getString(iniPath, "DEFINE_DEFTYPE", name.c_str(), "", kDefTypeTextLength);
    if (types.empty()) continue;
    for (const std::string& entry : SplitCommaList(types))
      if (TrimBlanks(entry) == type) section = name;
  }
  if (section.empty()) return false;
  const std::string text =
      profile::getString(iniPath, section.c_str(), key.c_str(), "", kDefTypeTextLength);
  if (text.empty()) return false;
  std::vector<std::string> entries = SplitCommaList(text);
  if (entries.empty()) return false;
  list = std::move(entries);
  return true;
}

// ---- the document's users ----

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
  std::string padded = GetCidText();
  if (padded.size() < 4) padded.insert(0, 4 - padded.size(), '0');
  return GetDeviceTypeText() + padded;
}

}  // namespace pelmora
