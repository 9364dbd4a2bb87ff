#pragma once
// The recording's sections as the converters read them. The converters ask the display
// parameters, the frame geometry and the defect list in their own terms (colour kind, recorded
// selections, display rows, defect points); these small views answer those questions for one
// camera family from the section objects of the recorded-file reader, which stay owned by the
// reader. FcSections bundles what one converter is built with.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "jd_pkvd_fc/fc/Defect.h"

namespace jd_pkvd_fc {

class BaseGen;
class BaseDsp;
class BaseFpn;
class GnComPlay;
class GnFsz;
class GnDefect;

// Display parameters recorded with the file.
class FcPlay {
 public:
  virtual ~FcPlay() = default;
  // 1 monochrome; 2, 3, 4, 5 the four colour-filter arrangements.
  virtual int GetColorKind() const = 0;
  virtual int GetWBSel() const = 0;
  // Recorded preset gains (preset 1..4) in 1/128.
  virtual int GetWBGainR(int preset) const = 0;
  virtual int GetWBGainG(int preset) const = 0;
  virtual int GetWBGainB(int preset) const = 0;
  virtual int GetGainSel() const = 0;
  virtual int GetEnhSel() const = 0;
  virtual int GetGammaSel() const = 0;
  virtual int GetKneeSel() const = 0;
  virtual int GetChromaSel() const = 0;
  virtual int GetLutSel() const = 0;
  virtual int GetFpnInterpValue() const { return -1; }
};

// The JD display-parameter section. The recording's colour kind is the low four bits of the play
// record's recording-type word, the sensor's filter: 1 a monochrome sensor, any other value a
// colour one, which the JD converters develop as kind 2. An opener that knows the camera may
// say which it is.
class JdFcPlay : public FcPlay {
 public:
  // The recorded kind.
  explicit JdFcPlay(const GnComPlay& play) : JdFcPlay(play, RecordedColorKind(play)) {}
  // The kind the opener gives (1 a monochrome camera).
  JdFcPlay(const GnComPlay& play, int colorKind) : play_(play), colorKind_(colorKind) {}
  // The kind the record gives: 1 for a monochrome sensor, else 2.
  static int RecordedColorKind(const GnComPlay& play);
  int GetColorKind() const override { return colorKind_; }
  void SetColorKind(int kind) { colorKind_ = kind; }
  int GetWBSel() const override;
  int GetWBGainR(int preset) const override;
  int GetWBGainG(int preset) const override;
  int GetWBGainB(int preset) const override;
  int GetGainSel() const override;
  int GetEnhSel() const override;
  int GetGammaSel() const override;
  int GetKneeSel() const override;
  int GetChromaSel() const override;
  int GetLutSel() const override;

 private:
  const GnComPlay& play_;
  int colorKind_;
};

// Frame geometry: frame and display size, bit depth, the mapping between sensor rows and
// display rows, the fixed-pattern placement and the read-out mode (1 = T4 coding).
class FcFsz {
 public:
  virtual ~FcFsz() = default;
  virtual int GetFrameWidth() const = 0;
  virtual int GetFrameHeight() const = 0;
  virtual int GetDispWidth() const = 0;
  virtual int GetDispHeight() const = 0;
  virtual int GetBitDepth() const = 0;
  virtual int ToDispRows(int n) const = 0;
  virtual int ToSensorRows(int y) const = 0;
  virtual bool GetVerticalStretch() const = 0;
  // Sets the recording's vertical-stretch flag where its frame-size section has one.
  virtual void SetVerticalStretch(bool) const {}
  virtual int GetFpnBlack() const { return 0; }
  virtual int GetRowOffset() const { return 0; }
  virtual int GetColumnOffset() const { return 0; }
  virtual int GetReadoutMode() const { return 0; }
};

// The JD and F2 frame-size section; the read-out mode is the file header's word at 34.
class GnFcFsz : public FcFsz {
 public:
  explicit GnFcFsz(const GnFsz& fsz) : fsz_(fsz) {}
  int GetFrameWidth() const override;
  int GetFrameHeight() const override;
  int GetDispWidth() const override;
  int GetDispHeight() const override;
  int GetBitDepth() const override;
  int ToDispRows(int n) const override;
  int ToSensorRows(int y) const override;
  bool GetVerticalStretch() const override;
  // The section is the reader's own object.
  void SetVerticalStretch(bool on) const override;
  int GetReadoutMode() const override;

 private:
  const GnFsz& fsz_;
};

// One defective pixel in the coordinates of the defect list's sensor area.

// The defect list of a recording.
class FcDefect {
 public:
  virtual ~FcDefect() = default;
  virtual size_t GetPointCount() const = 0;
  virtual std::vector<DefectPoint> GetPoints() const = 0;
  // The sensor area of the coordinates; 0 when not recorded.
  virtual int GetAreaWidth() const = 0;
  virtual int GetAreaHeight() const = 0;
  // The three leading header words, passed unchanged to the library's defect record.
  virtual uint16_t GetDefectParam1() const = 0;
  virtual uint16_t GetDefectParam2() const = 0;
  virtual uint16_t GetDefectParam3() const = 0;
  void GetHeaderWords(uint16_t (&words)[3]) const {
    words[0] = GetDefectParam1();
    words[1] = GetDefectParam2();
    words[2] = GetDefectParam3();
  }
};

class GnFcDefect : public FcDefect {
 public:
  explicit GnFcDefect(const GnDefect& defect) : defect_(defect) {}
  size_t GetPointCount() const override;
  std::vector<DefectPoint> GetPoints() const override;
  int GetAreaWidth() const override;
  int GetAreaHeight() const override;
  uint16_t GetDefectParam1() const override;
  uint16_t GetDefectParam2() const override;
  uint16_t GetDefectParam3() const override;

 private:
  const GnDefect& defect_;
};

// A JD defect-list view that owns its section object, built from the "DFCT" section bytes.
std::unique_ptr<FcDefect> MakeJdFcDefect(std::span<const uint8_t> section);

// What a converter is built with. `gen`, `play` and `fsz` are required; `dsp`, `fpn` and
// `defectList` may be null. None is owned by the converter.
struct FcSections {
  const BaseGen* gen = nullptr;
  const FcPlay* play = nullptr;
  const BaseDsp* dsp = nullptr;
  const BaseFpn* fpn = nullptr;
  const FcFsz* fsz = nullptr;
  const FcDefect* defectList = nullptr;
};

}  // namespace jd_pkvd_fc
