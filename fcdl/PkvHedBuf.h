#pragma once
// The header of a recording as it streams from the camera: the fixed header, the section
// directory and every section in front of the first frame section are gathered piece by piece
// into one buffer; once complete, one object per section is built with the container's section
// classes, and the block list from the play section. On request the gathered bytes are saved
// as a header file of their own.
//
// Everything that arrives is checked before it is used: the header size the first piece
// announces is capped (kMaxHeaderBytes), a header without a frame section, a piece that runs
// past the header and a section that lies outside the gathered bytes or is shorter than what
// its object reads are refused with ulvo::ulvoException (code 8). Nothing is read past the
// buffer.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "fcdl/GnBlks.h"
#include "fcdl/HeaderLayout.h"
#include "jd_pkvd_fc/pkvd/DefectSection.h"
#include "jd_pkvd_fc/pkvd/DspSections.h"
#include "jd_pkvd_fc/pkvd/ETimeSections.h"
#include "jd_pkvd_fc/pkvd/FpnSections.h"
#include "jd_pkvd_fc/pkvd/FszSections.h"
#include "jd_pkvd_fc/pkvd/GenSections.h"
#include "jd_pkvd_fc/pkvd/JdPlay.h"

namespace fcdl {

// What the reader of a frame-size section adds for heads whose frames start with packed lines.
struct FszReadout {
  bool packed10 = false;
  int32_t leadingLines = 0;
  uint32_t remainingBytes = 0;
};

class CPkvHedBuf {
 public:
  // The largest header accepted from a camera.
  static constexpr uint32_t kMaxHeaderBytes = 64u << 20;
  static constexpr int kErrorCode = 8;

  CPkvHedBuf();
  virtual ~CPkvHedBuf();
  CPkvHedBuf(const CPkvHedBuf&) = delete;
  CPkvHedBuf& operator=(const CPkvHedBuf&) = delete;

  // Appends one piece of the stream. The first piece must hold the fixed header and the
  // directory; it fixes the header size. When the last byte arrives the sections are read (an
  // exception from a reader leaves the header complete and reaches the caller).
  void AddData(const uint8_t* data, uint32_t length);
  virtual void Parse();
  virtual void ReadSections();
  virtual void ReadGen() = 0;
  virtual void ReadPlay() = 0;
  virtual void ReadPlay0() = 0;
  virtual void ReadFpn() = 0;
  virtual void ReadFsz() = 0;
  virtual void ReadDsp() = 0;

  virtual const jd_pkvd_fc::JdGen* GetGen() const { return gen_.get(); }
  virtual const jd_pkvd_fc::JdPlay* GetPlay() const { return play_.get(); }
  virtual const jd_pkvd_fc::JdPlay* GetPlay0() const { return play0_.get(); }
  virtual const jd_pkvd_fc::JdFpn* GetFpn() const { return fpn_.get(); }
  virtual const jd_pkvd_fc::JdFsz* GetFsz() const { return fsz_.get(); }
  virtual const jd_pkvd_fc::JdFsz* GetFsz0() const { return fsz0_.get(); }
  virtual const jd_pkvd_fc::JdDsp* GetDsp() const { return dsp_.get(); }
  virtual const jd_pkvd_fc::JdDefect* GetDefect() const { return defect_.get(); }

  // The first directory record of the tag, or the directory's end.
  SectionDirectory::const_iterator FindSection(std::string_view tag) const;
  const SectionDirectory& Sections() const { return sections_; }

  // Puts the fields Parse turned into host order back into the file's order (and back again:
  // the conversion is its own inverse). Nothing for a header already in host order.
  void RestoreByteOrder();
  // Writes the received bytes to `path`; a failure raises ulvo::ulvoException
  // ("Pkvd Header Save Failed ! " + path) and leaves the header as it was.
  void SaveHeader(const std::string& path) const;

  bool IsComplete() const { return complete_; }
  uint32_t HeaderSize() const { return headerSize_; }
  uint32_t Received() const { return received_; }
  const uint8_t* Header() const { return buffer_.get(); }
  // A 16-bit word of the fixed header in host order (the words at 34 and 36).
  uint16_t HeaderWord(size_t offset) const;

  std::unique_ptr<JdGnBlks> blocks;             // with the play section
  std::unique_ptr<jd_pkvd_fc::CJdETime> etime;  // with an "ETIM" section

 protected:
  // The bytes of a section the directory lists, checked against the gathered header and the
  // size its object reads; raises the header error when they are not all there.
  std::span<const uint8_t> SectionBytes(const SectionEntry& entry, size_t minimum,
                                        std::string_view tag) const;
  [[noreturn]] static void Fail(int line, const std::string& message, int code = kErrorCode,
                                int osError = 0);

  std::unique_ptr<jd_pkvd_fc::JdGen> gen_;
  std::unique_ptr<jd_pkvd_fc::JdPlay> play_;
  std::unique_ptr<jd_pkvd_fc::JdPlay> play0_;
  std::unique_ptr<jd_pkvd_fc::JdFsz> fsz_;
  std::unique_ptr<jd_pkvd_fc::JdFsz> fsz0_;
  std::unique_ptr<jd_pkvd_fc::JdFpn> fpn_;
  std::unique_ptr<jd_pkvd_fc::JdDsp> dsp_;
  std::unique_ptr<jd_pkvd_fc::JdDefect> defect_;

 private:
  struct Free {
    void operator()(uint8_t* p) const;
  };
  std::unique_ptr<uint8_t, Free> buffer_;
  uint32_t headerSize_ = 0;
  uint32_t received_ = 0;
  uint32_t sectionCount_ = 0;
  bool complete_ = false;
  bool swapped_ = false;  // Parse converted the numbers to host order
  SectionDirectory sections_;
};

// The JD series.
class JdPkvHed : public CPkvHedBuf {
 public:
  void ReadSections() override;
  void ReadGen() override;
  void ReadPlay() override;
  void ReadPlay0() override;
  void ReadFpn() override;
  void ReadFsz() override;
  void ReadDsp() override;
  virtual void ReadFsz0();
  virtual void ReadDefect();
  virtual void ReadETime();

  const FszReadout& Readout() const { return readout_; }

 protected:
  // Builds a frame-size object from the tag's section, with the header word at 34.
  std::unique_ptr<jd_pkvd_fc::JdFsz> MakeFsz(const SectionEntry& entry, std::string_view tag) const;
  FszReadout readout_;
};

// The ZR5 heads with the QN unit ("jdp5", "jhp5"): frames of 240 leading lines, the rest packed
// 10-bit.
class JdQNuPkvHed : public JdPkvHed {
 public:
  static constexpr int32_t kLeadingLines = 240;
  void ReadFsz() override;
};

}  // namespace fcdl
