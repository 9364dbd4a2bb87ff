#pragma once
// The converter factory: the one place that turns an open recording into its converter.
//
// A converter is chosen by the recording's camera family and the conversion class the client
// selected (0, 1 the family's processor converter; 2, 5, 6 Develix with interpolation type 0,
// 1, 2; 3 the conversion board; 4, 7, 8 the graphics card with interpolation type 0, 1, 2):
//
//   family   0, 1      2, 5, 6    3          4, 7, 8
//   Vi       ViFc      ViSDCFc    1003       1004 1007 1008
//   Raw      RawFc     RawSDCFc   7003       7004 7007 7008
//   F2       F2Fc      F2SDCFc    F2PCBFc    2004 2007 2008
//   QV       QvFc      QvSDCFc    4003       QvGPUFc
//   WK       WkFc      WkSDCFc    5003       WkGPUFc
//   V4       6000 6001 V4SDCFc    6003       6004 6007 6008
//   JD pen   JdPenFc   JdSDCFc    3003       3004 3007 3008     (device type "jdp5", "jhp5")
//   JD       JdFc      JdSDCFc    JdPCBFc    JdGPUFc
//
// A refused pair throws BaseFcException with the code shown (family number x 1000 + class)
// and the text "not support device type." ("not support conversion class." for V4). A class
// outside 0..8 is refused with family x 1000 + 999 (Vi: 1000 + class) and "not support
// conversion class.". A converter kind that this build does not provide yet is refused the
// same way, with family x 1000 + class and "not support conversion class.".
//
// CreateConverter builds the converter over the source's section objects, prepares it as the
// family needs (depth switch, order word, alignment, record flag), stores the class in
// `serverClass`, runs `init` and hands over the alignment value. An exception from
// construction or `init` leaves no converter behind and passes on unchanged.
//
// Use from the conversion server:
//   ConverterSource src = ConverterSourceOf(reader);   // or fill it from a media scene / raw file
//   src.inputDepth = &inputDepthChoice;                 // the object's input-depth choice
//   converter = CreateConverter(src, conversionClass);

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace jd_pkvd_fc {

class BaseFc;
class BaseGen;
class BasePlay;
class BaseDsp;
class BaseFpn;
class BaseFsz;
class BaseDefect;
class BaseLutData;
class JdIPKVD;
class veyRowFile;
struct FcSections;

// Camera families, numbered as the refusal codes count them.
enum class RecordingFamily : int { Vi = 1, F2 = 2, Jd = 3, Qv = 4, Wk = 5, V4 = 6, Raw = 7 };

enum class ConverterKind {
  ViFc, ViSDCFc,
  RawFc, RawSDCFc,
  F2Fc, F2SDCFc, F2PCBFc,
  QvFc, QvSDCFc, QvGPUFc,
  WkFc, WkSDCFc, WkGPUFc,
  V4SDCFc,
  JdPenFc, JdFc, JdSDCFc, JdPCBFc, JdGPUFc,
};

const char* ConverterKindName(ConverterKind kind);

// The interpolation type a class hands its converter: 0, 1, 2 for classes 2, 5, 6 and 4, 7, 8;
// -1 for every other class.
int InterpolateTypeOfClass(int conversionClass);

// The converter kind of the table above; refused pairs throw BaseFcException.
ConverterKind ChooseConverter(RecordingFamily family, const std::string& deviceType,
                              int conversionClass);

// Whether this build can create the kind (graphics-card kinds join later).
bool IsConverterBuilt(ConverterKind kind);

// What a converter is built from: the open source's section objects (owned by the reader, the
// media reader or the raw file, and alive for as long as the converter) and the values of the
// file header that some families need.
struct ConverterSource {
  RecordingFamily family = RecordingFamily::Jd;
  const BaseGen* gen = nullptr;          // required
  const BasePlay* play = nullptr;        // required: frame access and display parameters
  const BaseDsp* dsp = nullptr;          // may be null
  const BaseFpn* fpn = nullptr;          // may be null
  const BaseFsz* fsz = nullptr;          // required
  const BaseDefect* defectList = nullptr;  // may be null
  const BaseLutData* lutData = nullptr;  // WK tone-curve data; may be null
  // Header word at 40: the quadrant read-out order word of QV and WK recordings.
  uint16_t orderWord = 0;
  // Header word at 34 read big-endian; handed to the converter after `init` when present (a
  // recorded file), and before it to QV and WK converters.
  std::optional<int16_t> alignment;
  // QV: every section of the file has layout 0x30000 (none 0x30001).
  bool layout30000Only = false;
  // The caller's input-depth choice for the QV and WK Develix converters: -1 is replaced by 1
  // for 12-bit frames and 0 otherwise, and the result handed to SetDepth. Null: as -1.
  int16_t* inputDepth = nullptr;
  // JD and F2: 0 takes the recorded colour kind (the play record's sensor filter); 1 marks a
  // monochrome camera, any other value a colour one.
  int colorKind = 0;
};

// The source of an open recorded file: its family, section objects and header values.
ConverterSource ConverterSourceOf(const JdIPKVD& reader);
// The source of an open raw camera file.
ConverterSource ConverterSourceOf(const veyRowFile& file);

// Creates, prepares and initialises the converter for the source and class.
std::unique_ptr<BaseFc> CreateConverter(const ConverterSource& source, int conversionClass);

// The same for a JD recording whose section views the caller already holds (tests, the camera
// controls): JdFc, JdPenFc or JdSDCFc by class; other classes refused as in the table.
std::unique_ptr<BaseFc> CreateJdConverter(const FcSections& sections, int conversionClass);

}  // namespace jd_pkvd_fc
