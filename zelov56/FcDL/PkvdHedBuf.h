#pragma once
// The recording header of one download or frame read, collected while it arrives in pieces:
// everything in front of the first frame section (header block, section directory, the data of
// the sections before the frames). The first piece gives the size and is parsed at once (byte
// order, directory, where each known section's data lies); once the last byte is in, the
// subclass reads the sections into section objects.
//
// What arrives is checked before it is used: the first piece must hold the directory it
// announces, the header may not exceed kMaxHeaderBytes, every section the buffer locates must
// lie inside the header, and a piece that runs past the header's end is split there (AddData
// answers how much it took; the rest is frame data). The kept block grows when a later header
// after Reset needs more room. Nothing is read past the block.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "fcdl/HeaderLayout.h"
#include "ulvolib/Utility/CLockSection.h"
#include "zelov56/IF2TT/BlockInfo.h"
#include "zelov56/ServerConfig.h"
#include "zelov56/Util/ZeloErrors.h"

namespace jd_pkvd_fc {
class BaseGen;
class BasePlay;
class BaseFpn;
class BaseFsz;
class BaseDsp;
}  // namespace jd_pkvd_fc

namespace zelov56 {

// A header that cannot be collected (source "FcDL\PkvdHedBuf", code 8).
class PkvHedBufException : public ulvoException {
 public:
  PkvHedBufException(int line, const std::string& text, int osError = 0);
};

class CPkvHedBuf {
 public:
  // The largest header accepted (the size of the recording-data channel's header buffer).
  static constexpr uint32_t kMaxHeaderBytes = 39345920;

  explicit CPkvHedBuf(const ServerConfig& config = ServerConfig::V6());
  virtual ~CPkvHedBuf();
  CPkvHedBuf(const CPkvHedBuf&) = delete;
  CPkvHedBuf& operator=(const CPkvHedBuf&) = delete;

  // 0: byte order (converted to host order in place), directory, section locations.
  virtual void Parse(uint8_t* header);
  // 1: the section readers in the base order GEN, PLAY, PLY0, FPN, FSZ, DSP.
  virtual void ReadSections();
  virtual void ReadGen() = 0;
  virtual void ReadPlay() = 0;
  virtual void ReadPly0() = 0;
  virtual void ReadFpn() = 0;
  virtual void ReadFsz() = 0;
  virtual void ReadDsp() = 0;
  jd_pkvd_fc::BaseGen* GetGen() const { return gen.get(); }
  jd_pkvd_fc::BasePlay* GetPlay() const { return play.get(); }
  jd_pkvd_fc::BasePlay* GetPly0() const { return ply0.get(); }
  jd_pkvd_fc::BaseFpn* GetFpn() const { return fpn.get(); }
  jd_pkvd_fc::BaseFsz* GetFsz() const { return fsz.get(); }
  jd_pkvd_fc::BaseDsp* GetDsp() const { return dsp.get(); }
  // The header's 16-bit field at 36 is not 0.
  virtual bool HasTimeStamps() const;

  // Takes the next piece and answers how many of its bytes belong to the header (the rest, when
  // the piece runs past the header's end, is what follows the header). Parses after the first
  // piece and reads the sections after the last. Raises PkvHedBufException for a first piece
  // that gives no header size or a section outside the header, and the readers' errors.
  size_t AddData(const uint8_t* data, size_t length);
  // Empties the buffer for the next header; the block and the section objects stay.
  void Reset();
  // Writes the collected header in the recording's own byte order to `path` (".pkh"); the
  // buffer stays in host order. Raises the header file's ulvoException.
  void SaveHeaderFile(const std::string& path);

  // The header's 16-bit field at `offset` (host order once parsed).
  uint16_t HeaderWord(size_t offset) const;
  // The data of a located section (empty when the header has none).
  std::span<const uint8_t> Section(std::string_view tag) const;

  uint32_t expected = 0;  // header bytes to collect
  uint32_t received = 0;
  bool complete = false;
  uint8_t* header = nullptr;  // the block's start once the first piece is in
  // Section data inside the block, by the tags the build locates (config.headerTags).
  std::vector<std::span<const uint8_t>> sections;
  fcdl::SectionDirectory directory;
  std::unique_ptr<WkGnBlks> blocks;

 protected:
  // The directory entry of a tag, or null.
  const fcdl::SectionEntry* Entry(std::string_view tag) const;

  const ServerConfig& config;
  std::unique_ptr<jd_pkvd_fc::BaseGen> gen;
  std::unique_ptr<jd_pkvd_fc::BasePlay> play;
  std::unique_ptr<jd_pkvd_fc::BasePlay> ply0;
  std::unique_ptr<jd_pkvd_fc::BaseFsz> fsz;
  std::unique_ptr<jd_pkvd_fc::BaseFpn> fpn;
  std::unique_ptr<jd_pkvd_fc::BaseDsp> dsp;
  ulvo::CLockSection lock{true};

 private:
  std::vector<uint8_t> block_;
  uint8_t* write_ = nullptr;
};

}  // namespace zelov56
