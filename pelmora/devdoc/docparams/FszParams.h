#pragma once
// Frame settings of the QV-series camera documents as values that can be compared, corrected,
// applied and restored: the recording rate, size and shutter (CamFszParam and its tagged
// subclasses), the whole frame state of one camera (OneCamFszParam), the variable-frame-rate
// pair (QVTRecParam), and the snapshots a frame-setting dialog takes of every camera when it
// opens and restores when the user cancels.
//
// Every value is read from and written to a camera document through its operations. Writers
// go on with the other cameras when one refuses and answer false then.

#include <cstdint>
#include <string>
#include <vector>

namespace pelmora {

class CDevCtlDoc;

// Decimal prefix of a text (the pixel depth of "10bit"); 0 without digits.
int32_t DecimalPrefix(const std::string& text);

class CamFszParam {
 public:
  CamFszParam() = default;
  CamFszParam(int custom, int32_t rate, int32_t width, int32_t height,
              const std::string& shutterText);
  CamFszParam(const CamFszParam&) = default;
  CamFszParam& operator=(const CamFszParam& other);
  virtual ~CamFszParam() = default;

  // Writes the setting when the camera's present one differs; false when the camera refused.
  virtual bool ApplyTo(CDevCtlDoc* doc) const;
  virtual bool ApplyShutterTo(CDevCtlDoc* doc) const;

  bool operator==(const CamFszParam& other) const;
  bool operator!=(const CamFszParam& other) const { return !(*this == other); }

  bool SetText(int custom, const std::string& rateText, const std::string& sizeText,
               const std::string& shutterText);
  bool SetValue(int custom, int32_t rate, int32_t width, int32_t height,
                const std::string& shutterText);
  std::string GetRateText() const { return rateText; }
  std::string GetSizeText() const { return sizeText; }
  std::string GetShutterText() const { return shutterText; }

  bool ReadFrom(CDevCtlDoc* doc);
  bool ReadCustomFrom(CDevCtlDoc* doc);

  // Corrections for the trigger-reset area rule; the corrected setting goes to out and the
  // result tells whether it differs from this one.
  bool AdjustCustom(int depth, CamFszParam& out) const;
  bool AdjustStandard(CDevCtlDoc* doc, int depth, CamFszParam& out) const;
  bool Adjust(CDevCtlDoc* doc, int depth, CamFszParam& out) const;

  int custom = 0;
  std::string rateText;
  std::string sizeText;
  int32_t rate = 0;
  int32_t width = 0;
  int32_t height = 0;
  std::string shutterText;
};

// A proposal of the frame-straddling check for one camera.
class WarningPIVFsz : public CamFszParam {
 public:
  CDevCtlDoc* doc = nullptr;
};

// Values of the trigger-reset check.
class CamFszParamTrigSync : public CamFszParam {};

struct TrigSyncFszEntry {
  CDevCtlDoc* doc = nullptr;
  CamFszParamTrigSync before;
  CamFszParamTrigSync after;
};

class TrigSyncFszList {
 public:
  void Add(CDevCtlDoc* doc, const CamFszParamTrigSync& before, const CamFszParamTrigSync& after);
  int GetCount() const { return static_cast<int>(entries_.size()); }
  bool IsChanged(int index) const;
  CDevCtlDoc* GetDoc(int index) const;
  const CamFszParamTrigSync* GetAfter(int index) const;
  void Clear() { entries_.clear(); }
  // Writes the changed entries in order; the documents that took their setting go to
  // changed. False when any camera refused (the others are still written).
  bool ApplyChanged(std::vector<CDevCtlDoc*>& changed) const;

 private:
  std::vector<TrigSyncFszEntry> entries_;
};

class WarningPIVFszList {
 public:
  void Add(const WarningPIVFsz& record) { records_.push_back(record); }
  int GetCount() const { return static_cast<int>(records_.size()); }
  const WarningPIVFsz& operator[](int index) const { return records_[static_cast<size_t>(index)]; }
  int CopyTo(std::vector<WarningPIVFsz>& out) const {
    out = records_;
    return GetCount();
  }
  void Clear() { records_.clear(); }

 private:
  std::vector<WarningPIVFsz> records_;
};

class OneCamFszParam {
 public:
  explicit OneCamFszParam(CDevCtlDoc* doc) : doc(doc) {}
  OneCamFszParam(const OneCamFszParam&) = default;
  virtual ~OneCamFszParam() = default;

  virtual bool Read();
  // Puts the snapshot back; false when the camera refused a part (the rest is still sent).
  virtual bool Apply();

  CDevCtlDoc* doc;
  CamFszParam current;
  CamFszParam customFrame;
  std::string trecRateText;
  int32_t triggerValue = 0;
};

class QVTRecParam {
 public:
  explicit QVTRecParam(CDevCtlDoc* doc) : doc(doc) { Read(); }
  QVTRecParam(const QVTRecParam&) = default;
  virtual ~QVTRecParam() = default;

  bool Read() { return ReadFrom(doc); }
  bool ReadFrom(CDevCtlDoc* source);
  bool Apply() const;

  CDevCtlDoc* doc;
  std::string trecSwitchText;
  std::string trecRateText;
};

class QVCancelFszParam {
 public:
  explicit QVCancelFszParam(const std::vector<CDevCtlDoc*>& documents);
  virtual ~QVCancelFszParam() = default;

  bool Refresh();
  bool IsUnchanged(int index) const;
  bool FindStraddlingFix(int32_t& rate, int32_t& width, int32_t& height) const;
  bool FixForStraddling();
  bool ApplyCustomToQv8(int32_t rate, int32_t width, int32_t height);
  // Puts back every changed camera once; false when any camera refused a part.
  bool Restore();

  int GetCount() const { return static_cast<int>(cameras_.size()); }
  const OneCamFszParam& GetCamera(int index) const { return cameras_[static_cast<size_t>(index)]; }

 private:
  std::vector<OneCamFszParam> cameras_;
  std::vector<QVTRecParam> trec_;
};

class QVCancelTRecParam {
 public:
  explicit QVCancelTRecParam(const std::vector<CDevCtlDoc*>& documents);
  virtual ~QVCancelTRecParam() = default;
  bool Refresh();
  int GetCount() const { return static_cast<int>(items_.size()); }
  const QVTRecParam& Get(int index) const { return items_[static_cast<size_t>(index)]; }

 private:
  std::vector<QVTRecParam> items_;
};

}  // namespace pelmora
