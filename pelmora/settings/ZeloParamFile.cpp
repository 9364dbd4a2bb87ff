#include "pelmora/settings/ZeloParamFile.h"

#include <cerrno>
#include <cstring>
#include <exception>

#include "pelmora/settings/ConnectParam.h"
#include "ulvolib/Utility/IniFile.h"

namespace pelmora {

namespace {

// The text fields in the order they are written; the order they are read differs (below).
struct TextKey {
  const char* key;
  std::string CZeloParam::*member;
};

const TextKey kWriteHead[] = {
    {"NICKNAME", &CZeloParam::nickname},      {"IPADDRESS", &CZeloParam::ipAddress},
    {"DEV_TYPE", &CZeloParam::devType},       {"DRP_VERSION", &CZeloParam::drpVersion},
    {"CID", &CZeloParam::cid},                {"ID", &CZeloParam::id},
    {"FRAME_RATE_STR", &CZeloParam::frameRateText}, {"FRAME_SIZE_STR", &CZeloParam::frameSizeText},
    {"TRIGGER", &CZeloParam::trigger}};
const TextKey kWriteMiddle[] = {
    {"SHUTTER", &CZeloParam::shutter},   {"SHUTTER_VAL", &CZeloParam::shutterValue},
    {"COMMENT", &CZeloParam::comment},   {"WB", &CZeloParam::wb},
    {"GAIN", &CZeloParam::gain},         {"GAMMA", &CZeloParam::gamma},
    {"ENHANCE", &CZeloParam::enhance},   {"CHROMA", &CZeloParam::chroma},
    {"KNEE", &CZeloParam::knee},         {"LOWLIGHT", &CZeloParam::lowLight},
    {"CURSEG", &CZeloParam::curSeg},     {"ESTMODE", &CZeloParam::estMode}};

class Writer {
 public:
  Writer(const std::string& path, std::string& error) : ini_(path), error_(error) {}
  void Text(const std::string& section, const char* key, const char* value) {
    if (!ini_.WriteString(section.c_str(), key, value)) Fail(section, key);
  }
  void Int(const std::string& section, const char* key, int value) {
    if (!ini_.WriteInt(section.c_str(), key, value)) Fail(section, key);
  }
  bool ok() const { return ok_; }

 private:
  void Fail(const std::string& section, const char* key) {
    if (ok_) error_ = ini_.path() + ": cannot write " + section + "/" + key + ": " + std::strerror(errno);
    ok_ = false;
  }
  ulvo::WIniFile ini_;
  std::string& error_;
  bool ok_ = true;
};

void WriteRecord(Writer& w, const std::string& s, const CZeloParam& p) {
  for (const TextKey& k : kWriteHead) w.Text(s, k.key, (p.*k.member).c_str());
  w.Int(s, "TRIGGER_VAL", p.triggerValue);
  for (const TextKey& k : kWriteMiddle) w.Text(s, k.key, (p.*k.member).c_str());
  // The event-frame switch of older files is replaced by the recording method.
  w.Text(s, "EVTFRM_ENB", nullptr);
  w.Text(s, "REC_METHOD", p.recMethod.c_str());
  w.Text(s, "REC_NUMBLK", p.recBlockCount.c_str());
  w.Text(s, "LUT_SEL", p.lutSel.c_str());
  w.Int(s, "LUT_CUSTOM_MIN", p.lutCustomMin);
  w.Int(s, "LUT_CUSTOM_MAX", p.lutCustomMax);
  w.Int(s, "LUT_CUSTOM_GAMMA", p.lutCustomGamma);
  w.Text(s, "SENSORGAIN", p.sensorGain.c_str());
}

// Every key a record reads; the keys of its section that are among them are the keys it holds.
const char* const kReadKeys[] = {"NICKNAME", "IPADDRESS", "DEV_TYPE", "DRP_VERSION", "CID", "ID",
                                 "FRAME_RATE_STR", "FRAME_SIZE_STR", "TRIGGER", "SHUTTER", "SHUTTER_VAL",
                                 "COMMENT", "WB", "GAIN", "GAMMA", "ENHANCE", "CHROMA", "KNEE", "TRIGGER_VAL",
                                 "EVTFRM_ENB", "LOWLIGHT", "CURSEG", "ESTMODE", "REC_METHOD", "REC_NUMBLK",
                                 "LUT_SEL", "LUT_CUSTOM_MIN", "LUT_CUSTOM_MAX", "LUT_CUSTOM_GAMMA", "SENSORGAIN"};

CZeloParam ReadRecord(const ulvo::RIniFile& ini, const std::string& section) {
  CZeloParam p;
  const char* s = section.c_str();
  const auto text = [&](const char* key) { return ini.GetString(s, key, ""); };
  // A value no file line can hold tells a missing key from one written empty.
  constexpr const char* kMissing = "\n";
  p.fromFile = true;
  for (const char* key : kReadKeys)
    if (ini.GetString(s, key, kMissing) != kMissing) p.fileKeys.insert(key);
  p.nickname = text("NICKNAME");
  p.ipAddress = text("IPADDRESS");
  p.devType = text("DEV_TYPE");
  p.drpVersion = text("DRP_VERSION");
  p.cid = text("CID");
  p.id = text("ID");
  p.frameRateText = text("FRAME_RATE_STR");
  p.frameSizeText = text("FRAME_SIZE_STR");
  p.trigger = text("TRIGGER");
  p.shutter = text("SHUTTER");
  p.shutterValue = text("SHUTTER_VAL");
  p.comment = text("COMMENT");
  p.wb = text("WB");
  p.gain = text("GAIN");
  p.gamma = text("GAMMA");
  p.enhance = text("ENHANCE");
  p.chroma = text("CHROMA");
  p.knee = text("KNEE");
  p.triggerValue = ini.GetInt(s, "TRIGGER_VAL", 0);
  p.eventFrameEnable = text("EVTFRM_ENB");
  p.lowLight = text("LOWLIGHT");
  p.curSeg = text("CURSEG");
  p.estMode = text("ESTMODE");
  p.recMethod = text("REC_METHOD");
  p.recBlockCount = text("REC_NUMBLK");
  // Files of the older layout mark event recording with EVTFRM_ENB alone.
  if (p.eventFrameEnable == "TRUE" && p.recMethod.empty()) {
    p.recMethod = "EVENT";
    p.recBlockCount = "1";
  }
  p.eventFrameEnable.clear();
  if (p.recBlockCount.empty()) {
    p.recBlockCount = p.recMethod.find("MULTI") != std::string::npos ? "1" : "2";
  }
  p.lutSel = text("LUT_SEL");
  p.lutCustomMin = ini.GetInt(s, "LUT_CUSTOM_MIN", 0);
  p.lutCustomMax = ini.GetInt(s, "LUT_CUSTOM_MAX", 0);
  p.lutCustomGamma = ini.GetInt(s, "LUT_CUSTOM_GAMMA", 0);
  p.sensorGain = text("SENSORGAIN");
  return p;
}

}  // namespace

bool CZeloParamFile::Save(const std::string& path) {
  lastError.clear();
  if (path.empty()) {
    lastError = "no file name";
    return false;
  }
  fileName = path;
  Writer w(path, lastError);
  w.Int("PARAM", "CAMCOUNT", static_cast<int>(records.size()));
  for (std::size_t n = 0; n < records.size(); ++n) {
    WriteRecord(w, "REC_PARAM" + std::to_string(n), records[n]);
  }
  return w.ok();
}

bool CZeloParamFile::Load(const std::string& path) {
  lastError.clear();
  if (path.empty()) {
    lastError = "no file name";
    return false;
  }
  fileName = path;
  try {
    const ulvo::RIniFile ini(path);
    const int count = ini.GetInt("PARAM", "CAMCOUNT", 0);
    if (count < 1 || count > kMaxParamFileCameras) {
      lastError = path + ": PARAM/CAMCOUNT " + std::to_string(count) +
                  (count < 1 ? " names no camera" : " is above the limit of " +
                                                        std::to_string(kMaxParamFileCameras) +
                                                        " cameras");
      return false;
    }
    std::vector<CZeloParam> loaded;
    loaded.reserve(static_cast<std::size_t>(count));
    for (int n = 0; n < count; ++n) loaded.push_back(ReadRecord(ini, "REC_PARAM" + std::to_string(n)));
    records = std::move(loaded);
  } catch (const std::exception& e) {
    lastError = path + ": " + e.what();
    return false;
  }
  return true;
}

}  // namespace pelmora
