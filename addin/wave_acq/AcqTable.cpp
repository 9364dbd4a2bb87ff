// The WACQ table's entries: plain functions over the current device manager.
#include <cstring>

#include "addin/common/AcqTable.h"
#include "addin/wave_acq/Quillon.h"

namespace quillon {

namespace {

using addin::AcqDevice;
using addin::CameraTimingEntry;

AdDevMgr* Mgr() { return State().current; }
AdDev* Dev(AcqDevice handle) { return Mgr() != nullptr ? Mgr()->Find(handle) : nullptr; }

extern "C" {

const char* QlnGetText() { return ""; }

int QlnInitManager() {
  CQuillonApp& s = State();
  s.current = s.defaultManager.get();
  return s.current != nullptr && s.current->EnumerateBoards() > 0 ? 1 : 0;
}

int QlnReleaseManager() { return 1; }

int QlnGetDeviceTypeCount() { return Mgr() ? static_cast<int>(Mgr()->DeviceTypes().size()) : -1; }

const char* QlnGetDeviceTypeName(int index) {
  if (!Mgr()) return nullptr;
  const std::string* name = Mgr()->TypeName(index);
  return name != nullptr ? name->c_str() : nullptr;
}

int QlnSetSettingsPath(const char* path) {
  if (!Mgr()) return 0;
  Mgr()->SetSettingsPath(path != nullptr ? path : "");
  return 1;
}

int QlnConfigure(int count, addin::AcqDeviceUse* entries) { return Mgr() ? Mgr()->Configure(count, entries) : -1; }

AcqDevice QlnOpenDevice(const char* board) {
  if (!Mgr() || board == nullptr) return nullptr;
  return Mgr()->OpenDevice(board);
}

int QlnCloseDevice(AcqDevice device) { return Mgr() ? Mgr()->CloseDevice(device) : 0; }

void QlnNotify(AcqDevice device, int code) {
  AdDev* d = Dev(device);
  if (d != nullptr && (code & 0xFFFF) == addin::kAcqEventRecordingEnded) d->CamRecEnd();
}

int QlnPrepare(AcqDevice device) {
  AdDev* d = Dev(device);
  return d != nullptr ? Mgr()->Prepare(d) : 0;
}

int QlnWriteOutputLine(AcqDevice device) {
  AdDev* d = Dev(device);
  return d != nullptr ? d->SetOutputActive() : 0;
}

int QlnCollect(AcqDevice device) {
  AdDev* d = Dev(device);
  if (d == nullptr) return 0;
  d->Collect();
  return 1;
}

int QlnLoadDeviceSettings(AcqDevice device, const char* path) {
  AdDev* d = Dev(device);
  if (d == nullptr || path == nullptr || !IsAcceptedPath(path)) return 0;
  return d->LoadSettings(path);
}

int QlnSaveDeviceSettings(AcqDevice device, const char* path) {
  AdDev* d = Dev(device);
  if (d == nullptr || path == nullptr) return 0;
  return d->SaveSettings(path);
}

int QlnConfigureDevice(AcqDevice device) {
  AdDev* d = Dev(device);
  return d != nullptr ? d->ConfigureDevice(Mgr()->SettingsPath()) : -1;
}

int QlnGetBlockSize(AcqDevice device) {
  AdDev* d = Dev(device);
  return d != nullptr ? static_cast<int>(d->BlockSize()) : 0;
}

int QlnReadBlock(AcqDevice device, void* buffer) {
  AdDev* d = Dev(device);
  if (d == nullptr || buffer == nullptr) return 0;
  return d->ReadBlock(static_cast<std::uint8_t*>(buffer), d->BlockSize());
}

int QlnCheckDevice(AcqDevice device) {
  AdDev* d = Dev(device);
  return d != nullptr ? d->CheckBoard() : 0;
}

void QlnResetCameraTable(int count) {
  if (Mgr()) Mgr()->ResetCameraTable(count);
}

CameraTimingEntry* EntryAt(int index) { return Mgr() ? Mgr()->Entry(index) : nullptr; }

void QlnSetCameraField1(int index, std::uint32_t value) {
  if (auto* e = EntryAt(index)) e->recordedFrames = value;
}
void QlnSetCameraField4(int index, int value) {
  if (auto* e = EntryAt(index)) e->triggerMode = static_cast<std::uint16_t>(value);
}
int QlnSetCameraField5(int index, std::uint32_t a, std::int32_t b) {
  auto* e = EntryAt(index);
  if (e == nullptr) return 0;
  e->preTriggerFrames = a;
  e->lastFrame = b;
  return 1;
}
void QlnSetCameraField2(int index, std::uint32_t value) {
  if (auto* e = EntryAt(index)) e->frameRate = value;
}
void QlnSetCameraField3(int index, int value) {
  if (auto* e = EntryAt(index)) e->cameraValue = static_cast<std::int16_t>(value);
}
void QlnSetCameraFields(int index, const CameraTimingEntry* record) {
  if (record == nullptr) return;
  if (auto* e = EntryAt(index)) {
    *e = CameraTimingEntry{};
    e->recordedFrames = record->recordedFrames;
    e->frameRate = record->frameRate;
    e->cameraValue = record->cameraValue;
    e->triggerMode = record->triggerMode;
    e->preTriggerFrames = record->preTriggerFrames;
    e->lastFrame = record->lastFrame;
  }
}
void QlnSetCameraEntry(int index, const CameraTimingEntry* entry) {
  if (entry == nullptr) return;
  if (auto* e = EntryAt(index)) std::memcpy(e, entry, sizeof *e);
}

}  // extern "C"

}  // namespace

addin::AIHFT BuildAcqTable(const addin::HostCore& core) {
  using addin::ProcWord;
  addin::AIHFT t = core.NewHft(addin::kAcqEntryCount);
  if (t == nullptr) return nullptr;
  const std::pair<int, addin::AIWord> entries[] = {
      {1, ProcWord(&QlnGetText)},
      {2, ProcWord(&QlnGetText)},
      {3, ProcWord(&QlnInitManager)},
      {4, ProcWord(&QlnReleaseManager)},
      {5, ProcWord(&QlnGetDeviceTypeCount)},
      {6, ProcWord(&QlnGetDeviceTypeName)},
      {7, ProcWord(&QlnSetSettingsPath)},
      {8, ProcWord(&QlnConfigure)},
      {18, ProcWord(&QlnGetBlockSize)},
      {19, ProcWord(&QlnReadBlock)},
      {9, ProcWord(&QlnOpenDevice)},
      {10, ProcWord(&QlnCloseDevice)},
      {11, ProcWord(&QlnNotify)},
      {12, ProcWord(&QlnPrepare)},
      {13, ProcWord(&QlnWriteOutputLine)},
      {14, ProcWord(&QlnCollect)},
      {15, ProcWord(&QlnLoadDeviceSettings)},
      {16, ProcWord(&QlnSaveDeviceSettings)},
      {17, ProcWord(&QlnConfigureDevice)},
      {20, ProcWord(&QlnCheckDevice)},
      {21, ProcWord(&QlnResetCameraTable)},
      {22, ProcWord(&QlnSetCameraField1)},
      {23, ProcWord(&QlnSetCameraField4)},
      {24, ProcWord(&QlnSetCameraField5)},
      {25, ProcWord(&QlnSetCameraField2)},
      {26, ProcWord(&QlnSetCameraField3)},
      {27, ProcWord(&QlnSetCameraFields)},
      {28, ProcWord(&QlnSetCameraEntry)},
  };
  for (const auto& [i, proc] : entries) core.SetHftProc(t, i, proc);
  core.SetHftTag(t, addin::kTagAcquisition);
  core.SetHftKind(t, addin::kKindAcquisition);
  core.SetHftVersion(t, addin::kInterfaceVersion);
  return t;
}

}  // namespace quillon
