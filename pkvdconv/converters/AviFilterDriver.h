#pragma once
// The batch library's client of the AVI filter server "Reelscope.AVIFilter": one late-bound call
// per member, on the dispatch ids of the server's interface. A failure the server reports
// arrives as the platform's DispatchException or OleException. Buffers cross as the caller's
// memory (the server is in-process): their address travels as a 64-bit number with the byte
// count in and out.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/com/dispatch_driver.h"

namespace pkvdconv {

class CAVIFilterDriver {
 public:
  // Creates a server object by ProgID; the failure code when it cannot.
  platform::com::HRESULT CreateDispatch(std::string_view progId) { return driver_.createDispatch(progId); }
  void ReleaseDispatch() { driver_.release(); }
  bool IsAttached() const { return driver_.isAttached(); }

  void SetHandle(int64_t handle);
  void Open(const std::string& path);
  void Close();
  void Jump(int32_t frame);
  void GetFrameCount(int32_t* count);
  void GetImageSize(int32_t* width, int32_t* height);
  void Draw();
  void SetDrawRect(int32_t x, int32_t y, int32_t width, int32_t height);
  void SetImageRect(int32_t x, int32_t y, int32_t width, int32_t height);
  int32_t GetSceneIndex();
  void SetSceneIndex(int32_t scene);
  void GetFrameRate(int32_t* rate);
  void GetRange(int32_t scene, int32_t* first, int32_t* end);
  void GetImage(int32_t frame, uint8_t* buffer, int32_t* size);
  // `size` holds the buffer's capacity and comes back as the bytes copied (the server refuses
  // a buffer that is too small).
  void GetBitmap(int32_t frame, uint8_t* buffer, int32_t* size);
  void GetBitmapSize(int32_t scene, int32_t* size);
  // Without a buffer only the length of the data comes back.
  void GetStreamOptionData(int32_t chunk, uint8_t* buffer, int32_t* length);

 private:
  platform::com::DispatchDriver driver_;
};

}  // namespace pkvdconv
