#pragma once
// The interface of the AVI filter server Reelscope (Reelscope.so), shared by the server and its
// clients: COM identity, dispatch ids, message ids and the IAVIFilter virtual table.
//
// Buffers cross the interface as the caller's memory (the server is in-process): GetImage and
// GetBitmap take the buffer's address and its capacity in *size (0 or a null size pointer: the
// caller vouches for GetBitmapSize bytes), and fail with message 108 when it is too small.
// Through dispatch, the buffer is passed as its address in a 64-bit integer.

#include <cstdint>
#include <string>

#include "platform/com/dispatch.h"

namespace reelscope {

using namespace platform::com;

inline constexpr CLSID CLSID_AVIFilter = makeGuid("{F550C7D2-8144-11D3-815D-0080C848B4C4}");
inline constexpr IID IID_IAVIFilter = makeGuid("{F550C7D1-8144-11D3-815D-0080C848B4C4}");
inline constexpr Guid LIBID_REELSCOPELib = makeGuid("{9D4CC623-8140-11D3-815D-0080C848B4C4}");
inline constexpr const char* kProgId = "Reelscope.AVIFilter.2";
inline constexpr const char* kVersionIndependentProgId = "Reelscope.AVIFilter";

enum : DISPID {
  DISPID_SetHandle = 1,
  DISPID_Open = 2,
  DISPID_Close = 3,
  DISPID_Jump = 4,
  DISPID_GetFrameCount = 5,
  DISPID_GetImageSize = 6,
  DISPID_Draw = 7,
  DISPID_SetDrawRect = 8,
  DISPID_SetImageRect = 9,
  DISPID_SceneIndex = 10,
  DISPID_GetFrameRate = 11,
  DISPID_GetRange = 12,
  DISPID_GetImage = 13,
  DISPID_GetBitmap = 14,
  DISPID_GetBitmapSize = 15,
  DISPID_GetStreamOptionData = 16,
  DISPID_SoftMJPEG = 17,
  DISPID_UsingDx = 18,
  DISPID_GetUsingAVI2 = 19,
};

// Message ids of the server's string tables (English 1033, Japanese 1041).
enum : int {
  IDS_NOT_OPENED = 101,
  IDS_INVALID_FRAME = 103,
  IDS_NO_MEMORY = 104,
  IDS_INVALID_HANDLE = 105,
  IDS_NO_INSTANCE = 106,
  IDS_CANNOT_READ_FRAME = 108,
  IDS_DRAW_ERROR = 109,
  IDS_DECODE_FAILED = 110,
  IDS_DAMAGED = 111,
  IDS_OPEN_NO_MEMORY = 112,
  IDS_DISK_READ = 113,
  IDS_DISK_OPEN = 114,
  IDS_NO_HANDLER = 115,
  IDS_ALREADY_OPEN = 116,
};

// Reader kinds (UsingDx).
enum : int32_t { kReaderNone = -1, kReaderVfw = 0, kReaderGrabber = 1, kReaderAvi2 = 2 };

class IAVIFilter : public IDispatch {
 public:
  static constexpr const IID& iid = IID_IAVIFilter;
  // A device context (platform::gdi::DC*) as a pointer-sized value.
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
  virtual HRESULT GetFrameRate(int32_t* frameRate) = 0;
  virtual HRESULT GetRange(int32_t stream, int32_t* begin, int32_t* end) = 0;
  virtual HRESULT GetImage(int32_t frame, uint8_t* image, int32_t* imageSize) = 0;
  virtual HRESULT GetBitmap(int32_t frame, uint8_t* bitmap, int32_t* imageSize) = 0;
  virtual HRESULT GetBitmapSize(int32_t frame, int32_t* size) = 0;
  virtual HRESULT GetStreamOptionData(int32_t fccType, uint8_t* data, int32_t* length) = 0;
  virtual HRESULT get_SoftMJPEG(int32_t* value) = 0;
  virtual HRESULT put_SoftMJPEG(int32_t value) = 0;
  virtual HRESULT get_UsingDx(int32_t* value) = 0;
  virtual HRESULT put_UsingDx(int32_t value) = 0;
  virtual HRESULT get_GetUsingAVI2(int32_t* value) = 0;

 protected:
  ~IAVIFilter() = default;
};

}  // namespace reelscope
