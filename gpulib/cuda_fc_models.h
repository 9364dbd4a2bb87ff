#pragma once
// The graphics-card development per camera model: how each model's packed frame becomes the
// raw plane in raster order (Preprocess), how its correction data reaches the card
// (UploadFpn), and its colour constants. A frame size the model's read-out order cannot
// address is refused when the object is built (CudaRuntimeException, invalid value).

#include <memory>

#include "gpulib/cuda_fc.h"

namespace gpulib {

// QV-1 (kind 5): 8, 10 or 12-bit frames read from the centre row outwards (width a multiple of
// 4, height of 16), per-pixel gain and offset in `sets` correction sets.
class CCudaQv1Fc : public CCudaFc {
 public:
  CCudaQv1Fc(uint32_t width, uint32_t height, uint16_t bits, bool colour, const std::string& deviceName,
             uint32_t sets);
  int Preprocess(bool correct) override;
  // Per set fullWidth × fullHeight records of a big-endian gain and a big-endian signed offset;
  // the window centred on the sensor is taken, offsets shifted right by 2 unless 12-bit.
  int UploadFpn(const void* data, uint32_t fullWidth, uint32_t fullHeight) override;
  int SelectFpnSet(int index) override;
  int ResetByteTable() override;
  uint32_t GetSetCount() const { return setCount; }

 protected:
  CCudaQv1Fc(int32_t kind, uint32_t width, uint32_t height, uint16_t bits, bool colour,
             const std::string& deviceName, uint32_t sets);
  // The 256 entries of the byte-expansion table of 8-bit frames.
  virtual uint16_t ByteTableEntry(int i) const;
  void UploadByteTable();
  // The correction sets of the recording into the host staging buffer and on to the card:
  // the centred window (`windowed`) or the data row by row as stored.
  void TakeSets(const uint8_t* data, uint32_t fullWidth, uint32_t fullHeight, bool windowed);
  // Neutral sets on the card (gain 1, no offset, no flagged pixel): what a frame is corrected
  // with until the recording's sets are loaded, so that the card's memory is never read unset.
  void LoadNeutralSets();
  // The runtime's last error after a preprocessing.
  int Finish();

  uint32_t setCount;
  std::unique_ptr<CCudaDevFpn3> sets;
  std::unique_ptr<CCudaHostFpn3> hostSets;
  std::unique_ptr<CCudaDevLUT> byteTable;
  std::unique_ptr<CCudaHostMem> hostByteTable;
};

// DE-5 (kind 6; kind 7 in the four-quadrant readout mode 4, whose order word names where each
// quadrant stream goes).
class CCudaQv5Fc : public CCudaQv1Fc {
 public:
  CCudaQv5Fc(uint32_t width, uint32_t height, uint16_t bits, bool colour, uint16_t readoutMode, uint16_t orderWord,
             const std::string& deviceName, uint32_t sets);
  int Preprocess(bool correct) override;

  uint16_t readoutMode;
  uint16_t orderWord;

 protected:
  CCudaQv5Fc(int32_t kind, uint32_t width, uint32_t height, uint16_t bits, bool colour, uint16_t readoutMode,
             uint16_t orderWord, const std::string& deviceName, uint32_t sets);
};

// DE-5 with the K-HED head (kind 10).
class CCudaKHedFc : public CCudaQv5Fc {
 public:
  CCudaKHedFc(uint32_t width, uint32_t height, uint16_t bits, bool colour, uint16_t readoutMode, uint16_t orderWord,
              const std::string& deviceName, uint32_t sets);
};

// WK-1 (kind 5): the frame carries optical-black columns at the left and rows; the developed
// size is the visible part, or the whole frame with the full-frame flag. Raster frames; the
// correction runs on the whole frame (row black levels, four-line correction) before the cut.
class CCudaWk1Fc : public CCudaQv1Fc {
 public:
  CCudaWk1Fc(uint32_t frameWidth, uint32_t frameHeight, uint32_t obColumns, uint32_t obRows, uint16_t bits,
             bool colour, const std::string& deviceName, uint32_t sets);
  uint32_t GetEffectiveWidth() const override { return fullFrame ? width : width - obColumns; }
  uint32_t GetEffectiveHeight() const override { return fullFrame ? height : height - obRows; }
  int32_t IsFullFrame() const override { return fullFrame; }
  void SetFullFrame(int32_t on) override { fullFrame = on ? 1 : 0; }
  void SetObCorrection(int32_t on) override { obCorrection = on; }
  int32_t IsObCorrection() const override { return obCorrection; }
  int32_t GetMatrixScale() const override { return 2048; }
  void SetChroma(float value) override { chroma = 2 * value; }
  // The record the card corrects with (at most `length` bytes of its 8).
  int ReadLineCorrection(void* host, size_t length) override;
  int Preprocess(bool correct) override;
  // Each set copied row by row as stored (no window).
  int UploadFpn(const void* data, uint32_t fullWidth, uint32_t fullHeight) override;

  uint32_t obColumns, obRows;
  int32_t fullFrame = 0;
  int32_t obCorrection = 0;
  // The four-line correction's record: a flag, then the three crosstalk weights (in 1/128)
  // of the second to fourth row of each group; loaded on the card with every frame.
  int16_t lineCorrectionValues[4] = {0, 0, 0, 0};

 protected:
  uint16_t ByteTableEntry(int i) const override { return uint16_t(4 * i); }
  // The record on the card, from lineCorrectionValues.
  void LoadLineCorrection();
  std::unique_ptr<CCudaDevMem> rowBlack;        // one 32-bit level per frame row
  std::unique_ptr<CCudaDevMem> lineCorrection;  // four signed 16-bit values
};

// QV-2: a WK-1 without optical-black area, one correction set.
class CCudaQv2Fc : public CCudaWk1Fc {
 public:
  CCudaQv2Fc(uint32_t width, uint32_t height, uint16_t bits, bool colour, const std::string& deviceName);
};

// JD T3 (kind 1) and its relatives: packed 10-bit chunks, one offset plane.
class CCudaJdT3Fc : public CCudaFc {
 public:
  CCudaJdT3Fc(uint32_t width, uint32_t height, bool colour, const std::string& deviceName);
  int Preprocess(bool correct) override;
  // fullWidth × fullHeight offsets (host order); the window centred on the sensor is taken.
  int UploadFpn(const void* data, uint32_t fullWidth, uint32_t fullHeight) override;

 protected:
  CCudaJdT3Fc(int32_t kind, uint32_t width, uint32_t height, bool colour, const std::string& deviceName);
  std::unique_ptr<CCudaDevFpn1> offsets;
  std::unique_ptr<CCudaHostFpn1> hostOffsets;
};

// JD 6000 (kind 2).
class CCudaJd6000Fc : public CCudaJdT3Fc {
 public:
  CCudaJd6000Fc(uint32_t width, uint32_t height, bool colour, const std::string& deviceName);
};

// JD ZR5 with QN3 unit (kind 4): zero samples stay zero through the correction, the first
// column and row are taken from the third; the zero samples of the first frame become the
// defect list.
class CCudaJdZR5QN3Fc : public CCudaJdT3Fc {
 public:
  CCudaJdZR5QN3Fc(uint32_t width, uint32_t height, bool colour, const std::string& deviceName);
  int Preprocess(bool correct) override;
  uint8_t defectsFound = 0;
};

// JD T4 (kind 3): the four read-out quadrants, a gain and an offset plane (height a multiple
// of 8, width of 4, width × height of 512).
class CCudaJdT4Fc : public CCudaFc {
 public:
  CCudaJdT4Fc(uint32_t width, uint32_t height, bool colour, const std::string& deviceName);
  int Preprocess(bool correct) override;
  // An offset plane of fullWidth × fullHeight values followed by a gain plane of the same size
  // (host order); the centred windows go to the gain and offset planes.
  int UploadFpn(const void* data, uint32_t fullWidth, uint32_t fullHeight) override;

 protected:
  std::unique_ptr<CCudaDevFpn2> planes;
  std::unique_ptr<CCudaHostFpn2> hostPlanes;
};

}  // namespace gpulib
