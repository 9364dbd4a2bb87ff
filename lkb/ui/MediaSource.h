#pragma once
// Where a video window's frames come from. Each medium kind opens its file, tells its frame
// count, rate and size, and reads frame i into a 24-bit image.

#include <QImage>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "lkb/core/OpenRequest.h"

namespace lkb {

class MediaSource {
 public:
  virtual ~MediaSource() = default;
  virtual int frameCount() const = 0;
  virtual int frameRate() const = 0;
  // Reads frame i into `frame` (RGB888); false when i is not a frame or it cannot be read.
  virtual bool readFrame(int index, QImage& frame) = 0;
  // Text for the status bar's file panel (the current image's file for sequences).
  virtual std::string frameName(int /*index*/) const { return {}; }
};

// A numbered image sequence: the sorted file list and the one operation each kind overrides.
class TSequentialImages : public MediaSource {
 public:
  // Builds the list around `file`; false (with `error()`) when it cannot be built.
  bool buildList(const std::filesystem::path& file);
  int count() const { return static_cast<int>(files_.size()); }
  const std::filesystem::path& name(int i) const { return files_.at(static_cast<size_t>(i)); }
  bool valid(int i) const { return i >= 0 && i < count(); }
  int current() const { return current_; }
  const std::string& error() const { return error_; }

  int frameCount() const override { return count(); }
  int frameRate() const override { return 1000; }
  bool readFrame(int index, QImage& frame) override;
  std::string frameName(int index) const override;

 protected:
  virtual bool loadImage(const std::filesystem::path& file, QImage& frame) = 0;

 private:
  std::vector<std::filesystem::path> files_;
  int current_ = 0;
  std::string error_;
};

// BMP and JPEG files are read through Qt's image readers, TIFF files through the image
// library (their first image).
class TBmpImages : public TSequentialImages {
 protected:
  bool loadImage(const std::filesystem::path& file, QImage& frame) override;
};
class TJpgImages : public TSequentialImages {
 protected:
  bool loadImage(const std::filesystem::path& file, QImage& frame) override;
};
class TTiffImages : public TSequentialImages {
 protected:
  bool loadImage(const std::filesystem::path& file, QImage& frame) override;
};

std::unique_ptr<TSequentialImages> makeSequence(MediaKind kind);

}  // namespace lkb
