#include "pelmora/wave/WaveListTable.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <new>

#include <sys/stat.h>
#include <unistd.h>

#include "addin/common/WvadGraph.h"
#include "common/ui/UiHooks.h"
#include "pelmora/wave/WaveDataSet.h"

namespace pelmora {

namespace {

const char* WaveViewEnglishText(int id) {
  switch (id) {
    case 929: return "Graph";
    case 930: return "List";
    case 931: return "Comment";
    case 932: return "Voltage[V]";
    case 933: return "Sample No";
    case 934: return "Time[sec]";
    case 935: return "Connected";
    case 945: return "Display Graph";
    case 946: return "Hide Graph";
    case 957: return "MS Sans Serif";
    case 981: return "CSV file (*.csv)|*.csv|TSV file (*.txt)|*.txt||";
    default: return "";
  }
}

std::string ListFileNameOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string ListPrintf(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

}  // namespace

std::string WaveViewText(int id) {
  std::string text = UiText(id);
  return text.empty() ? std::string(WaveViewEnglishText(id)) : text;
}

char ListSeparatorForPath(const std::string& path) {
  const std::string name = ListFileNameOf(path);
  const std::size_t dot = name.find_last_of('.');
  if (dot == std::string::npos) return '\t';
  std::string ext = name.substr(dot);
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ext == ".csv" ? ',' : '\t';
}

void CWaveListTable::Clear() {
  sources_.clear();
  columns_.clear();
  titles_.clear();
  headerLines_ = 1;
  rowCount_ = 0;
  rawMode_ = false;
  highestRate_ = 0;
  mergedX_.clear();
  mergedX_.shrink_to_fit();
  mergedSamples_.clear();
  mergedSamples_.shrink_to_fit();
}

double CWaveListTable::XOf(const Source& source, std::int64_t sample) const {
  return rawMode_ ? static_cast<double>(sample) : addin::SamplesToSeconds(sample, source.rate);
}

bool CWaveListTable::Build(const std::vector<const CWaveDataSet*>& dataSets) {
  Clear();
  for (const CWaveDataSet* data : dataSets) {
    if (!data) continue;
    for (int b = 0; b < data->GetBlockCount(); ++b) {
      const WaveBlockAccessor block = data->Block(b);
      if (block.IsValid() && block.ExternalClock() != 0) rawMode_ = true;
    }
  }
  for (const CWaveDataSet* data : dataSets) {
    Source source;
    source.firstColumn = static_cast<int>(columns_.size());
    if (data) {
      std::int64_t first = 0, last = -1, held = 0;
      bool any = false;
      for (int b = 0; b < data->GetBlockCount(); ++b) {
        const WaveBlockAccessor block = data->Block(b);
        if (!block.IsValid()) continue;
        source.blocks.push_back(block);
        const int blockIndex = static_cast<int>(source.blocks.size()) - 1;
        if (!any) {
          first = block.FirstSample();
          last = block.LastSample();
          source.rate = block.SamplingRate();
          any = true;
        } else {
          first = std::min<std::int64_t>(first, block.FirstSample());
          last = std::max<std::int64_t>(last, block.LastSample());
        }
        held = std::max<std::int64_t>(held, block.SampleCount());
        highestRate_ = std::max(highestRate_, block.SamplingRate());
        for (int c = 0; c < block.ChannelCount(); ++c) {
          Channel channel;
          channel.block = blockIndex;
          channel.channel = c;
          channel.applyEquation = data->IsLinearEquationApplied(b, c) != 0;
          channel.gain = static_cast<float>(block.Gradient(c));
          channel.offset = static_cast<float>(block.Intercept(c));
          source.channels.push_back(channel);
          columns_.push_back({static_cast<int>(sources_.size()), static_cast<int>(source.channels.size()) - 1});
        }
      }
      // The header's range is outside input: rows beyond the samples the blocks hold would only
      // show missing values, so the range goes no further than the longest block.
      source.first = first;
      source.count = any ? std::clamp<std::int64_t>(last - first + 1, 0, held) : 0;
    }
    sources_.push_back(std::move(source));
  }
  BuildHeader(dataSets);

  constexpr std::int64_t kMaxRows = std::numeric_limits<int>::max();
  if (sources_.size() == 1) {
    rowCount_ = static_cast<int>(std::min(sources_[0].count, kMaxRows));
    return true;
  }
  // Merge the data sets left to right: rows of equal time share one row.
  const std::size_t n = sources_.size();
  try {
    std::vector<double> x;
    std::vector<std::int32_t> samples;
    for (std::size_t s = 0; s < n; ++s) {
      const Source& b = sources_[s];
      std::vector<double> mx;
      std::vector<std::int32_t> ms;
      const std::size_t rowsA = x.size();
      const std::size_t expected = rowsA + static_cast<std::size_t>(b.count);
      if (expected > static_cast<std::size_t>(kMaxRows)) throw std::bad_alloc();
      mx.reserve(expected);
      ms.reserve(expected * (s + 1));
      std::size_t ia = 0;
      std::int64_t ib = 0;
      auto emitA = [&](std::int32_t bSample) {
        mx.push_back(x[ia]);
        ms.insert(ms.end(), samples.begin() + static_cast<std::ptrdiff_t>(ia * s),
                  samples.begin() + static_cast<std::ptrdiff_t>((ia + 1) * s));
        ms.push_back(bSample);
        ++ia;
      };
      auto emitB = [&](double bx) {
        mx.push_back(bx);
        ms.insert(ms.end(), s, kNoSample);
        ms.push_back(static_cast<std::int32_t>(b.first + ib));
        ++ib;
      };
      while (ia < rowsA && ib < b.count) {
        const double bx = XOf(b, b.first + ib);
        if (bx >= x[ia]) {
          if (bx == x[ia]) {
            emitA(static_cast<std::int32_t>(b.first + ib));
            ++ib;
          } else {
            emitA(kNoSample);
          }
        } else {
          emitB(bx);
        }
      }
      while (ia < rowsA) emitA(kNoSample);
      while (ib < b.count) emitB(XOf(b, b.first + ib));
      x.swap(mx);
      samples.swap(ms);
    }
    mergedX_.swap(x);
    mergedSamples_.swap(samples);
  } catch (const std::bad_alloc&) {
    // Out of memory: the list shows no values.
    mergedX_.clear();
    mergedSamples_.clear();
    rowCount_ = 0;
    return false;
  }
  rowCount_ = static_cast<int>(mergedX_.size());
  return true;
}

void CWaveListTable::BuildHeader(const std::vector<const CWaveDataSet*>& dataSets) {
  bool severalBlocks = false;
  for (const Source& s : sources_)
    if (s.blocks.size() > 1) severalBlocks = true;
  const bool severalSets = sources_.size() > 1;
  headerLines_ = 1 + (severalSets ? 1 : 0) + (severalBlocks ? 1 : 0);
  titles_.clear();
  for (const ColumnRef& ref : columns_) {
    const Source& s = sources_[ref.source];
    const Channel& ch = s.channels[ref.channel];
    const WaveBlockAccessor& block = s.blocks[ch.block];
    std::string title;
    if (severalSets) {
      const CWaveDataSet* data = dataSets[ref.source];
      title += data->GetPath().empty() ? WaveViewText(935) : ListFileNameOf(data->GetPath());
      title += "\n";
    }
    if (severalBlocks) title += block.DeviceName() + "\n";
    title += block.ChannelName(ch.channel) + " [" + block.ChannelUnit(ch.channel) + "]";
    titles_.push_back(std::move(title));
  }
}

std::int64_t CWaveListTable::SampleOf(int row, int source) const {
  if (sources_.size() == 1) return sources_[0].first + row;
  const std::int32_t s = mergedSamples_[static_cast<std::size_t>(row) * sources_.size() + static_cast<std::size_t>(source)];
  return s == kNoSample ? std::numeric_limits<std::int64_t>::min() : s;
}

double CWaveListTable::X(int row) const {
  if (row < 0 || row >= rowCount_) return kNoListValue;
  if (sources_.size() == 1) return XOf(sources_[0], sources_[0].first + row);
  return mergedX_[static_cast<std::size_t>(row)];
}

double CWaveListTable::Value(int row, int column) const {
  if (row < 0 || row >= rowCount_ || column < 0 || column >= ValueColumnCount()) return kNoListValue;
  const ColumnRef& ref = columns_[static_cast<std::size_t>(column)];
  const std::int64_t sample = SampleOf(row, ref.source);
  if (sample == std::numeric_limits<std::int64_t>::min()) return kNoListValue;
  const Source& s = sources_[static_cast<std::size_t>(ref.source)];
  const Channel& ch = s.channels[static_cast<std::size_t>(ref.channel)];
  double raw = 0.0;
  if (!s.blocks[static_cast<std::size_t>(ch.block)].Sample(ch.channel, sample, raw)) return kNoListValue;
  float value = static_cast<float>(raw);
  if (ch.applyEquation && ch.gain != 0.0f) value = value * ch.gain + ch.offset;
  return static_cast<double>(value);
}

std::string CWaveListTable::CellText(int row, int column, bool nanoseconds,
                                     const std::map<int, std::string>* frameTimes) const {
  if (row < 0 || row >= rowCount_ || column < 0 || column > ValueColumnCount() + 1) return {};
  const double x = X(row);
  if (column == 0) {
    const std::int64_t number = rawMode_ ? static_cast<std::int64_t>(x) : SecondsToSamples(x, highestRate_);
    return std::to_string(number);
  }
  if (column == 1) {
    if (!rawMode_) return ListPrintf(nanoseconds ? "% .9f" : "% f", x);
    if (!frameTimes) return {};
    const auto it = frameTimes->find(static_cast<int>(x));
    return it == frameTimes->end() ? std::string() : it->second;
  }
  const double value = Value(row, column - 2);
  return value == kNoListValue ? std::string() : ListPrintf("%f", value);
}

bool CWaveListTable::FindNearestRow(double milliseconds, int& row, double& rowMilliseconds) const {
  if (rowCount_ <= 0) return false;
  const double exact = milliseconds / 1000.0;
  // The target at the list's own precision.
  const double target = std::strtod(ListPrintf("% f", exact).c_str(), nullptr);
  int lo = 0, hi = rowCount_;
  while (lo < hi) {
    const int mid = lo + (hi - lo) / 2;
    if (X(mid) < target) lo = mid + 1;
    else hi = mid;
  }
  int found;
  if (lo >= rowCount_) {
    found = rowCount_ - 1;
  } else if (X(lo) == target) {
    found = lo;
  } else {
    found = lo;
    double best = std::fabs(X(lo) - exact);
    for (const int candidate : {lo - 1, lo + 1}) {
      if (candidate < 0 || candidate >= rowCount_) continue;
      const double d = std::fabs(X(candidate) - exact);
      if (d < best || (d == best && candidate > found)) {
        best = d;
        found = candidate;
      }
    }
  }
  row = found;
  rowMilliseconds = X(found) * 1000.0;
  return true;
}

std::string CWaveListTable::HeaderField(int line, int column) const {
  const bool last = line == headerLines_ - 1;
  if (column == 0) return last ? WaveViewText(933) : std::string();
  if (column == 1) return last ? WaveViewText(934) : std::string();
  const std::string& title = titles_[static_cast<std::size_t>(column - 2)];
  std::size_t start = 0;
  for (int i = 0; i < line; ++i) {
    const std::size_t br = title.find('\n', start);
    if (br == std::string::npos) return {};
    start = br + 1;
  }
  const std::size_t end = title.find('\n', start);
  return title.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

bool CWaveListTable::SaveList(const std::string& path, char separator, bool nanoseconds,
                              const std::map<int, std::string>* frameTimes, std::string& error) const {
  namespace fs = std::filesystem;
  const fs::path target(path);
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  std::string pattern = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  const int fd = ::mkstemp(name.data());
  if (fd < 0) {
    error = std::string("cannot create a file in ") + folder.string() + ": " + std::strerror(errno);
    return false;
  }
  const std::string temp(name.data());
  ::fchmod(fd, 0644);
  FILE* file = ::fdopen(fd, "w");
  if (!file) {
    error = std::string("cannot write ") + temp + ": " + std::strerror(errno);
    ::close(fd);
    ::unlink(temp.c_str());
    return false;
  }
  const int columns = ValueColumnCount() + 2;
  std::string line;
  bool ok = true;
  auto writeLine = [&] {
    line.push_back('\n');
    if (std::fwrite(line.data(), 1, line.size(), file) != line.size()) ok = false;
  };
  for (int h = 0; h < headerLines_ && ok; ++h) {
    line.clear();
    for (int c = 0; c < columns; ++c) {
      if (c > 0) line.push_back(separator);
      line += HeaderField(h, c);
    }
    writeLine();
  }
  for (int r = 0; r < rowCount_ && ok; ++r) {
    line.clear();
    for (int c = 0; c < columns; ++c) {
      if (c > 0) line.push_back(separator);
      line += CellText(r, c, nanoseconds, frameTimes);
    }
    writeLine();
  }
  if (ok && std::fflush(file) != 0) ok = false;
  if (ok && ::fsync(::fileno(file)) != 0 && errno != EINVAL) ok = false;
  const int savedErrno = errno;
  if (std::fclose(file) != 0) ok = false;
  if (ok && std::rename(temp.c_str(), path.c_str()) != 0) ok = false;
  if (!ok) {
    error = std::string("cannot write ") + path + ": " + std::strerror(errno ? errno : savedErrno);
    ::unlink(temp.c_str());
    return false;
  }
  return true;
}

}  // namespace pelmora
