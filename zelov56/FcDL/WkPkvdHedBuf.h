#pragma once
// The WK form of the recording header: its section readers build the section objects of the
// recorded-file model from GENP, PLAY (the 64-block form for the build's second play layout),
// PLY0, FPNP, the frame-size and display records inside PLAY and " LUT", the block list from
// the play section, and the time-stamp question. GENP and PLAY are required. Wk1PkvHed is the
// WK-1 model's header; it adds nothing.

#include <memory>

#include "zelov56/FcDL/PkvdHedBuf.h"

namespace jd_pkvd_fc {
class WkGen;
class WkBasePlay;
class WkFsz;
class WkFpn;
class WkDsp;
class WkLutDat;
struct ConverterSource;
}  // namespace jd_pkvd_fc

namespace zelov56 {

class WkPkvHed : public CPkvHedBuf {
 public:
  explicit WkPkvHed(const ServerConfig& config = ServerConfig::V6());
  ~WkPkvHed() override;

  // The base order, then ReadLut.
  void ReadSections() override;
  // 768 bytes of GENP; raises "failed in reading the GEN section." when there is none.
  void ReadGen() override;
  // PLAY into the play object of its layout, with the general section's device type and word at
  // 64, and the block list; raises "failed in reading the PLAY section." when there is none.
  void ReadPlay() override;
  void ReadPly0() override;
  void ReadFpn() override;
  // The 84-byte frame-size record at the play object's own offset inside PLAY.
  void ReadFsz() override;
  // The five display words 136 bytes after the frame-size record.
  void ReadDsp() override;
  void ReadLut();
  // False when the header's field at 36 is 0; else the play section's time-stamp test.
  bool HasTimeStamps() const override;

  const jd_pkvd_fc::WkGen* GetWkGen() const;
  jd_pkvd_fc::WkBasePlay* GetWkPlay() const;
  jd_pkvd_fc::WkFsz* GetWkFsz() const;
  const jd_pkvd_fc::WkLutDat* GetLut() const { return lut_.get(); }
  // What a converter of the conversion engine is built from (the objects stay this header's).
  jd_pkvd_fc::ConverterSource Source() const;

 private:
  // The data of a section, bounded by its directory length and `bytes`.
  std::span<const uint8_t> Data(std::string_view tag, size_t bytes) const;
  void ReadPlayInto(std::unique_ptr<jd_pkvd_fc::BasePlay>& object, const fcdl::SectionEntry& entry,
                    std::span<const uint8_t> data);

  std::unique_ptr<jd_pkvd_fc::WkLutDat> lut_;
};

class Wk1PkvHed : public WkPkvHed {
 public:
  using WkPkvHed::WkPkvHed;
};

}  // namespace zelov56
