#pragma once
// The numbered points of one frame, with the frame's time text, its reference point and the
// running line number of the appended coordinates layout.

#include <map>
#include <string>

#include "common/FramePos.h"
#include "pelmora/pointdata/PointData.h"

namespace pelmora {

namespace pointdata_detail {
class LineReader;
}

class CFrameData {
 public:
  CFrameData() = default;
  CFrameData(const CFrameData&) = default;
  CFrameData& operator=(const CFrameData&) = default;
  ~CFrameData() = default;

  int GetPointCount() const { return static_cast<int>(points_.size()); }
  FramePos GetPos() const;
  void SetPos(const FramePos& pos);
  // Copies the reference point into `pair`; true when it is set.
  bool GetReference(PointPair& pair) const;
  bool HasReference() const { return IsReferenceSet(reference_); }
  void SetReference(const PointPair& pair) { reference_ = pair; }
  void SetModified(bool modified = true) { modified_ = modified; }
  bool IsModified() const { return modified_; }
  int GetLineCounter() const { return lineCounter_; }
  void SetLineCounter(int counter) { lineCounter_ = counter; }
  const std::string& GetTimeText() const { return timeText_; }
  void SetTimeText(const std::string& text) { timeText_ = text; }
  std::string GetFrameNoText() const;
  // Block number + 1.
  std::string GetBlockText() const;
  int GetFrameNo() const { return frameNo_; }
  int GetBlockNo() const { return blockNo_; }

  // Adds a fresh point numbered n for every n in 0..count-1 that is absent.
  void InitPoints(int count);
  // n = -1 does nothing; otherwise stores a copy of the point under n.
  void SetPoint(int n, const CPointData& point);
  // False (point unchanged) when n is absent; otherwise copies the point and answers whether its
  // number text is n.
  bool GetPoint(int n, CPointData& point) const;
  const std::map<int, CPointData>& Points() const { return points_; }

  // The coordinates-file lines of this frame (points with data only), each ending in '\n'.
  std::string WriteLines(bool saveSampledRgb) const;
  // Reads the lines of one frame; false once the file has no further frame. The largest
  // x + |x0| and y + |y0| of the points read are returned.
  bool ReadLines(pointdata_detail::LineReader& reader, double& maxX, double& maxY);
  // Appends every point of the frame to `path` in the comma-and-space layout, numbering the
  // lines with the line counter. False when the file cannot be written.
  bool AppendToFile(const std::string& path);

 private:
  std::map<int, CPointData> points_;
  int frameNo_ = 0;
  int lineCounter_ = 0;
  std::string timeText_;
  int blockNo_ = 0;
  bool modified_ = false;
  PointPair reference_;
};

}  // namespace pelmora
