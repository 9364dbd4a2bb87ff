#pragma once
// The table behind the waveform list: one row per sample time of every data set, rows of several
// data sets merged on their time, one value column per channel of every block. Rows are not
// stored: a row names the sample number of each data set it shows (or none), and its values are
// read from the wave blocks when asked for, so a list of millions of samples builds in one pass
// over the sample numbers. The texts of a row, the header lines and the saved text file are made
// here too; the list view only shows them.

#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "pelmora/wave/WaveBlock.h"

namespace pelmora {

class CWaveDataSet;

// A value the row does not have (its data set has no sample at the row's time).
inline constexpr double kNoListValue = std::numeric_limits<double>::max();

// ',' when the path's extension is ".csv" (any case), else a tab.
char ListSeparatorForPath(const std::string& path);

// The text of a string id of the waveform views: the program's table, else the English text.
std::string WaveViewText(int id);

class CWaveListTable {
 public:
  // Forgets the old table and builds one for the data sets (in this order). False when the
  // table could not be allocated; it is then empty.
  bool Build(const std::vector<const CWaveDataSet*>& dataSets);
  void Clear();

  int RowCount() const { return rowCount_; }
  int ValueColumnCount() const { return static_cast<int>(columns_.size()); }
  bool RawMode() const { return rawMode_; }
  int HighestRate() const { return highestRate_; }
  // Lines of the header (1 to 3) and the header text of every column, lines joined by "\n".
  int HeaderLineCount() const { return headerLines_; }
  const std::vector<std::string>& ColumnTitles() const { return titles_; }

  // The row's x: its time in seconds, or its sample number in raw mode.
  double X(int row) const;
  // The value of a value column (0-based), or kNoListValue.
  double Value(int row, int column) const;
  // What the list shows in a cell: column 0 the sample number, column 1 the time (or in raw
  // mode the frame's time text), then the values. Empty outside the table.
  std::string CellText(int row, int column, bool nanoseconds,
                       const std::map<int, std::string>* frameTimes = nullptr) const;

  // The row nearest to a time in ms, compared at the list's precision; of two equally near rows
  // the later. False without rows.
  bool FindNearestRow(double milliseconds, int& row, double& rowMilliseconds) const;

  // Writes the header lines and every row, fields joined by the separator, lines ended by "\n".
  // The file is written beside the target under a temporary name and renamed when complete;
  // on any error nothing is left under either name and `error` says why.
  bool SaveList(const std::string& path, char separator, bool nanoseconds,
                const std::map<int, std::string>* frameTimes, std::string& error) const;

 private:
  struct Channel {
    int block = 0;
    int channel = 0;
    bool applyEquation = false;
    float gain = 0.0f;
    float offset = 0.0f;
  };
  struct Source {
    std::vector<WaveBlockAccessor> blocks;
    std::vector<Channel> channels;
    std::int64_t first = 0;
    std::int64_t count = 0;
    int rate = 0;
    int firstColumn = 0;
  };
  // The sample number of a data set in a row; kNoSample when the row has none for it.
  static constexpr std::int32_t kNoSample = std::numeric_limits<std::int32_t>::min();
  std::int64_t SampleOf(int row, int source) const;
  double XOf(const Source& source, std::int64_t sample) const;
  void BuildHeader(const std::vector<const CWaveDataSet*>& dataSets);
  std::string HeaderField(int line, int column) const;

  std::vector<Source> sources_;
  struct ColumnRef {
    int source = 0;
    int channel = 0;
  };
  std::vector<ColumnRef> columns_;
  std::vector<std::string> titles_;
  int headerLines_ = 1;
  int rowCount_ = 0;
  bool rawMode_ = false;
  int highestRate_ = 0;
  // With more than one data set: x of every row, and the sample number of every data set per
  // row (row-major).
  std::vector<double> mergedX_;
  std::vector<std::int32_t> mergedSamples_;
};

}  // namespace pelmora
