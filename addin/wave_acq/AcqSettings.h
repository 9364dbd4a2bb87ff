#pragma once
// Acquisition settings: the settings record (the 96-byte block header layout), the 160-byte
// channel records and the period settings, and the three ini files that hold them: a board's
// device settings file, the configuration-set file of several devices and the add-in's own file.

#include <array>
#include <cstdint>
#include <map>
#include <string>

#include "addin/common/LittleEndian.h"
#include "addin/common/WaveLayout.h"

namespace quillon {

// A byte record with little-endian field access by offset.
template <std::size_t N>
struct ByteRecord {
  std::array<std::uint8_t, N> b{};
  std::uint16_t U16(std::size_t o) const { return addin::LoadU16(&b[o]); }
  std::int16_t S16(std::size_t o) const { return addin::LoadS16(&b[o]); }
  std::uint32_t U32(std::size_t o) const { return addin::LoadU32(&b[o]); }
  std::int32_t S32(std::size_t o) const { return addin::LoadS32(&b[o]); }
  float F32(std::size_t o) const { return addin::LoadF32(&b[o]); }
  void SetU16(std::size_t o, std::uint16_t v) { addin::StoreU16(&b[o], v); }
  void SetU32(std::size_t o, std::uint32_t v) { addin::StoreU32(&b[o], v); }
  void SetS32(std::size_t o, std::int32_t v) { addin::StoreS32(&b[o], v); }
  void SetF32(std::size_t o, float v) { addin::StoreF32(&b[o], v); }
  std::string Text(std::size_t o, std::size_t width) const;
  void SetText(std::size_t o, std::size_t width, const std::string& text);
  bool operator==(const ByteRecord&) const = default;
};

using SettingsRecord = ByteRecord<addin::kBlockHeaderSize>;
using ChannelRecord = ByteRecord<addin::kChannelRecordSize>;
// Channel records by their signed 16-bit channel number, in ascending order.
using ChannelMap = std::map<std::int16_t, ChannelRecord>;

namespace bh = addin::block_header;
namespace cr = addin::channel_record;

// Size 96, trigger timing 5, edge 1, the carried values 5 and 100, 1000 Hz, all else 0.
SettingsRecord DefaultSettings();
// Zeroed, size 160, the channel number.
ChannelRecord NewChannelRecord(int number);
std::string DeviceName(const SettingsRecord& s);
void SetDeviceName(SettingsRecord& s, const std::string& name);

struct PeriodSettings {
  std::int32_t type = 0;   // 0 time, otherwise samples
  float time = 0.0f;       // seconds
  std::int32_t frames = 0;  // samples
  bool operator==(const PeriodSettings&) const = default;
};

// A settings path the readers accept: three characters or more, no character that a file name
// may not hold (in the folder part ? * : < > " | \, in the file name without extension also
// '.'), and naming an existing file or folder.
bool IsAcceptedPath(const std::string& path);

// Device settings file (sections ADDEV and ADCH_<i>). Read: 0 for a path that is not accepted
// (record and map untouched); the record gets its defaults first, the map is replaced.
int ReadDeviceSettings(const std::string& path, SettingsRecord& settings, ChannelMap& channels);
int WriteDeviceSettings(const SettingsRecord& settings, const ChannelMap& channels, const std::string& path);
int ReadPeriod(const std::string& path, PeriodSettings& period, const char* section = "ADDEV");
int WritePeriod(const std::string& path, const PeriodSettings& period, const char* section = "ADDEV");
void ReadTriggerNoise(const std::string& path, const char* section, int& enable, int& activeCount,
                      int defaultEnable, int defaultCount);
void WriteTriggerNoise(const std::string& path, const char* section, int enable, int activeCount);

// Configuration set (sections AD, DEV<i>, DEV<i>_ADCH_<j>): common settings and the channel
// maps by device name. Reading pairs the names of DEV_NAME with the DEV<i> sections; counts are
// bounded by the names and channel sections the file holds.
int ReadConfigSet(const std::string& path, SettingsRecord& common, std::map<std::string, ChannelMap>& devices);
int WriteConfigSet(const std::string& path, const SettingsRecord& common,
                   const std::map<std::string, ChannelMap>& devices);

// The highest channel count a settings file may declare (more sections are not read).
inline constexpr int kMaxSettingsChannels = 256;
inline constexpr int kMaxConfigSetDevices = 64;

}  // namespace quillon
