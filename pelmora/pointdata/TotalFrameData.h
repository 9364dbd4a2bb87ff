#pragma once
// The points of all frames of one recording and the comma-separated coordinates file they are
// saved to. Loading accepts the current layout and the older measurement-log layout, which is
// converted (after a backup copy) into the current one.

#include <map>
#include <string>

#include "common/FramePos.h"
#include "pelmora/pointdata/FrameData.h"

namespace pelmora {

class CTotalFrameData {
 public:
  struct ErrInvalidArg {};
  struct ErrCSVOpen {};

  // The most points a frame may hold; lines naming a point number beyond it are not taken.
  static constexpr int kMaxPointNumber = 9999;

  CTotalFrameData() = default;
  ~CTotalFrameData() = default;

  void SetPath(const std::string& path) { path_ = path; }
  const std::string& GetPath() const { return path_; }
  void SetImageName(const std::string& name) { imageName_ = name; }
  const std::string& GetImageName() const { return imageName_; }
  void SetWidthText(const std::string& text) { widthText_ = text; }
  void SetHeightText(const std::string& text) { heightText_ = text; }
  const std::string& GetWidthText() const { return widthText_; }
  const std::string& GetHeightText() const { return heightText_; }
  const std::string& GetDateTimeText() const { return dateTime_; }

  bool GetFrame(const FramePos& pos, CFrameData& frame) const;
  void SetFrame(const FramePos& pos, const CFrameData& frame);
  const std::map<FramePos, CFrameData>& Frames() const { return frames_; }
  int GetMaxPointCount() const { return maxPointCount_; }
  void SetMaxPointCount(int count) { maxPointCount_ = count < 10 ? 10 : count; }
  void SetLastLineCounter(int counter) { lastLineCounter_ = counter; }
  int GetLastLineCounter() const { return lastLineCounter_; }
  void SetDirty(bool dirty = true) { dirty_ = dirty ? 1 : 0; }
  bool IsDirty() const { return dirty_ != 0; }

  // Whether points taken with a click keep their sampled colour in the file (POINT_SAVE_RGB).
  void SetSaveSampledRgb(bool save) { saveSampledRgb_ = save; }

  // Loads the file; a missing file is created empty. False (and nothing of the file kept) when
  // the path is empty or the file cannot be read.
  bool Load();
  // Writes the whole file in the current layout. False with an empty path or a failed write.
  bool Save();
  // Copies the file to "<name>_<local time stamp><extension>" and rewrites it in the current
  // layout. When no backup can be made the file is left as it is and false is returned.
  bool BackupAndConvert();

  // 0 both match (also for a missing or empty file), -2 the name differs, -3 the size differs,
  // -1 both differ. Throws ErrInvalidArg for an empty path or name, ErrCSVOpen when the file
  // cannot be read.
  static int CheckCsvHeader(const std::string& path, const std::string& imageName, int width,
                            int height);

  PointPair defaultReference{0.0, 0.0};
  double maxExtentX = 0;
  double maxExtentY = 0;

 private:
  bool ReadFile(const std::string& text);
  std::string HeaderLine() const;

  std::map<FramePos, CFrameData> frames_;
  std::string path_;
  int maxPointCount_ = 10;
  int lastLineCounter_ = 0;
  std::string widthText_;
  std::string heightText_;
  std::string imageName_;
  std::string dateTime_;
  int dirty_ = 0;
  bool saveSampledRgb_ = false;
};

}  // namespace pelmora
