#pragma once
// Frame exporters: between the frame loop and a writer. The writer hands each converted frame
// over as a packed 24-bit DIB and writes what comes back: ConvExNormal gives the frame itself;
// ConvExWave gives a larger image with the frame centred at the top and the picture of the
// recording's waveform view at the frame's time centred at the bottom, on grey.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "pelmora/writers/ConvertingDocument.h"

namespace pelmora {

class ConvExBase {
 public:
  explicit ConvExBase(ConvertingDocument& document) : m_doc(document) {}
  virtual ~ConvExBase() = default;
  ConvExBase(const ConvExBase&) = delete;
  ConvExBase& operator=(const ConvExBase&) = delete;

  // Before the first frame and after the last.
  virtual int Begin() = 0;
  virtual int End() = 0;
  // Width and height of the exported image; the size of it as a packed 24-bit DIB.
  virtual int64_t GetImageSize(int& width, int& height) = 0;
  // `frame`: a packed 24-bit DIB of `frameSize` bytes. `image` receives the packed DIB to
  // write (the frame itself or the exporter's buffer) and `bitSize` the bytes of its rows.
  virtual int Export(const uint8_t* frame, size_t frameSize, int32_t outputNumber, const uint8_t*& image,
                     size_t& bitSize) = 0;

 protected:
  ConvertingDocument& m_doc;
  std::vector<uint8_t> m_buffer;  // made on first use, reused for every frame
};

class ConvExNormal : public ConvExBase {
 public:
  using ConvExBase::ConvExBase;
  int Begin() override { return 1; }
  int End() override { return 1; }
  int64_t GetImageSize(int& width, int& height) override;
  int Export(const uint8_t* frame, size_t frameSize, int32_t outputNumber, const uint8_t*& image,
             size_t& bitSize) override;
};

class ConvExWave : public ConvExBase {
 public:
  // The grey the image is filled with (red, green and blue 180).
  static constexpr uint8_t kBackground = 0xB4;

  explicit ConvExWave(ConvertingDocument& document);
  int Begin() override;
  int End() override;
  // max(picture width, frame width) × (picture height + frame height), each rounded up to a
  // multiple of 4.
  int64_t GetImageSize(int& width, int& height) override;
  int Export(const uint8_t* frame, size_t frameSize, int32_t outputNumber, const uint8_t*& image,
             size_t& bitSize) override;
  // Reads the waveform picture size from the document's waveform view (0 without one).
  virtual void UpdateWaveSize();

  int WaveWidth() const { return m_waveWidth; }
  int WaveHeight() const { return m_waveHeight; }

 private:
  int m_waveWidth = 0;
  int m_waveHeight = 0;
};

class ConvExFactory {
 public:
  ConvExFactory(int mode, ConvertingDocument& document) : m_mode(mode), m_doc(document) {}
  // Mode 0: ConvExNormal; 1: ConvExWave; other modes: none.
  std::unique_ptr<ConvExBase> Create() const;

 private:
  int m_mode;
  ConvertingDocument& m_doc;
};

// The conversion frame rate of a document (the recording's rate when none is set or the set
// one is higher); 0 without a rate.
int EffectiveConvFrameRate(ConversionFrameSource& document);

}  // namespace pelmora
