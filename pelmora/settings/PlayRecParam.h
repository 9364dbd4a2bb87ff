#pragma once
// Playback parameters (section PLAY_PARAM) and the recording parameter file ".rec" (section
// REC_PARAM): a fixed list of text items, each under its own key of one section.

#include <string>
#include <vector>

#include "ulvolib/Utility/CParamFile.h"

namespace pelmora {

class CItemParamFile : public ulvo::CParamFile {
 public:
  // False when item n is empty or does not exist; otherwise copies it into `text`.
  bool GetItem(int n, std::string& text) const;
  // Replaces item n; ignored when it does not exist.
  void SetItem(int n, const std::string& text);
  int ItemCount() const { return static_cast<int>(keys_.size()); }
  // The key item n is stored under; empty when it does not exist.
  std::string KeyName(int n) const;
  const std::string& Section() const { return section_; }

  void Reset() override;
  // Writes every item as text under its key, in list order. False for an empty path or when a
  // write failed (lastError tells which).
  bool Save(const std::string& path) override;
  // Reads every item (missing keys read empty). False, with the items left as they were, for an
  // empty path, a path that is no readable plain file, or a file without this list's section.
  bool Load(const std::string& path) override;

  std::string lastError;  // why the last Save or Load failed
  // The keys of the items the camera did not take when the record was last sent to it.
  std::vector<std::string> unsetKeys;

 protected:
  CItemParamFile(const char* section, std::vector<const char*> keys);

 private:
  std::string section_;
  std::vector<const char*> keys_;
  std::vector<std::string> items_;
};

// An item text that stands for a value the camera does not have ("---"): sending it sets nothing,
// and that is no refusal.
bool IsNoValueText(const std::string& text);
// Whether a setting file's item text holds a value to set: an empty text (a key the file lacks
// or wrote empty) or "---" holds none, and the camera keeps its own setting.
bool HoldsValue(const std::string& text);
// Whether a setter's result for a setting file's item text is the camera's refusal: a failed
// set of a text that holds a value.
bool IsRefusedSetting(int result, const std::string& text);

class CPlayParam : public CItemParamFile {
 public:
  // NICKNAME, IPADDRESS, CID, ID, DEV_TYPE, DRP_VERSION, CHROMA, COMMENT, ENHANCE, GAIN, GAMMA,
  // KNEE, WB, BEGIN_TIME, END_TIME, CURSEG, TRGOFFSET.
  CPlayParam();
};

class CRecParam : public CItemParamFile {
 public:
  // NICKNAME, IPADDRESS, CID, ID, DEV_TYPE, DRP_VERSION, SCENE, EVTFRM_ENB, LOWLIGHT, CHROMA,
  // COMMENT, ENHANCE, FRAME_RATE_STR, FRAME_SIZE_STR, GAIN, GAMMA, KNEE, SHUTTER, SHUTTER_VAL,
  // TRIGGER, TRIGGER_VAL, WB, CURSEG, ESTMODE, LUT_SEL.
  CRecParam();
};

}  // namespace pelmora
