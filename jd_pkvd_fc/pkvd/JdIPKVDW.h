#pragma once
// Writer of a new recorded file cut from a recording: carries the source's sections (with
// "PLY0" and "FSZ0" copies of the uncut play and frame-size sections), plans the frame sections
// as whole frames below 4 GiB each, writes the header area once before the frames and the
// trailer after them.
//
// The file is written under a temporary name in the destination's folder and takes its real
// name only when the trailer is written (Finish); a writer destroyed before that removes its
// temporary file, so a failed write never leaves a partial file under the real name and never
// touches a file already there.
//
// A scene of a data magazine is written through this writer by WriteFromMedia
// (jd_pkvd_fc/magazine/MediaWriter.h), which lives beside the magazine it reads.

#include <cstdint>
#include <functional>
#include <span>
#include <optional>
#include <string>
#include <vector>

#include "jd_pkvd_fc/pkvd/IPKVD.h"
#include "jd_pkvd_fc/pkvd/IPKVDW.h"

namespace jd_pkvd_fc {

class DataMagazine;
class JdIPKVD;

class JdIPKVDW : public IPKVDW {
 public:
  // Reserves a temporary file beside `path`; ulvoException code 1 "can't open <path>" when
  // the folder takes no new file.
  explicit JdIPKVDW(const std::string& path);
  ~JdIPKVDW() override;
  JdIPKVDW(const JdIPKVDW&) = delete;
  JdIPKVDW& operator=(const JdIPKVDW&) = delete;

  // Writes frames [first frame of the start block, last frame of the end block] of an open
  // recording of any family into the file, with every other section
  // carried, the play and frame-time sections cut, and the trailer; then the file takes its
  // real name. Start block 0 with end block -1 is the whole-recording form (block 0). A
  // reversed block range raises Range<short>::illegal.
  void Write(JdIPKVD& source, int16_t startBlock, int32_t firstFrame, int16_t endBlock,
             int32_t lastFrame);
  void WriteRange(JdIPKVD& source, int32_t firstFrame, int32_t lastFrame) {
    Write(source, 0, firstFrame, 0, lastFrame);
  }

  // Clears one pixel (x, y) of a stored frame: the conversion engine's packed-pixel writer.
  // Needed when defects were added to the source's defect section after it was read: Write
  // then clears every listed pixel in the written frames (never in the source file), and
  // refuses such a source with ulvoException code 100 when no clearer was given.
  using PixelClearer = std::function<bool(std::span<uint8_t> frame, int x, int y)>;
  void SetPixelClearer(PixelClearer clearer) { m_clearPixel = std::move(clearer); }

  // Lengths of the frame sections for `totalBytes` of frames of `frameLength` bytes: one
  // section below 4 GiB, else sections of frameLength × floor(0xFFFFFFFF / frameLength) bytes
  // and a last one with the rest. A frame length of 0 (a damaged frame-size record) is
  // refused with ulvoException code 215.
  static std::vector<uint32_t> SplitFrameSections(uint64_t totalBytes, uint32_t frameLength);

  // Adds one section of the source with its source table entry. "FSZP" and "PLAY" are
  // followed by an "FSZ0" or "PLY0" copy of `data` (a later "FSZ0" or "PLY0" of the source
  // replaces the copy). For "PLAY" and "FTIM", `changed` holds the cut bytes: they are stored
  // with a fresh checksum ("FTIM" with the length its bytes give at offset 8); every other
  // section keeps its stored checksum.
  void WriteSection(const SectionTableEntry& entry, std::vector<uint8_t> data,
                    std::optional<std::vector<uint8_t>> changed = std::nullopt);

  // Adds the frame sections for `frameCount` frames of `frameLength` bytes, writes the header
  // area, the other sections and the fill up to the first frame; returns the frame data
  // position (H + the other sections rounded up to 256). Raises on any failed write.
  uint64_t PlanFrameSections(uint64_t frameCount, uint32_t frameLength, uint32_t frameVersion,
                             int16_t headWord);

  // Writes one frame into frame slot `slot` (0 = the first frame of the file).
  void WriteFrameAt(uint64_t slot, const uint8_t* data);

  // The one-block form: frames `first` to `last` of block 0, each written at its place with
  // WriteBlockFrame. WriteBlockFrame raises "WriteFrame range error." for a frame outside the
  // planned block.
  uint64_t PlanSingleBlock(int32_t first, int32_t last, uint32_t frameLength, uint32_t frameVersion,
                           int16_t headWord);
  void WriteBlockFrame(int16_t block, int32_t frame, const uint8_t* data);

  // Writes frames [firstFrame, lastFrame] of a scene of a data magazine (defined with the
  // magazine, jd_pkvd_fc/magazine/MediaWriter.cpp).
  void WriteScene(DataMagazine& medium, int sceneIndex, int32_t firstFrame, int32_t lastFrame);

  // Writes zeros up to the next multiple of 256 when `padTo256`, the trailer after them, and
  // gives the file its real name. Raises on a failed write; the real name is then untouched.
  void Finish(int16_t headWord, bool padTo256);

  const std::string& GetFinalPath() const { return m_finalPath; }
  const std::string& GetTemporaryPath() const { return ulvoWfile::GetPath(); }
  uint64_t GetFrameDataPosition() const { return m_frameDataPosition; }
  uint64_t GetFrameBytesTotal() const { return m_frameBytesTotal; }
  uint32_t GetFrameBytes() const { return m_frameBytes; }

 private:
  std::string m_finalPath;
  PixelClearer m_clearPixel;
  bool m_committed = false;
  uint32_t m_frameBytes = 0;
  uint64_t m_frameDataPosition = 0;
  uint64_t m_frameBytesTotal = 0;
  uint64_t m_frameCount = 0;
  int32_t m_currentFrame = 0;
  int32_t m_blockFirstFrame = 0;
};

}  // namespace jd_pkvd_fc
