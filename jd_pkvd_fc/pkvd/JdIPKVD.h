#pragma once
// The reader front end of recorded files: opens a PKVD recording of any camera family, builds
// that family's section objects in order, fits the play ranges to the frames the file really
// holds, indexes every block by the 64-bit position of its first stored frame and reads single
// frames by (block, frame) into its own buffer, together with the frame information that QV
// and WK frames carry.
//
// Errors: what IPKVD raises on open; ulvoException code 206 "yq7t PKVD not support device
// type." for a layout this reader refuses; PKVDException code 6 "not found tag." for a missing
// frame section or a missing required section; ulvoException code 3 for a frame that cannot
// be read, and at open for a frame length larger than the whole file. A failed open leaves no
// section object behind.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "jd_pkvd_fc/pkvd/BaseFsz.h"
#include "jd_pkvd_fc/pkvd/BaseGen.h"
#include "jd_pkvd_fc/pkvd/BasePlay.h"
#include "jd_pkvd_fc/pkvd/BlkFrm.h"
#include "jd_pkvd_fc/pkvd/BlockIndex.h"
#include "jd_pkvd_fc/pkvd/DefectSection.h"
#include "jd_pkvd_fc/pkvd/DspSections.h"
#include "jd_pkvd_fc/pkvd/ETimeSections.h"
#include "jd_pkvd_fc/pkvd/FTimeSections.h"
#include "jd_pkvd_fc/pkvd/FpnSections.h"
#include "jd_pkvd_fc/pkvd/IPKVD.h"
#include "jd_pkvd_fc/pkvd/WkPlay.h"

namespace jd_pkvd_fc {

class JdIPKVD : public IPKVD {
 public:
  enum class Family { Jd, F2, Vi, Qv, Wk, V4 };

  // What the frame-information reads hand out: the first field points at the extracted bytes.
  struct QvFrameInfoHolder {
    const uint8_t* info = nullptr;
  };
  struct WkFrameInfoHolder {
    const uint8_t* info = nullptr;
    uint8_t reserved[12] = {};
  };

  // With checking on, the frame sections are checked at open, or left to the caller (a program
  // that opens a recording of many GB at once and checks its frames while it is shown).
  enum class FrameCheck { kAtOpen, kByCaller };

  JdIPKVD(const std::string& path, bool checkCrc, int openMode = kOpenRead, FrameCheck frames = FrameCheck::kAtOpen);
  ~JdIPKVD() override;
  JdIPKVD(const JdIPKVD&) = delete;
  JdIPKVD& operator=(const JdIPKVD&) = delete;

  void OpenJdSections();
  void OpenF2Sections();
  void OpenViSections();
  void OpenQvSections();
  void OpenWkSections();
  void OpenV4Sections();
  void ReleaseSections();
  void FitFramesToFileSize();
  void BuildBlockIndex();

  // Reads the frame (and, for a K-HED head, the frame after it) into the frame buffer.
  uint8_t* ReadFrame(int16_t block, int32_t frame);
  // Reads exactly one frame length; accepts frames past the play range (the margin frame).
  uint8_t* ReadFrameRaw(int16_t block, int32_t frame);
  // ReadFrame, then the frame information is cut out; answers where the image starts.
  uint8_t* GetFrameImage(int16_t block, int32_t frame);

  bool FindBlock(int16_t& block, int32_t frame) const;
  bool SnapForward(int16_t& block, int32_t& frame) const;
  bool SnapBackward(int16_t& block, int32_t& frame) const;
  bool ClampRange(int16_t& firstBlock, int32_t& firstFrame, int16_t& lastBlock,
                  int32_t& lastFrame) const;
  bool GetFirstBlock(int16_t& block, int32_t& frame) const;

  // Frame information of a QV or WK frame, or null. Valid until the next read on the object.
  const uint8_t* GetFrameInfo(int16_t block, int32_t frame);
  QvFrameInfoHolder* ReadQvFrameInfo(int16_t block, int32_t frame);
  WkFrameInfoHolder* ReadWkFrameInfo(int16_t block, int32_t frame);
  QvFrameInfoHolder* GetQvFrameInfo(int16_t block, int32_t frame);
  WkFrameInfoHolder* GetWkFrameInfo(int16_t block, int32_t frame);
  int SetFrameInfo(int16_t block, int32_t frame, int32_t length, const uint8_t* bytes);
  bool HasFrameInfoCopy(int16_t block, int32_t frame) const;
  int GetFrameInfoCopy(int16_t block, int32_t frame, int32_t& length, uint8_t* destination) const;
  uint16_t GetFrameInfoBytes() const;
  uint16_t GetFrameInfoSize() const;
  int HasFrameInfo() const;
  int GetFrameInfoCount() const;

  int16_t GetFpnOffset() const;
  std::string GetSegmentList() const;
  // Block lists of QV and WK recordings with each block's time computed for its first frame
  // (frame 0, or the recorded first frame of block recordings): "%d" of the block count, then
  // per block "/%d %s %ld..%ld" with the time code and the recorded (BlockInfo) or play
  // (BlockPlayRange) range. `timeMode` is the frame-time setting; `ns` adds nanoseconds to the
  // WK time code. A block whose time cannot be computed prints its stored stamp. "0" for a file
  // of another family. The WK forms pass on WkTimeError of a frame time code.
  std::string GetQvBlockInfo(int32_t timeMode);
  std::string GetQvBlockPlayRange(int32_t timeMode);
  std::string GetWkBlockInfo(int32_t timeMode, bool ns);
  std::string GetWkBlockPlayRange(int32_t timeMode, bool ns);
  void SetWkTimeRounding(int digits);

  // ---- the operations under the names the conversion server's callers use ----
  std::string GetBlockInfoQv(int32_t timeMode) { return GetQvBlockInfo(timeMode); }
  std::string GetBlockPlayRangeQv(int32_t timeMode) { return GetQvBlockPlayRange(timeMode); }
  std::string GetBlockInfoWk(int32_t timeMode, bool ns) { return GetWkBlockInfo(timeMode, ns); }
  std::string GetBlockPlayRangeWk(int32_t timeMode, bool ns) { return GetWkBlockPlayRange(timeMode, ns); }
  bool NormalizeRange(int16_t& firstBlock, int32_t& firstFrame, int16_t& lastBlock,
                      int32_t& lastFrame) const {
    return ClampRange(firstBlock, firstFrame, lastBlock, lastFrame);
  }
  bool HasTimeStamps() const { return HasFrameInfo() > 0; }
  uint16_t GetTimeStampRecordSize() const { return GetFrameInfoSize(); }
  int SetTimeStampRecord(int16_t block, int32_t frame, int32_t length, const uint8_t* bytes) {
    return SetFrameInfo(block, frame, length, bytes);
  }
  const uint8_t* GetTimeStampRecord(int16_t block, int32_t frame) { return GetFrameInfo(block, frame); }
  // 0 for a file without time stamps (GetFrameInfoCount's rules); else 1 when bit 4 of the
  // header's flag word is set, or the low 16 bits of the header version.
  int16_t GetTimeStampFlags() const;
  bool FindFirstBlock(int16_t& block, int32_t& frame) const { return GetFirstBlock(block, frame); }
  // A WK recording: layout 0x50000 or 0x50001.
  bool IsWkFamily() const { return IsLayout50000() || IsLayout50001(); }

  // ---- what the open file holds ----
  Family GetFamily() const { return m_family; }
  bool IsOpen() const { return m_open; }
  bool IsKHed() const { return m_kHed; }
  BaseGen* GetGen() const { return m_gen.get(); }
  BasePlay* GetPlay() const { return m_play.get(); }
  BasePlay* GetPly0() const { return m_ply0.get(); }
  BaseFsz* GetFsz() const { return m_fsz.get(); }
  BaseFpn* GetFpn() const { return m_fpn.get(); }
  BaseDsp* GetDsp() const { return m_dsp.get(); }
  BaseDefect* GetDefect() const { return m_defect.get(); }
  BaseFTime* GetFTime() const { return m_ftime.get(); }
  BaseETime* GetETime() const { return m_etime.get(); }
  BaseLutData* GetLut() const { return m_lut.get(); }
  const std::vector<uint8_t>* GetSegmentData() const { return m_segm ? &*m_segm : nullptr; }
  const std::vector<uint8_t>* GetBurstData() const { return m_brst ? &*m_brst : nullptr; }
  const std::vector<BlockIndex>& GetBlockIndex() const { return m_index; }
  uint32_t GetFrameBytes() const { return m_frameBytes; }
  uint32_t GetFrameBufferSize() const { return m_frameBufferSize; }
  uint64_t GetFrameDataPosition() const { return m_frameDataPosition; }
  uint32_t GetFrameLayoutVersion() const { return m_frameLayoutVersion; }
  // Frames of the play ranges that the file does not hold (a file cut inside its frames): what
  // fitting them to the file took away; 0 for a whole file.
  int64_t GetFramesCut() const { return m_framesCut; }
  int16_t GetCurrentBlock() const { return m_currentBlock; }
  int32_t GetCurrentFrame() const { return m_currentFrame; }
  // After a block's trigger moved from `previousShift` to `shift`: the current frame keeps
  // addressing the same stored frame under its new number.
  void MoveCurrentFrame(int32_t previousShift, int32_t shift) {
    m_currentFrame = m_currentFrame - previousShift + shift;
  }

 private:
  bool HasSection(uint32_t tag) const;
  std::vector<uint8_t> ReadRequired(uint32_t tag, uint32_t& version);
  bool ReadOptional(uint32_t tag, std::vector<uint8_t>& data, uint32_t& version);
  void OpenWith(void (JdIPKVD::*opener)());
  void FinishOpen(bool fit);
  const BlockIndex* IndexOf(int16_t block) const;
  bool InPlayRange(int16_t block, int32_t frame) const;
  uint8_t* ReadAt(int16_t block, int32_t frame, size_t bytes, int lineShort);
  // Copies the frame information starting at `source` (with `available` bytes behind it) into
  // the frame-information buffer; false when the record does not fit.
  bool Extract(const uint8_t* source, size_t available);
  const uint8_t* ReadQvRecord(int16_t block, int32_t frame);
  const uint8_t* ReadWkRecord(int16_t block, int32_t frame);
  const uint8_t* FromKeptCopy(int16_t block, int32_t frame);
  std::string QvBlockList(int32_t timeMode, bool recorded);
  std::string WkBlockList(int32_t timeMode, bool ns, bool recorded);

  std::map<BlkFrm, std::vector<uint8_t>> m_overrides;
  std::unique_ptr<BaseGen> m_gen;
  std::unique_ptr<BasePlay> m_play;
  std::unique_ptr<BasePlay> m_ply0;
  std::unique_ptr<BaseFsz> m_fsz;
  std::unique_ptr<BaseFpn> m_fpn;
  std::unique_ptr<BaseDsp> m_dsp;
  std::unique_ptr<std::vector<uint8_t>> m_segm;
  std::unique_ptr<std::vector<uint8_t>> m_brst;
  std::unique_ptr<BaseDefect> m_defect;
  std::unique_ptr<BaseFTime> m_ftime;
  std::unique_ptr<BaseETime> m_etime;
  std::unique_ptr<BaseLutData> m_lut;
  std::vector<uint8_t> m_frameBuffer;
  std::vector<BlockIndex> m_index;
  uint32_t m_frameBytes = 0;
  int16_t m_currentBlock = 0;
  int32_t m_currentFrame = 0;
  uint64_t m_frameDataPosition = 0;
  bool m_open = false;
  FrameCheck m_frameCheck = FrameCheck::kAtOpen;
  bool m_kHed = false;
  uint32_t m_frameLayoutVersion = 0;
  int64_t m_framesCut = 0;
  std::vector<uint8_t> m_frameInfo;
  std::unique_ptr<QvFrameInfoHolder> m_qvHolder;
  std::unique_ptr<WkFrameInfoHolder> m_wkHolder;
  uint32_t m_frameBufferSize = 0;
  Family m_family = Family::Jd;
};

}  // namespace jd_pkvd_fc
