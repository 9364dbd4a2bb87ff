#include "addin/wave_acq/AcqSettings.h"

#include <sys/stat.h>

#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "addin/common/FixedText.h"
#include "ulvolib/Utility/IniFile.h"

namespace quillon {

namespace {

constexpr std::size_t kIniTextChars = 4096;

std::string Fmt(const char* format, int a) {
  char text[64];
  std::snprintf(text, sizeof text, format, a);
  return text;
}
std::string Fmt2(const char* format, int a, int b) {
  char text[64];
  std::snprintf(text, sizeof text, format, a, b);
  return text;
}
std::string Real(double v) {
  char text[64];
  std::snprintf(text, sizeof text, "%f", v);
  return text;
}

double GetReal(const ulvo::RIniFile& ini, const std::string& section, const char* key) {
  const std::string text = ini.GetString(section, key, "0.0");
  return std::strtod(text.c_str(), nullptr);
}

std::string GetText(const ulvo::RIniFile& ini, const std::string& section, const char* key, const std::string& def) {
  std::string text = ini.GetString(section, key, def);
  if (text.size() > kIniTextChars) text.resize(kIniTextChars);
  return text;
}

ChannelRecord ReadChannel(const ulvo::RIniFile& ini, const std::string& s) {
  ChannelRecord r = NewChannelRecord(0);
  const int number = ini.GetInt(s, "CH_NO", 0);
  r.SetU32(cr::kNumber, static_cast<std::uint32_t>(number));
  r.SetF32(cr::kGradient, static_cast<float>(GetReal(ini, s, "CH_GRADIENT")));
  r.SetF32(cr::kIntercept, static_cast<float>(GetReal(ini, s, "CH_INTERCEPT")));
  r.SetF32(cr::kY1, static_cast<float>(GetReal(ini, s, "PHYVAL1")));
  r.SetF32(cr::kY2, static_cast<float>(GetReal(ini, s, "PHYVAL2")));
  r.SetF32(cr::kX1, static_cast<float>(GetReal(ini, s, "MEASVAL1")));
  r.SetF32(cr::kX2, static_cast<float>(GetReal(ini, s, "MEASVAL2")));
  r.SetU16(cr::kEquationType, static_cast<std::uint16_t>(ini.GetInt(s, "TYPE_LINEAREQU", 0)));
  r.SetU16(cr::kRange, static_cast<std::uint16_t>(ini.GetInt(s, "CH_VRANGE", 0)));
  r.SetF32(cr::kOffset, static_cast<float>(GetReal(ini, s, "TIME_OFFSET")));
  r.SetText(cr::kName, cr::kNameSize, GetText(ini, s, "CH_NAME", std::to_string(number)));
  r.SetText(cr::kUnit, cr::kUnitSize, GetText(ini, s, "CH_UNIT_NAME", ""));
  return r;
}

void WriteChannel(ulvo::WIniFile& ini, const std::string& s, const ChannelRecord& r) {
  ini.WriteInt(s, "CH_NO", r.S16(cr::kNumber));
  ini.WriteString(s, "CH_GRADIENT", Real(r.F32(cr::kGradient)));
  ini.WriteString(s, "CH_INTERCEPT", Real(r.F32(cr::kIntercept)));
  ini.WriteString(s, "PHYVAL1", Real(r.F32(cr::kY1)));
  ini.WriteString(s, "PHYVAL2", Real(r.F32(cr::kY2)));
  ini.WriteString(s, "MEASVAL1", Real(r.F32(cr::kX1)));
  ini.WriteString(s, "MEASVAL2", Real(r.F32(cr::kX2)));
  ini.WriteInt(s, "TYPE_LINEAREQU", r.U16(cr::kEquationType));
  ini.WriteInt(s, "CH_VRANGE", r.U16(cr::kRange));
  ini.WriteString(s, "TIME_OFFSET", Real(r.F32(cr::kOffset)));
  ini.WriteString(s, "CH_NAME", r.Text(cr::kName, cr::kNameSize));
  ini.WriteString(s, "CH_UNIT_NAME", r.Text(cr::kUnit, cr::kUnitSize));
}

// The channel sections <prefix><i> that exist, for i below the declared count (bounded).
int PresentChannels(const ulvo::RIniFile& ini, const std::string& prefix, int declared) {
  int n = 0;
  const int bound = std::min(std::max(declared, 0), kMaxSettingsChannels);
  const std::vector<std::string> sections = ini.GetSectionNames();
  auto has = [&](const std::string& name) {
    for (const std::string& s : sections) {
      if (s.size() == name.size() && strncasecmp(s.c_str(), name.c_str(), s.size()) == 0) return true;
    }
    return false;
  };
  while (n < bound && has(prefix + std::to_string(n))) ++n;
  return n;
}

bool HasAny(const std::string& text, const char* chars) { return text.find_first_of(chars) != std::string::npos; }

}  // namespace

template <std::size_t N>
std::string ByteRecord<N>::Text(std::size_t o, std::size_t width) const {
  return addin::ReadFixedText(&b[o], width);
}
template <std::size_t N>
void ByteRecord<N>::SetText(std::size_t o, std::size_t width, const std::string& text) {
  addin::WriteFixedText(&b[o], width, text);
}
template struct ByteRecord<addin::kBlockHeaderSize>;
template struct ByteRecord<addin::kChannelRecordSize>;

SettingsRecord DefaultSettings() {
  SettingsRecord s;
  s.SetU32(bh::kHeaderSize, addin::kBlockHeaderSize);
  s.SetU16(bh::kTriggerType, 5);
  s.SetU16(bh::kTriggerEdge, 1);
  s.SetU32(bh::kValue12, 5);
  s.SetU32(bh::kValue16, 100);
  s.SetU32(bh::kFrequency, 1000);
  return s;
}

ChannelRecord NewChannelRecord(int number) {
  ChannelRecord r;
  r.SetU32(cr::kRecordSize, addin::kChannelRecordSize);
  r.SetU32(cr::kNumber, static_cast<std::uint32_t>(number));
  return r;
}

std::string DeviceName(const SettingsRecord& s) { return s.Text(bh::kDeviceName, bh::kDeviceNameSize); }
void SetDeviceName(SettingsRecord& s, const std::string& name) { s.SetText(bh::kDeviceName, bh::kDeviceNameSize, name); }

bool IsAcceptedPath(const std::string& path) {
  if (path.size() < 3) return false;
  const std::size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash);
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  const std::size_t dot = name.rfind('.');
  if (dot != std::string::npos && dot > 0) name.resize(dot);
  if (HasAny(folder, "?*:<>\"|\\")) return false;
  if (HasAny(name, "?*:<>\"|\\.")) return false;
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0;
}

int ReadDeviceSettings(const std::string& path, SettingsRecord& settings, ChannelMap& channels) {
  if (!IsAcceptedPath(path)) return 0;
  const ulvo::RIniFile ini(path);
  settings = DefaultSettings();
  settings.SetU16(bh::kClock, static_cast<std::uint16_t>(ini.GetInt("ADDEV", "TYPE_CLOCK", 0)));
  settings.SetU32(bh::kFrequency, static_cast<std::uint32_t>(ini.GetInt("ADDEV", "FREQ_SAMPLE", 1000)));
  settings.SetU16(bh::kTriggerType, static_cast<std::uint16_t>(ini.GetInt("ADDEV", "TRIG_TYPE", 5)));
  settings.SetU16(bh::kTriggerEdge, static_cast<std::uint16_t>(ini.GetInt("ADDEV", "TRIG_EDGE", 1)));
  SetDeviceName(settings, GetText(ini, "ADDEV", "DEV_NAME", ""));
  // The channel count is what the file holds: no more than the ADCH_<i> sections present.
  const int n = PresentChannels(ini, "ADCH_", ini.GetInt("ADDEV", "USE_CHANNELS", 0));
  channels.clear();
  for (int i = 0; i < n; ++i) {
    ChannelRecord r = ReadChannel(ini, Fmt("ADCH_%d", i));
    channels[r.S16(cr::kNumber)] = r;
  }
  // The record declares the channels the map holds (sections repeating a number count once).
  settings.SetU32(bh::kChannels, static_cast<std::uint32_t>(channels.size()));
  return 1;
}

int WriteDeviceSettings(const SettingsRecord& settings, const ChannelMap& channels, const std::string& path) {
  ulvo::WIniFile ini(path);
  ini.WriteInt("ADDEV", "TYPE_CLOCK", settings.U16(bh::kClock));
  ini.WriteInt("ADDEV", "FREQ_SAMPLE", static_cast<int>(settings.U32(bh::kFrequency)));
  ini.WriteInt("ADDEV", "TRIG_TYPE", settings.U16(bh::kTriggerType));
  ini.WriteInt("ADDEV", "TRIG_EDGE", settings.U16(bh::kTriggerEdge));
  ini.WriteInt("ADDEV", "USE_CHANNELS", static_cast<int>(settings.U32(bh::kChannels)));
  ini.WriteString("ADDEV", "DEV_NAME", DeviceName(settings));
  int i = 0;
  for (const auto& [number, record] : channels) WriteChannel(ini, Fmt("ADCH_%d", i++), record);
  return 1;
}

int ReadPeriod(const std::string& path, PeriodSettings& period, const char* section) {
  const ulvo::RIniFile ini(path);
  period.type = ini.GetInt(section, "PERIOD_TYP", 0);
  period.time = static_cast<float>(GetReal(ini, section, "PERIOD_TIME"));
  period.frames = ini.GetInt(section, "PERIOD_FRAMES", 0);
  return 1;
}

int WritePeriod(const std::string& path, const PeriodSettings& period, const char* section) {
  ulvo::WIniFile ini(path);
  ini.WriteInt(section, "PERIOD_TYP", period.type);
  ini.WriteString(section, "PERIOD_TIME", Real(period.time));
  ini.WriteInt(section, "PERIOD_FRAMES", period.frames);
  return 1;
}

void ReadTriggerNoise(const std::string& path, const char* section, int& enable, int& activeCount, int defaultEnable,
                      int defaultCount) {
  const ulvo::RIniFile ini(path);
  enable = ini.GetInt(section, "TNP_ENB", defaultEnable);
  activeCount = ini.GetInt(section, "TNP_ASC", defaultCount);
}

void WriteTriggerNoise(const std::string& path, const char* section, int enable, int activeCount) {
  ulvo::WIniFile ini(path);
  ini.WriteInt(section, "TNP_ENB", enable);
  ini.WriteInt(section, "TNP_ASC", activeCount);
}

int ReadConfigSet(const std::string& path, SettingsRecord& common, std::map<std::string, ChannelMap>& devices) {
  if (!IsAcceptedPath(path)) return 0;
  const ulvo::RIniFile ini(path);
  common = DefaultSettings();
  common.SetU16(bh::kClock, static_cast<std::uint16_t>(ini.GetInt("AD", "TYPE_CLOCK", 0)));
  common.SetU32(bh::kFrequency, static_cast<std::uint32_t>(ini.GetInt("AD", "FREQ_SAMPLE", 1000)));
  common.SetU16(bh::kTriggerType, static_cast<std::uint16_t>(ini.GetInt("AD", "TRIG_TYPE", 5)));
  common.SetU16(bh::kTriggerEdge, static_cast<std::uint16_t>(ini.GetInt("AD", "TRIG_EDGE", 1)));
  std::vector<std::string> names;
  const std::string joined = GetText(ini, "AD", "DEV_NAME", "");
  std::size_t start = 0;
  while (start <= joined.size()) {
    const std::size_t comma = joined.find(',', start);
    const std::string part = joined.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    if (!part.empty()) names.push_back(part);
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  // DEVICES beyond the names the file holds pair with nothing.
  const int count = std::min({std::max(ini.GetInt("AD", "DEVICES", 0), 0), static_cast<int>(names.size()),
                              kMaxConfigSetDevices});
  devices.clear();
  for (int d = 0; d < count; ++d) {
    const std::string prefix = Fmt("DEV%d_ADCH_", d);
    const int n = PresentChannels(ini, prefix, ini.GetInt(Fmt("DEV%d", d), "USE_CHANNELS", 0));
    ChannelMap map;
    for (int i = 0; i < n; ++i) {
      ChannelRecord r = ReadChannel(ini, Fmt2("DEV%d_ADCH_%d", d, i));
      map[r.S16(cr::kNumber)] = r;
    }
    devices[names[static_cast<std::size_t>(d)]] = std::move(map);
  }
  return 1;
}

int WriteConfigSet(const std::string& path, const SettingsRecord& common,
                   const std::map<std::string, ChannelMap>& devices) {
  ulvo::WIniFile ini(path);
  ini.WriteInt("AD", "DEVICES", static_cast<int>(devices.size()));
  std::string joined;
  for (const auto& [name, map] : devices) joined += (joined.empty() ? "" : ",") + name;
  ini.WriteString("AD", "DEV_NAME", joined);
  ini.WriteInt("AD", "TYPE_CLOCK", common.U16(bh::kClock));
  ini.WriteInt("AD", "FREQ_SAMPLE", static_cast<int>(common.U32(bh::kFrequency)));
  ini.WriteInt("AD", "TRIG_TYPE", common.U16(bh::kTriggerType));
  ini.WriteInt("AD", "TRIG_EDGE", common.U16(bh::kTriggerEdge));
  int d = 0;
  for (const auto& [name, map] : devices) {
    ini.WriteInt(Fmt("DEV%d", d), "USE_CHANNELS", static_cast<int>(map.size()));
    int i = 0;
    for (const auto& [number, record] : map) WriteChannel(ini, Fmt2("DEV%d_ADCH_%d", d, i++), record);
    ++d;
  }
  return 1;
}

}  // namespace quillon
