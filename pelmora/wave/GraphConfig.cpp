#include "pelmora/wave/GraphConfig.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "addin/common/LittleEndian.h"
#include "addin/common/WaveLayout.h"
#include "platform/profile/profile.h"

namespace pelmora {

namespace {

using namespace addin;

constexpr const char* kGsc = "GRD_GSC";
constexpr const char* kGchc = "GRD_GCHC";
constexpr const char* kSgc = "GRD_SGC";
// Texts of the options file are read with this buffer, as the ini classes do.
constexpr std::size_t kIniText = 4096;

std::string IniText(const std::string& path, const char* section, const char* key, const char* def) {
  return platform::profile::getString(path, section, key, def, kIniText);
}

// Pieces between commas; a run of commas counts as one and empty pieces are dropped.
std::vector<std::string> SplitList(const std::string& text) {
  std::vector<std::string> pieces;
  std::size_t pos = 0;
  while (pos <= text.size()) {
    const std::size_t comma = text.find(',', pos);
    const std::size_t end = comma == std::string::npos ? text.size() : comma;
    if (end > pos) pieces.push_back(text.substr(pos, end - pos));
    if (comma == std::string::npos) break;
    pos = comma + 1;
  }
  return pieces;
}

long ToLong(const std::string& text) { return std::strtol(text.c_str(), nullptr, 10); }
double ToDouble(const std::string& text) { return std::strtod(text.c_str(), nullptr); }

std::string Printf(const char* format, double value) {
  char text[512];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

template <class T, class Fn>
std::string JoinField(const std::vector<T>& records, Fn field) {
  std::string text;
  for (std::size_t i = 0; i < records.size(); ++i) {
    if (i > 0) text += ',';
    text += field(records[i]);
  }
  return text;
}

bool Write(const std::string& path, const char* section, const char* key, const std::string& value) {
  return platform::profile::writeString(path, section, key, value.c_str());
}

bool ReadGchcSettings(const std::string& path, GraphConfig& config) {
  const auto dev = SplitList(IniText(path, kGchc, "GCHC_IDXDEV", ""));
  if (dev.empty()) return false;
  const char* keys[] = {"GCHC_IDXCH_", "GCHC_IDXSGC", "GCHC_TYPLINE", "GCHC_COLLINE", "GCHC_ONOFF", "GCHC_ONOFF_LE"};
  std::vector<std::vector<std::string>> lists;
  for (const char* key : keys) {
    lists.push_back(SplitList(IniText(path, kGchc, key, "")));
    if (lists.back().size() != dev.size()) return false;
  }
  for (std::size_t i = 0; i < dev.size(); ++i) {
    GchcEntry e;
    e.blockIndex = static_cast<std::uint8_t>(ToLong(dev[i]));
    e.channelIndex = static_cast<std::uint8_t>(ToLong(lists[0][i]));
    e.yAxisIndex = static_cast<std::uint8_t>(ToLong(lists[1][i]));
    e.lineStyle = static_cast<std::uint8_t>(ToLong(lists[2][i]));
    e.colour = static_cast<ColourRef>(ToLong(lists[3][i]));
    e.shown = static_cast<std::uint8_t>(ToLong(lists[4][i]));
    e.applyEquation = static_cast<std::uint8_t>(ToLong(lists[5][i]));
    config.AddChannelEntry(e);
  }
  return true;
}

bool ReadSgcSettings(const std::string& path, GraphConfig& config) {
  const auto types = SplitList(IniText(path, kSgc, "SGC_TYPMINMAX", ""));
  if (types.empty()) return false;
  const auto mins = SplitList(IniText(path, kSgc, "SGC_YMIN", ""));
  const auto maxs = SplitList(IniText(path, kSgc, "SGC_YMAX", ""));
  const auto names = SplitList(IniText(path, kSgc, "SGC_NAMYAXIS", ""));
  if (mins.size() != types.size() || maxs.size() != types.size() || names.size() != types.size()) return false;
  for (std::size_t i = 0; i < types.size(); ++i) {
    SgcEntry e;
    e.scaleType = static_cast<std::uint8_t>(ToLong(types[i]));
    e.minimum = ToDouble(mins[i]);
    e.maximum = ToDouble(maxs[i]);
    e.SetName(names[i]);
    config.AddYAxisEntry(e);
  }
  return true;
}

}  // namespace

void GraphConfig::Clear() { *this = GraphConfig{}; }

bool GraphConfig::GetChannelEntry(int index, GchcEntry& entry) const {
  if (index < 0 || index >= static_cast<int>(channels_.size())) return false;
  entry = channels_[static_cast<std::size_t>(index)];
  return true;
}

int GraphConfig::FindChannelEntry(int block, int channel, GchcEntry& entry) const {
  for (const GchcEntry& e : channels_) {
    if (e.blockIndex == block && e.channelIndex == channel) {
      entry = e;
      return 1;
    }
  }
  return 0;
}

int GraphConfig::GetChannelEntries(std::vector<GchcEntry>& list) const {
  list.insert(list.end(), channels_.begin(), channels_.end());
  return static_cast<int>(list.size());
}

int GraphConfig::GetYAxisEntries(std::vector<SgcEntry>& list) const {
  list.insert(list.end(), yAxes_.begin(), yAxes_.end());
  return static_cast<int>(list.size());
}

void GraphConfig::SortChannelEntries() {
  std::stable_sort(channels_.begin(), channels_.end(),
                   [](const GchcEntry& a, const GchcEntry& b) { return a.Key() < b.Key(); });
  channels_.erase(std::unique(channels_.begin(), channels_.end(),
                              [](const GchcEntry& a, const GchcEntry& b) { return a.Key() == b.Key(); }),
                  channels_.end());
}

std::size_t GraphConfig::ItemRecordSize() const {
  return item_record::Size(channels_.size(), yAxes_.size());
}

void GraphConfig::ToItemRecord(std::uint8_t* out) const {
  std::memset(out, 0, item_record::kFixed);
  StoreU16(out + item_record::kHeadSize, item_record::kHead);
  StoreU16(out + item_record::kEntries16, static_cast<std::uint16_t>(channels_.size()));
  StoreU16(out + item_record::kEntries40, static_cast<std::uint16_t>(yAxes_.size()));
  gsc_.Write(out + item_record::kHead);
  std::uint8_t* p = out + item_record::kFixed;
  for (const GchcEntry& e : channels_) {
    e.Write(p);
    p += GchcEntry::kSize;
  }
  for (const SgcEntry& e : yAxes_) {
    e.Write(p);
    p += SgcEntry::kSize;
  }
}

std::uint8_t* GraphConfig::NewItemRecord() const {
  // The counts are 16-bit fields: a configuration beyond them has no item record.
  if (channels_.size() > 0xFFFF || yAxes_.size() > 0xFFFF) return nullptr;
  auto* record = static_cast<std::uint8_t*>(AllocWaveMemory(ItemRecordSize()));
  if (record != nullptr) ToItemRecord(record);
  return record;
}

bool GraphConfig::FromItemRecord(const std::uint8_t* record, std::size_t size) {
  if (record == nullptr || size < item_record::kFixed) return false;
  if (LoadU16(record + item_record::kHeadSize) != item_record::kHead) return false;
  const std::size_t n = LoadU16(record + item_record::kEntries16);
  const std::size_t m = LoadU16(record + item_record::kEntries40);
  if (item_record::Size(n, m) > size) return false;
  GraphConfig config;
  config.gsc_.Read(record + item_record::kHead);
  const std::uint8_t* p = record + item_record::kFixed;
  for (std::size_t i = 0; i < n; ++i, p += GchcEntry::kSize) config.channels_.emplace_back().Read(p);
  for (std::size_t i = 0; i < m; ++i, p += SgcEntry::kSize) config.yAxes_.emplace_back().Read(p);
  *this = std::move(config);
  return true;
}

void BuildDefaultGraphConfig(const std::vector<WaveBlockMemory>& blocks, GraphConfig& config,
                             const GraphDefaults& defaults) {
  struct Listed {
    int block, channel;
    bool equation;
  };
  std::vector<Listed> listed;
  std::string firstUnit;
  bool unitRead = false;
  for (std::size_t b = 0; b < blocks.size(); ++b) {
    const WaveBlockAccessor block(blocks[b]);
    for (int c = 0; c < block.ChannelCount(); ++c) {
      if (listed.empty() && block.IsValid()) {
        firstUnit = block.ChannelUnit(c);
        unitRead = true;
      }
      listed.push_back({static_cast<int>(b), c, block.Gradient(c) != 0.0});
    }
  }
  if (listed.empty()) return;
  config.Clear();
  const GraphConfig* tmpl = defaults.graphTemplate;
  const bool useTemplate = tmpl != nullptr && tmpl->IsValidTemplate();
  if (useTemplate) config.Gsc() = tmpl->Gsc();
  if (useTemplate && tmpl->Channels().size() == listed.size()) {
    for (std::size_t i = 0; i < listed.size(); ++i) {
      GchcEntry e = tmpl->Channels()[i];
      e.blockIndex = static_cast<std::uint8_t>(listed[i].block);
      e.channelIndex = static_cast<std::uint8_t>(listed[i].channel);
      e.applyEquation = listed[i].equation ? 1 : 0;
      config.AddChannelEntry(e);
    }
    for (const SgcEntry& axis : tmpl->YAxes()) config.AddYAxisEntry(axis);
    return;
  }
  for (std::size_t i = 0; i < listed.size(); ++i) {
    GchcEntry e;
    e.blockIndex = static_cast<std::uint8_t>(listed[i].block);
    e.channelIndex = static_cast<std::uint8_t>(listed[i].channel);
    e.yAxisIndex = 0;
    e.lineStyle = 1;
    e.shown = 1;
    e.applyEquation = listed[i].equation ? 1 : 0;
    e.colour = defaults.lineColors.empty() ? 0 : defaults.lineColors[i % defaults.lineColors.size()];
    config.AddChannelEntry(e);
  }
  SgcEntry axis;
  axis.scaleType = static_cast<std::uint8_t>(defaults.yScaleType);
  axis.minimum = defaults.yMin;
  axis.maximum = defaults.yMax;
  axis.SetName(unitRead ? firstUnit : defaults.voltageAxisName);
  config.AddYAxisEntry(axis);
}

int LoadGraphSettings(const std::string& path, GraphConfig& config) {
  config.Clear();
  GscSettings& g = config.Gsc();
  g.insideBackground = static_cast<ColourRef>(platform::profile::getInt(path, kGsc, "GSC_COLBK1", 0));
  g.outsideBackground = static_cast<ColourRef>(platform::profile::getInt(path, kGsc, "GSC_COLBK2", 0));
  g.gridFlags = static_cast<std::uint8_t>(platform::profile::getInt(path, kGsc, "GSC_ENBGRID", 0));
  g.gridColour = static_cast<ColourRef>(platform::profile::getInt(path, kGsc, "GSC_COLGRID", 0));
  g.xGridSpacing = static_cast<float>(ToDouble(IniText(path, kGsc, "GSC_INTERVALGRID_V", "0.0")));
  g.yGridSpacing = static_cast<float>(ToDouble(IniText(path, kGsc, "GSC_INTERVALGRID_H", "0.0")));
  g.SetTitle(IniText(path, kGsc, "GSC_TITLE", ""));
  g.SetSubtitle(IniText(path, kGsc, "GSC_SUBTITLE", ""));
  if (!ReadGchcSettings(path, config)) return 0;
  return ReadSgcSettings(path, config) ? 1 : 0;
}

namespace {

// The seven GRD_GCHC keys, each one field of every channel record; true when all were written.
bool WriteGchcSettings(const std::string& path, const GraphConfig& config) {
  const auto& ch = config.Channels();
  auto num = [](int v) { return std::to_string(v); };
  bool ok = Write(path, kGchc, "GCHC_IDXDEV", JoinField(ch, [&](const GchcEntry& e) { return num(e.blockIndex); }));
  ok = Write(path, kGchc, "GCHC_IDXCH_", JoinField(ch, [&](const GchcEntry& e) { return num(e.channelIndex); })) && ok;
  ok = Write(path, kGchc, "GCHC_IDXSGC", JoinField(ch, [&](const GchcEntry& e) { return num(e.yAxisIndex); })) && ok;
  ok = Write(path, kGchc, "GCHC_TYPLINE", JoinField(ch, [&](const GchcEntry& e) { return num(e.lineStyle); })) && ok;
  ok = Write(path, kGchc, "GCHC_COLLINE",
             JoinField(ch, [&](const GchcEntry& e) { return num(static_cast<int>(e.colour)); })) && ok;
  ok = Write(path, kGchc, "GCHC_ONOFF", JoinField(ch, [&](const GchcEntry& e) { return num(e.shown); })) && ok;
  ok = Write(path, kGchc, "GCHC_ONOFF_LE", JoinField(ch, [&](const GchcEntry& e) { return num(e.applyEquation); })) && ok;
  return ok;
}

// The four GRD_SGC keys, each one field of every Y-axis record; true when all were written.
bool WriteSgcSettings(const std::string& path, const GraphConfig& config) {
  const auto& ax = config.YAxes();
  auto num = [](int v) { return std::to_string(v); };
  bool ok = Write(path, kSgc, "SGC_TYPMINMAX", JoinField(ax, [&](const SgcEntry& e) { return num(e.scaleType); }));
  ok = Write(path, kSgc, "SGC_YMIN", JoinField(ax, [](const SgcEntry& e) { return Printf("%f", e.minimum); })) && ok;
  ok = Write(path, kSgc, "SGC_YMAX", JoinField(ax, [](const SgcEntry& e) { return Printf("%f", e.maximum); })) && ok;
  ok = Write(path, kSgc, "SGC_NAMYAXIS", JoinField(ax, [](const SgcEntry& e) { return e.Name(); })) && ok;
  return ok;
}

}  // namespace

int SaveGraphSettings(const std::string& path, const GraphConfig& config) {
  const GscSettings& g = config.Gsc();
  bool ok = Write(path, kGsc, "GSC_COLBK1", std::to_string(static_cast<int>(g.insideBackground)));
  ok = Write(path, kGsc, "GSC_COLBK2", std::to_string(static_cast<int>(g.outsideBackground))) && ok;
  ok = Write(path, kGsc, "GSC_ENBGRID", std::to_string(g.gridFlags)) && ok;
  ok = Write(path, kGsc, "GSC_COLGRID", std::to_string(static_cast<int>(g.gridColour))) && ok;
  ok = Write(path, kGsc, "GSC_INTERVALGRID_V", Printf("%f", g.xGridSpacing)) && ok;
  ok = Write(path, kGsc, "GSC_INTERVALGRID_H", Printf("%f", g.yGridSpacing)) && ok;
  ok = Write(path, kGsc, "GSC_TITLE", g.Title()) && ok;
  ok = Write(path, kGsc, "GSC_SUBTITLE", g.Subtitle()) && ok;
  if (config.Channels().empty()) return 0;
  ok = WriteGchcSettings(path, config) && ok;
  if (config.YAxes().empty()) return 0;
  ok = WriteSgcSettings(path, config) && ok;
  return ok ? 1 : 0;
}

std::string FormatYScaleText(int type, const std::string& automatic, const std::string& inputRange,
                             const std::string& manualFormat, double minimum, double maximum) {
  char text[1024];
  switch (type) {
    case 0: return automatic;
    case 1: return inputRange;
    case 2: {
      // The format comes from the string table: only "%f" conversions are let through.
      std::string safe;
      int conversions = 0;
      for (std::size_t i = 0; i < manualFormat.size(); ++i) {
        if (manualFormat[i] != '%') {
          safe += manualFormat[i];
        } else if (i + 1 < manualFormat.size() && manualFormat[i + 1] == 'f' && conversions < 2) {
          safe += "%f";
          ++conversions;
          ++i;
        } else {
          safe += "%%";
        }
      }
      std::snprintf(text, sizeof text, safe.c_str(), minimum, maximum);
      return text;
    }
    default:
      std::snprintf(text, sizeof text, "type:%d, min:%f, max:%f", type, minimum, maximum);
      return text;
  }
}

}  // namespace pelmora
