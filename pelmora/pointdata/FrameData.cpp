#include "pelmora/pointdata/FrameData.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>

#include "pelmora/pointdata/TotalFrameData.h"
#include "pelmora/pointdata/src/LineReader.h"
#include "pelmora/pointdata/src/PointLine.h"

namespace pelmora {

using namespace pointdata_detail;

FramePos CFrameData::GetPos() const {
  return FramePos{static_cast<int16_t>(blockNo_ & 0xFFFF), frameNo_};
}

void CFrameData::SetPos(const FramePos& pos) {
  frameNo_ = pos.frame;
  blockNo_ = pos.block;
}

bool CFrameData::GetReference(PointPair& pair) const {
  pair = reference_;
  return HasReference();
}

std::string CFrameData::GetFrameNoText() const { return std::to_string(frameNo_); }
std::string CFrameData::GetBlockText() const { return std::to_string(blockNo_ + 1); }

void CFrameData::InitPoints(int count) {
  for (int n = 0; n < count; ++n) {
    if (points_.count(n)) continue;
    CPointData fresh;
    fresh.SetNumber(n);
    points_.emplace(n, fresh);
  }
}

void CFrameData::SetPoint(int n, const CPointData& point) {
  if (n == -1) return;
  points_[n] = point;
}

bool CFrameData::GetPoint(int n, CPointData& point) const {
  auto it = points_.find(n);
  if (it == points_.end()) return false;
  point = it->second;
  return point.GetNumberText() == std::to_string(n);
}

std::string CFrameData::WriteLines(bool saveSampledRgb) const {
  std::string out;
  bool first = true;
  CPointData p;
  char buffer[512];
  for (int n = 0; n < GetPointCount(); ++n) {
    GetPoint(n, p);
    if (p.GetStatus() == CPointData::kNoData) continue;
    std::snprintf(buffer, sizeof buffer, "%d,%s,%.2f,%.2f,%.2f,%.2f,%d,%s,%d", frameNo_,
                  timeText_.c_str(), p.GetX(), p.GetY(), p.GetX0(), p.GetY0(), blockNo_ + 1,
                  p.GetNumberText().c_str(), p.GetStatus());
    out += buffer;
    if (first) {
      std::snprintf(buffer, sizeof buffer, ",,,,,,%.2f,%.2f", reference_.x, reference_.y);
      out += buffer;
    }
    if (p.HasColor() && (!p.IsColorSampled() || saveSampledRgb)) {
      int r = 0, g = 0, b = 0;
      p.GetColor(r, g, b);
      if (!first) out += ",,,,,,,";
      std::snprintf(buffer, sizeof buffer, ",%d,%d,%d", r, g, b);
      out += buffer;
    }
    out += '\n';
    first = false;
  }
  return out;
}

bool CFrameData::ReadLines(LineReader& reader, double& maxX, double& maxY) {
  bool result = true;
  int largest = 0;
  std::map<int, CPointData> read;
  maxX = 0;
  maxY = 0;
  bool firstLine = true;
  std::string text;
  while (true) {
    if (!reader.Next(text)) {
      result = false;
      break;
    }
    const std::vector<std::string> fields = SplitFields(text);
    if (fields.size() <= 5) {
      result = false;
      break;
    }
    const PointLine line = ParsePointLine(fields);
    // Block numbers outside the 16-bit positions are not a place a frame can be.
    if (line.block < INT16_MIN || line.block > INT16_MAX) continue;
    if (firstLine) {
      frameNo_ = static_cast<int>(line.frame);
      blockNo_ = static_cast<int>(line.block);
      timeText_ = line.time;
      firstLine = false;
    }
    if (!line.full) continue;
    if (line.frame != frameNo_ || line.block != blockNo_) {
      reader.PutBack();
      break;
    }
    if (line.hasReference && line.reference.x != -1.0) reference_ = line.reference;
    const int number = line.point.GetNumber();
    if (number < 0 || number > CTotalFrameData::kMaxPointNumber) continue;
    read.emplace(number, line.point);
    if (number > largest) largest = number;
    maxX = std::max(maxX, line.point.GetX() + std::fabs(line.point.GetX0()));
    maxY = std::max(maxY, line.point.GetY() + std::fabs(line.point.GetY0()));
  }
  for (int n = 0; n <= largest; ++n) {
    auto it = read.find(n);
    if (it != read.end()) {
      points_[n] = it->second;
    } else {
      CPointData fresh;
      fresh.SetNumber(n);
      points_[n] = fresh;
    }
  }
  return result;
}

bool CFrameData::AppendToFile(const std::string& path) {
  if (path.empty()) return true;
  std::ofstream out(path, std::ios::app | std::ios::binary);
  if (!out) return false;
  CPointData p;
  char buffer[512];
  for (int n = 0; n < GetPointCount(); ++n) {
    GetPoint(n, p);
    std::snprintf(buffer, sizeof buffer, "%d, %d, %s, %s, %.2f, %.2f, %.2f, %.2f, 0x0000\n",
                  lineCounter_, frameNo_, p.GetNumberText().c_str(), timeText_.c_str(), p.GetX(),
                  p.GetY(), p.GetX0(), p.GetY0());
    out << buffer;
    ++lineCounter_;
  }
  out.flush();
  return static_cast<bool>(out);
}

}  // namespace pelmora
