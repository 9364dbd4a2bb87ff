#include "pelmora/pointdata/TotalFrameData.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <strings.h>

#include "pelmora/pointdata/src/LineReader.h"
#include "pelmora/pointdata/src/PointLine.h"
#include "ulvolib/Utility/LocalTime.h"
#include "ulvolib/Utility/TimeStampUtil.h"

namespace pelmora {

using namespace pointdata_detail;
namespace fs = std::filesystem;

namespace {

// Coordinates files are small text files; anything larger is not one.
constexpr std::uintmax_t kMaxFileBytes = 64u << 20;

bool ReadWholeFile(const std::string& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::error_code ec;
  const auto size = fs::file_size(path, ec);
  if (ec || size > kMaxFileBytes) return false;
  std::ostringstream s;
  s << in.rdbuf();
  if (in.bad()) return false;
  text = s.str();
  return true;
}

// Writes through a temporary file beside the target, so a failed write leaves the old file.
bool WriteWholeFile(const std::string& path, const std::string& text) {
  const std::string temp = path + ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out << text;
    out.flush();
    if (!out) {
      std::error_code ec;
      fs::remove(temp, ec);
      return false;
    }
  }
  std::error_code ec;
  fs::rename(temp, path, ec);
  if (ec) fs::remove(temp, ec);
  return !ec;
}

}  // namespace

bool CTotalFrameData::GetFrame(const FramePos& pos, CFrameData& frame) const {
  auto it = frames_.find(pos);
  if (it == frames_.end()) return false;
  frame = it->second;
  return true;
}

void CTotalFrameData::SetFrame(const FramePos& pos, const CFrameData& frame) {
  dirty_ = 1;
  frames_[pos] = frame;
}

std::string CTotalFrameData::HeaderLine() const {
  char reference[128];
  std::snprintf(reference, sizeof reference, "%.2f,%.2f", defaultReference.x, defaultReference.y);
  return "Frame No.,Time,X,Y,X0,Y0,Block No.,Point No.,Status," + dateTime_ + "," + imageName_ +
         "," + widthText_ + "," + heightText_ + "," + reference + ",R,G,B\n";
}

bool CTotalFrameData::Save() {
  if (path_.empty()) return false;
  if (dateTime_.empty()) {
    const ulvo::LocalTime t = ulvo::currentLocalTime();
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%4d/%02d/%02d,%02d:%02d:%02d", t.year, t.month, t.day,
                  t.hour, t.minute, t.second);
    dateTime_ = buffer;
  }
  std::string text = HeaderLine();
  for (const auto& [pos, frame] : frames_) text += frame.WriteLines(saveSampledRgb_);
  if (!WriteWholeFile(path_, text)) return false;
  dirty_ = 0;
  return true;
}

bool CTotalFrameData::Load() {
  if (path_.empty()) return false;
  std::error_code ec;
  const bool existed = fs::exists(path_, ec);
  if (!existed) {
    std::ofstream create(path_, std::ios::binary | std::ios::app);
    return static_cast<bool>(create);
  }
  std::string text;
  if (!ReadWholeFile(path_, text)) return false;
  if (text.empty()) return true;
  return ReadFile(text);
}

bool CTotalFrameData::ReadFile(const std::string& text) {
  LineReader reader(text);
  std::string header;
  if (!reader.Next(header)) return true;
  const std::vector<std::string> fields = SplitFields(header);
  const bool current = fields.size() > 9;

  // Everything is read into a fresh object first; this one changes only once it all worked.
  CTotalFrameData loaded;
  loaded.path_ = path_;
  loaded.saveSampledRgb_ = saveSampledRgb_;
  loaded.widthText_ = widthText_;
  loaded.heightText_ = heightText_;
  loaded.defaultReference = defaultReference;
  std::string date, time;
  if (current) {
    date = FieldAt(fields, 9);
    time = FieldAt(fields, 10);
    loaded.imageName_ = FieldAt(fields, 11);
    if (fields.size() >= 16) {
      loaded.widthText_ = fields[12];
      loaded.heightText_ = fields[13];
      loaded.defaultReference = {FieldReal(fields[14]), FieldReal(fields[15])};
    }
  } else {
    date = FieldAt(fields, 6);
    time = FieldAt(fields, 7);
    loaded.imageName_ = FieldAt(fields, 8);
  }
  loaded.dateTime_ = date + "," + time;

  int full = 10;
  double maxX = 0, maxY = 0;
  if (current) {
    while (true) {
      CFrameData frame;
      double fx = 0, fy = 0;
      const bool more = frame.ReadLines(reader, fx, fy);
      maxX = std::max(maxX, fx);
      maxY = std::max(maxY, fy);
      if (frame.GetPointCount() > 0) {
        loaded.frames_.emplace(frame.GetPos(), frame);
        full = std::max(full, frame.GetPointCount());
      }
      if (!more) break;
    }
  } else {
    std::string line;
    while (reader.Next(line)) {
      const std::vector<std::string> lineFields = SplitFields(line);
      if (lineFields.empty()) continue;
      PointLine parsed = ParsePointLine(lineFields);
      maxX = std::max(maxX, std::trunc(std::fabs(parsed.point.GetX()) + std::fabs(parsed.point.GetX0())));
      maxY = std::max(maxY, std::trunc(std::fabs(parsed.point.GetY()) + std::fabs(parsed.point.GetY0())));
      const FramePos pos{0, static_cast<int32_t>(parsed.frame)};
      auto it = loaded.frames_.find(pos);
      if (it == loaded.frames_.end()) {
        CFrameData frame;
        frame.SetPos(pos);
        frame.SetTimeText(parsed.time);
        frame.SetReference({0.0, 0.0});
        parsed.point.SetNumber(0);
        frame.SetPoint(0, parsed.point);
        loaded.frames_.emplace(pos, frame);
      } else {
        const int number = it->second.GetPointCount();
        if (number > kMaxPointNumber) continue;
        parsed.point.SetNumber(number);
        it->second.SetPoint(number, parsed.point);
        full = std::max(full, it->second.GetPointCount());
      }
    }
  }
  loaded.maxPointCount_ = full;
  for (auto& [pos, frame] : loaded.frames_) frame.InitPoints(full);
  loaded.maxExtentX = maxX;
  loaded.maxExtentY = maxY;

  frames_ = std::move(loaded.frames_);
  imageName_ = loaded.imageName_;
  widthText_ = loaded.widthText_;
  heightText_ = loaded.heightText_;
  dateTime_ = loaded.dateTime_;
  defaultReference = loaded.defaultReference;
  maxPointCount_ = loaded.maxPointCount_;
  maxExtentX = loaded.maxExtentX;
  maxExtentY = loaded.maxExtentY;
  if (!current) return BackupAndConvert();
  return true;
}

bool CTotalFrameData::BackupAndConvert() {
  const fs::path file(path_);
  const std::string stem = (file.parent_path() / file.stem()).string();
  const std::string extension = file.extension().string();
  bool backedUp = false;
  for (int attempt = 0; attempt < 10 && !backedUp; ++attempt) {
    std::string stamp;
    ulvo::GetLocalTimeStamp(stamp);
    const fs::path backup = stem + "_" + stamp + extension;
    std::error_code ec;
    backedUp = fs::copy_file(file, backup, fs::copy_options::none, ec) && !ec;
  }
  // Without a copy of the old file, rewriting it would lose it: keep it as it is.
  if (!backedUp) return false;
  return Save();
}

int CTotalFrameData::CheckCsvHeader(const std::string& path, const std::string& imageName,
                                    int width, int height) {
  if (path.empty() || imageName.empty()) throw ErrInvalidArg{};
  std::error_code ec;
  if (!fs::exists(path, ec)) return 0;
  const auto size = fs::file_size(path, ec);
  if (!ec && size == 0) return 0;
  std::string text;
  if (ec || !ReadWholeFile(path, text)) throw ErrCSVOpen{};
  LineReader reader(text);
  std::string header;
  reader.Next(header);
  const std::vector<std::string> fields = SplitFields(header);
  bool sizeMatches = true;
  std::string name;
  if (fields.size() >= 16) {
    sizeMatches = FieldInt(fields[12]) == width && FieldInt(fields[13]) == height;
    name = fields[11];
  } else {
    name = FieldAt(fields, 8);
  }
  const bool nameMatches = strcasecmp(name.c_str(), imageName.c_str()) == 0;
  if (nameMatches && sizeMatches) return 0;
  if (!nameMatches && !sizeMatches) return -1;
  return nameMatches ? -3 : -2;
}

}  // namespace pelmora
