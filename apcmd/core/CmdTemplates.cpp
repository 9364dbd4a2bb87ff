#include "apcmd/core/CmdTemplates.h"

namespace qvapcmd {

const std::vector<std::string>& CommandTemplates() {
  static const std::vector<std::string> templates = {
      "STOP -1",
      "VIEW -1",
      "ARM -1",
      "REC -1",
      "PLAY -1",
      "LOOP -1",
      "UPDATE_DRIVE",
      "SAVE M1",
      "YCSAVE M1",
      "WAITMODE STOP -1",
      "SLEEP 0",
      "JUMP 0",
      "TIMEOUT 0",
      "CFRM 0 TRIG 0",
      "PLAYFRMRANGE 0 TRIG -100 TRIG 10",
      "SAVEFRMRANGE 0 TRIG -100 TRIG 10",
      "PLAYRATE 30",
      "CSEG 1",
      "CSEGINC NORMAL",
      "CAMSEL_VIDEO 1 00000001",
      "CAMSEL_CMD 1",
  };
  return templates;
}

bool IsModeCommand(const std::string& name) {
  return name == "STOP" || name == "VIEW" || name == "ARM" || name == "REC" || name == "PLAY" || name == "LOOP";
}

const std::map<std::string, int>& DescriptionIds() {
  static const std::map<std::string, int> ids = {
      {"STOP", 30},  {"VIEW", 30},         {"ARM", 30},          {"REC", 30},           {"PLAY", 30},
      {"LOOP", 30},  {"UPDATE_DRIVE", 31}, {"SAVE", 32},         {"YCSAVE", 33},        {"WAITMODE", 34},
      {"SLEEP", 35}, {"JUMP", 36},         {"TIMEOUT", 37},      {"CFRM", 38},          {"PLAYFRMRANGE", 39},
      {"SAVEFRMRANGE", 40}, {"PLAYRATE", 41}, {"CSEG", 42},      {"CSEGINC", 43},       {"CAMSEL_VIDEO", 44},
      {"CAMSEL_CMD", 45},
  };
  return ids;
}

const std::map<std::string, int>& HelpIds() {
  static const std::map<std::string, int> ids = {
      {"STOP", 46},  {"VIEW", 46},    {"ARM", 46},          {"REC", 46},          {"PLAY", 46},
      {"LOOP", 46},  {"SAVE", 47},    {"YCSAVE", 47},       {"WAITMODE", 48},     {"SLEEP", 49},
      {"JUMP", 50},  {"TIMEOUT", 51}, {"CFRM", 52},         {"PLAYFRMRANGE", 53}, {"SAVEFRMRANGE", 54},
      {"PLAYRATE", 55}, {"CSEG", 56}, {"CSEGINC", 57},      {"CAMSEL_VIDEO", 58}, {"CAMSEL_CMD", 59},
  };
  return ids;
}

}  // namespace qvapcmd
