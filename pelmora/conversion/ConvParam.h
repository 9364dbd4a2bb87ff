#pragma once
// The conversion-parameter file (".fcv"): every setting of one conversion of a recording in the
// single section CONV_PARAM of an ini file. The main program writes it from a recording window
// and reads it back; batch jobs carry one beside each job, and the batch converter reads the
// same file.
//
// Four layers share the file: CConvParam (the base keys), CTmpConvParam (the measured
// automatic white-balance gains), CConvCarsParam (the keys of unattended conversion) and
// CConvBatParam (a CConvCarsParam whose rotation, flips and resize start at 0, for batch jobs).
//
// Fields hold marker values for "not given"; the accessors report such a field as unset.
// Writing puts the whole file in place at once: a failed write leaves the old file as it was
// and is reported. Reading takes each key's default when the key is missing or its value does
// not fit the field.

#include <array>
#include <cfloat>
#include <cstdint>
#include <string>
#include <vector>

#include "common/RangeCheckValues.h"
#include "pelmora/settings/SpiParam.h"
#include "ulvolib/Utility/CParamFile.h"

namespace pelmora {

namespace detail {
class IniValueReader;
class IniFileWriter;
}  // namespace detail

inline constexpr const char* kConvParamSection = "CONV_PARAM";

// One (block, begin frame, end frame) record of the block tables.
struct BlockFrameRange {
  int16_t block = 0;
  int32_t begin = 0;
  int32_t end = 0;
  friend bool operator==(const BlockFrameRange&, const BlockFrameRange&) = default;
};

class CConvParam : public ulvo::CParamFile {
 public:
  static constexpr int kBlockCount = 16;
  static constexpr int32_t kUnsetBeginFrame = INT32_MAX;
  static constexpr int32_t kUnsetEndFrame = INT32_MIN;
  static constexpr int32_t kUnsetOffset = INT32_MIN;
  static constexpr double kNoBeginTime = DBL_MAX;
  static constexpr double kNoEndTime = -DBL_MAX;
  // FCC_HANDLER of software motion JPEG: the code "MJPG".
  static constexpr uint32_t kFccMjpg = 1196444237;

  // Range kinds: what the file's range keys describe.
  enum RangeKind : int32_t {
    kNoRange = -1,
    kFrameSpan = 0,       // one frame range from a block to a later block
    kBlockTimes = 1,      // a time range per block
    kBlockFrames = 2,     // a frame range per block
    kSingleTime = 3,      // one time range (block 0's times)
  };

  CConvParam();
  CConvParam(const CConvParam&) = default;
  CConvParam& operator=(const CConvParam&) = default;
  ~CConvParam() override = default;

  // Back to the constructor values (the range flag and the loaded flag keep theirs).
  void Reset() override;
  // Writes the file: false when the path is empty, an existing file is read-only or any write
  // fails; the file at the path is then as it was.
  virtual bool Write(const std::string& path);
  // Reads the file: false, changing nothing, when the path is empty or names no file.
  virtual bool Read(const std::string& path);
  bool Save(const std::string& path) override { return Write(path); }
  bool Load(const std::string& path) override { return Read(path); }

  // --- accessors: true when the value is set, the value through the argument ---
  bool GetAviConvType(int16_t& v) const;
  bool GetSoftMjpeg(int32_t& v) const;
  bool GetResizeSel(int16_t& v) const;
  bool GetCutSel(int16_t& v) const;
  bool GetCutRectPos(int32_t& x, int32_t& y) const;
  bool GetCutRectBlock0Pos(int32_t& x, int32_t& y) const;
  bool GetCutRectSize(int32_t& w, int32_t& h) const;
  bool GetSiType(int16_t& v) const;
  bool GetSiRecComment(int32_t& v) const;
  bool GetSiFrameType(int16_t& v) const;
  bool GetSiFontsizeType(int16_t& v) const;
  bool GetSpiParam(CSpiParam& v) const;  // set only when SI_TYPE is 3
  bool GetFileType(std::string& v) const;
  bool GetVideoCodec(std::string& v) const;
  bool GetFccHandler(uint32_t& v) const;
  bool GetQuality(int32_t& v) const;
  bool GetCompKeyfrm(int32_t& v) const;
  bool GetCompBps(int32_t& v) const;
  bool GetCompState(std::string& v) const;
  bool GetSegSel(int32_t& v) const;
  bool GetGammaSel(int16_t& v) const;
  bool GetEnhSel(int16_t& v) const;
  bool GetWbSel(int16_t& v) const;
  bool GetChroma(int16_t& v) const;
  bool GetKnee(int16_t& v) const;
  bool GetLpfEnb(int32_t& v) const;
  bool GetChgainNum(int16_t& v) const;
  bool GetChgainDenom(int16_t& v) const;
  bool GetHue(int16_t& v) const;
  bool GetContrast(int16_t& v) const;
  bool GetBrightness(int16_t& v) const;
  bool GetCustomLutMin(int16_t& v) const;
  bool GetCustomLutMax(int16_t& v) const;
  bool GetCustomLutGamma(int16_t& v) const;
  bool GetConvertAngle(int16_t& v) const;
  bool GetTbRevers(int16_t& v) const;
  bool GetLrRevers(int16_t& v) const;
  bool GetWbRGain(double& v) const;
  bool GetWbBGain(double& v) const;
  bool GetWbYRGain(double& v) const;
  bool GetWbYBGain(double& v) const;
  bool GetWbYGGain(double& v) const;
  bool GetAviFpsScale(int32_t& v) const;
  bool GetAviFpsRate(int32_t& v) const;
  bool GetInputBlackLevel(int16_t& v) const;
  bool GetRgbMatrix(int32_t& v) const;

  // The single range: set when both ends are set and the begin is not after the end.
  bool GetBeginFrame(int32_t& v) const;
  bool GetEndFrame(int32_t& v) const;
  // Block tables (blocks 0..15): set when the entry is set and, when the block's other end is
  // set too, the begin is not after the end.
  bool GetBlockBeginFrame(int block, int32_t& v) const;
  bool GetBlockEndFrame(int block, int32_t& v) const;
  bool GetBlockBeginTime(int block, double& v) const;
  bool GetBlockEndTime(int block, double& v) const;
  // Block 0's times.
  bool GetBeginTime(double& v) const;
  bool GetEndTime(double& v) const;
  bool GetBlockT0Offset(int block, int32_t& v) const;
  // A block outside 0..15 is ignored.
  void SetBlockBeginFrame(int block, int32_t v);
  void SetBlockEndFrame(int block, int32_t v);
  void SetBlockBeginTime(int block, double v);
  void SetBlockEndTime(int block, double v);
  void SetBlockT0Offset(int block, int32_t v);
  // Appends the sixteen records of blocks 0..15.
  void GetBlockFrameRanges(std::vector<BlockFrameRange>& out) const;
  void ResetBlockTables();

  // LUT_SEL: 0 "NORMAL", 1 "LINEAR", 2 "CUSTOM", 3 "TABLE", -1 empty; other codes change
  // nothing. GetLutSel: empty is unset; an unknown text is unset with the code -1.
  void SetLutSel(int code);
  bool GetLutSel(int& code) const;
  // GAIN_SEL in the text form of the camera family named in the type name ("jd", "qv",
  // "voka"); a gain outside the family's row or a type of no family changes nothing.
  void SetGainSel(int gainDb, const std::string& typeName);
  // For a type of no family: true, leaving the output as it was.
  bool GetGainSel(const std::string& typeName, int& gainDb) const;

  // --- fields, in the order of the class; see the key table of the file format ---
  int16_t bpc = 8;                  // BPC
  int16_t chCount = 3;              // CH_COUNT
  std::string imageType = "RGB";    // IMAGE_TYPE
  int16_t aviConvType = 1;          // AVI_CONV_TYPE (1 is unset)
  int32_t softMjpeg = -1;           // SOFT_MJPEG
  int32_t rangeFlag = 0;            // when non-zero, Write writes the range keys
  int16_t resizeSel = -1;           // RESIZE_SEL
  int16_t cutSel = -1;              // CUT_SEL
  int32_t crectX = -1, crectY = -1;        // CRECT_X, CRECT_Y
  int32_t crectBl0X = -1, crectBl0Y = -1;  // CRECT_BL0_X, CRECT_BL0_Y
  int32_t crectW = -1, crectH = -1;        // CRECT_W, CRECT_H
  int16_t siType = -1;              // SI_TYPE; 3 = item by item (spi)
  CSpiParam spi;                    // SI_ID .. SI_DEV_TYPE
  int32_t siRecComment = -1;        // SI_REC_COMMENT
  int16_t siFrameType = -1;         // SI_FRAME_TYPE
  int16_t siFontsizeType = -1;      // SI_FONTSIZE_TYPE
  std::string fileType;             // FILE_TYPE
  std::string videoCodec;           // VIDEO_CODEC
  uint32_t fccHandler = 0;          // FCC_HANDLER
  int32_t quality = -1;             // QUALITY
  int32_t compKeyfrm = 15;          // COMP_KEYFRM (15 is unset)
  int32_t compBps = 0;              // COMP_BPS
  std::string compState;            // COMP_STATE
  int32_t segSel = -1;              // SEG_SEL
  std::string gainSel;              // GAIN_SEL
  int16_t gammaSel = -1;            // GAMMA_SEL
  int16_t enhSel = -1;              // ENH_SEL
  int16_t wbSel = -1;               // WB_SEL
  int16_t chroma = -1;              // CHROMA
  int16_t knee = -1;                // KNEE
  int32_t lpfEnb = -1;              // LPF_ENB
  int16_t chgainNum = -1;           // CHGAIN_NUM
  int16_t chgainDenom = -1;         // CHGAIN_DENOM
  int16_t hue = -9999;              // HUE
  int16_t contrast = -1;            // CONTRAST
  int16_t brightness = -9999;       // BRIGHTNESS
  float gammaCoeff = -1.0f;         // GAMMA_COEFF
  int16_t enhIdx = -1;              // ENH_IDX
  int16_t lpfIdx = -1;              // LPF_IDX
  int16_t convertType = 1;          // CONVERT_TYPE (written, not read)
  std::string lutSel;               // LUT_SEL
  int16_t customLutMin = 32767;     // CUSTOM_LUT_MIN
  int16_t customLutMax = -32768;    // CUSTOM_LUT_MAX
  int16_t customLutGamma = -32768;  // CUSTOM_LUT_GAMMA
  int16_t convertAngle = -1;        // CONVERT_ANGLE
  int16_t tbRevers = -1;            // TB_REVERS
  int16_t lrRevers = -1;            // LR_REVERS
  double wbRGain = -1.0;            // WB_RGAIN
  double wbBGain = -1.0;            // WB_BGAIN
  double wbGGain = -1.0;            // green gain: not written, -1.0 after every read
  double wbYRGain = -1.0;           // WB_YRGAIN
  double wbYBGain = -1.0;           // WB_YBGAIN
  double wbYGGain = -1.0;           // WB_YGGAIN
  std::array<int32_t, kBlockCount> blockBeginFrames{};  // BEGIN_FRAMEn (n = block + 1)
  std::array<int32_t, kBlockCount> blockEndFrames{};    // END_FRAMEn
  std::array<double, kBlockCount> blockBeginTimes{};    // BEGIN_TIMEn
  std::array<double, kBlockCount> blockEndTimes{};      // END_TIMEn
  std::array<int32_t, kBlockCount> blockT0Offsets{};    // T0_OFFSETn
  int32_t aviFpsScale = -1;         // AVI_FPS_SCALE
  int32_t aviFpsRate = -1;          // AVI_FPS_RATE
  int16_t inputBlackLevel = -9999;  // INPUT_BLACK_LEVEL
  int32_t rgbMatrix = -1;           // RGB_MATRIX
  int32_t rangeKind = kNoRange;     // derived by Read
  int32_t frameRate = 0;            // FRAME_RATE
  int32_t t0Offset = kUnsetOffset;  // T0_OFFSET (read: block 1's offset)
  int32_t beginFrame = kUnsetBeginFrame;  // BEGIN_FRAME
  int32_t endFrame = kUnsetEndFrame;      // END_FRAME

 protected:
  // The keys of this layer and the layers below it, in file order.
  virtual void WriteKeys(detail::IniFileWriter& w) const;
  virtual void ReadKeys(const detail::IniValueReader& r);

 private:
  void WriteRangeKeys(detail::IniFileWriter& w) const;
  void ReadRangeKeys(const detail::IniValueReader& r);
};

class CTmpConvParam : public CConvParam {
 public:
  void Reset() override;

  bool GetWbAutoRGain(double& v) const;
  bool GetWbAutoBGain(double& v) const;
  bool GetWbAutoYRGain(double& v) const;
  bool GetWbAutoYBGain(double& v) const;
  bool GetWbAutoYGGain(double& v) const;

  double wbAutoRGain = -1.0;   // WB_AUTO_RGAIN
  double wbAutoBGain = -1.0;   // WB_AUTO_BGAIN
  double wbAutoYRGain = -1.0;  // WB_AUTO_YRGAIN
  double wbAutoYBGain = -1.0;  // WB_AUTO_YBGAIN
  double wbAutoYGGain = -1.0;  // WB_AUTO_YGGAIN

 protected:
  void WriteKeys(detail::IniFileWriter& w) const override;
  void ReadKeys(const detail::IniValueReader& r) override;
};

class CConvCarsParam : public CConvParam {
 public:
  // The fields of this layer back to their constructor values (SI_COMMENT_POS keeps its
  // value) and the block tables re-filled; the base's other fields stay.
  void Reset() override;

  int32_t jpegSeqQuality = -1;          // JPEGSEQ_QUALITY, held times 100
  int32_t awbFrameNo = INT32_MIN;       // AWB_FRMNO
  std::string nodeTitle = " ";          // NODE_TITLE
  std::string nodeName = " ";           // NODE_NAME
  int32_t jobT0Offset = 0;              // T0_OFFSET of the job (written after the base's)
  int32_t frameTime = -1;               // FRAME_TIME
  int32_t spiImgSet = 0;                // SPI_IMG_SET, 0 or 1
  std::string spiImgFilename;           // SPI_IMG_FILENAME
  int32_t spiImgSize = 0;               // SPI_IMG_SIZE
  int32_t spiImgSWidth = 78;            // SPI_IMG_S_WIDTH
  int32_t spiImgMWidth = 118;           // SPI_IMG_M_WIDTH
  int32_t spiImgLWidth = 176;           // SPI_IMG_L_WIDTH
  int32_t spiImgPosition = 4;           // SPI_IMG_POSITION
  int32_t spiCornorPt = 4;              // SPI_CORNOR_PT
  int32_t siCommentPos = 2;             // SI_COMMENT_POS
  int32_t irigLockEvent2 = 0;           // IRIG_LOCK_EVENT2
  int32_t spiEventDebug = 0;            // SPI_EVENT_DEBUG

 protected:
  void WriteKeys(detail::IniFileWriter& w) const override;
  void ReadKeys(const detail::IniValueReader& r) override;
};

class CConvBatParam : public CConvCarsParam {
 public:
  CConvBatParam();
};

}  // namespace pelmora
