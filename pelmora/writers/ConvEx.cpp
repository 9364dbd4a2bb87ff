#include "pelmora/writers/ConvEx.h"

#include <algorithm>
#include <cstring>
#include <functional>

#include "pelmora/writers/src/PackedDib.h"

namespace pelmora {

namespace gdi = platform::gdi;

int EffectiveConvFrameRate(ConversionFrameSource& document) {
  const int recording = document.GetRecordingFrameRate();
  const int conversion = document.GetConvFrameRate();
  return conversion <= 0 || conversion > recording ? recording : conversion;
}

int64_t ConvExNormal::GetImageSize(int& width, int& height) {
  m_doc.GetImageSize(width, height);
  return detail::PackedDibSize(width, height, 24);
}

int ConvExNormal::Export(const uint8_t* frame, size_t frameSize, int32_t, const uint8_t*& image, size_t& bitSize) {
  image = frame;
  bitSize = frameSize >= gdi::kInfoHeaderSize ? frameSize - gdi::kInfoHeaderSize : 0;
  return 1;
}

ConvExWave::ConvExWave(ConvertingDocument& document) : ConvExBase(document) { UpdateWaveSize(); }

void ConvExWave::UpdateWaveSize() {
  m_waveWidth = m_waveHeight = 0;
  if (WaveExportView* view = m_doc.GetWaveTabView()) view->GetExportPictureSize(m_waveWidth, m_waveHeight);
  m_waveWidth = std::max(m_waveWidth, 0);
  m_waveHeight = std::max(m_waveHeight, 0);
}

int ConvExWave::Begin() {
  WaveExportView* view = m_doc.GetWaveTabView();
  if (view && view->HasGraphList()) view->PrepareExport();
  return 1;
}

int ConvExWave::End() {
  WaveExportView* view = m_doc.GetWaveTabView();
  if (!view || !view->HasGraphList()) return 0;
  return view->RestoreAfterExport() ? 1 : 0;
}

int64_t ConvExWave::GetImageSize(int& width, int& height) {
  int w = 0, h = 0;
  m_doc.GetImageSize(w, h);
  width = (std::max(m_waveWidth, w) + 3) / 4 * 4;
  height = (m_waveHeight + h + 3) / 4 * 4;
  return int64_t{width} * height * 3 + 40;
}

namespace {

// Copies a picture's rows (counted from the top) into the composite at (x, y) from the top,
// clipped to the composite.
void Place(uint8_t* bits, int width, int height, int x, int y, int pictureWidth, int pictureHeight,
           const std::function<const uint8_t*(int row)>& rowOf) {
  const size_t stride = static_cast<size_t>(width) * 3;
  const int left = std::max(x, 0), right = std::min(x + pictureWidth, width);
  if (right <= left) return;
  for (int r = 0; r < pictureHeight; ++r) {
    const int top = y + r;
    if (top < 0 || top >= height) continue;
    uint8_t* dst = bits + static_cast<size_t>(height - 1 - top) * stride;  // bottom-up rows
    const uint8_t* src = rowOf(r);
    std::memcpy(dst + static_cast<size_t>(left) * 3, src + static_cast<size_t>(left - x) * 3,
                static_cast<size_t>(right - left) * 3);
  }
}

}  // namespace

int ConvExWave::Export(const uint8_t* frame, size_t frameSize, int32_t outputNumber, const uint8_t*& image,
                       size_t& bitSize) {
  int W = 0, H = 0;
  const int64_t size = GetImageSize(W, H);
  if (W <= 0 || H <= 0) return 0;
  m_buffer.resize(static_cast<size_t>(size));
  gdi::BITMAPINFOHEADER header;
  header.biWidth = W;
  header.biHeight = H;
  header.biBitCount = 24;
  header.biSizeImage = static_cast<uint32_t>(size - 40);
  gdi::encodeInfoHeader(header, m_buffer.data());
  uint8_t* bits = m_buffer.data() + 40;
  std::fill(bits, bits + (size - 40), kBackground);

  detail::DibView view;
  if (detail::ReadPackedDib(frame, frameSize, view) && view.header.biBitCount == 24) {
    const int fw = view.header.biWidth, fh = view.Height();
    Place(bits, W, H, (W - fw) / 2, 0, fw, fh, [&](int row) { return view.Row(row); });
  }

  const int rate = EffectiveConvFrameRate(m_doc);
  const double ms = rate > 0 ? outputNumber * 1000.0 / rate : 0.0;
  if (WaveExportView* wave = m_doc.GetWaveTabView()) {
    const gdi::Dib picture = wave->RenderExportPicture(ms);
    if (!picture.empty() && picture.bitCount() == 24)
      Place(bits, W, H, (W - picture.width()) / 2, H - picture.height(), picture.width(), picture.height(),
            [&](int row) { return picture.scanLine(row); });
  }
  image = m_buffer.data();
  bitSize = static_cast<size_t>(size - 40);
  return 1;
}

std::unique_ptr<ConvExBase> ConvExFactory::Create() const {
  if (m_mode == 0) return std::make_unique<ConvExNormal>(m_doc);
  if (m_mode == 1) return std::make_unique<ConvExWave>(m_doc);
  return nullptr;
}

}  // namespace pelmora
