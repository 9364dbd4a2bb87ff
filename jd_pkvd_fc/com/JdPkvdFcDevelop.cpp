// Developing the current frame: into the server's bitmap (announced by Converted), into the
// caller's memory with or without the bitmap header, as an image of a chosen type, and the raw
// sensor data and stored frame of a position.
#include <algorithm>
#include <cstring>
#include <vector>

#include "jd_pkvd_fc/com/JdPkvdFc.h"
#include "jd_pkvd_fc/com/src/PointMapping.h"
#include "jd_pkvd_fc/com/src/ServerError.h"
#include "jd_pkvd_fc/fc/BaseFc.h"
#include "jd_pkvd_fc/pkvd/BaseFsz.h"
#include "jd_pkvd_fc/pkvd/JdIPKVD.h"
#include "jd_pkvd_fc/pkvd/PKVDException.h"
#include "ulvolib/Utility/DebugOutput.h"

namespace jd_pkvd_fc {

namespace {

constexpr const char* kNoRoom = "An enough memory domain is not got in conversion.";
constexpr const char* kNoRoom2 = "An enough memory domain is not got in conversion(2).";

// Converter kinds with a development library or a graphics card behind them.
bool DevelopsThroughBackEnd(int kind) {
  switch (kind) {
    case 2: case 6: case 11: case 15: case 12: case 13: return true;
    default: return false;
  }
}

struct ImageType {
  int bytesPerPixel;
  bool header;
};
// Image types 0 to 6; none for any other.
bool ImageTypeOf(int16_t type, ImageType& out) {
  static constexpr ImageType kTypes[] = {{2, false}, {1, true}, {3, true}, {1, false},
                                         {2, false}, {3, false}, {6, false}};
  const uint16_t t = static_cast<uint16_t>(type);
  if (t > 6) return false;
  out = kTypes[t];
  return true;
}

// The three correction switches of the converter, switched off for as long as this lives and
// put back whatever happens.
class CorrectionsOff {
 public:
  explicit CorrectionsOff(BaseFc& fc)
      : fc_(fc), fpn_(fc.IsFpnEnabled()), lpf_(fc.IsEnableLPF()), bayer_(fc.IsBayerEnabled()) {
    fc_.SetFpnEnabled(false);
    fc_.SetEnableLPF(0);
    fc_.SetBayerEnabled(false);
  }
  ~CorrectionsOff() {
    fc_.SetFpnEnabled(fpn_);
    fc_.SetEnableLPF(lpf_ ? 1 : 0);
    fc_.SetBayerEnabled(bayer_);
  }
  CorrectionsOff(const CorrectionsOff&) = delete;
  CorrectionsOff& operator=(const CorrectionsOff&) = delete;

 private:
  BaseFc& fc_;
  bool fpn_, lpf_, bayer_;
};

void LogDroppedDevelopment(const char* kind, const ulvo::ulvoException& e) {
  ulvo::DebugOutput("CJdPkvdFc::Convert : %s occured. Error = %d (%s), OS Error = %d, File = %s, Line = %d\n", kind,
                    e.code, e.message.c_str(), e.osError, e.file, e.line);
}

}  // namespace

// ---- sizes ----

void CJdPkvdFc::OutputSize(int32_t& width, int32_t& height) const {
  int w = 0, h = 0;
  m_converter->GetConvSize(w, h);
  width = w;
  height = h;
}

int32_t CJdPkvdFc::GetImageSize(int16_t type) const {
  ImageType t;
  if (!ImageTypeOf(type, t)) return 0;
  int32_t w = 0, h = 0;
  OutputSize(w, h);
  return w * h * t.bytesPerPixel + (t.header ? 40 : 0);
}

bool CJdPkvdFc::IsImageTypeAvailable(int16_t type) const {
  if (!m_open) return false;
  const bool sensorData = (m_reader && !m_reader->IsLayout3200()) || m_raw;
  switch (type) {
    case 0: return sensorData;
    case 2: return true;
    case 3: case 4: case 5: case 6: return sensorData && DevelopsThroughBackEnd(m_converter->kind);
    default: return false;
  }
}

// Bytes of the bitmap's pixels as the converter writes them: rows of 24-bit pixels, each padded
// to a multiple of 4 bytes, no header.
size_t CJdPkvdFc::PaddedBitmapBytes() const {
  BitmapInfoHeader header;
  m_converter->GetBitmapInfo(header);
  return BaseFc::BitmapStride(std::abs(header.biWidth)) * static_cast<size_t>(std::abs(header.biHeight));
}

// Bytes of the developed pixels (24-bit, no header) at the current development size: room for
// what the converter writes, never less than the unpadded count of the development size.
size_t CJdPkvdFc::DevelopedBytes() const {
  int32_t w = 0, h = 0;
  OutputSize(w, h);
  if (const int binning = m_converter->__get_binning_type(); binning == 1 || binning == 2) {
    w /= 2;
    h /= 2;
  }
  // The header's rows may be longer than the nominal size (rounded up to 4 pixels when turned,
  // padded to 4 bytes always): the larger of the two is needed.
  const size_t nominal = 3 * static_cast<size_t>(std::max(w, 0)) * static_cast<size_t>(std::max(h, 0));
  return std::max(nominal, PaddedBitmapBytes());
}

// ---- developing ----

void CJdPkvdFc::DevelopAndFire() {
  RequireOpen(__LINE__);
  if (!m_frameData) RaiseServerError(__LINE__, 3, "no frame loaded.");
  m_converter->conv(m_converter->dibBuffer.data());
  // The previous bitmap goes before the new one is made; clients copy it while they are told.
  m_converter->bitmap.reset();
  m_converter->bitmap = m_converter->CreateBitmap();
  m_events.Fire_Converted(m_converter->bitmap.get());
}

void CJdPkvdFc::DevelopInto(uint8_t* address) {
  if (!m_frameData) RaiseServerError(__LINE__, 3, "no frame loaded.");
  m_converter->conv(address);
}

bool CJdPkvdFc::PreviewWith(const std::function<void()>& setter) {
  // A source closed while a dialog is open is no failed development: it leaves the preview.
  RequireOpen(__LINE__);
  try {
    if (setter) setter();
    DevelopAndFire();
    return true;
  } catch (const PKVDException&) {
    return false;
  } catch (const BaseFcException&) {
    return false;
  }
}

HRESULT CJdPkvdFc::Convert() {
  RequireOpen(__LINE__);
  // A frame the reader or the converter cannot develop is no error of the call: no Converted
  // is raised, which is how the client learns of it. The failure is noted for the developer.
  try {
    DevelopAndFire();
  } catch (const PKVDException& e) {
    LogDroppedDevelopment("PKVDException", e);
  } catch (const BaseFcException& e) {
    LogDroppedDevelopment("BaseFcException", e);
  }
  return S_OK;
}

HRESULT CJdPkvdFc::ConvertBitmap(uint8_t* pBuf) {
  RequireOpen(__LINE__);
  if (!pBuf) RaiseServerError(__LINE__, kErrMemory, kNoRoom);
  BitmapInfoHeader header;
  m_converter->GetBitmapInfo(header);
  std::memcpy(pBuf, &header, sizeof header);
  DevelopInto(pBuf + header.biSize);
  return S_OK;
}

HRESULT CJdPkvdFc::ConvertDIBitmap(uint8_t* ptr, int32_t size) {
  RequireOpen(__LINE__);
  if (!ptr || size < 0 || static_cast<size_t>(size) < DevelopedBytes() + 40)
    RaiseServerError(__LINE__, kErrMemory, kNoRoom);
  return ConvertBitmap(ptr);
}

HRESULT CJdPkvdFc::Pkvd2BmBits(uint8_t* ptr, int32_t size) {
  RequireOpen(__LINE__);
  if (!ptr || size < 0 || static_cast<size_t>(size) < DevelopedBytes())
    RaiseServerError(__LINE__, kErrMemory, kNoRoom);
  DevelopInto(ptr);
  return S_OK;
}

HRESULT CJdPkvdFc::get_BitmapSize(int32_t* value) {
  *value = 0;
  RequireOpen(__LINE__);
  // The header and the padded rows: a client that allocates this much has room for a
  // development at any width.
  *value = static_cast<int32_t>(PaddedBitmapBytes() + 40);
  return S_OK;
}

// ---- the work image ----

void CJdPkvdFc::CopyWorkImage(uint8_t* dst, size_t bytes, int offset, bool asDelivered) const {
  const int rotation = m_converter->baseRotate;
  const auto* work = reinterpret_cast<const uint16_t*>(m_converter->GetWorkFrame());
  auto* out = reinterpret_cast<uint16_t*>(dst);
  if (rotation == 0 || asDelivered) {
    // The first bytes of the work image, as the sensor delivered them; never more than it
    // holds (a rest the image cannot fill stays zero).
    const size_t available = work ? std::min(bytes, m_converter->GetWorkFrameBytes()) : 0;
    if (offset == 0) {
      if (available) std::memcpy(dst, work, available);
    } else {
      for (size_t i = 0; i < available / 2; ++i) out[i] = static_cast<uint16_t>(work[i] + offset);
    }
    std::memset(dst + available, 0, bytes - available);
    return;
  }
  // A turned recording: the development rectangle of the frame, turned into the displayed
  // orientation.
  int x = 0, y = 0, w = 0, h = 0;
  m_converter->GetConvOffs(x, y);
  m_converter->GetConvSize(w, h);
  const int frameW = m_converter->frameWidth;
  const int row0 = CurrentFsz()->FromDispHeight(y);
  const int rows = std::min(CurrentFsz()->FromDispHeight(h), m_converter->frameHeight - row0);
  w = std::min(w, frameW - x);
  std::memset(dst, 0, bytes);
  if (!work || w <= 0 || rows <= 0) return;
  std::vector<uint16_t> rect(static_cast<size_t>(w) * rows);
  for (int r = 0; r < rows; ++r)
    std::memcpy(rect.data() + static_cast<size_t>(r) * w, work + static_cast<size_t>(row0 + r) * frameW + x,
                static_cast<size_t>(w) * 2);
  std::vector<uint16_t> turned(rect.size());
  RotatedCopy<uint16_t>(rotation, w, rows, 1, rect.data(), turned.data(), offset);
  std::memcpy(dst, turned.data(), std::min(bytes, turned.size() * 2));
}

HRESULT CJdPkvdFc::GetBayerBits(uint8_t* ptr, int32_t nReqSize, int32_t* pNeedSize) {
  RequireOpen(__LINE__);
  int32_t w = 0, h = 0;
  OutputSize(w, h);
  const int32_t need = w * h * 2;
  if (ptr) {
    if (nReqSize < need) RaiseServerError(__LINE__, kErrMemory, kNoRoom);
    CopyWorkImage(ptr, static_cast<size_t>(need), 0, false);
  }
  if (pNeedSize) *pNeedSize = need;
  return S_OK;
}

HRESULT CJdPkvdFc::GetConvImage(int16_t btype, int32_t* pBufLen, uint8_t* pBuf) {
  const bool served = IsImageTypeAvailable(btype);
  if (!pBuf) {
    if (pBufLen) *pBufLen = served ? GetImageSize(btype) : 0;
    return S_OK;
  }
  if (!served) return S_OK;
  const int32_t size = GetImageSize(btype);
  if (size == 0 || !pBufLen || *pBufLen < size) RaiseServerError(__LINE__, kErrMemory, kNoRoom2);
  switch (btype) {
    case 0:
      CopyWorkImage(pBuf, static_cast<size_t>(size), 128, false);
      break;
    case 2: {
      // The 24-bit bitmap: the header and the pixels of an ordinary development, which come
      // turned by the total rotation already.
      if (static_cast<size_t>(*pBufLen) < DevelopedBytes() + 40) RaiseServerError(__LINE__, kErrMemory, kNoRoom2);
      BitmapInfoHeader header;
      m_converter->GetBitmapInfo(header);
      std::memcpy(pBuf, &header, sizeof header);
      DevelopInto(pBuf + 40);
      break;
    }
    default: {
      const int rotation = m_converter->baseRotate;
      if (rotation == 0) {
        m_converter->conv2(btype, pBuf);
        break;
      }
      // The developed rectangle turned into the displayed orientation (the whole frame when the
      // rectangle is the frame).
      std::vector<uint8_t> developed(static_cast<size_t>(size));
      m_converter->conv2(btype, developed.data());
      int32_t w = 0, h = 0;
      OutputSize(w, h);
      const int perPixel = btype == 3 || btype == 4 ? 1 : 3;
      if (static_cast<int64_t>(w) * h * perPixel * (btype == 4 || btype == 6 ? 2 : 1) > size)
        RaiseServerError(__LINE__, kErrMemory, kNoRoom2);
      if (btype == 3 || btype == 5)
        RotatedCopy<uint8_t>(rotation, w, h, perPixel, developed.data(), pBuf, 0);
      else
        RotatedCopy<uint16_t>(rotation, w, h, perPixel, reinterpret_cast<const uint16_t*>(developed.data()),
                              reinterpret_cast<uint16_t*>(pBuf), 0);
      break;
    }
  }
  return S_OK;
}

// Shared by GetBayerData and GetPkvFrame: the position selected without corrections, then the
// stored frame loaded (`storedFrame` false: into the converter's work image) and copied.
int32_t CJdPkvdFc::CopyFrameData(int32_t block, int32_t frame, uint8_t* buffer, int32_t length,
                                 int32_t* copied, bool storedFrame) {
  if (copied) *copied = 0;
  if (!(m_open || (storedFrame && m_reader))) return -2;
  if (!m_reader || !(m_reader->IsLayout30000() || IsLayout5() || IsLayoutOther())) return -4;
  if (!m_converter) return -2;
  CorrectionsOff off(*m_converter);
  try {
    put_CurrentBlock(static_cast<int16_t>(block));
    put_CurrentFrame(frame);
  } catch (...) {
    return -1;
  }
  if (m_currentBlock != block || m_currentFrame != frame) return -1;
  const uint8_t* source = nullptr;
  size_t size = 0;
  try {
    if (storedFrame) {
      source = m_reader->ReadFrame(static_cast<int16_t>(block), frame);
      size = m_reader->GetFrameBytes();
    } else {
      LoadCurrentFrame();
      int32_t w = 0, h = 0;
      OutputSize(w, h);
      size = static_cast<size_t>(w) * h * 2;
    }
  } catch (...) {
    return -3;
  }
  if (!buffer) {
    if (copied) *copied = static_cast<int32_t>(size);
    return 0;
  }
  const size_t n = std::min(size, length > 0 ? static_cast<size_t>(length) : size_t{0});
  if (storedFrame) {
    if (source) std::memcpy(buffer, source, n);
  } else {
    CopyWorkImage(buffer, n, 0, true);
  }
  if (copied) *copied = static_cast<int32_t>(n);
  return 0;
}

HRESULT CJdPkvdFc::GetBayerData(int32_t block, int32_t frame, uint8_t* ptr_bayer, int32_t bayer_len,
                                int32_t* copied_size, int32_t* ptr_status) {
  *ptr_status = CopyFrameData(block, frame, ptr_bayer, bayer_len, copied_size, false);
  return S_OK;
}

HRESULT CJdPkvdFc::GetPkvFrame(int32_t block, int32_t frame, uint8_t* ptr_bayer, int32_t bayer_len,
                               int32_t* copied_size, int32_t* ptr_status) {
  *ptr_status = CopyFrameData(block, frame, ptr_bayer, bayer_len, copied_size, true);
  return S_OK;
}

}  // namespace jd_pkvd_fc
