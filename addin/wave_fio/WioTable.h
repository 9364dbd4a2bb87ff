#pragma once
// The add-in's WFIO table: its 22 entries over the set of open files, and the module state the
// handshake fills. A handle is the address of an open file's WAFile; every entry that takes
// one looks it up among the open files first. Before AIInitProc (and after AITermProc) there
// is no set and every entry fails.

#include <map>
#include <memory>
#include <string>

#include "addin/common/AddinHandshake.h"
#include "addin/common/HostCore.h"
#include "addin/common/WaveFileTable.h"
#include "addin/wave_fio/WAFile.h"

namespace fiowvwf {

inline constexpr const char* kAddinName = "VEY:WaveFioVwf";
inline constexpr const char* kExtension = "vwf";
inline constexpr const char* kFilter = "Vey Wave File(*.vwf)";

using OpenFileSet = std::map<std::string, std::unique_ptr<WAFile>>;

// The add-in's application object: the handshake's part (its table is the WFIO table) and the
// open files.
struct CFiowVwfApp : addin::HandshakeState {
  std::unique_ptr<OpenFileSet> files;  // made by AIInitProc, released by AITermProc
};
CFiowVwfApp& State();

// Builds the WFIO table through the host's core operations; null when the host gives none.
addin::AIHFT BuildWaveFileTable(const addin::HostCore& core);

// The entries, in table order.
const char* WioGetExtension();
const char* WioGetFilter();
addin::WioHandle WioOpen(const char* path);
int WioGetBlockCount(addin::WioHandle handle);
int WioGetBlockDataSize(addin::WioHandle handle, int index);
int WioReadBlockData(addin::WioHandle handle, int index, void* buffer);
int WioGetItemCount(addin::WioHandle handle);
int WioGetItemSize(addin::WioHandle handle, int index);
int WioReadItem(addin::WioHandle handle, int index, void* buffer);
int WioGetBlockHeaderSize(addin::WioHandle handle, int index);
int WioReadBlockHeader(addin::WioHandle handle, int index, void* buffer);
int WioGetRangeSize(addin::WioHandle handle, int index, int channel, double t0, double t1);
int WioReadRange(addin::WioHandle handle, int index, int channel, double t0, double t1, void* buffer);
int WioGetLongProperty(addin::WioHandle handle, const char* section, const char* key, int def);
double WioGetDoubleProperty(addin::WioHandle handle, const char* section, const char* key, double def);
char* WioGetStringProperty(addin::WioHandle handle, const char* section, const char* key);
int WioSetLongProperty(addin::WioHandle handle, const char* section, const char* key, int value);
int WioSetDoubleProperty(addin::WioHandle handle, const char* section, const char* key, double value);
int WioSetStringProperty(addin::WioHandle handle, const char* section, const char* key, const char* value);
int WioClose(addin::WioHandle handle);
int WioWriteRange(const char* path, const addin::WaveWriteRequest* set, double t0, double t1);
int WioWrite(const char* path, const addin::WaveWriteRequest* set);

}  // namespace fiowvwf
