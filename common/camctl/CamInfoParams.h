#pragma once
// Camera information records of the multi-port cameras: the port layout (L_POINFO), the camera
// information (G_CAMINFO), the extended configuration (G_CAMCFGEX) and the heads of the
// recording in camera memory (P_CAMINFO), each parsed from the camera's parameter text into a
// list of entries, with the grouping and look-ups built on them.

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace pelmora {

// One entry of an information text.
struct CQV5CamParam {
  int32_t valid = 0;
  int32_t unit = -1;
  int32_t port = -1;
  std::string type;
  int32_t id = -1;
  int32_t value = -1;
  std::vector<int32_t> ports;  // filled by the grouping operations
  std::string timeText;
  int32_t scene = -1;          // P_CAMINFO only
};

// A set of distinct integers; Add tells whether the value was new.
class CSameDataCheck {
 public:
  CSameDataCheck() = default;
  virtual ~CSameDataCheck() = default;
  bool Add(long value) { return values_.insert(value).second; }
  size_t Count() const { return values_.size(); }

 private:
  std::set<long> values_;
};

// True when the text, trimmed of white space, is "NONE", "P1V1", "B1S4" or "P2V2".
bool IsKnownHeadType(const std::string& text);
// Whether one ','-separated entry of an information text is a head record as the records read
// it: trimmed, split at single blanks into exactly `count` fields, a known head type in field
// `typeIndex`.
bool IsReadableInfoEntry(const std::string& entry, size_t count, size_t typeIndex);

// A G_CAMCFGEX text made from the G_CAMINFO and L_POINFO texts: one entry per L_POINFO port,
// "i i NONE 0 0" unless G_CAMINFO has an entry for that port. Every entry ends with ',' so that
// the text reads back with all its entries. Empty when either text is empty.
std::string BuildCamcfgExText(const std::string& camInfo, const std::string& poInfo);
// The same as the setting dialogs take it: the default configuration of a camera whose own
// configuration text is missing.
inline std::string BuildDefaultCamCfgExText(const std::string& camInfo, const std::string& poInfo) {
  return BuildCamcfgExText(camInfo, poInfo);
}

class CBaseInfoParam {
 public:
  CBaseInfoParam() = default;
  CBaseInfoParam(const CBaseInfoParam&) = default;
  CBaseInfoParam& operator=(const CBaseInfoParam&) = default;
  virtual ~CBaseInfoParam() = default;

  virtual int GetCount() const { return static_cast<int>(items_.size()); }
  virtual CQV5CamParam& GetAt(int index) { return items_.at(static_cast<size_t>(index)); }
  virtual const CQV5CamParam& GetAt(int index) const { return items_.at(static_cast<size_t>(index)); }
  virtual const std::string& GetName() const { return name_; }
  virtual const std::string& GetIdText() const { return idText_; }
  virtual const std::string& GetModeText() const { return modeText_; }
  virtual const std::string& GetSourceText() const { return sourceText_; }
  virtual void SetName(const std::string& text) { name_ = text; }
  virtual void SetIdText(const std::string& text) { idText_ = text; }
  virtual void SetModeText(const std::string& text) { modeText_ = text; }
  // Fills `item` from one entry text; the item's valid flag tells whether it was accepted.
  virtual void ParseEntry(const std::string& entry, CQV5CamParam& item) const = 0;
  virtual int CountDistinctIds() const;
  virtual bool FindDuplicateIds(std::vector<CQV5CamParam>& out) const;
  virtual void GetGroups(std::vector<CQV5CamParam>& out) const;
  virtual void SetText(const std::string& text);
  void ParseText(const std::string& text) { SetText(text); }
  // The records with each multi-port head merged into one that lists its ports.
  void GetGroupedList(std::vector<CQV5CamParam>& out) const { GetGroups(out); }
  virtual const std::vector<CQV5CamParam>& GetItems() const { return items_; }
  virtual int GetExtra() const { return 0; }
  virtual int FindIdByPort(int port) const;
  virtual int FindPortById(int id, const std::string& type) const;

  int32_t IsMixed() const { return mixed_; }

 protected:
  // Appends the valid entries of `entries` and sets the mixed flag.
  void TakeEntries(const std::vector<std::string>& entries, size_t count);

  std::vector<CQV5CamParam> items_;
  std::string name_;
  std::string idText_;
  std::string modeText_;
  int32_t mixed_ = 0;
  std::string sourceText_;
};

// L_POINFO (1564): port, head type, head id, value.
class CPoInfoParam : public CBaseInfoParam {
 public:
  CPoInfoParam() = default;
  explicit CPoInfoParam(const std::string& text) { SetText(text); }
  void ParseEntry(const std::string& entry, CQV5CamParam& item) const override;
  void GetGroups(std::vector<CQV5CamParam>& out) const override;
};

// G_CAMINFO (1100): unit, port, head type, id, value; "NONE" entries are dropped.
class CCamInfoParam : public CBaseInfoParam {
 public:
  CCamInfoParam() = default;
  explicit CCamInfoParam(const std::string& text) { SetText(text); }
  void ParseEntry(const std::string& entry, CQV5CamParam& item) const override;
};

// G_CAMCFGEX (1103): as G_CAMINFO, "NONE" entries kept.
class CCamcfgExParam : public CCamInfoParam {
 public:
  CCamcfgExParam() = default;
  explicit CCamcfgExParam(const std::string& text) { SetText(text); }
  void ParseEntry(const std::string& entry, CQV5CamParam& item) const override;
  int GetExtra() const override { return extra_; }
  virtual void SetExtra(int value) { extra_ = value; }
  // The extra value is the records' editable flag.
  bool IsEditable() const { return GetExtra() != 0; }
  void SetEditable(bool editable) { SetExtra(editable ? 1 : 0); }

 private:
  int32_t extra_ = 1;
};

// P_CAMINFO (3073): "N/entry/entry..." with port, head type, camera number, scene, date, time.
class CPCamInfoParam : public CBaseInfoParam {
 public:
  CPCamInfoParam() = default;
  explicit CPCamInfoParam(const std::string& text) { SetText(text); }
  void ParseEntry(const std::string& entry, CQV5CamParam& item) const override;
  void GetGroups(std::vector<CQV5CamParam>& out) const override;
  void SetText(const std::string& text) override;
  int32_t GetEntryCount() const { return entryCount_; }

 private:
  int32_t entryCount_ = -1;
};

}  // namespace pelmora
