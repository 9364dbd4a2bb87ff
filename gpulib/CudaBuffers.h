#pragma once
// Device and page-locked host memory of the graphics-card conversion, and the typed buffers
// built from it. Every buffer allocates in its constructor and frees in its destructor; every
// failing runtime call raises CudaRuntimeException (source "cuda_fc"). Sizes are counted in
// 32 bits, as the runtime generation this code serves does: a size that does not fit is
// refused as an allocation failure. Buffers are used on one thread, the one that owns the
// device context.

#include <cstdint>
#include <vector>

#include "gpulib/CudaRuntimeException.h"
#include "platform/gpu/DeviceApi.h"

namespace gpulib {

// Width and height of an image buffer. The second pair of accessors is the size a converter
// develops, which a derived converter may set apart from the frame size.
class CCuda2DBase {
 public:
  CCuda2DBase(uint32_t w, uint32_t h) : width(w), height(h) {}
  virtual ~CCuda2DBase() = default;
  virtual uint32_t GetWidth() const { return width; }
  virtual uint32_t GetHeight() const { return height; }
  virtual uint32_t GetEffectiveWidth() const { return GetWidth(); }
  virtual uint32_t GetEffectiveHeight() const { return GetHeight(); }

 protected:
  uint32_t width;
  uint32_t height;
};

class CCudaMem {
 public:
  CCudaMem(const CCudaMem&) = delete;
  CCudaMem& operator=(const CCudaMem&) = delete;
  virtual ~CCudaMem() = default;
  // Each moves exactly the buffer's size.
  virtual void CopyToDevice(void* dst) const = 0;
  virtual void CopyToHost(void* dst) const = 0;
  virtual void CopyFromDevice(const void* src) = 0;
  virtual void CopyFromHost(const void* src) = 0;
  // Every byte 0.
  virtual void Clear();
  uint32_t get_size() const { return size; }
  void* get_ptr() const { return ptr; }

 protected:
  explicit CCudaMem(uint32_t size) : size(size) {}
  uint32_t size;
  void* ptr = nullptr;
};

class CCudaDevMem : public CCudaMem {
 public:
  // Checks the device's free memory first: when it is smaller than `size`, waits 500 ms and
  // raises (code 0, with the last error) without trying to allocate.
  explicit CCudaDevMem(uint32_t size);
  ~CCudaDevMem() override;
  void CopyToDevice(void* dst) const override;
  void CopyToHost(void* dst) const override;
  void CopyFromDevice(const void* src) override;
  void CopyFromHost(const void* src) override;
  void Clear() override;
  // Device to host, the smaller of the buffer's size and `length`.
  virtual void CopyToHostMax(void* dst, size_t length) const;
};

class CCudaHostMem : public CCudaMem {
 public:
  explicit CCudaHostMem(uint32_t size);
  ~CCudaHostMem() override;
  void CopyToDevice(void* dst) const override;
  void CopyToHost(void* dst) const override;
  void CopyFromDevice(const void* src) override;
  void CopyFromHost(const void* src) override;
  void Clear() override;
};

// The byte count of a w × h buffer of `perPixel` bytes; refused (raises) beyond 32 bits.
uint32_t CheckedSize(uint64_t w, uint64_t h, uint64_t perPixel, uint64_t divisor = 1);

// One plane of 16-bit samples.
class CCudaDevBayer : public CCuda2DBase, public CCudaDevMem {
 public:
  CCudaDevBayer(uint32_t w, uint32_t h) : CCuda2DBase(w, h), CCudaDevMem(CheckedSize(w, h, 2)) {}
  int16_t* Samples() const { return static_cast<int16_t*>(ptr); }
};

// One plane of signed 16-bit fixed-pattern offsets.
class CCudaDevFpn1 : public CCuda2DBase, public CCudaDevMem {
 public:
  CCudaDevFpn1(uint32_t w, uint32_t h) : CCuda2DBase(w, h), CCudaDevMem(CheckedSize(w, h, 2)) {}
  int16_t* GetPlane() const { return static_cast<int16_t*>(ptr); }
};

// A gain plane (unsigned 16-bit) followed by an offset plane (signed 16-bit).
class CCudaDevFpn2 : public CCuda2DBase, public CCudaDevMem {
 public:
  CCudaDevFpn2(uint32_t w, uint32_t h) : CCuda2DBase(w, h), CCudaDevMem(CheckedSize(w, h, 4)) {}
  uint16_t* GetPlane() const { return static_cast<uint16_t*>(ptr); }
  int16_t* GetOffsetPlane() const { return reinterpret_cast<int16_t*>(static_cast<uint8_t*>(ptr) + size_t{width} * height * 2); }
};

// The correction-set layout shared by the device and host buffers of n sets: set i is a gain
// plane at w·h·i·4 bytes and an offset plane at w·h·(4i + 2) bytes. An index at or beyond the
// set count means set 0; SelectSet stores such an index as 0.
class FpnSets {
 public:
  FpnSets(uint32_t w, uint32_t h, uint32_t sets) : planeBytes(size_t{w} * h), sets(sets) {}
  uint32_t SelectSet(uint32_t i) { return selected = i < sets ? i : 0; }
  uint32_t GetSelected() const { return selected; }
  uint32_t GetSetCount() const { return sets; }

 protected:
  uint8_t* Gain(void* base, uint32_t i) const { return static_cast<uint8_t*>(base) + planeBytes * Use(i) * 4; }
  uint8_t* Offset(void* base, uint32_t i) const { return static_cast<uint8_t*>(base) + planeBytes * (4 * Use(i) + 2); }

 private:
  uint32_t Use(uint32_t i) const { return i < sets ? i : 0; }
  size_t planeBytes;
  uint32_t sets;
  uint32_t selected = 1;
};

class CCudaDevFpn3 : public CCuda2DBase, public CCudaDevMem, public FpnSets {
 public:
  CCudaDevFpn3(uint32_t w, uint32_t h, uint32_t sets)
      : CCuda2DBase(w, h), CCudaDevMem(CheckedSize(w, h, uint64_t{sets} * 4)), FpnSets(w, h, sets) {}
  uint16_t* GetGainPlane(uint32_t i) const { return reinterpret_cast<uint16_t*>(Gain(ptr, i)); }
  int16_t* GetOffsetPlane(uint32_t i) const { return reinterpret_cast<int16_t*>(Offset(ptr, i)); }
  uint16_t* GetGainPlane() const { return GetGainPlane(GetSelected()); }
  int16_t* GetOffsetPlane() const { return GetOffsetPlane(GetSelected()); }
};

class CCudaHostFpn1 : public CCuda2DBase, public CCudaHostMem {
 public:
  CCudaHostFpn1(uint32_t w, uint32_t h) : CCuda2DBase(w, h), CCudaHostMem(CheckedSize(w, h, 2)) {}
  int16_t* GetPlane() const { return static_cast<int16_t*>(ptr); }
};

class CCudaHostFpn2 : public CCuda2DBase, public CCudaHostMem {
 public:
  CCudaHostFpn2(uint32_t w, uint32_t h) : CCuda2DBase(w, h), CCudaHostMem(CheckedSize(w, h, 4)) {}
  uint16_t* GetPlane() const { return static_cast<uint16_t*>(ptr); }
  int16_t* GetOffsetPlane() const { return reinterpret_cast<int16_t*>(static_cast<uint8_t*>(ptr) + size_t{width} * height * 2); }
};

class CCudaHostFpn3 : public CCuda2DBase, public CCudaHostMem, public FpnSets {
 public:
  CCudaHostFpn3(uint32_t w, uint32_t h, uint32_t sets)
      : CCuda2DBase(w, h), CCudaHostMem(CheckedSize(w, h, uint64_t{sets} * 4)), FpnSets(w, h, sets) {}
  uint16_t* GetGainPlane(uint32_t i) const { return reinterpret_cast<uint16_t*>(Gain(ptr, i)); }
  int16_t* GetOffsetPlane(uint32_t i) const { return reinterpret_cast<int16_t*>(Offset(ptr, i)); }
};

// The camera's packed frame exactly as stored: w · bits · h / 8 bytes.
class CCudaDevFrame : public CCuda2DBase, public CCudaDevMem {
 public:
  CCudaDevFrame(uint32_t w, uint32_t h, uint16_t bits)
      : CCuda2DBase(w, h), CCudaDevMem(CheckedSize(w, h, bits, 8)), bits(bits) {}
  uint16_t GetBits() const { return bits; }
  const uint8_t* Bytes() const { return static_cast<const uint8_t*>(ptr); }

 private:
  uint16_t bits;
};

// The developed output: w · h · c · 3 bytes (c bytes per sample).
class CCudaDevRGB : public CCuda2DBase, public CCudaDevMem {
 public:
  CCudaDevRGB(uint32_t w, uint32_t h, uint32_t bytesPerSample)
      : CCuda2DBase(w, h), CCudaDevMem(CheckedSize(w, h, uint64_t{bytesPerSample} * 3)) {}
  uint8_t* Bytes() const { return static_cast<uint8_t*>(ptr); }
};

// A look-up table of n unsigned 16-bit entries.
class CCudaDevLUT : public CCudaDevMem {
 public:
  explicit CCudaDevLUT(uint32_t entries) : CCudaDevMem(CheckedSize(entries, 1, 2)) {}
  uint16_t* Entries() const { return static_cast<uint16_t*>(ptr); }
};

// A w × h device array of 32-bit floats (one float channel), bound as a texture.
class CCudaDevEnhCoef : public CCuda2DBase {
 public:
  CCudaDevEnhCoef(uint32_t w, uint32_t h);
  ~CCudaDevEnhCoef() override;
  CCudaDevEnhCoef(const CCudaDevEnhCoef&) = delete;
  CCudaDevEnhCoef& operator=(const CCudaDevEnhCoef&) = delete;
  // Copies the array's size in bytes from host memory into the array.
  void Upload(const void* src);
  platform::gpu::cudaArray* GetArray() const { return array; }
  const platform::gpu::cudaChannelFormatDesc& GetChannelDesc() const { return desc; }
  uint32_t get_size() const { return size; }

 private:
  platform::gpu::cudaArray* array = nullptr;
  platform::gpu::cudaChannelFormatDesc desc{};
  uint32_t size;
};

// n packed defect positions (32 bits each).
class CCudeDevDefect : public CCudaDevMem {
 public:
  explicit CCudeDevDefect(uint32_t n) : CCudaDevMem(CheckedSize(n, 1, 4)), m_num(n) {}
  // Copies the list to the device; a list whose length is not m_num is refused (raises).
  void Upload(const std::vector<uint32_t>& values);
  const uint32_t* Entries() const { return static_cast<const uint32_t*>(ptr); }
  uint32_t m_num;
};

// n defect neighbourhood codes.
class CCudeDevDfType : public CCudeDevDefect {
 public:
  using CCudeDevDefect::CCudeDevDefect;
};

// White-balance gains.
class CWBGain {
 public:
  virtual ~CWBGain() = default;
  float r = 0.0f, g = 0.0f, b = 0.0f;
};

// Coring thresholds of the edge enhancement.
class CEnhClip {
 public:
  CEnhClip(int32_t h = 0, int32_t v = 0) : h(h), v(v) {}
  virtual ~CEnhClip() = default;
  int32_t h, v;
};

// Hue angle in degrees with its sine and cosine.
class CFcHue {
 public:
  virtual ~CFcHue() = default;
  int32_t angle = 0;
  float sine = 0.0f, cosine = 0.0f;
};

}  // namespace gpulib
