#pragma once
// How a waveform data set is drawn: the frame settings (GscSettings), one record per channel
// (GchcEntry) and one per Y axis (SgcEntry), as held in memory, as the item record stored in a
// wave file, and as the application's template in the options file (sections GRD_GSC,
// GRD_GCHC, GRD_SGC).

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "addin/common/GraphRecords.h"
#include "pelmora/wave/WaveBlock.h"

namespace pelmora {

using addin::GchcEntry;
using addin::GscSettings;
using addin::SgcEntry;

class GraphConfig {
 public:
  GraphConfig() = default;
  void Clear();
  void Assign(const GraphConfig& other) { *this = other; }
  void AddChannelEntry(const GchcEntry& entry) { channels_.push_back(entry); }
  void AddYAxisEntry(const SgcEntry& entry) { yAxes_.push_back(entry); }
  bool GetChannelEntry(int index, GchcEntry& entry) const;
  // The first record of that block and channel; 1 when found.
  int FindChannelEntry(int block, int channel, GchcEntry& entry) const;
  int GetChannelEntries(std::vector<GchcEntry>& list) const;
  int GetYAxisEntries(std::vector<SgcEntry>& list) const;
  std::string GetTitle() const { return gsc_.Title(); }
  std::string GetSubtitle() const { return gsc_.Subtitle(); }
  // By ascending key (block x 1000 + channel); of records with the same key the first stays.
  void SortChannelEntries();

  GscSettings& Gsc() { return gsc_; }
  const GscSettings& Gsc() const { return gsc_; }
  const std::vector<GchcEntry>& Channels() const { return channels_; }
  const std::vector<SgcEntry>& YAxes() const { return yAxes_; }
  // A usable template: at least one channel record and one Y-axis record.
  bool IsValidTemplate() const { return !channels_.empty() && !yAxes_.empty(); }

  // Item record: head {16, n, m, 10 zero bytes}, GscSettings, n GchcEntry, m SgcEntry.
  std::size_t ItemRecordSize() const;
  void ToItemRecord(std::uint8_t* out) const;
  // A record of exactly ItemRecordSize() bytes from AllocWaveMemory; null without memory.
  std::uint8_t* NewItemRecord() const;
  // Takes an item record of `size` bytes; false (the configuration unchanged) unless its head
  // size is 16 and its n and m records fit the size.
  bool FromItemRecord(const std::uint8_t* record, std::size_t size);

  bool operator==(const GraphConfig&) const = default;

 private:
  GscSettings gsc_;
  std::vector<GchcEntry> channels_;
  std::vector<SgcEntry> yAxes_;
};

// The application's settings that a new configuration is built from.
struct GraphDefaults {
  const GraphConfig* graphTemplate = nullptr;
  std::vector<addin::ColourRef> lineColors;  // channel i: entry i modulo the length
  int yScaleType = 0;                        // SGC_TYPMINMAX of WAVE_VIEW
  double yMin = 0.0;
  double yMax = 0.0;
  std::string voltageAxisName = "Voltage[V]";
};

// A configuration for the channels of the blocks: the template's records with the actual
// channels when the template has as many channel records as the blocks have channels,
// otherwise one record per channel and one Y axis from the defaults. Blocks without channels
// leave the configuration as it was.
void BuildDefaultGraphConfig(const std::vector<WaveBlockMemory>& blocks, GraphConfig& config,
                             const GraphDefaults& defaults);

// The template in the options file. Load: 1 when the frame, channel and Y-axis records were
// all read (lists of unequal length read nothing of their kind). Save: 1 when all three were
// written; with no channel record only GRD_GSC is written, with no Y-axis record no GRD_SGC.
int LoadGraphSettings(const std::string& path, GraphConfig& config);
int SaveGraphSettings(const std::string& path, const GraphConfig& config);
// The same under the names the application's start and exit use.
inline int ReadWaveGraphSettings(const std::string& path, GraphConfig& config) { return LoadGraphSettings(path, config); }
inline int WriteWaveGraphSettings(const std::string& path, const GraphConfig& config) {
  return SaveGraphSettings(path, config);
}

// The text of a Y scale: type 0, 1 and 2 give their texts (2 formatted with minimum and
// maximum); any other "type:%d, min:%f, max:%f".
std::string FormatYScaleText(int type, const std::string& automatic, const std::string& inputRange,
                             const std::string& manualFormat, double minimum, double maximum);

}  // namespace pelmora
