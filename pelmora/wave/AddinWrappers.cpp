#include "pelmora/wave/AddinWrappers.h"

namespace pelmora {

using namespace addin;

bool AIWBase::IsValid() const {
  return Table() != nullptr && Table()[0] == static_cast<AIWord>(GetProcCount());
}

bool AIWio::IsValid() const {
  if (!AIWBase::IsValid()) return false;
  const char* extension = GetExtension();
  const char* filter = GetFilter();
  return extension != nullptr && *extension != '\0' && filter != nullptr && *filter != '\0';
}

const char* AIWio::GetExtension() const {
  auto fn = Proc<WioGetTextFn>(kWioGetExtension);
  return fn ? fn() : nullptr;
}
const char* AIWio::GetFilter() const {
  auto fn = Proc<WioGetTextFn>(kWioGetFilter);
  return fn ? fn() : nullptr;
}
WioHandle AIWio::Open(const std::string& path) const {
  auto fn = Proc<WioOpenFn>(kWioOpen);
  return fn ? fn(path.c_str()) : nullptr;
}
int AIWio::GetBlockCount(WioHandle h) const {
  auto fn = Proc<WioCountFn>(kWioGetBlockCount);
  return fn ? fn(h) : 0;
}
int AIWio::GetBlockDataSize(WioHandle h, int i) const {
  auto fn = Proc<WioSizeFn>(kWioGetBlockDataSize);
  return fn ? fn(h, i) : 0;
}
int AIWio::ReadBlockData(WioHandle h, int i, void* buffer) const {
  auto fn = Proc<WioReadFn>(kWioReadBlockData);
  return fn ? fn(h, i, buffer) : 0;
}
int AIWio::GetItemCount(WioHandle h) const {
  auto fn = Proc<WioCountFn>(kWioGetItemCount);
  return fn ? fn(h) : 0;
}
int AIWio::GetItemSize(WioHandle h, int i) const {
  auto fn = Proc<WioSizeFn>(kWioGetItemSize);
  return fn ? fn(h, i) : -1;
}
int AIWio::ReadItem(WioHandle h, int i, void* buffer) const {
  auto fn = Proc<WioReadFn>(kWioReadItem);
  return fn ? fn(h, i, buffer) : 0;
}
char* AIWio::GetStringProperty(WioHandle h, const char* section, const char* key) const {
  auto fn = Proc<WioGetStringPropertyFn>(kWioGetStringProperty);
  return fn ? fn(h, section, key) : nullptr;
}
int AIWio::SetStringProperty(WioHandle h, const char* section, const char* key, const char* value) const {
  auto fn = Proc<WioSetStringPropertyFn>(kWioSetStringProperty);
  return fn ? fn(h, section, key, value) : 0;
}
int AIWio::Close(WioHandle h) const {
  auto fn = Proc<WioCloseFn>(kWioClose);
  return fn ? fn(h) : 0;
}
int AIWio::WriteRange(const std::string& path, const WaveWriteRequest* set, double t0, double t1) const {
  auto fn = Proc<WioWriteRangeFn>(kWioWriteRange);
  return fn ? fn(path.c_str(), set, t0, t1) : 0;
}
int AIWio::Write(const std::string& path, const WaveWriteRequest* set) const {
  auto fn = Proc<WioWriteFn>(kWioWrite);
  return fn ? fn(path.c_str(), set) : 0;
}

AIWAcq::~AIWAcq() {
  if (started_) TermManager();
}

int AIWAcq::InitManager() {
  auto fn = Proc<AcqIntFn>(kAcqInitManager);
  if (!fn) return 0;
  started_ = true;
  return fn();
}
int AIWAcq::TermManager() {
  auto fn = Proc<AcqIntFn>(kAcqReleaseManager);
  if (!fn) return 0;
  started_ = false;
  return fn();
}
int AIWAcq::GetDeviceTypeCount() const {
  auto fn = Proc<AcqIntFn>(kAcqGetDeviceTypeCount);
  return fn ? fn() : 0;
}
const char* AIWAcq::GetDeviceTypeName(int index) const {
  auto fn = Proc<AcqGetDeviceTypeNameFn>(kAcqGetDeviceTypeName);
  return fn ? fn(index) : nullptr;
}
void AIWAcq::SetSettingsPath(const std::string& path) const {
  if (auto fn = Proc<AcqSetSettingsPathFn>(kAcqSetSettingsPath)) fn(path.c_str());
}
int AIWAcq::Configure(int count, AcqDeviceUse* devices) const {
  auto fn = Proc<AcqConfigureFn>(kAcqConfigure);
  return fn ? fn(count, devices) : -1;
}
AcqDevice AIWAcq::OpenDevice(const std::string& name) const {
  auto fn = Proc<AcqOpenDeviceFn>(kAcqOpenDevice);
  return fn ? fn(name.c_str()) : nullptr;
}
int AIWAcq::CloseDevice(AcqDevice device) const {
  if (auto fn = Proc<AcqDeviceFn>(kAcqCloseDevice)) fn(device);
  return 0;
}
void AIWAcq::Notify(AcqDevice device, int code) const {
  if (auto fn = Proc<AcqNotifyFn>(kAcqNotify)) fn(device, code);
}
int AIWAcq::Prepare(AcqDevice device) const {
  auto fn = Proc<AcqDeviceFn>(kAcqPrepare);
  return fn ? fn(device) : 0;
}
void AIWAcq::WriteOutputLine(AcqDevice device) const {
  if (auto fn = Proc<AcqDeviceFn>(kAcqWriteOutputLine)) fn(device);
}
int AIWAcq::Collect(AcqDevice device) const {
  auto fn = Proc<AcqDeviceFn>(kAcqCollect);
  return fn ? fn(device) : 0;
}
int AIWAcq::LoadDeviceSettings(AcqDevice device, const std::string& path) const {
  auto fn = Proc<AcqDevicePathFn>(kAcqLoadDeviceSettings);
  return fn ? fn(device, path.c_str()) : 0;
}
int AIWAcq::SaveDeviceSettings(AcqDevice device, const std::string& path) const {
  auto fn = Proc<AcqDevicePathFn>(kAcqSaveDeviceSettings);
  return fn ? fn(device, path.c_str()) : 0;
}
int AIWAcq::GetBlockSize(AcqDevice device) const {
  auto fn = Proc<AcqDeviceFn>(kAcqGetBlockSize);
  return fn ? fn(device) : 0;
}
int AIWAcq::ReadBlock(AcqDevice device, void* buffer) const {
  auto fn = Proc<AcqReadBlockFn>(kAcqReadBlock);
  return fn ? fn(device, buffer) : 0;
}
int AIWAcq::CheckDevice(AcqDevice device) const {
  auto fn = Proc<AcqDeviceFn>(kAcqCheckDevice);
  return fn ? fn(device) : 0;
}
void AIWAcq::ResetCameraTable(int count) const {
  if (auto fn = Proc<AcqResetCameraTableFn>(kAcqResetCameraTable)) fn(count);
}
void AIWAcq::SetCameraEntry(int index, const CameraTimingEntry* entry) const {
  if (auto fn = Proc<AcqSetCameraEntryFn>(kAcqSetCameraEntry)) fn(index, entry);
}

}  // namespace pelmora
