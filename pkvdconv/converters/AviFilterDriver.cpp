#include "pkvdconv/converters/AviFilterDriver.h"

#include "reelscope/IAVIFilter.h"

namespace pkvdconv {

namespace com = platform::com;
namespace rs = reelscope;

namespace {

com::Variant Address(uint8_t* buffer) { return com::Variant::fromPointer(buffer); }

}  // namespace

void CAVIFilterDriver::SetHandle(int64_t handle) {
  driver_.call(rs::DISPID_SetHandle, {com::Variant(static_cast<long long>(handle))});
}
void CAVIFilterDriver::Open(const std::string& path) { driver_.call(rs::DISPID_Open, {com::Variant(path)}); }
void CAVIFilterDriver::Close() { driver_.call(rs::DISPID_Close); }
void CAVIFilterDriver::Jump(int32_t frame) { driver_.call(rs::DISPID_Jump, {com::Variant(frame)}); }
void CAVIFilterDriver::GetFrameCount(int32_t* count) {
  driver_.call(rs::DISPID_GetFrameCount, {com::Variant::byRef(count)});
}
void CAVIFilterDriver::GetImageSize(int32_t* width, int32_t* height) {
  driver_.call(rs::DISPID_GetImageSize, {com::Variant::byRef(width), com::Variant::byRef(height)});
}
void CAVIFilterDriver::Draw() { driver_.call(rs::DISPID_Draw); }
void CAVIFilterDriver::SetDrawRect(int32_t x, int32_t y, int32_t width, int32_t height) {
  driver_.call(rs::DISPID_SetDrawRect, {com::Variant(x), com::Variant(y), com::Variant(width), com::Variant(height)});
}
void CAVIFilterDriver::SetImageRect(int32_t x, int32_t y, int32_t width, int32_t height) {
  driver_.call(rs::DISPID_SetImageRect, {com::Variant(x), com::Variant(y), com::Variant(width), com::Variant(height)});
}
int32_t CAVIFilterDriver::GetSceneIndex() {
  return driver_.getProperty(rs::DISPID_SceneIndex).i4();
}
void CAVIFilterDriver::SetSceneIndex(int32_t scene) { driver_.setProperty(rs::DISPID_SceneIndex, com::Variant(scene)); }
void CAVIFilterDriver::GetFrameRate(int32_t* rate) { driver_.call(rs::DISPID_GetFrameRate, {com::Variant::byRef(rate)}); }
void CAVIFilterDriver::GetRange(int32_t scene, int32_t* first, int32_t* end) {
  driver_.call(rs::DISPID_GetRange, {com::Variant(scene), com::Variant::byRef(first), com::Variant::byRef(end)});
}
void CAVIFilterDriver::GetImage(int32_t frame, uint8_t* buffer, int32_t* size) {
  driver_.call(rs::DISPID_GetImage, {com::Variant(frame), Address(buffer), com::Variant::byRef(size)});
}
void CAVIFilterDriver::GetBitmap(int32_t frame, uint8_t* buffer, int32_t* size) {
  driver_.call(rs::DISPID_GetBitmap, {com::Variant(frame), Address(buffer), com::Variant::byRef(size)});
}
void CAVIFilterDriver::GetBitmapSize(int32_t scene, int32_t* size) {
  driver_.call(rs::DISPID_GetBitmapSize, {com::Variant(scene), com::Variant::byRef(size)});
}
void CAVIFilterDriver::GetStreamOptionData(int32_t chunk, uint8_t* buffer, int32_t* length) {
  driver_.call(rs::DISPID_GetStreamOptionData, {com::Variant(chunk), Address(buffer), com::Variant::byRef(length)});
}

}  // namespace pkvdconv
