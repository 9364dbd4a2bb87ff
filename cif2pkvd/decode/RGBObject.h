#pragma once
// The picture every cartridge frame decoder produces: 8-bit samples, one (grey) or three
// (colour) a pixel, rows adjacent and exactly width × channels bytes long, with the row order
// it is drawn in, and the geometry operations the decoders and the preview use.

#include <cstdint>
#include <memory>
#include <vector>

namespace cif2pkvd {

using PixelBuffer = std::vector<uint8_t>;

class RGBObject {
 public:
  RGBObject() = default;
  // A zero-filled buffer of width × height × channels × sampleBytes bytes (none when the
  // sizes are negative or the memory cannot be had).
  RGBObject(int32_t width, int32_t height, int16_t channels, int16_t sampleBytes, int16_t rowOrder);
  RGBObject(const RGBObject& other);
  RGBObject& operator=(const RGBObject& other);
  RGBObject(RGBObject&&) noexcept = default;
  RGBObject& operator=(RGBObject&&) noexcept = default;
  ~RGBObject() = default;

  const char* GetRuntimeClassName() const { return "RGBObject"; }
  int32_t width() const { return m_width; }
  int32_t height() const { return m_height; }
  int16_t channels() const { return m_channels; }
  int16_t sampleBytes() const { return m_sampleBytes; }
  int16_t rowOrder() const { return m_rowOrder; }
  void setHeight(int32_t h) { m_height = h; }
  void setRowOrder(int16_t order) { m_rowOrder = order; }

  PixelBuffer* buffer() const { return m_buffer.get(); }
  uint8_t* data() const { return m_buffer ? m_buffer->data() : nullptr; }
  size_t bufferSize() const { return m_buffer ? m_buffer->size() : 0; }

  // Stretches the height by b / a with linear interpolation about the picture's centre; the
  // new buffer, or null (picture unchanged) when memory is short.
  PixelBuffer* StretchVertical(int a, int b);
  // A colour picture becomes grey: byte 2 of each pixel when `thirdByte`, else byte 0.
  PixelBuffer* ExtractChannel(int thirdByte);
  // A new buffer with the rows in reverse order; null without a buffer.
  std::unique_ptr<PixelBuffer> ConvBMP() const;
  // The cut-out; a width that is no multiple of 4 is rounded up and x moved left to fit.
  RGBObject Crop(int32_t x, int32_t y, int32_t w, int32_t h) const;

 private:
  int32_t m_width = 0;
  int32_t m_height = 0;
  int16_t m_channels = 0;
  int16_t m_sampleBytes = 0;
  int16_t m_rowOrder = 1;
  std::unique_ptr<PixelBuffer> m_buffer;
};

}  // namespace cif2pkvd
