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

// Frame access of a raw file: one block holding the file's frames.
class RawPlay : public BasePlay {
 public:
  RawPlay(int32_t firstFrame, int32_t lastFrame, uint8_t modeByte);
  uint32_t GetTag() const override;  // "PLAY"
  uint32_t GetRecordLength() const override { return 0; }
  int16_t GetRecordRevision() const override { return -1; }
  int32_t GetTotalFrames() const override;
  int32_t GetFirstFrame(int16_t) const override { return m_first; }
  int32_t GetLastFrame(int16_t) const override { return m_last; }
  void SetFirstFrame(int16_t, int32_t frame) override { m_first = frame; }
  void SetLastFrame(int16_t, int32_t frame) override { m_last = frame; }
  int32_t GetRecFirstFrame(int16_t) const override { return m_recFirst; }
  int32_t GetRecLastFrame(int16_t) const override { return m_recLast; }
  void SetRecFirstFrame(int16_t, int32_t frame) override { m_recFirst = frame; }
  void SetRecLastFrame(int16_t, int32_t frame) override { m_recLast = frame; }
  // 0 when the header's play-mode byte was 1, else 100.
  int32_t GetMode() const { return m_mode; }

 private:
  int32_t m_first, m_last, m_recFirst, m_recLast;
  int32_t m_mode;
};

class RawFsz : public BaseFsz {
 public:
  RawFsz(uint32_t frameBytes, uint16_t width, uint16_t height);
  uint32_t GetFrameLength() const override { return m_frameBytes; }
  uint32_t GetRecNumFrames() const override { return 0; }
  uint32_t GetFrameRate() const override { return 0; }
  int32_t GetWidth() const override { return m_width; }
  int32_t GetHeight() const override { return m_height; }
  int32_t GetDispWidth() const override { return 0; }
  int32_t GetDispHeight() const override { return m_dispHeight; }
  void SetFrameLength(uint32_t bytes) override { m_frameBytes = bytes; }
  void SetDispWidth(int32_t) override {}
  void SetDispHeight(int32_t value) override { m_dispHeight = static_cast<uint16_t>(value); }

 protected:
  void StoreWidth(int32_t width) override { m_width = static_cast<uint16_t>(width); }
  void StoreHeight(int32_t height) override { m_height = static_cast<uint16_t>(height); }

 private:
  uint32_t m_frameBytes;
  uint16_t m_width, m_height, m_dispHeight;
};

// No correction data.
class RawFpn : public BaseFpn {
 public:
  RawFpn() : BaseFpn(0) {}
  uint32_t GetTag() const override;  // "FPNP"
  uint32_t GetRecordLength() const override { return 0; }
  int32_t GetRecordRevision() const override { return 0; }
  uint32_t GetHeadLength() const override { return 0; }
  int16_t GetFpnMode() const override { return 0; }
  uint16_t GetFpnWordA() const override { return 0; }
  uint16_t GetFpnWordB() const override { return 0; }
  uint16_t GetFpnWordC() const override { return 0; }
  uint16_t GetTableWidth() const override { return 0; }
  uint16_t GetTableHeight() const override { return 0; }
  uint32_t GetTableSize() const override { return 0; }
  uint16_t GetTableCount() const override { return 0; }
  uint8_t GetTableFlag(int) const override { return 0; }
  int64_t GetDataLength() const override { return 0; }
  int64_t GetTableOffset(int) const override { return -1; }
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
