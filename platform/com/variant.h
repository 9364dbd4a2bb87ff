#pragma once
// Variant: one automation value of any of the types that dispatch calls and events carry, by
// value or by reference; and the coercions between them.
//
// Type numbers (VT_*) keep the values the automation convention gives them, so a type can be
// logged or compared with a stored number. Texts (VT_BSTR) are UTF-8 std::string values; a null
// text and an empty text are the same. Pointer-sized integers (a buffer or bitmap address
// handed across a call) travel as VT_I8; pointers to caller buffers as VT_BYREF|VT_UI1.
// A reference variant (VT_BYREF|...) points at the caller's variable and does not own it; object
// references point at a ComPtr<IDispatch> or ComPtr<IUnknown>.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/com/com_ptr.h"

namespace platform::com {

class IDispatch;

using VARTYPE = uint16_t;
enum : VARTYPE {
  VT_EMPTY = 0,
  VT_NULL = 1,
  VT_I2 = 2,
  VT_I4 = 3,
  VT_R4 = 4,
  VT_R8 = 5,
  VT_DATE = 7,
  VT_BSTR = 8,
  VT_DISPATCH = 9,
  VT_ERROR = 10,
  VT_BOOL = 11,
  VT_VARIANT = 12,  // only by reference, or as "any type" in a member table
  VT_UNKNOWN = 13,
  VT_I1 = 16,
  VT_UI1 = 17,
  VT_UI2 = 18,
  VT_UI4 = 19,
  VT_I8 = 20,
  VT_UI8 = 21,
  VT_ARRAY = 0x2000,  // only VT_ARRAY|VT_UI1: an array of bytes
  VT_BYREF = 0x4000,
  VT_TYPEMASK = 0x0FFF,
};

// The automation boolean as a number: true is -1.
using VARIANT_BOOL = int16_t;
inline constexpr VARIANT_BOOL VARIANT_TRUE = -1;
inline constexpr VARIANT_BOOL VARIANT_FALSE = 0;

// An automation date: days since 30 December 1899, the fraction being the time of day.
struct Date {
  double value = 0;
  // From calendar fields (no time-zone conversion: the fields are taken as they are).
  static Date fromParts(int year, int month, int day, int hour = 0, int minute = 0,
                        double second = 0);
  struct Parts {
    int year, month, day, hour, minute;
    double second;
  };
  Parts toParts() const;
  friend bool operator==(Date, Date) = default;
};

// A VT_ERROR value (an HRESULT carried as data, for example "argument missing").
struct ErrorCode {
  HRESULT value = S_OK;
  friend bool operator==(ErrorCode, ErrorCode) = default;
};

using ByteArray = std::vector<uint8_t>;

class Variant;

// Type number of a C++ type, for the types a variant can refer to or a member can take.
template <class T>
struct VarTypeOf;
template <> struct VarTypeOf<int8_t> { static constexpr VARTYPE value = VT_I1; };
template <> struct VarTypeOf<uint8_t> { static constexpr VARTYPE value = VT_UI1; };
template <> struct VarTypeOf<int16_t> { static constexpr VARTYPE value = VT_I2; };
template <> struct VarTypeOf<uint16_t> { static constexpr VARTYPE value = VT_UI2; };
template <> struct VarTypeOf<int32_t> { static constexpr VARTYPE value = VT_I4; };
template <> struct VarTypeOf<uint32_t> { static constexpr VARTYPE value = VT_UI4; };
template <> struct VarTypeOf<int64_t> { static constexpr VARTYPE value = VT_I8; };
template <> struct VarTypeOf<uint64_t> { static constexpr VARTYPE value = VT_UI8; };
template <> struct VarTypeOf<float> { static constexpr VARTYPE value = VT_R4; };
template <> struct VarTypeOf<double> { static constexpr VARTYPE value = VT_R8; };
template <> struct VarTypeOf<bool> { static constexpr VARTYPE value = VT_BOOL; };
template <> struct VarTypeOf<std::string> { static constexpr VARTYPE value = VT_BSTR; };
template <> struct VarTypeOf<Date> { static constexpr VARTYPE value = VT_DATE; };
template <> struct VarTypeOf<ErrorCode> { static constexpr VARTYPE value = VT_ERROR; };
template <> struct VarTypeOf<Variant> { static constexpr VARTYPE value = VT_VARIANT; };
template <> struct VarTypeOf<ByteArray> { static constexpr VARTYPE value = VT_ARRAY | VT_UI1; };
template <> struct VarTypeOf<ComPtr<IDispatch>> { static constexpr VARTYPE value = VT_DISPATCH; };
template <> struct VarTypeOf<ComPtr<IUnknown>> { static constexpr VARTYPE value = VT_UNKNOWN; };

// Thrown by a typed getter called on a variant of another type (a programming error).
class BadVariantAccess : public std::exception {
 public:
  const char* what() const noexcept override { return "variant holds another type"; }
};

class Variant {
 public:
  Variant() = default;
  Variant(int8_t v) : vt_(VT_I1) { v_.i1 = v; }
  Variant(uint8_t v) : vt_(VT_UI1) { v_.ui1 = v; }
  Variant(int16_t v) : vt_(VT_I2) { v_.i2 = v; }
  Variant(uint16_t v) : vt_(VT_UI2) { v_.ui2 = v; }
  Variant(int32_t v) : vt_(VT_I4) { v_.i4 = v; }
  Variant(uint32_t v) : vt_(VT_UI4) { v_.ui4 = v; }
  Variant(long v) : vt_(VT_I8) { v_.i8 = v; }
  Variant(long long v) : vt_(VT_I8) { v_.i8 = v; }
  Variant(unsigned long v) : vt_(VT_UI8) { v_.ui8 = v; }
  Variant(unsigned long long v) : vt_(VT_UI8) { v_.ui8 = v; }
  Variant(float v) : vt_(VT_R4) { v_.r4 = v; }
  Variant(double v) : vt_(VT_R8) { v_.r8 = v; }
  Variant(bool v) : vt_(VT_BOOL) { v_.b = v; }
  Variant(const char* text) : vt_(VT_BSTR), str_(text ? text : "") {}
  Variant(char* text) : Variant(static_cast<const char*>(text)) {}
  Variant(std::string_view text) : vt_(VT_BSTR), str_(text) {}
  Variant(std::string text) : vt_(VT_BSTR), str_(std::move(text)) {}
  Variant(Date d) : vt_(VT_DATE) { v_.r8 = d.value; }
  Variant(ErrorCode e) : vt_(VT_ERROR) { v_.err = e.value; }
  Variant(ByteArray bytes) : vt_(VT_ARRAY | VT_UI1), bytes_(std::move(bytes)) {}
  Variant(IDispatch* p);
  Variant(const ComPtr<IDispatch>& p);
  Variant(IUnknown* p);
  Variant(const ComPtr<IUnknown>& p);
  // Any other pointer would silently become a boolean: use byRef, fromPointer or a cast.
  template <class T>
  Variant(T*) = delete;

  static Variant null() {
    Variant v;
    v.vt_ = VT_NULL;
    return v;
  }
  // A pointer-sized value (an address) as VT_I8.
  static Variant fromPointer(const void* p) {
    return Variant(static_cast<long long>(reinterpret_cast<intptr_t>(p)));
  }

  // A reference to the caller's variable: VT_BYREF with the type of *p.
  template <class T>
  static Variant byRef(T* p) {
    Variant v;
    v.vt_ = static_cast<VARTYPE>(VT_BYREF | VarTypeOf<T>::value);
    v.v_.ref = p;
    return v;
  }

  VARTYPE vt() const { return vt_; }
  VARTYPE baseType() const { return vt_ & static_cast<VARTYPE>(~VT_BYREF); }
  bool isByRef() const { return (vt_ & VT_BYREF) != 0; }
  bool isEmpty() const { return vt_ == VT_EMPTY; }

  // Typed reads. They accept the value itself and a reference to a value of that type; any
  // other type throws BadVariantAccess (use changeType to convert).
  int8_t i1() const { return read<int8_t>(VT_I1, &U::i1); }
  uint8_t ui1() const { return read<uint8_t>(VT_UI1, &U::ui1); }
  int16_t i2() const { return read<int16_t>(VT_I2, &U::i2); }
  uint16_t ui2() const { return read<uint16_t>(VT_UI2, &U::ui2); }
  int32_t i4() const { return read<int32_t>(VT_I4, &U::i4); }
  uint32_t ui4() const { return read<uint32_t>(VT_UI4, &U::ui4); }
  int64_t i8() const { return read<int64_t>(VT_I8, &U::i8); }
  uint64_t ui8() const { return read<uint64_t>(VT_UI8, &U::ui8); }
  float r4() const { return read<float>(VT_R4, &U::r4); }
  double r8() const { return read<double>(VT_R8, &U::r8); }
  bool boolVal() const { return read<bool>(VT_BOOL, &U::b); }
  VARIANT_BOOL variantBool() const { return boolVal() ? VARIANT_TRUE : VARIANT_FALSE; }
  Date date() const { return Date{read<double>(VT_DATE, &U::r8)}; }
  HRESULT error() const;
  const std::string& bstr() const;
  const ByteArray& bytes() const;
  IDispatch* dispatch() const;  // not added a reference
  IUnknown* unknown() const;    // not added a reference; also answers for VT_DISPATCH
  // The address held by a VT_I8 (or VT_I4) value.
  template <class T>
  T* toPointer() const {
    const int64_t a = baseType() == VT_I4 ? i4() : i8();
    return reinterpret_cast<T*>(static_cast<intptr_t>(a));
  }

  // The caller's variable behind a reference of exactly that type, else null.
  template <class T>
  T* ref() const {
    return vt_ == (VT_BYREF | VarTypeOf<T>::value) ? static_cast<T*>(v_.ref) : nullptr;
  }

  // The value with every reference followed (a VT_BYREF|VT_VARIANT yields the variant it
  // points at, itself followed).
  Variant dereferenced() const;

  void clear() { *this = Variant(); }

  // Value equality: same type and same value (references compare their targets' addresses).
  friend bool operator==(const Variant& a, const Variant& b);

 private:
  union U {
    int8_t i1;
    uint8_t ui1;
    int16_t i2;
    uint16_t ui2;
    int32_t i4;
    uint32_t ui4;
    int64_t i8;
    uint64_t ui8;
    float r4;
    double r8;
    bool b;
    HRESULT err;
    void* ref;
  };

  template <class T>
  T read(VARTYPE type, T U::*field) const {
    if (vt_ == type) return v_.*field;
    if (vt_ == (VT_BYREF | type) && v_.ref) return *static_cast<const T*>(v_.ref);
    if (vt_ == (VT_BYREF | VT_VARIANT) && v_.ref)
      return static_cast<const Variant*>(v_.ref)->read<T>(type, field);
    throw BadVariantAccess();
  }

  VARTYPE vt_ = VT_EMPTY;
  U v_{};
  std::string str_;
  ComPtr<IUnknown> obj_;
  ByteArray bytes_;
};

// Converts `src` (references followed) to type `to` and stores the result in `dst`.
// Numeric types (and dates, as days) convert into each other, rounding halves to even and
// failing with DISP_E_OVERFLOW when the value does not fit; booleans are -1/0 as numbers, and
// any non-zero number is true. Numbers and booleans convert to texts ("True"/"False") and back;
// a text that is no number fails with DISP_E_TYPEMISMATCH. VT_EMPTY becomes 0, false or an
// empty text. Objects convert between VT_DISPATCH and VT_UNKNOWN by asking the object. Every
// other pairing fails with DISP_E_TYPEMISMATCH; `to` = VT_VARIANT copies the value. `to` may not
// include VT_BYREF. On failure `dst` is left unchanged.
HRESULT changeType(Variant& dst, const Variant& src, VARTYPE to);

}  // namespace platform::com
