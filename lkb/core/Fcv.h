#pragma once
// The reader of conversion-parameter files (".fcv"): one "KEY=value" line per setting, the
// first line of a key that has the key's value form giving the value. Absent keys read as
// -12345. Apply puts the present values into a conversion server in a fixed order.

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace lkb {

inline constexpr int16_t kFcvAbsent = -12345;
inline constexpr double kFcvAbsentFloat = -12345.0;
// Parameter files are a few hundred bytes; anything far larger is not one.
inline constexpr std::uintmax_t kMaxFcvFileSize = 1024 * 1024;

class FcvError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The server properties Apply puts, by name; the two reads Apply needs.
class FcvTarget {
 public:
  virtual ~FcvTarget() = default;
  virtual void put(std::string_view property, double value) = 0;
  virtual int conversionClass() = 0;
  virtual int lutSel() = 0;
  virtual void convert() = 0;
};

struct CutRect {
  int left = 0, top = 0, right = 0, bottom = 0;
  bool operator==(const CutRect&) const = default;
};

class TFcv {
 public:
  // Reads the file; throws FcvError (with the reason) when it is missing, too large or holds
  // a value that is not a number of its field.
  void load(const std::filesystem::path& file);
  // The same from text already read (lines end with LF or CR LF).
  void loadText(std::string_view text, const std::string& name);

  void apply(FcvTarget& server, bool convertAfterwards) const;

  const std::string& fileName() const { return fileName_; }
  bool cutOutPresent() const { return cutSel != kFcvAbsent && cutSel != 0; }
  // (CRECT_X, CRECT_Y) to (+w, +h), w × h = 640 × 480 for CUT_SEL 1; empty when one of the
  // four rectangle keys is absent.
  CutRect cutOutRect() const;
  double scale() const { return resizeSel == 1 ? 0.5 : 1.0; }
  bool flip() const { return tbRevers == 1; }
  bool mirror() const { return lrRevers == 1; }
  int16_t angle() const { return convertAngle == kFcvAbsent ? int16_t{0} : convertAngle; }

  int16_t convertType = kFcvAbsent, resizeSel = kFcvAbsent, cutSel = kFcvAbsent;
  int16_t crectX = kFcvAbsent, crectY = kFcvAbsent, crectH = kFcvAbsent, crectW = kFcvAbsent;
  int16_t convertAngle = kFcvAbsent, tbRevers = kFcvAbsent, lrRevers = kFcvAbsent;
  int16_t gainSel = kFcvAbsent, gammaSel = kFcvAbsent, enhSel = kFcvAbsent, knee = kFcvAbsent;
  int16_t lpfEnb = kFcvAbsent, chroma = kFcvAbsent, chgainNum = kFcvAbsent,
          chgainDenom = kFcvAbsent;
  int16_t hue = kFcvAbsent, contrast = kFcvAbsent, brightness = kFcvAbsent, wbSel = kFcvAbsent;
  int16_t inputBlackLevel = kFcvAbsent, customLutMin = kFcvAbsent, customLutMax = kFcvAbsent,
          customLutGamma = kFcvAbsent;
  int16_t rgbMatrix = kFcvAbsent;
  double wbRGain = kFcvAbsentFloat, wbBGain = kFcvAbsentFloat, wbGGain = kFcvAbsentFloat;
  double wbYRGain = kFcvAbsentFloat, wbYBGain = kFcvAbsentFloat, wbYGGain = kFcvAbsentFloat;
  int16_t lutSel = 0;

 private:
  std::string fileName_;
};

}  // namespace lkb
