#pragma once
// The camera parameter file (".prm"): the recording parameters of several cameras. Section
// PARAM holds CAMCOUNT, section "REC_PARAM<n>" the parameters of camera n (from 0).

#include <set>
#include <string>
#include <vector>

#include "pelmora/settings/PlayRecParam.h"

namespace pelmora {

// The recording parameters of one camera, as texts except where said.
class CZeloParam {
 public:
  virtual ~CZeloParam() = default;

  std::string nickname;        // NICKNAME
  std::string ipAddress;       // IPADDRESS
  std::string devType;         // DEV_TYPE
  std::string drpVersion;      // DRP_VERSION
  std::string cid;             // CID
  std::string id;              // ID
  std::string frameRateText;   // FRAME_RATE_STR
  std::string frameSizeText;   // FRAME_SIZE_STR
  std::string enhance;         // ENHANCE
  std::string gamma;           // GAMMA
  std::string gain;            // GAIN
  std::string wb;              // WB
  std::string chroma;          // CHROMA
  std::string knee;            // KNEE
  std::string comment;         // COMMENT
  std::string shutter;         // SHUTTER
  std::string shutterValue;    // SHUTTER_VAL
  std::string trigger;         // TRIGGER
  std::string curSeg;          // CURSEG
  std::string estMode;         // ESTMODE
  int triggerValue = 0;        // TRIGGER_VAL
  std::string eventFrameEnable;  // EVTFRM_ENB of older files, used only while loading
  std::string lowLight;        // LOWLIGHT
  std::string recMethod;       // REC_METHOD
  std::string recBlockCount;   // REC_NUMBLK
  std::string lutSel;          // LUT_SEL
  int lutCustomMin = -1;       // LUT_CUSTOM_MIN
  int lutCustomMax = -1;       // LUT_CUSTOM_MAX
  int lutCustomGamma = -1;     // LUT_CUSTOM_GAMMA
  std::string sensorGain;      // SENSORGAIN

  // Whether the record holds the key's value: a record read from a file holds the keys its
  // section has (a missing key reads as an empty text or a number's default, which is no value
  // of the camera's); a record made in memory holds every key.
  bool Holds(const char* key) const { return !fromFile || fileKeys.count(key) != 0; }
  // Whether the key's text is a value to set: held, and neither empty nor "---".
  bool HoldsValue(const char* key, const std::string& text) const { return Holds(key) && pelmora::HoldsValue(text); }
  bool fromFile = false;
  std::set<std::string> fileKeys;  // upper case, as the keys are written
};

class CZeloParamFile {
 public:
  virtual ~CZeloParamFile() = default;

  // Writes CAMCOUNT and every record. The file is not emptied first: sections of a former,
  // longer list stay but are not read, since CAMCOUNT bounds the reading. False for an empty
  // path or when a write failed (lastError tells which).
  bool Save(const std::string& path);
  // Replaces the records with those of the file. False, records unchanged, for an empty path, a
  // CAMCOUNT below 1 or above kMaxParamFileCameras, or a read error.
  bool Load(const std::string& path);

  std::vector<CZeloParam> records;
  std::string fileName;
  std::string lastError;  // why the last Save or Load failed
};

}  // namespace pelmora
