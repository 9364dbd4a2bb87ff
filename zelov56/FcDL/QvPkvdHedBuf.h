#pragma once
// The QV form of the recording header: its section readers build the QV section objects of the
// recorded-file model (general, play, second play, fixed pattern, frame size and display) and
// the QV block list; GENP and PLAY are required, DSPP too for layouts of 0x30000 and below.
//
// Besides the buffer the base puts into host order it keeps the bytes exactly as they arrived,
// for the header file (".pkh"): that file is byte for byte what the camera sent, whatever the
// header's byte order or the corrections made after reading it. What arrives is bounded as in
// the base: a piece past the header's end is cut there and the rest left to the caller.
//
// The per-model classes add nothing but their name; the DE-5 heads read the header as
// Qv5PkvHed, which clears the time-stamp word of recordings from cameras older than 0x11A01.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "zelov56/FcDL/PkvdHedBuf.h"
#include "zelov56/FcDL/QvGnBlks.h"

namespace jd_pkvd_fc {
class QvGen;
class QvPlay;
class QvFsz;
class QvDsp;
class QvFpn;
}  // namespace jd_pkvd_fc

namespace zelov56 {

class QvPkvHed : public CPkvHedBuf {
 public:
  static constexpr size_t kGenBytes = 512;
  static constexpr size_t kPlayBytes = 1792;
  static constexpr size_t kDspBytes = 80;
  static constexpr size_t kBlockAreaAt = 144;
  static constexpr size_t kFszAt = 1536;
  static constexpr size_t kFszBytes = 84;
  static constexpr size_t kDisplayWordsAt = 1672;
  static constexpr size_t kDisplayWordsBytes = 20;
  // Layouts above this one carry the display words inside PLAY and need no DSPP.
  static constexpr uint32_t kDsppLayoutLimit = 0x30000;

  explicit QvPkvHed(const ServerConfig& config = ServerConfig::V5());
  ~QvPkvHed() override;

  // Takes the next piece of header bytes (AddData) and keeps what the header took, as it
  // arrived; answers how many bytes the header took. Raises what AddData raises; the bytes
  // taken before the failure stay kept.
  size_t Append(const uint8_t* data, size_t length);
  // Writes the header bytes as received (the first min(kept, received) bytes) to `path`.
  // Raises the header file's ulvoException; "no header" when nothing has arrived.
  void Save(const std::string& path) const;
  const std::vector<uint8_t>& Received() const { return backup_; }

  void ReadGen() override;
  void ReadPlay() override;
  void ReadPly0() override;
  void ReadFpn() override;
  void ReadFsz() override;
  void ReadDsp() override;

  jd_pkvd_fc::QvGen* GetQvGen() const;
  jd_pkvd_fc::QvPlay* GetQvPlay() const;
  jd_pkvd_fc::QvPlay* GetQvPly0() const;
  jd_pkvd_fc::QvFsz* GetQvFsz() const;
  jd_pkvd_fc::QvDsp* GetQvDsp() const;
  jd_pkvd_fc::QvFpn* GetQvFpn() const;
  QvGnBlks* GetBlocks() const { return qvBlocks_.get(); }
  // The header's time-stamp word (field at 36, host order).
  uint16_t TimeStampWord() const { return HeaderWord(36); }

 protected:
  std::span<const uint8_t> Data(std::string_view tag, size_t bytes) const;

 private:
  std::vector<uint8_t> backup_;
  std::unique_ptr<QvGnBlks> qvBlocks_;
};

class Qv1PkvHed : public QvPkvHed {
 public:
  using QvPkvHed::QvPkvHed;
};
class Qv3PkvHed : public QvPkvHed {
 public:
  using QvPkvHed::QvPkvHed;
};
class Qv8PkvHed : public QvPkvHed {
 public:
  using QvPkvHed::QvPkvHed;
};

class Qv5PkvHed : public QvPkvHed {
 public:
  // Cameras from this version on write frame time stamps the server can use.
  static constexpr int64_t kStampVersion = 0x11A01;
  using QvPkvHed::QvPkvHed;
  // The base readers, then the time-stamp word cleared for cameras older than kStampVersion.
  void ReadSections() override;
};
class Qv5_B1S4PkvHed : public Qv5PkvHed {
 public:
  using Qv5PkvHed::Qv5PkvHed;
};
class Qv5_P1V1PkvHed : public Qv5PkvHed {
 public:
  using Qv5PkvHed::Qv5PkvHed;
};

}  // namespace zelov56
