#pragma once
// Raw camera files: a 256-byte header tagged "veyRAWIM", then raw frames back to back. The
// header's numbers are big-endian under the byte-order word "MMMM", otherwise least significant
// byte first; they are brought to host order on reading. `veyRowFile` builds the section
// objects every recording offers (general, frame access, frame size, fixed-pattern noise) from
// the header and reads frames by number.
//
// Errors are ulvoException records from "BaseRawFile": code 1 "can't open <path>", code 3
// "RawFile read error " (short header, failed or short frame read, frame outside the file's
// frames, a frame size larger than the file) and code 6 "RawFile tag check error ".

#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "jd_pkvd_fc/pkvd/BaseFsz.h"
#include "jd_pkvd_fc/pkvd/BaseGen.h"
#include "jd_pkvd_fc/pkvd/BasePlay.h"
#include "jd_pkvd_fc/pkvd/FileHandle.h"
#include "jd_pkvd_fc/pkvd/FpnSections.h"
#include "ulvolib/Utility/ulvoException.h"

namespace jd_pkvd_fc {

class baseRawFile : public ulvoRfile {
 public:
  static constexpr size_t kHeaderSize = 256;

  baseRawFile(const std::string& path, const std::string& tag);
  ~baseRawFile() override;

  // Reads and checks the header; returns 256, or 0 when the file is not open.
  virtual uint32_t ReadHeader();

  // Header fields in host order.
  std::string GetDeviceCode() const;  // four characters at 20, never reordered
  uint32_t GetWord12() const { return Field(12); }
  uint32_t GetWord16() const { return Field(16); }
  uint32_t GetDataOffset() const { return Field(24); }
  uint32_t GetFirstFrame() const { return Field(28); }
  uint32_t GetFrameCount() const { return Field(32); }
  uint32_t GetWidth() const { return Field(36); }
  uint32_t GetHeight() const { return Field(40); }
  uint32_t GetFrameSize() const { return Field(44); }
  uint8_t GetPlayMode() const { return m_Header[49]; }
  const std::array<uint8_t, kHeaderSize>& GetHeaderBytes() const { return m_Header; }

 protected:
  uint32_t Field(size_t offset) const;

  std::string m_strTag;
  std::array<uint8_t, kHeaderSize> m_Header{};
};

// General information of a raw file: only the device text is known.
class RawGen : public BaseGen {
 public:
  explicit RawGen(std::string deviceType) : m_type(std::move(deviceType)) {}
  uint32_t GetRecordLength() const override { return 0; }
  int32_t GetRecordRevision() const override { return -1; }
  int32_t GetDrpId() const override { return -1; }
  std::string GetDrpType() const override { return m_type; }
  int32_t GetDrpFirmwareSN() const override { return -1; }
  int64_t GetDrpVersion() const override { return -1; }
  int64_t GetMemorySize() const override { return -1; }
  int32_t GetModeCode() const override { return -1; }

 private:
  std::string m_type;
};

// Frame access of a raw file: one block holding the file's frames. A raw file records no
// time, trigger or shutter; its development settings start as a colour (or, with the play-mode
// byte 1, a monochrome) recording at gain, enhancement and gamma 0 with the knee on.
class RawPlay : public BasePlay {
 public:
  static constexpr const char* kNoTimeCode = "------------ --- ---";

  RawPlay(int32_t firstFrame, int32_t lastFrame, uint8_t modeByte);
  uint32_t GetTag() const override;  // "PLAY"
  uint32_t GetRecordLength() const override { return 0; }
  int16_t GetRecordRevision() const override { return -1; }
  int32_t GetTotalFrames() const override;
  std::string GetBlockTimeCode(const PlayTextContext&, int16_t) const override { return kNoTimeCode; }
  std::string GetBlockTimeCodeShort(const PlayTextContext&, int16_t) const override {
    return kNoTimeCode;
  }
  int32_t GetFirstFrame(int16_t) const override { return m_first; }
  int32_t GetLastFrame(int16_t) const override { return m_last; }
  void SetFirstFrame(int16_t, int32_t frame) override { m_first = frame; }
  void SetLastFrame(int16_t, int32_t frame) override { m_last = frame; }
  int32_t GetRecFirstFrame(int16_t) const override { return m_recFirst; }
  int32_t GetRecLastFrame(int16_t) const override { return m_recLast; }
  void SetRecFirstFrame(int16_t, int32_t frame) override { m_recFirst = frame; }
  void SetRecLastFrame(int16_t, int32_t frame) override { m_recLast = frame; }
  int32_t GetShutterDenominator() const override { return 1; }
  int16_t GetGain() const override { return CodeOf(m_gain, {0, 6, 12}); }
  int16_t GetEnhance() const override { return CodeOf(m_enhance, {0, 4, 6}); }
  int16_t GetGamma() const override { return CodeOf(m_gamma, {0, 2, 4}); }
  int16_t GetKnee() const override { return m_knee == -1 ? int16_t{-1} : int16_t{m_knee != 0}; }
  int16_t GetChroma() const override;
  // The sensor kind: the monochrome flag (1 for a monochrome file).
  int16_t GetFrameHeaderType() const override { return m_mode == 0 ? 1 : 0; }
  // 0 when the header's play-mode byte was 1 (monochrome), else 100: the chroma field.
  int32_t GetMode() const { return m_mode; }
  // Appended, as in the vi play objects: a raw file has no shutter table.
  virtual int32_t GetShutterTableIndex() const { return -9999; }

 private:
  // Code c of a three-entry table: its entry, -1 outside.
  static int16_t CodeOf(int16_t code, std::initializer_list<int16_t> table);

  int32_t m_first, m_last, m_recFirst, m_recLast;
  int32_t m_mode;
  int16_t m_gain = 0, m_enhance = 0, m_gamma = 0, m_knee = 1;
};

// Frame size of a raw file: the header's width, height and frame size; raw frames are taken
// at 2000 frames per second and show as stored. The file's geometry is fixed: the setters
// change nothing.
class RawFsz : public BaseFsz {
 public:
  static constexpr uint32_t kFrameRate = 2000;

  RawFsz(uint32_t frameBytes, uint16_t width, uint16_t height);
  int32_t GetRecordRevision() const override { return -1; }
  uint32_t GetFrameLength() const override { return m_frameBytes; }
  uint32_t GetRecNumFrames() const override { return 0; }
  uint32_t GetFrameRate() const override { return kFrameRate; }
  uint8_t GetFrameRateMode() const override { return 1; }
  int32_t GetWidth() const override { return m_width; }
  int32_t GetHeight() const override { return m_height; }
  int32_t GetDispWidth() const override { return m_width; }
  int32_t GetDispHeight() const override { return m_height; }
  int64_t GetShutterValueNumMax() const override { return 0; }
  void SetFrameLength(uint32_t) override {}
  void SetWidthRange(int32_t, int32_t) override {}
  void SetHeightRange(int32_t, int32_t) override {}
  void SetDispWidth(int32_t) override {}
  void SetDispHeight(int32_t) override {}

 protected:
  void StoreWidth(int32_t) override {}
  void StoreHeight(int32_t) override {}

 private:
  uint32_t m_frameBytes;
  uint16_t m_width, m_height;
};

// No correction data. The pattern type (0 when built) gives the correction kind: 0, 1, 2 as
// they are, 3 and 4 as 3, 6 as 6, any other -1.
class RawFpn : public BaseFpn {
 public:
  explicit RawFpn(int16_t patternType = 0) : BaseFpn(0), m_patternType(patternType) {}
  uint32_t GetTag() const override;  // "FPNP"
  uint32_t GetRecordLength() const override { return 0; }
  int32_t GetRecordRevision() const override { return -1; }
  uint32_t GetHeadLength() const override { return 0; }
  int16_t GetFpnMode() const override;
  uint16_t GetFpnWordA() const override { return 0; }
  uint16_t GetFpnWordB() const override { return 0; }
  uint16_t GetFpnWordC() const override { return 0; }
  uint16_t GetTableWidth() const override { return 0; }
  uint16_t GetTableHeight() const override { return 0; }
  uint32_t GetTableSize() const override { return 0; }
  uint16_t GetTableCount() const override { return 0; }
  uint8_t GetTableFlag(int) const override { return 0; }
  int64_t GetDataLength() const override { return 0; }
  // No pattern data: every table starts at the (empty) data's start.
  int64_t GetTableOffset(int) const override { return 0; }

 private:
  int16_t m_patternType;
};

class veyRowFile : public baseRawFile {
 public:
  explicit veyRowFile(const std::string& path);
  ~veyRowFile() override;

  // Reads frame `frame` (a number of the file's range) into `buffer`, which holds the frame
  // size; returns the bytes read (fewer at the end of the file).
  size_t ReadFrame(uint32_t frame, uint8_t* buffer);
  // Reads the frame into the object's buffer and returns it; a short read raises code 3.
  uint8_t* GetFrame(uint32_t frame);

  RawGen* GetGen() const { return m_pGen.get(); }
  RawPlay* GetPlay() const { return m_pPlay.get(); }
  RawFsz* GetFsz() const { return m_pFsz.get(); }
  RawFpn* GetFpn() const { return m_pFpn.get(); }
  bool IsBuilt() const { return m_built != 0; }

 private:
  std::unique_ptr<RawGen> m_pGen;
  std::unique_ptr<RawPlay> m_pPlay;
  std::unique_ptr<RawFsz> m_pFsz;
  std::unique_ptr<RawFpn> m_pFpn;
  std::vector<uint8_t> m_pFrameBuffer;
  uint32_t m_nFirstFrame = 0;
  uint32_t m_nDataOffset = 0;
  int m_built = 0;
};

}  // namespace jd_pkvd_fc
