// The drawing surfaces of the recorded-file converter.
#include <algorithm>
#include <cerrno>
#include <cstring>

#include "fcdl/PkvFcBase.h"
#include "jd_pkvd_fc/fc/BaseFc.h"
#include "ulvolib/Utility/DebugOutput.h"
#include "ulvolib/Utility/ulvoException.h"
#ifdef FCDL_WITH_SI
#include "platform/gdi/DeviceContext.h"
#endif

namespace fcdl {

namespace gdi = platform::gdi;

namespace {
constexpr const char* kSurfaceSource = "fcdl\\PkvFcSurface";
}

// Contexts exist only where the superimposition is built.
void CPkvFcBase::GDI::DcDelete::operator()(gdi::DC* dc) const {
#ifdef FCDL_WITH_SI
  delete dc;
#else
  (void)dc;
#endif
}

CPkvFcBase::GDI::GDI() = default;

CPkvFcBase::GDI::~GDI() {
#ifdef FCDL_WITH_SI
  if (dc_) dc_->SelectObject(previous_);
#endif
}

size_t CPkvFcBase::GDI::Stride() const { return jd_pkvd_fc::BaseFc::BitmapStride(width); }

void CPkvFcBase::GDI::Create(int32_t w, int32_t h, int bitCount) {
#ifdef FCDL_WITH_SI
  if (dc_) dc_->SelectObject(previous_);
#endif
  dc_.reset();
  previous_ = nullptr;
  width = w;
  height = h;
  header = gdi::BITMAPINFOHEADER{};
  header.biSize = 40;
  header.biWidth = w;
  header.biHeight = h;  // positive: rows run bottom-up
  header.biPlanes = 1;
  header.biBitCount = static_cast<uint16_t>(bitCount);
  header.biCompression = 0;
  header.biSizeImage = static_cast<uint32_t>(int64_t(w) * bitCount / 8 * h);
  void* pixels = nullptr;
  dib_ = w > 0 && h > 0 ? gdi::CreateDIBSection(header, nullptr, &pixels) : nullptr;
  bits = static_cast<uint8_t*>(pixels);
  if (!dib_ || !bits)
    throw ulvo::ulvoException(kSurfaceSource, __LINE__, 0, ENOMEM, "CreateDIBSection failed.");
#ifdef FCDL_WITH_SI
  // Each surface has its context from its creation on, whether anything is drawn on it or not.
  dc_.reset(new gdi::DC());
  ulvo::DebugOutput("CreateCompatibleDC m_hdc = %08x GetLastError = %d\n",
                    static_cast<unsigned>(reinterpret_cast<uintptr_t>(dc_.get())), 0);
  previous_ = dc_->SelectObject(dib_.get());
#endif
}

gdi::DC* CPkvFcBase::GDI::Context() {
#ifdef FCDL_WITH_SI
  if (dc_ && dib_->observer()) dib_->observer()->bitmapWritten(dib_.get());
  return dc_.get();
#else
  return nullptr;
#endif
}

const uint8_t* CPkvFcBase::GDI::Packed(std::vector<uint8_t>& scratch) const {
#ifdef FCDL_WITH_SI
  if (dc_) dc_->Flush();
#endif
  const size_t row = size_t(width) * 3, stride = Stride();
  if (row == stride) return bits;
  scratch.resize(row * size_t(height));
  for (int32_t y = 0; y < height; ++y) std::memcpy(scratch.data() + size_t(y) * row, bits + size_t(y) * stride, row);
  return scratch.data();
}

void CPkvFcBase::GDI::CopyTo(CFcDstBuf& buffer) const {
#ifdef FCDL_WITH_SI
  if (dc_) dc_->Flush();
#endif
  uint8_t* out = buffer.Data();
  const size_t stride = Stride();
  const size_t room = buffer.Size() > gdi::kInfoHeaderSize ? buffer.Size() - gdi::kInfoHeaderSize : 0;
  // Rows beyond the record's room are left out (the top ones: rows run bottom-up).
  const int32_t rows = stride == 0 ? 0 : static_cast<int32_t>(std::min<size_t>(size_t(std::max(height, 0)), room / stride));
  gdi::BITMAPINFOHEADER h = header;
  h.biHeight = rows;
  h.biSizeImage = static_cast<uint32_t>(stride * size_t(rows));
  gdi::encodeInfoHeader(h, out);
  if (rows > 0) std::memcpy(out + gdi::kInfoHeaderSize, bits, stride * size_t(rows));
}

}  // namespace fcdl
