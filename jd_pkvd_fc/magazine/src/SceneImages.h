#pragma once
// A vi or vir2 scene's blocks as the section images of a recorded file of layout 0x3200: each
// image is the 48-byte common header of its tag followed by the scene's record as stored
// (big-endian). Used to write a scene into a recorded file and to read a scene through the
// same section objects as such a file.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace ulvo {
class IMGObject;
}

namespace jd_pkvd_fc {

class DataMagazine;
class ViObject;

namespace scene_images {

inline constexpr size_t kCommonHeaderSize = 48;

// The medium keeps a scene's blocks in host order; the images want them as stored. Exchanged
// for as long as this object lives (or until Restore), and back whatever happens.
class StoredOrder {
 public:
  StoredOrder(const DataMagazine& medium, ViObject* scene);
  ~StoredOrder() { Restore(); }
  void Restore();
  StoredOrder(const StoredOrder&) = delete;
  StoredOrder& operator=(const StoredOrder&) = delete;

 private:
  const DataMagazine& m_medium;
  ViObject* m_scene;
};

size_t RoundUp16(size_t n);

// "GENP" (length 2008), "PLAY" (1680) and "FSZP" (848) images of a scene whose blocks are in
// stored order, each in a zeroed buffer of at least `bufferSize` bytes.
std::vector<uint8_t> GeneralImage(const ViObject& scene, size_t bufferSize);
std::vector<uint8_t> PlayImage(const ViObject& scene, size_t bufferSize);
std::vector<uint8_t> FrameSizeImage(const ViObject& scene, size_t bufferSize);
// "FPNP" image of the scene's noise table: an 80-byte head carrying only the table's two
// dimensions, then the table (one byte a pixel). Empty when the noise image does not hold a
// table of its dimensions.
std::vector<uint8_t> NoiseImage(const ulvo::IMGObject& noise);

}  // namespace scene_images
}  // namespace jd_pkvd_fc
