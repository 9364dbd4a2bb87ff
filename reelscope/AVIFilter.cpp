// The AVI filter object CAVIFilter of the server Reelscope: opens an AVI file and chooses its
// frame source per file (the Video for Windows reader, the AVI2 reader or the frame grabber),
// and hands frames out as pixels, packed bitmaps or drawings. Failures are reported through the
// COM error record with the message texts of the server's string tables.

#include <algorithm>
#include <cstring>
#include <memory>

#include "platform/com/boundary.h"
#include "platform/com/dispatch_table.h"
#include "platform/com/error_info.h"
#include "platform/com/server_module.h"
#include "platform/dynlib/dynlib.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/media/FrameGrabber.h"
#include "reelscope/AviReaders.h"
#include "reelscope/IAVIFilter.h"
#include "reelscope/Messages.h"
#include "ulvolib/Utility/DebugOutput.h"
#include "ulvolib/avi/AVI2.h"

TORMAVEX_LIBRARY_VERSION("2.0.0.1")

namespace reelscope {

namespace vfw = platform::vfw;
namespace gdi = platform::gdi;

// The frame hand-out of IImageFilterBase: the first eleven members of IAVIFilter.
class IImageFilterBase {
 public:
  virtual ~IImageFilterBase() = default;
  virtual HRESULT SetHandle(intptr_t hdc) = 0;
  virtual HRESULT Open(const std::string& fileName) = 0;
  virtual HRESULT Close() = 0;
  virtual HRESULT Jump(int32_t frame) = 0;
  virtual HRESULT GetFrameCount(int32_t* frameCount) = 0;
  virtual HRESULT GetImageSize(int32_t* width, int32_t* height) = 0;
  virtual HRESULT Draw() = 0;
  virtual HRESULT SetDrawRect(int32_t x, int32_t y, int32_t width, int32_t height) = 0;
  virtual HRESULT SetImageRect(int32_t x, int32_t y, int32_t width, int32_t height) = 0;
  virtual HRESULT get_SceneIndex(int32_t* value) = 0;
  virtual HRESULT put_SceneIndex(int32_t value) = 0;
};

// The object also serves as the plain frame hand-out (not reachable through QueryInterface).
// No standard exception leaves a member: those that open, read or draw frames run through
// atBoundary.
class CAVIFilter : public DispatchObject<CAVIFilter, IAVIFilter, ISupportErrorInfo>,
                   public IImageFilterBase {
 public:
  static const DispatchTable<CAVIFilter>& members() {
    static const auto table =
        DispatchTable<CAVIFilter>()
            .method(DISPID_SetHandle, "SetHandle", &CAVIFilter::DispSetHandle)
            .method(DISPID_Open, "Open", &CAVIFilter::DispOpen)
            .method(DISPID_Close, "Close", &CAVIFilter::Close)
            .method(DISPID_Jump, "Jump", &CAVIFilter::Jump)
            .method(DISPID_GetFrameCount, "GetFrameCount", &CAVIFilter::GetFrameCount)
            .method(DISPID_GetImageSize, "GetImageSize", &CAVIFilter::GetImageSize)
            .method(DISPID_Draw, "Draw", &CAVIFilter::Draw)
            .method(DISPID_SetDrawRect, "SetDrawRect", &CAVIFilter::SetDrawRect)
            .method(DISPID_SetImageRect, "SetImageRect", &CAVIFilter::SetImageRect)
            .property(DISPID_SceneIndex, "SceneIndex", &CAVIFilter::get_SceneIndex,
                      &CAVIFilter::put_SceneIndex)
            .method(DISPID_GetFrameRate, "GetFrameRate", &CAVIFilter::GetFrameRate)
            .method(DISPID_GetRange, "GetRange", &CAVIFilter::GetRange)
            .method(DISPID_GetImage, "GetImage", &CAVIFilter::DispGetImage)
            .method(DISPID_GetBitmap, "GetBitmap", &CAVIFilter::DispGetBitmap)
            .method(DISPID_GetBitmapSize, "GetBitmapSize", &CAVIFilter::GetBitmapSize)
            .method(DISPID_GetStreamOptionData, "GetStreamOptionData",
                    &CAVIFilter::DispGetStreamOptionData)
            .property(DISPID_SoftMJPEG, "SoftMJPEG", &CAVIFilter::get_SoftMJPEG,
                      &CAVIFilter::put_SoftMJPEG)
            .property(DISPID_UsingDx, "UsingDx", &CAVIFilter::get_UsingDx, &CAVIFilter::put_UsingDx)
            .propGet(DISPID_GetUsingAVI2, "GetUsingAVI2", &CAVIFilter::get_GetUsingAVI2);
    return table;
  }

  CAVIFilter() : vfwReader_(std::make_unique<CarsAvi>()), grabber_(std::make_unique<platform::media::FrameGrabber>()) {}
  ~CAVIFilter() override {
    grabber_.reset();
    vfwReader_.reset();
    avi2_.reset();
  }

  // Dispatch forms: a buffer arrives as its address.
  HRESULT DispSetHandle(int64_t hdc) { return SetHandle(static_cast<intptr_t>(hdc)); }
  HRESULT DispOpen(const std::string& name) { return Open(name); }
  HRESULT DispGetImage(int32_t frame, int64_t address, int32_t* size) {
    return GetImage(frame, reinterpret_cast<uint8_t*>(static_cast<intptr_t>(address)), size);
  }
  HRESULT DispGetBitmap(int32_t frame, int64_t address, int32_t* size) {
    return GetBitmap(frame, reinterpret_cast<uint8_t*>(static_cast<intptr_t>(address)), size);
  }
  HRESULT DispGetStreamOptionData(int32_t fccType, int64_t address, int32_t* length) {
    return GetStreamOptionData(fccType, reinterpret_cast<uint8_t*>(static_cast<intptr_t>(address)), length);
  }

  HRESULT InterfaceSupportsErrorInfo(const IID& iid) override {
    return iid == IID_IAVIFilter ? S_OK : S_FALSE;
  }

  // ---- IAVIFilter ----

  HRESULT SetHandle(intptr_t hdc) override {
    if (hdc == 0) return Fail(IDS_INVALID_HANDLE, DISP_E_EXCEPTION, __LINE__);
    dc_ = hdc;
    return S_OK;
  }

  HRESULT Open(const std::string& fileName) override {
    return atBoundary([&]() -> HRESULT {
      try {
        return OpenFile(fileName);
      } catch (const std::exception& e) {
        return FailText(e.what(), DISP_E_EXCEPTION, __LINE__);
      } catch (...) {
        return FailText(lastErrorText_, DISP_E_EXCEPTION, __LINE__);
      }
    });
  }

  HRESULT Close() override {
    return atBoundary([&]() -> HRESULT {
      grabber_->Close();
      if (vfwReader_ == nullptr) return Fail(IDS_NO_INSTANCE, E_FAIL, __LINE__);
      avi2_.reset();
      kind_ = kReaderNone;
      vfwReader_->CloseFile();
      fileName_.clear();
      current_ = 0;
      return S_OK;
    });
  }

  HRESULT Jump(int32_t frame) override {
    return atBoundary([&]() -> HRESULT {
      int32_t first = 0, end = 0;
      if (kind_ == kReaderGrabber) {
        end = static_cast<int32_t>(grabber_->GetFrameCount());
      } else if (kind_ == kReaderAvi2) {
        end = avi2_ ? avi2_->GetFrameCount(0) : 0;
      } else {
        if (fileName_.empty() || dc_ == 0) {
          ulvo::DebugOutput("%s(%d):No Opened. OpenFileName[%s] NG or DC NULL Please SetHandle() Call\n",
                            "AVIFilter", __LINE__, fileName_.c_str());
          return S_FALSE;
        }
        vfwReader_->StreamRange(scene_, &first, &end);
      }
      if (frame < first || frame >= end) return Fail(IDS_INVALID_FRAME, DISP_E_EXCEPTION, __LINE__);
      current_ = frame;
      return S_OK;
    });
  }

  HRESULT GetFrameCount(int32_t* frameCount) override {
    return atBoundary([&]() -> HRESULT {
      if (frameCount == nullptr) return E_POINTER;
      if (kind_ == kReaderGrabber) {
        *frameCount = static_cast<int32_t>(grabber_->GetFrameCount() & 0xFFFFFFFF);
      } else if (kind_ == kReaderAvi2) {
        *frameCount = avi2_ ? avi2_->GetFrameCount(0) : 0;
      } else {
        if (fileName_.empty()) return Fail(IDS_NOT_OPENED, DISP_E_EXCEPTION, __LINE__);
        int32_t first = 0, end = 0;
        vfwReader_->StreamRange(scene_, &first, &end);
        *frameCount = end - first;
      }
      return S_OK;
    });
  }

  HRESULT GetImageSize(int32_t* width, int32_t* height) override {
    if (width == nullptr || height == nullptr) return E_POINTER;
    *width = width_;
    *height = height_;
    return S_OK;
  }

  HRESULT Draw() override {
    return atBoundary([&]() -> HRESULT {
      if (fileName_.empty()) return Fail(IDS_NOT_OPENED, DISP_E_EXCEPTION, __LINE__);
      DrawFrame(dc_, rect_[0], rect_[1], rect_[2], rect_[3], current_, 0, 0);
      return S_OK;
    });
  }

  HRESULT SetDrawRect(int32_t x, int32_t y, int32_t width, int32_t height) override {
    if (fileName_.empty()) return Fail(IDS_NOT_OPENED, DISP_E_EXCEPTION, __LINE__);
    rect_[0] = x;
    rect_[1] = y;
    rect_[2] = width;
    rect_[3] = height;
    return S_OK;
  }

  // Shows the part of the frame that starts at (x, y) and is width × height at the target's
  // origin, then stores the rectangle and draws.
  HRESULT SetImageRect(int32_t x, int32_t y, int32_t width, int32_t height) override {
    return atBoundary([&]() -> HRESULT {
      if (fileName_.empty()) return Fail(IDS_NOT_OPENED, DISP_E_EXCEPTION, __LINE__);
      DrawFrame(dc_, 0, 0, width, height, current_, x, y, width, height);
      rect_[0] = x;
      rect_[1] = y;
      rect_[2] = width;
      rect_[3] = height;
      return Draw();
    });
  }

  HRESULT get_SceneIndex(int32_t* value) override {
    if (value == nullptr) return E_POINTER;
    if (fileName_.empty()) {
      *value = 0;
      return Fail(IDS_NOT_OPENED, E_FAIL, __LINE__);
    }
    *value = sceneCount_;
    return S_OK;
  }

  HRESULT put_SceneIndex(int32_t value) override {
    return atBoundary([&]() -> HRESULT {
      if (fileName_.empty()) return Fail(IDS_NOT_OPENED, E_FAIL, __LINE__);
      if (kind_ == kReaderGrabber) return S_FALSE;
      if (kind_ == kReaderAvi2) {
        scene_ = value;
        return S_OK;
      }
      if (!vfwReader_->OpenStream(value)) return Fail(IDS_DECODE_FAILED, DISP_E_EXCEPTION, __LINE__);
      scene_ = value;
      return S_OK;
    });
  }

  HRESULT GetFrameRate(int32_t* frameRate) override {
    if (frameRate == nullptr) return E_POINTER;
    *frameRate = frameRate_;
    return S_OK;
  }

  HRESULT GetRange(int32_t stream, int32_t* begin, int32_t* end) override {
    return atBoundary([&]() -> HRESULT {
      if (begin == nullptr || end == nullptr) return E_POINTER;
      if (fileName_.empty()) return Fail(IDS_NOT_OPENED, E_FAIL, __LINE__);
      if (kind_ == kReaderGrabber) {
        int64_t first = 0, last = 0;
        grabber_->GetRange(first, last);
        *begin = 0;
        *end = static_cast<int32_t>(std::max<int64_t>(last, 0) + 1);
        return S_OK;
      }
      if (kind_ == kReaderAvi2) {
        *begin = 0;
        *end = avi2_ ? avi2_->GetFrameCount(stream) : 0;
        return S_OK;
      }
      return vfwReader_->StreamRange(stream, begin, end) ? S_OK : S_FALSE;
    });
  }

  HRESULT GetImage(int32_t frame, uint8_t* image, int32_t* imageSize) override {
    return atBoundary([&]() -> HRESULT {
      if (fileName_.empty()) return Fail(IDS_NOT_OPENED, E_FAIL, __LINE__);
      if (imageSize == nullptr || image == nullptr) return E_POINTER;
      const uint64_t capacity = *imageSize > 0 ? static_cast<uint64_t>(*imageSize) : UINT64_MAX;
      if (kind_ == kReaderGrabber) {
        if (grabber_->Grab(frame) < 0) return Fail(IDS_CANNOT_READ_FRAME, DISP_E_EXCEPTION, __LINE__);
        uint32_t size = 0;
        grabber_->CopyPixels(nullptr, &size);
        if (size > capacity) return Fail(IDS_CANNOT_READ_FRAME, DISP_E_EXCEPTION, __LINE__);
        grabber_->CopyPixels(image, &size);
        *imageSize = static_cast<int32_t>(size);
        return S_OK;
      }
      if (kind_ == kReaderAvi2) {
        std::vector<uint8_t> format;
        if (!Avi2Format(format)) return Fail(IDS_CANNOT_READ_FRAME, DISP_E_EXCEPTION, __LINE__);
        const uint32_t size = vfw::GetLE32(format.data() + 20);
        if (size > capacity || !avi2_->ReadFrame(scene_, frame, format.data(), image, size))
          return Fail(IDS_CANNOT_READ_FRAME, DISP_E_EXCEPTION, __LINE__);
        *imageSize = static_cast<int32_t>(size);
        return S_OK;
      }
      if (frame < 0) frame = current_;
      if (vfwReader_->IsOwnFormat()) {
        uint32_t size = 0;
        vfwReader_->ReadOwnFrame(scene_, frame, nullptr, 0, nullptr, &size);
        if (size == 0 || size > capacity ||
            !vfwReader_->ReadOwnFrame(scene_, frame, image, size, nullptr, &size))
          return Fail(IDS_CANNOT_READ_FRAME, DISP_E_EXCEPTION, __LINE__);
        *imageSize = static_cast<int32_t>(size);
        return S_OK;
      }
      uint32_t size = 0;
      const uint8_t* dib = vfwReader_->GetFrame(scene_, frame, &size);
      if (dib == nullptr || size > capacity) return Fail(IDS_CANNOT_READ_FRAME, DISP_E_EXCEPTION, __LINE__);
      const vfw::VideoFormatInfo h = vfw::ReadVideoFormat(dib, 40);
      std::memcpy(image, dib + h.biSize + 4 * std::min<uint32_t>(vfw::PaletteEntries(h), 256), size);
      *imageSize = static_cast<int32_t>(size);
      return S_OK;
    });
  }

  HRESULT GetBitmap(int32_t frame, uint8_t* bitmap, int32_t* imageSize) override {
    return atBoundary([&]() -> HRESULT {
      if (fileName_.empty()) return Fail(IDS_NOT_OPENED, E_FAIL, __LINE__);
      if (imageSize == nullptr) return E_POINTER;
      const uint64_t capacity = *imageSize > 0 ? static_cast<uint64_t>(*imageSize) : UINT64_MAX;
      std::vector<uint8_t> packed;
      if (!FetchBitmap(frame, packed, bitmap == nullptr) || packed.size() > INT32_MAX)
        return Fail(IDS_CANNOT_READ_FRAME, DISP_E_EXCEPTION, __LINE__);
      *imageSize = static_cast<int32_t>(packed.size());
      if (bitmap == nullptr) return S_OK;
      if (packed.size() > capacity) {
        *imageSize = static_cast<int32_t>(packed.size());
        return Fail(IDS_CANNOT_READ_FRAME, DISP_E_EXCEPTION, __LINE__);
      }
      std::memcpy(bitmap, packed.data(), packed.size());
      return S_OK;
    });
  }

  HRESULT GetBitmapSize(int32_t frame, int32_t* size) override {
    return atBoundary([&]() -> HRESULT {
      if (size == nullptr) return E_POINTER;
      if (fileName_.empty()) return Fail(IDS_NOT_OPENED, E_FAIL, __LINE__);
      if (kind_ == kReaderAvi2) {
        std::vector<uint8_t> format;
        if (!Avi2Format(format)) return Fail(IDS_CANNOT_READ_FRAME, DISP_E_EXCEPTION, __LINE__);
        const uint64_t bytes = format.size() + uint64_t{vfw::GetLE32(format.data() + 20)};
        if (bytes > INT32_MAX) return Fail(IDS_CANNOT_READ_FRAME, DISP_E_EXCEPTION, __LINE__);
        *size = static_cast<int32_t>(bytes);
        return S_OK;
      }
      std::vector<uint8_t> packed;
      if (!FetchBitmap(frame, packed, true) || packed.size() > INT32_MAX)
        return Fail(IDS_CANNOT_READ_FRAME, DISP_E_EXCEPTION, __LINE__);
      *size = static_cast<int32_t>(packed.size());
      return S_OK;
    });
  }

  HRESULT GetStreamOptionData(int32_t fccType, uint8_t* data, int32_t* length) override {
    return atBoundary([&]() -> HRESULT {
      if (length == nullptr) return E_POINTER;
      if (fileName_.empty()) return Fail(IDS_NOT_OPENED, E_FAIL, __LINE__);
      const uint32_t id = static_cast<uint32_t>(fccType);
      if (kind_ == kReaderGrabber || kind_ == kReaderAvi2) {
        if (avi2_ == nullptr) return S_FALSE;
        uint32_t size = data == nullptr ? 0 : static_cast<uint32_t>(std::max(*length, 0));
        if (data == nullptr) {
          if (!avi2_->GetStreamChunk(scene_, id, nullptr, size)) return S_FALSE;
        } else if (!avi2_->GetStreamChunk(scene_, id, data, size)) {
          return S_FALSE;
        }
        *length = static_cast<int32_t>(size);
        return S_OK;
      }
      int32_t size = data == nullptr ? 0 : *length;
      if (!vfwReader_->ReadStreamData(scene_, id, data, &size)) {
        if (data == nullptr) *length = 0;
        return S_FALSE;
      }
      *length = size;
      return S_OK;
    });
  }

  HRESULT get_SoftMJPEG(int32_t* value) override {
    if (value == nullptr) return E_POINTER;
    if (kind_ == kReaderGrabber) *value = 0;
    else if (kind_ == kReaderAvi2) *value = avi2_ ? avi2_->GetSoftJpeg() : softPreference_;
    else *value = vfwReader_->GetSoftJpeg();
    return S_OK;
  }

  HRESULT put_SoftMJPEG(int32_t value) override {
    if (!fileName_.empty()) return Fail(IDS_ALREADY_OPEN, E_FAIL, __LINE__);
    return ApplySoftJpeg(value);
  }

  HRESULT get_UsingDx(int32_t* value) override {
    if (value == nullptr) return E_POINTER;
    *value = kind_;
    return S_OK;
  }

  HRESULT put_UsingDx(int32_t value) override {
    if (!fileName_.empty()) return Fail(IDS_ALREADY_OPEN, E_FAIL, __LINE__);
    kind_ = value;
    chosenByCaller_ = value != kReaderNone;
    return S_OK;
  }

  HRESULT get_GetUsingAVI2(int32_t* value) override {
    if (value == nullptr) return E_POINTER;
    *value = avi2Flag_;
    return S_OK;
  }

 private:
  HRESULT FailText(const std::string& text, HRESULT hr, int line) {
    lastErrorText_ = text;
    ulvo::DebugOutput("%s(%d):%s\n", "AVIFilter", line, text.c_str());
    return reportError(hr, IID_IAVIFilter, kProgId, text);
  }
  HRESULT Fail(int id, HRESULT hr, int line) { return FailText(LoadMessage(id), hr, line); }

  HRESULT ApplySoftJpeg(int32_t value) {
    switch (kind_) {
      case kReaderNone: softPreference_ = value; return S_OK;
      case kReaderVfw: vfwReader_->SetSoftJpeg(value); return S_OK;
      case kReaderGrabber: return S_FALSE;
      case kReaderAvi2:
        softPreference_ = value;  // no reader until Open: kept for it
        if (avi2_) avi2_->SetSoftJpeg(value);
        return S_OK;
      default: return S_FALSE;
    }
  }

  HRESULT OpenFile(const std::string& fileName) {
    current_ = 0;
    sceneCount_ = 0;
    scene_ = 0;
    fileName_.clear();
    avi2_ = std::make_unique<ulvo::AVI2>(fileName, ulvo::kOpenRead);
    int parsed = 0;
    try {
      parsed = avi2_->Parse();
    } catch (const ulvo::ulvoRfile::XRead&) {
      parsed = 0;
    }
    if (!parsed) return Fail(IDS_DAMAGED, E_FAIL, __LINE__);
    avi2Flag_ = avi2_->IsAvi20();
    if (!chosenByCaller_ || kind_ == kReaderNone) {
      const uint32_t c = avi2_->GetCompression(0);
      if (avi2Flag_) {
        const bool mine = c == 0 || c == vfw::kFccDIB || (softPreference_ == 1 && c == vfw::kFccMJPG);
        kind_ = mine ? kReaderAvi2 : kReaderGrabber;
      } else {
        kind_ = kReaderVfw;
      }
      ApplySoftJpeg(softPreference_);
    }
    if (kind_ == kReaderAvi2) {
      int w = 0, h = 0;
      avi2_->GetImageSize(w, h);
      if (!WholeFrameRate(avi2_->GetFrameRate(0), &frameRate_)) return Fail(IDS_DAMAGED, E_FAIL, __LINE__);
      width_ = w;
      height_ = gdi::dibRows(h);
      sceneCount_ = 1;
      fileName_ = fileName;
      avi2_->BeginDecompress(scene_);
      return S_OK;
    }
    if (kind_ == kReaderGrabber) {
      if (OpenGrabber(fileName) < 0) return Fail(IDS_DAMAGED, E_FAIL, __LINE__);
      return S_OK;
    }
    if (!vfwReader_->OpenFile(fileName)) {
      switch (static_cast<uint32_t>(vfwReader_->LastError())) {
        case 0x8004406Du: return Fail(IDS_DISK_READ, DISP_E_EXCEPTION, __LINE__);
        case 0x8004406Fu: return Fail(IDS_DISK_OPEN, DISP_E_EXCEPTION, __LINE__);
        case 0x80044067u: return Fail(IDS_OPEN_NO_MEMORY, DISP_E_EXCEPTION, __LINE__);
        case 0x80040154u: return Fail(IDS_NO_HANDLER, DISP_E_EXCEPTION, __LINE__);
        case 0x80044066u: return Fail(IDS_DAMAGED, DISP_E_EXCEPTION, __LINE__);
        default: fileName_.clear(); return S_FALSE;
      }
    }
    sceneCount_ = vfwReader_->StreamCount();
    if (!vfwReader_->OpenStream(scene_)) {
      // No decoder and no software path: the frame grabber instead.
      Close();
      avi2_ = std::make_unique<ulvo::AVI2>(fileName, ulvo::kOpenRead);
      try {
        avi2_->Parse();
      } catch (const ulvo::ulvoRfile::XRead&) {
      }
      if (OpenGrabber(fileName) < 0) return Fail(IDS_DECODE_FAILED, E_FAIL, __LINE__);
      return S_OK;
    }
    int32_t first = 0, end = 0;
    vfwReader_->StreamRange(scene_, &first, &end);
    current_ = first;
    vfwReader_->ImageSize(&width_, &height_);
    WholeFrameRate(vfwReader_->FrameRate(true), &frameRate_);  // checked when the file opened
    fileName_ = fileName;
    ulvo::DebugOutput("File Open : %s\n", fileName.c_str());
    return S_OK;
  }

  HRESULT OpenGrabber(const std::string& fileName) {
    current_ = sceneCount_ = scene_ = width_ = height_ = 0;
    fileName_.clear();
    grabber_->Close();
    const HRESULT hr = grabber_->Open(fileName);
    if (hr < 0) {
      grabber_->Close();
      lastErrorText_ = LoadMessage(IDS_DECODE_FAILED);
      return hr;
    }
    int32_t rate = 0;
    if (!WholeFrameRate(grabber_->GetFrameRate(), &rate)) {
      grabber_->Close();
      lastErrorText_ = LoadMessage(IDS_DAMAGED);
      return vfw::AVIERR_BADFORMAT;
    }
    frameRate_ = rate;
    kind_ = kReaderGrabber;
    int32_t open = 0;
    grabber_->GetSize(width_, height_, open);
    sceneCount_ = 1;
    fileName_ = fileName;
    grabber_->Grab(0);
    return S_OK;
  }

  bool Avi2Format(std::vector<uint8_t>& format) {
    if (avi2_ == nullptr) return false;
    uint32_t size = 0;
    if (!avi2_->GetOutputFormat(nullptr, size, scene_)) return false;
    format.assign(size, 0);
    return avi2_->GetOutputFormat(format.data(), size, scene_) != 0 && size >= 40;
  }

  // The packed bitmap of a frame (header, colour table, pixels); `measure` may skip the pixels
  // where the size is known without them.
  bool FetchBitmap(int32_t frame, std::vector<uint8_t>& out, bool measure) {
    if (kind_ == kReaderGrabber) {
      if (frame >= 0 && frame != current_) {
        if (grabber_->Grab(frame) < 0) return false;
        current_ = frame;
      }
      if (!grabber_->IsOpen()) return false;
      uint32_t size = 0;
      grabber_->CopyBitmap(nullptr, &size);
      out.assign(size, 0);
      return grabber_->CopyBitmap(out.data(), &size) != 0;
    }
    if (kind_ == kReaderAvi2) {
      std::vector<uint8_t> format;
      if (!Avi2Format(format)) return false;
      const uint32_t image = vfw::GetLE32(format.data() + 20);
      out = format;
      out.resize(format.size() + image, 0);
      if (measure) return true;
      return avi2_->ReadFrame(scene_, frame < 0 ? current_ : frame, format.data(),
                              out.data() + format.size(), image) != 0;
    }
    if (frame < 0) frame = current_;
    if (vfwReader_->IsOwnFormat()) {
      const uint8_t* header = nullptr;
      uint32_t size = 0;
      if (!vfwReader_->ReadOwnFrame(scene_, frame, nullptr, 0, &header, &size) || header == nullptr)
        return false;
      out.assign(40 + static_cast<size_t>(size), 0);
      std::memcpy(out.data(), header, 40);
      vfw::PutLE32(out.data(), 40);
      return measure || vfwReader_->ReadOwnFrame(scene_, frame, out.data() + 40, size, nullptr, &size);
    }
    uint32_t image = 0;
    const uint8_t* dib = vfwReader_->GetFrame(scene_, frame, &image);
    if (dib == nullptr) return false;
    const vfw::VideoFormatInfo h = vfw::ReadVideoFormat(dib, 40);
    const size_t size = h.biSize + 4 * static_cast<size_t>(std::min<uint32_t>(vfw::PaletteEntries(h), 256)) + image;
    out.assign(dib, dib + size);
    return true;
  }

  // Draws a frame into (left, top)-(right, bottom) of the context; the source rectangle is the
  // whole frame unless given.
  void DrawFrame(intptr_t hdc, int32_t left, int32_t top, int32_t right, int32_t bottom,
                 int32_t frame, int32_t srcX, int32_t srcY, int32_t srcW = -1, int32_t srcH = -1) {
    // The context comes from the in-process client (SetHandle refuses a null one). It is not
    // looked up in the drawing layer's table of contexts: the client's table is its own module's.
    auto* dc = reinterpret_cast<gdi::DC*>(hdc);
    if (dc == nullptr) {
      Fail(IDS_INVALID_HANDLE, E_FAIL, __LINE__);
      return;
    }
    std::vector<uint8_t> packed;
    if (!FetchBitmap(frame, packed, false)) {
      Fail(IDS_CANNOT_READ_FRAME, DISP_E_EXCEPTION, __LINE__);
      return;
    }
    if (packed.size() < 40) {
      Fail(IDS_CANNOT_READ_FRAME, DISP_E_EXCEPTION, __LINE__);
      return;
    }
    const vfw::VideoFormatInfo h = vfw::ReadVideoFormat(packed.data(), 40);
    const size_t palette = 4 * static_cast<size_t>(std::min<uint32_t>(vfw::PaletteEntries(h), 256));
    // The bitmap's own length bounds what is drawn: a damaged file's header may declare a frame
    // larger than the bytes the reader gave (an image size of 0, say).
    const uint64_t pixels = vfw::FrameBytes(h);
    if (pixels == 0 || packed.size() - 40 < palette || packed.size() - 40 - palette < pixels) {
      Fail(IDS_CANNOT_READ_FRAME, DISP_E_EXCEPTION, __LINE__);
      return;
    }
    std::vector<uint8_t> info(sizeof(gdi::BITMAPINFOHEADER) + std::max<size_t>(palette, 4), 0);
    const gdi::BITMAPINFOHEADER header = gdi::decodeInfoHeader(packed.data());
    std::memcpy(info.data(), &header, sizeof header);
    std::memcpy(info.data() + sizeof header, packed.data() + 40, palette);
    dc->SetStretchBltMode(gdi::HALFTONE);
    const int32_t height = vfw::FrameRows(h);
    const int rows = dc->StretchDIBits(left, top, right - left, bottom - top, srcX, srcY,
                                       srcW < 0 ? h.biWidth : srcW, srcH < 0 ? height : srcH,
                                       packed.data() + 40 + palette,
                                       reinterpret_cast<const gdi::BITMAPINFO*>(info.data()),
                                       gdi::DIB_RGB_COLORS, gdi::SRCCOPY);
    if (rows == 0) {
      char text[128];
      std::snprintf(text, sizeof text, "DrawDibDraw Error:%ld,%ld,%ld,%ld,0x%lX\n",
                    static_cast<long>(left), static_cast<long>(top), static_cast<long>(right - left),
                    static_cast<long>(bottom - top), 0ul);
      lastErrorText_ = text;
    }
  }

  std::string fileName_;
  std::string lastErrorText_;
  std::unique_ptr<CarsAvi> vfwReader_;
  std::unique_ptr<platform::media::FrameGrabber> grabber_;
  std::unique_ptr<ulvo::AVI2> avi2_;
  intptr_t dc_ = 0;
  int32_t rect_[4] = {0, 0, 0, 0};
  int32_t frameRate_ = 0;
  int32_t current_ = 0;
  int32_t sceneCount_ = 0;
  int32_t scene_ = 0;
  int32_t width_ = 0, height_ = 0;
  int32_t avi2Flag_ = 0;
  int32_t kind_ = kReaderNone;
  bool chosenByCaller_ = false;
  int32_t softPreference_ = 0;
};

// The library's application object: the server module with its one class and type library,
// made when the library is first asked for it.
class CReelscopeApp {
 public:
  static ServerModule& Module() {
    static ServerModule m = [] {
      ServerModule m;
      m.addClass<CAVIFilter>({CLSID_AVIFilter, kProgId, kVersionIndependentProgId, "AVIFilter Class",
                              "Apartment", LIBID_REELSCOPELib, std::nullopt, true});
      return m;
    }();
    return m;
  }
};

}  // namespace reelscope

TVX_COM_SERVER_EXPORTS(reelscope::CReelscopeApp::Module())
