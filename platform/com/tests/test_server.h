#pragma once
// The interface of the test server library (ComTestServer.so), shared by the server and the
// tests that drive it through its virtual table and through dispatch.

#include <string>

#include "platform/com/dispatch.h"

namespace tvx_test {

using namespace platform::com;

inline constexpr CLSID CLSID_TestCamera = makeGuid("{5D1C7A40-2B7E-4C1F-9A51-3E0B7F6A1C01}");
inline constexpr IID IID_ITestCamera = makeGuid("{5D1C7A41-2B7E-4C1F-9A51-3E0B7F6A1C01}");
inline constexpr IID DIID_ITestCameraEvents = makeGuid("{5D1C7A42-2B7E-4C1F-9A51-3E0B7F6A1C01}");
inline constexpr Guid LIBID_TestCameraLib = makeGuid("{5D1C7A43-2B7E-4C1F-9A51-3E0B7F6A1C01}");
inline constexpr const char* kProgId = "TvxTest.Camera.1";
inline constexpr const char* kVersionIndependentProgId = "TvxTest.Camera";

// Dispatch ids.
enum : DISPID {
  DISPID_Describe = 1,
  DISPID_FillOut = 2,
  DISPID_Sum = 3,
  DISPID_GetFrame = 4,
  DISPID_Name = 5,
  DISPID_Count = 6,
  DISPID_Fail = 7,
  DISPID_Throw = 8,
  DISPID_Fire = 9,
  DISPID_ThrowBadAlloc = 10,  // dispatch only: throws std::bad_alloc
  DISPID_ThrowStandard = 11,  // dispatch only: throws std::out_of_range
};
// Event dispatch id: Changed(long code, BSTR text).
inline constexpr DISPID DISPID_Changed = 1;

class ITestCamera : public IDispatch {
 public:
  static constexpr const IID& iid = IID_ITestCamera;
  // Every by-value kind; the result lists them as text.
  virtual HRESULT Describe(int16_t i2, int32_t i4, uint8_t ui1, float r4, double r8, bool b,
                           const std::string& text, Date date, IDispatch* disp, IUnknown* unk,
                           ErrorCode error, std::string* result) = 0;
  // Every by-reference kind: writes fixed values.
  virtual HRESULT FillOut(int16_t* i2, int32_t* i4, uint8_t* ui1, float* r4, double* r8, bool* b,
                          std::string* text, Date* date, Variant* any) = 0;
  virtual HRESULT Sum(const ByteArray& bytes, int32_t* result) = 0;
  // A 64-bit frame number, the caller's buffer and its size; fills the buffer with the frame
  // number's low byte and returns the bytes written in *length.
  virtual HRESULT GetFrame(int64_t frame, uint8_t* buffer, int32_t size, int32_t* length,
                           int32_t* status) = 0;
  virtual HRESULT get_Name(std::string* value) = 0;
  virtual HRESULT put_Name(const std::string& value) = 0;
  virtual HRESULT get_Count(int32_t* value) = 0;
  // Reports `message` through the error record and fails with E_FAIL.
  virtual HRESULT Fail(const std::string& message) = 0;
  // Throws ulvo::ulvoException(code 215, "not initialized").
  virtual HRESULT Throw() = 0;
  // Fires Changed(code, text) to every sink; returns the number of sinks reached.
  virtual HRESULT Fire(int32_t code, const std::string& text, int32_t* reached) = 0;

 protected:
  ~ITestCamera() = default;
};

}  // namespace tvx_test
