#include "jd_pkvd_fc/fc/F2JdFcParams.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cctype>

#include "ulvolib/Utility/DebugOutput.h"
#include "ulvolib/Utility/IniFile.h"
#include "ulvolib/Utility/PathUtil.h"

namespace jd_pkvd_fc {

namespace {

// One field of the record with its ini section, key and default.
struct Entry {
  int32_t F2JdFcParams::*field;
  const char* section;
  const char* key;
  int32_t def;
};

constexpr Entry kEntries[] = {
    {&F2JdFcParams::sensorOffsetX, "Sensor", "Offs.X", 1},
    {&F2JdFcParams::sensorOffsetY, "Sensor", "Offs.Y", 0},
    {&F2JdFcParams::dbGain0, "DbGain", "0", 10},
    {&F2JdFcParams::dbGain6, "DbGain", "6", 20},
    {&F2JdFcParams::dbGain12, "DbGain", "12", 40},
    {&F2JdFcParams::dbGainDenom, "DbGain", "D", 10},
    {&F2JdFcParams::inGainR, "InputGain", "R", 100},
    {&F2JdFcParams::inGainG, "InputGain", "G", 100},
    {&F2JdFcParams::inGainB, "InputGain", "B", 100},
    {&F2JdFcParams::inGainDenom, "InputGain", "D", 100},
    {&F2JdFcParams::yGainDenom, "YGain", "D", 64},
    {&F2JdFcParams::yGain, "YGain", "Y", 64},
    {&F2JdFcParams::setupR, "Setup", "R", 15},
    {&F2JdFcParams::setupG, "Setup", "G", 15},
    {&F2JdFcParams::setupB, "Setup", "B", 15},
    {&F2JdFcParams::setupY, "Setup", "Y", 0},
    {&F2JdFcParams::offsetPresetR, "Offset", "R", 0},
    {&F2JdFcParams::offsetPresetG, "Offset", "G", 0},
    {&F2JdFcParams::offsetPresetB, "Offset", "B", 0},
    {&F2JdFcParams::crGain, "CyGain", "R", 100},
    {&F2JdFcParams::crClip, "CyClip", "R", 0},
    {&F2JdFcParams::cbGain, "CyGain", "B", 100},
    {&F2JdFcParams::cbClip, "CyClip", "B", 0},
};

// Folder (with trailing '/') of the module that holds this code: the conversion server's
// library, or the program itself when the engine is linked into it.
std::string ownModuleFolder() {
  Dl_info info{};
  if (dladdr(reinterpret_cast<const void*>(&ownModuleFolder), &info) == 0 ||
      info.dli_fname == nullptr)
    return {};
  const std::string path = info.dli_fname;
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string joinFolder(const std::string& folder, const std::string& name) {
  if (folder.empty() || folder.back() == '/') return folder + name;
  return folder + "/" + name;
}

}  // namespace

bool F2JdFcParams::IsUsableDeviceType(const std::string& deviceType) {
  for (const unsigned char c : deviceType)
    if (!std::isalnum(c) && c != ' ' && c != '_') return false;
  return true;
}

std::string F2JdFcParams::FileName(const std::string& deviceType) {
  return "JdFcParam." + deviceType;
}

void F2JdFcParams::SetDefaults() {
  for (const Entry& e : kEntries) this->*e.field = e.def;
  dbGainCustom = dbGain0;
  offsetR = offsetPresetR;
  offsetG = offsetPresetG;
  offsetB = offsetPresetB;
}

bool F2JdFcParams::Load(const std::string& deviceType) {
  return LoadFromFolders(deviceType, {ulvo::GetModuleFolder(), ownModuleFolder()});
}

bool F2JdFcParams::LoadFromFolders(const std::string& deviceType,
                                   const std::vector<std::string>& folders) {
  if (!IsUsableDeviceType(deviceType) || folders.empty()) {
    ulvo::DebugOutput("jdFC parameter file: none for device type\n");
    SetDefaults();
    return false;
  }
  const std::string name = FileName(deviceType);
  std::string path;
  bool found = false;
  for (const std::string& folder : folders) {
    if (folder.empty()) continue;
    path = joinFolder(folder, name);
    if (::access(path.c_str(), R_OK) == 0) {
      found = true;
      break;
    }
  }
  if (!found) {
    // Nothing readable: the last name tried stands for the defaults.
    ulvo::DebugOutput("jdFC parameter file:%s\n", path.c_str());
    SetDefaults();
    return false;
  }
  ulvo::DebugOutput("jdFC parameter file:%s\n", path.c_str());
  const ulvo::RIniFile ini(path);
  for (const Entry& e : kEntries) this->*e.field = ini.GetInt(e.section, e.key, e.def);
  // The sensor offsets name a phase of the two-by-two colour-filter pattern: only their parity
  // counts, so any value a file holds is kept as the phase 0 or 1 it names.
  sensorOffsetX &= 1;
  sensorOffsetY &= 1;
  dbGainCustom = dbGain0;
  offsetR = offsetPresetR;
  offsetG = offsetPresetG;
  offsetB = offsetPresetB;
  return true;
}

}  // namespace jd_pkvd_fc
