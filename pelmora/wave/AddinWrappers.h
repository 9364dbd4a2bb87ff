#pragma once
// Typed wrappers of an add-in's function table: one method per entry, and a neutral answer
// without a call when the entry is empty. A wrapper neither makes nor frees its table; the
// table belongs to the add-in and outlives every wrapper.

#include <string>

#include "addin/common/AcqTable.h"
#include "addin/common/WaveFileTable.h"

namespace pelmora {

class AIWBase {
 public:
  virtual ~AIWBase() = default;
  void SetTable(addin::AIHFT table) { table_ = table; }
  addin::AIHFT Table() const { return table_; }
  // The table is set and its word 0 is the wrapper's entry count.
  virtual bool IsValid() const;
  virtual int GetProcCount() const = 0;

 protected:
  template <class Fn>
  Fn Proc(int entry) const {
    return addin::HftProc<Fn>(table_, entry);
  }

 private:
  addin::AIHFT table_ = nullptr;
};

// A wave-file table (WFIO, kind 109, 22 entries).
class AIWio : public AIWBase {
 public:
  explicit AIWio(addin::AIHFT table = nullptr) { SetTable(table); }
  int GetProcCount() const override { return addin::kWioEntryCount; }
  // Also entries 1 and 2 answer non-empty texts.
  bool IsValid() const override;

  const char* GetExtension() const;                        // 1; null
  const char* GetFilter() const;                           // 2; null
  addin::WioHandle Open(const std::string& path) const;    // 3; null
  int GetBlockCount(addin::WioHandle h) const;             // 4; 0
  int GetBlockDataSize(addin::WioHandle h, int i) const;   // 5; 0
  int ReadBlockData(addin::WioHandle h, int i, void* buffer) const;  // 6; 0
  int GetItemCount(addin::WioHandle h) const;              // 7; 0
  int GetItemSize(addin::WioHandle h, int i) const;        // 8; -1
  int ReadItem(addin::WioHandle h, int i, void* buffer) const;  // 9; 0
  // 16: a text in host memory that the caller frees with AIFreeMem; null.
  char* GetStringProperty(addin::WioHandle h, const char* section, const char* key) const;
  int SetStringProperty(addin::WioHandle h, const char* section, const char* key, const char* value) const;  // 19; 0
  int Close(addin::WioHandle h) const;                     // 20; 0
  int WriteRange(const std::string& path, const addin::WaveWriteRequest* set, double t0, double t1) const;  // 21; 0
  int Write(const std::string& path, const addin::WaveWriteRequest* set) const;  // 22; 0
};

// An acquisition table (WACQ, kind 107, 28 entries) with the manager-started flag; deleting a
// wrapper whose manager was started ends it.
class AIWAcq : public AIWBase {
 public:
  explicit AIWAcq(addin::AIHFT table = nullptr) { SetTable(table); }
  ~AIWAcq() override;
  int GetProcCount() const override { return addin::kAcqEntryCount; }

  int InitManager();                                        // 3; sets the flag first; 0
  int TermManager();                                        // 4; clears the flag first; 0
  bool ManagerStarted() const { return started_; }
  int GetDeviceTypeCount() const;                           // 5; 0
  const char* GetDeviceTypeName(int index) const;           // 6; null
  void SetSettingsPath(const std::string& path) const;      // 7
  int Configure(int count, addin::AcqDeviceUse* devices) const;  // 8; -1
  addin::AcqDevice OpenDevice(const std::string& name) const;    // 9; null
  int CloseDevice(addin::AcqDevice device) const;           // 10; always 0
  void Notify(addin::AcqDevice device, int code) const;     // 11
  int Prepare(addin::AcqDevice device) const;               // 12; 0
  void WriteOutputLine(addin::AcqDevice device) const;      // 13
  int Collect(addin::AcqDevice device) const;               // 14; 0
  int LoadDeviceSettings(addin::AcqDevice device, const std::string& path) const;  // 15; 0
  int SaveDeviceSettings(addin::AcqDevice device, const std::string& path) const;  // 16; 0
  int GetBlockSize(addin::AcqDevice device) const;          // 18; 0
  int ReadBlock(addin::AcqDevice device, void* buffer) const;  // 19; 0
  int CheckDevice(addin::AcqDevice device) const;           // 20; 0
  void ResetCameraTable(int count) const;                   // 21
  void SetCameraEntry(int index, const addin::CameraTimingEntry* entry) const;  // 28

 private:
  bool started_ = false;
};

}  // namespace pelmora
