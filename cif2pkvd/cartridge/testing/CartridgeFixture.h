#pragma once
// Small synthetic data cartridges for the tests and the fuzz seeds: the image file (32-byte
// header, 64-byte index records, scene blocks) and the version file, all big-endian as the
// older recorder writes them.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace cif2pkvd::testing {

using Bytes = std::vector<uint8_t>;

void Put16(Bytes& b, size_t at, uint16_t v);
void Put32(Bytes& b, size_t at, uint32_t v);

// The byte j of frame n.
using FrameFill = std::function<uint8_t(int32_t frame, size_t j)>;
uint8_t DefaultFill(int32_t frame, size_t j);

struct ViSpec {
  int32_t first = 0, last = 2;             // stored frames (recording block 188, 192)
  int32_t rangeA = 0, rangeB = 2;          // shown range (176, 180)
  uint16_t x0 = 0, x1 = 2, y0 = 0, y1 = 4; // frame window: W = (x1 - x0) * 4, H = y1 - y0
  uint16_t rate = 250, sizeMode = 1, shutter = 3, zrShutter = 0, mode668 = 0;
  uint16_t triggerIndex = 0, cameraTrigger = 0;
  int16_t cameraValue = 7;
  uint32_t recordValue = 0;
  uint8_t triggerTime[6] = {103, 4, 5, 6, 7, 8};
  uint16_t triggerFraction = 12;
  std::string title = "scene";
  char device[5] = "Vi  ";  // the recorder's device word (camera block 104)
  uint16_t refRowBytes = 16, refFirstColumn = 0, refSkip = 0;  // reference block
  uint32_t refStored = 0;  // the reference block's stored size when not 0 (rows cut or padded)
  uint32_t shutterValues[3] = {250, 500, 1000};                // image block 140, 144, 148
  // The recording block's current colour-matrix preset (686) and that preset's entry of twelve
  // flags and magnitude byte pairs (1240 + 24 x preset); the other entries stay empty.
  uint16_t matrixPreset = 0;
  std::array<uint8_t, 24> matrix{};
  FrameFill fill = DefaultFill;
};

// A matrix entry that takes each colour from the sum of the four samples of a mosaic cell
// alike, so that a cell of four equal samples is grey.
std::array<uint8_t, 24> NeutralMatrix();

struct V2sSpec {
  char kind = '2';                 // '2' or '3'
  char headerKind = 0, cameraKind = 0;  // 0: the same as kind
  int32_t first = 0, last = 5;
  int32_t rangeA = 0, rangeB = 5;
  uint32_t frameBytes = 64;
  uint16_t rate = 200, sizeMode = 1, shutter = 250, whiteBalance = 0, triggerIndex = 0, flag730 = 0;
  uint16_t compressed = 0, fieldPairs = 0, pattern = 1;
  uint32_t tag = 0;                // tag bits put into every frame index entry
  uint16_t queueWord0 = 0;         // kind '3': table 0 word at 32 (with its value at 18 set)
  FrameFill fill = DefaultFill;
};

Bytes ViScene(const ViSpec& spec);
Bytes V2sScene(const V2sSpec& spec);  // kinds '2' and '3'

struct Record {
  std::string type;  // four characters
  Bytes scene;
  uint16_t id = 'A';
  uint32_t number = 1;
  uint16_t version = 0x0102;
  uint8_t date[6] = {99, 12, 31, 23, 59, 58};
  uint32_t addend = 0;  // kinds '2' and '3'
};

// Image file with the records' scenes one after another; the first record's position is not
// zero, so that readers must subtract it.
Bytes ImageFile(const std::vector<Record>& records);
Bytes VersionFile(size_t bytes = 50);

void WriteFile(const std::string& path, const Bytes& bytes);

// A fresh empty folder under the system's temporary folder, removed with the object.
class TempFolder {
 public:
  explicit TempFolder(const std::string& name);
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::string& path() const { return m_path; }
  std::string operator/(const std::string& name) const { return m_path + "/" + name; }

 private:
  std::string m_path;
};

// A cartridge of the given records written as imge.dat and iver.dat into a folder; gives the
// image file's path.
std::string WriteCartridge(const std::string& folder, const std::vector<Record>& records, bool withVersion = true);

}  // namespace cif2pkvd::testing
