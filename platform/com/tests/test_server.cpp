// A server library for the tests: one creatable class with members of every argument kind, an
// event interface and error reporting, registered and created like the suite's servers.

#include "platform/com/tests/test_server.h"

#include <cstring>
#include <sstream>
#include <stdexcept>

#include "platform/com/connection_point.h"
#include "platform/com/dispatch_table.h"
#include "platform/com/server_module.h"
#include "platform/dynlib/dynlib.h"
#include "ulvolib/Utility/ulvoException.h"

TORMAVEX_LIBRARY_VERSION("2.1.0.7")

namespace tvx_test {

class CTestCamera : public DispatchObject<CTestCamera, ITestCamera, ISupportErrorInfo,
                                          IConnectionPointContainer> {
 public:
  static const DispatchTable<CTestCamera>& members() {
    static const auto table =
        DispatchTable<CTestCamera>()
            .methodRet(DISPID_Describe, "Describe", &CTestCamera::Describe)
            .method(DISPID_FillOut, "FillOut", &CTestCamera::FillOut)
            .methodRet(DISPID_Sum, "Sum", &CTestCamera::Sum)
            .methodRet(DISPID_GetFrame, "GetFrame", &CTestCamera::GetFrame)
            .property(DISPID_Name, "Name", &CTestCamera::get_Name, &CTestCamera::put_Name)
            .propGet(DISPID_Count, "Count", &CTestCamera::get_Count)
            .method(DISPID_Fail, "Fail", &CTestCamera::Fail)
            .method(DISPID_Throw, "Throw", &CTestCamera::Throw)
            .methodRet(DISPID_Fire, "Fire", &CTestCamera::Fire)
            .custom(DISPID_ThrowBadAlloc, "ThrowBadAlloc", MemberKind::Method, {}, VT_EMPTY,
                    [](CTestCamera&, std::vector<Variant>&, Variant&) -> HRESULT { throw std::bad_alloc(); })
            .custom(DISPID_ThrowStandard, "ThrowStandard", MemberKind::Method, {}, VT_EMPTY,
                    [](CTestCamera&, std::vector<Variant>&, Variant&) -> HRESULT {
                      throw std::out_of_range("vector");
                    })
            .custom(DISPID_ABOUTBOX, "AboutBox", MemberKind::Method, {}, VT_EMPTY,
                    [](CTestCamera&, std::vector<Variant>&, Variant&) { return S_OK; });
    return table;
  }

  HRESULT Describe(int16_t i2, int32_t i4, uint8_t ui1, float r4, double r8, bool b,
                   const std::string& text, Date date, IDispatch* disp, IUnknown* unk,
                   ErrorCode error, std::string* result) override {
    std::ostringstream out;
    out << i2 << '|' << i4 << '|' << int{ui1} << '|' << r4 << '|' << r8 << '|' << b << '|' << text
        << '|' << date.value << '|' << (disp ? "disp" : "null") << '|' << (unk ? "unk" : "null")
        << '|' << std::hex << static_cast<uint32_t>(error.value);
    *result = out.str();
    return S_OK;
  }

  HRESULT FillOut(int16_t* i2, int32_t* i4, uint8_t* ui1, float* r4, double* r8, bool* b,
                  std::string* text, Date* date, Variant* any) override {
    if (!i2 || !i4 || !ui1 || !r4 || !r8 || !b || !text || !date || !any) return E_POINTER;
    *i2 = -2;
    *i4 = 70000;
    *ui1 = 200;
    *r4 = 1.5f;
    *r8 = -2.25;
    *b = true;
    *text = "filled";
    *date = Date::fromParts(2026, 12, 16);
    *any = Variant(std::string("any"));
    return S_OK;
  }

  HRESULT Sum(const ByteArray& bytes, int32_t* result) override {
    int32_t sum = 0;
    for (uint8_t b : bytes) sum += b;
    *result = sum;
    return S_OK;
  }

  HRESULT GetFrame(int64_t frame, uint8_t* buffer, int32_t size, int32_t* length,
                   int32_t* status) override {
    if (!length) return E_POINTER;
    if (size < 0) return E_INVALIDARG;
    if (buffer) std::memset(buffer, static_cast<int>(frame & 0xFF), static_cast<size_t>(size));
    *length = buffer ? size : 0;
    *status = frame > 0xFFFFFFFFLL ? 1 : 0;  // the frame number arrived whole
    return S_OK;
  }

  HRESULT get_Name(std::string* value) override {
    *value = name_;
    return S_OK;
  }
  HRESULT put_Name(const std::string& value) override {
    name_ = value;
    return S_OK;
  }
  HRESULT get_Count(int32_t* value) override {
    *value = count_;
    return S_OK;
  }

  HRESULT Fail(const std::string& message) override {
    return reportError(E_FAIL, IID_ITestCamera, kProgId, message);
  }

  HRESULT Throw() override {
    throw ulvo::ulvoException("TestCamera", __LINE__, 215, 0, "not initialized");
  }

  HRESULT Fire(int32_t code, const std::string& text, int32_t* reached) override {
    ++count_;
    *reached = static_cast<int32_t>(events_.fire(DISPID_Changed, {Variant(code), Variant(text)}));
    return S_OK;
  }

  HRESULT InterfaceSupportsErrorInfo(const IID& iid) override {
    return iid == IID_ITestCamera ? S_OK : S_FALSE;
  }

  HRESULT EnumConnectionPoints(std::vector<ComPtr<IConnectionPoint>>* out) override {
    ConnectionPoint* points[] = {&events_};
    return enumConnectionPoints(points, out);
  }
  HRESULT FindConnectionPoint(const IID& iid, IConnectionPoint** out) override {
    ConnectionPoint* points[] = {&events_};
    return findConnectionPoint(points, iid, out);
  }

 private:
  std::string name_ = "camera";
  int32_t count_ = 0;
  ConnectionPoint events_{*this, DIID_ITestCameraEvents};
};

ServerModule& module() {
  static ServerModule m = [] {
    ServerModule m;
    m.addClass<CTestCamera>({CLSID_TestCamera, kProgId, kVersionIndependentProgId,
                             "TestCamera Class", "Apartment", LIBID_TestCameraLib, std::nullopt,
                             true});
    return m;
  }();
  return m;
}

}  // namespace tvx_test

TVX_COM_SERVER_EXPORTS(tvx_test::module())
