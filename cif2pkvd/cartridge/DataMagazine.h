#pragma once
// The reader of an older recorder's data cartridge: the version file (50-byte header, optional)
// and the image file (32-byte header, N index records of 64 bytes, then the scenes). It only
// reads. Every count, size and position taken from the files is checked against the image
// file's length before it drives a read or an allocation.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cif2pkvd/cartridge/SceneObjects.h"

namespace cif2pkvd {

enum class SceneKind { None, V2s, V3, Vi, Zr2, Ebra };

class DataMagazine {
 public:
  static constexpr int kSeekError = -1;
  static constexpr int kReadError = -2;
  static constexpr int kNoKind = -2;
  static constexpr int kAllocError = -4;
  static constexpr size_t kVersionHeaderBytes = 50;
  static constexpr size_t kImageHeaderBytes = 32;
  static constexpr size_t kRecordBytes = 64;
  static constexpr size_t kFramePiece = 65535;

  DataMagazine(std::string versionPath, std::string imagePath);
  DataMagazine(const DataMagazine&) = delete;
  DataMagazine& operator=(const DataMagazine&) = delete;
  ~DataMagazine();

  // 1 when the image file, its header, the whole index and a version header were read; 0
  // otherwise, with Failed() set. Always read-only; the mode is kept for callers.
  int Open(int mode = 0);
  bool Failed() const { return m_failed; }
  int32_t GetCount() const { return m_count; }
  uint64_t ImageFileLength() const { return m_length; }
  const std::array<uint8_t, kVersionHeaderBytes>& VersionHeader() const { return m_version; }
  const std::array<uint8_t, kImageHeaderBytes>& ImageHeader() const { return m_header; }
  // The six 32-bit values of the image header at 8, 12, ... 28 (index 0 to 5).
  uint32_t HeaderValue(int k) const;

  // Index records in host order; null / 0 for an index outside the list.
  const uint8_t* GetRecord(int i) const;
  std::string GetTypeCode(int i) const;
  uint16_t GetSceneId(int i) const;
  uint32_t GetSceneNumber(int i) const;
  const uint8_t* GetRecordDate(int i) const;
  uint16_t GetVersion(int i) const;

  bool IsV2sScene(int i) const { return KindOf(i) == SceneKind::V2s; }
  bool IsV3Scene(int i) const { return KindOf(i) == SceneKind::V3; }
  bool IsViScene(int i) const { return KindOf(i) == SceneKind::Vi; }
  bool IsZr2Scene(int i) const { return KindOf(i) == SceneKind::Zr2; }
  bool IsEbraScene(int i) const { return KindOf(i) == SceneKind::Ebra; }
  SceneKind KindOf(int i) const;

  // D(i): the image-file position of the scene's first block; -1 when it is negative or the
  // index is outside the list.
  int64_t ScenePosition(int i) const;

  // Creates the scene object of record i's kind and reads its blocks; 0, the first reader's
  // error, or kNoKind.
  int LoadScene(int i);
  SceneObject* GetScene(int i) const;

  // Block readers; each returns 0 or an error code and hands its block to the object.
  int ReadV2sHeader(int i, V2sObject& s);
  int ReadV2sCamera(int i, V2sObject& s);
  int ReadV2sRecording(int i, V2sObject& s);
  int ReadV2sImage(int i, V2sObject& s);
  int ReadV2sTables(int i, V2sObject& s);
  int ReadV2sFrameIndex(int i, V2sObject& s);
  int ReadV3FrameIndexTable(int i, V3Object& s);
  int ReadV2sFrame(int i, int32_t frame, V2sObject& s);  // kinds '2' and '3'
  int ReadViHeader(int i, ViObject& s);
  int ReadViCamera(int i, ViObject& s);
  int ReadViRecording(int i, ViObject& s);
  int ReadViImage(int i, ViObject& s);
  int ReadReferenceImage(int i, ViObject& s);
  int ReadViFrame(int i, int32_t frame, ViObject& s);
  // The first frame of first..last (kinds vi, vizr and ebra) that the image file does not hold
  // whole: one outside the scene's stored frames, or one the file ends before (`fileEnds`).
  // None when it holds them all (or the range is empty).
  struct MissingFrame {
    int32_t frame = 0;
    bool fileEnds = false;
  };
  std::optional<MissingFrame> FirstMissingViFrame(int i, const ViObject& s, int32_t first, int32_t last) const;
  // The same for kinds '2' and '3', whose frames lie where their frame index puts them (the
  // frame index table of kind '3' is read when it is not yet): a frame the index does not place,
  // or one the file ends before (`fileEnds`), in frame order.
  std::optional<MissingFrame> FirstMissingV2sFrame(int i, V2sObject& s, int32_t first, int32_t last);

  // Position of the first frame of the scene (after its last block); -1 when it cannot be had.
  int64_t FrameAreaPosition(int i, const SceneObject& s) const;
  // Position of block `order` of scene i in the layout of its kind (0 the scene header; for
  // vi, vizr and ebra 3 is the reference image block); -1 when it cannot be had.
  int64_t BlockPosition(int i, const SceneObject& s, int order) const { return blockPosition(i, s, order); }
  // Reads `size` bytes at `position` in pieces of at most kFramePiece bytes.
  int ReadRaw(int64_t position, int64_t size, Block& out) const;

 private:
  int readBlock(int64_t position, int64_t size, Block& out) const;
  // Position of the block `order` of the scene (0 is the scene header).
  int64_t blockPosition(int i, const SceneObject& s, int order) const;
  int ensureV2s(int i, V2sObject& s, bool image);
  int ensureVi(int i, ViObject& s);

  std::string m_versionPath, m_imagePath;
  int m_versionFd = -1, m_imageFd = -1;
  uint64_t m_length = 0;
  std::array<uint8_t, kVersionHeaderBytes> m_version{};
  std::array<uint8_t, kImageHeaderBytes> m_header{};
  std::vector<uint8_t> m_index;
  int32_t m_count = 0;
  std::vector<std::unique_ptr<SceneObject>> m_scenes;
  bool m_failed = false;
};

}  // namespace cif2pkvd
