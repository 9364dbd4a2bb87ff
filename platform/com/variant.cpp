#include "platform/com/variant.h"

#include <charconv>
#include <cfloat>
#include <cmath>
#include <limits>
#include <strings.h>

#include "platform/com/dispatch.h"

namespace platform::com {

// ---- Date -------------------------------------------------------------------------------------

namespace {

// Days between 1970-01-01 and the given civil date (proleptic Gregorian calendar).
int64_t daysFromCivil(int64_t y, unsigned m, unsigned d) {
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

void civilFromDays(int64_t z, int& y, int& m, int& d) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int>(static_cast<int64_t>(yoe) + era * 400 + (m <= 2));
}

constexpr int64_t kDateEpoch = -25569;  // 1899-12-30 counted from 1970-01-01

}  // namespace

Date Date::fromParts(int year, int month, int day, int hour, int minute, double second) {
  const int64_t days = daysFromCivil(year, static_cast<unsigned>(month),
                                     static_cast<unsigned>(day)) - kDateEpoch;
  const double time = (hour * 3600.0 + minute * 60.0 + second) / 86400.0;
  // Before the epoch the whole part counts days backwards while the fraction still counts the
  // time of day forwards.
  return Date{days >= 0 ? static_cast<double>(days) + time : static_cast<double>(days) - time};
}

Date::Parts Date::toParts() const {
  const double whole = std::trunc(value);
  double seconds = std::round(std::fabs(value - whole) * 86400.0 * 1000.0) / 1000.0;
  int64_t days = static_cast<int64_t>(whole);
  if (seconds >= 86400.0) {  // rounding reached the next day
    seconds -= 86400.0;
    days += value >= 0 ? 1 : -1;
  }
  Parts p{};
  civilFromDays(days + kDateEpoch, p.year, p.month, p.day);
  p.hour = static_cast<int>(seconds / 3600);
  p.minute = static_cast<int>((seconds - p.hour * 3600.0) / 60);
  p.second = seconds - p.hour * 3600.0 - p.minute * 60.0;
  return p;
}

// ---- Variant ----------------------------------------------------------------------------------

Variant::Variant(IDispatch* p) : vt_(VT_DISPATCH), obj_(static_cast<IUnknown*>(p)) {}
Variant::Variant(const ComPtr<IDispatch>& p) : Variant(p.get()) {}
Variant::Variant(IUnknown* p) : vt_(VT_UNKNOWN), obj_(p) {}
Variant::Variant(const ComPtr<IUnknown>& p) : Variant(p.get()) {}

HRESULT Variant::error() const {
  if (vt_ == VT_ERROR) return v_.err;
  if (vt_ == (VT_BYREF | VT_ERROR) && v_.ref) return static_cast<const ErrorCode*>(v_.ref)->value;
  if (vt_ == (VT_BYREF | VT_VARIANT) && v_.ref) return static_cast<const Variant*>(v_.ref)->error();
  throw BadVariantAccess();
}

const std::string& Variant::bstr() const {
  if (vt_ == VT_BSTR) return str_;
  if (vt_ == (VT_BYREF | VT_BSTR) && v_.ref) return *static_cast<const std::string*>(v_.ref);
  if (vt_ == (VT_BYREF | VT_VARIANT) && v_.ref) return static_cast<const Variant*>(v_.ref)->bstr();
  throw BadVariantAccess();
}

const ByteArray& Variant::bytes() const {
  if (vt_ == (VT_ARRAY | VT_UI1)) return bytes_;
  if (vt_ == (VT_BYREF | VT_ARRAY | VT_UI1) && v_.ref) return *static_cast<const ByteArray*>(v_.ref);
  if (vt_ == (VT_BYREF | VT_VARIANT) && v_.ref) return static_cast<const Variant*>(v_.ref)->bytes();
  throw BadVariantAccess();
}

IDispatch* Variant::dispatch() const {
  if (vt_ == VT_DISPATCH) return static_cast<IDispatch*>(obj_.get());
  if (vt_ == (VT_BYREF | VT_DISPATCH) && v_.ref)
    return static_cast<const ComPtr<IDispatch>*>(v_.ref)->get();
  if (vt_ == (VT_BYREF | VT_VARIANT) && v_.ref) return static_cast<const Variant*>(v_.ref)->dispatch();
  throw BadVariantAccess();
}

IUnknown* Variant::unknown() const {
  if (vt_ == VT_UNKNOWN || vt_ == VT_DISPATCH) return obj_.get();
  if (vt_ == (VT_BYREF | VT_UNKNOWN) && v_.ref) return static_cast<const ComPtr<IUnknown>*>(v_.ref)->get();
  if (vt_ == (VT_BYREF | VT_DISPATCH) && v_.ref) return dispatch();
  if (vt_ == (VT_BYREF | VT_VARIANT) && v_.ref) return static_cast<const Variant*>(v_.ref)->unknown();
  throw BadVariantAccess();
}

Variant Variant::dereferenced() const {
  if (!isByRef()) return *this;
  if (!v_.ref) return Variant();
  const VARTYPE base = baseType();
  const void* r = v_.ref;
  switch (base) {
    case VT_I1: return Variant(*static_cast<const int8_t*>(r));
    case VT_UI1: return Variant(*static_cast<const uint8_t*>(r));
    case VT_I2: return Variant(*static_cast<const int16_t*>(r));
    case VT_UI2: return Variant(*static_cast<const uint16_t*>(r));
    case VT_I4: return Variant(*static_cast<const int32_t*>(r));
    case VT_UI4: return Variant(*static_cast<const uint32_t*>(r));
    case VT_I8: return Variant(static_cast<long long>(*static_cast<const int64_t*>(r)));
    case VT_UI8: return Variant(static_cast<unsigned long long>(*static_cast<const uint64_t*>(r)));
    case VT_R4: return Variant(*static_cast<const float*>(r));
    case VT_R8: return Variant(*static_cast<const double*>(r));
    case VT_BOOL: return Variant(*static_cast<const bool*>(r));
    case VT_DATE: return Variant(*static_cast<const Date*>(r));
    case VT_ERROR: return Variant(*static_cast<const ErrorCode*>(r));
    case VT_BSTR: return Variant(*static_cast<const std::string*>(r));
    case VT_ARRAY | VT_UI1: return Variant(*static_cast<const ByteArray*>(r));
    case VT_DISPATCH: return Variant(*static_cast<const ComPtr<IDispatch>*>(r));
    case VT_UNKNOWN: return Variant(*static_cast<const ComPtr<IUnknown>*>(r));
    case VT_VARIANT: return static_cast<const Variant*>(r)->dereferenced();
    default: return Variant();
  }
}

bool operator==(const Variant& a, const Variant& b) {
  if (a.vt_ != b.vt_) return false;
  if (a.isByRef()) return a.v_.ref == b.v_.ref;
  switch (a.vt_) {
    case VT_EMPTY:
    case VT_NULL: return true;
    case VT_I1: return a.v_.i1 == b.v_.i1;
    case VT_UI1: return a.v_.ui1 == b.v_.ui1;
    case VT_I2: return a.v_.i2 == b.v_.i2;
    case VT_UI2: return a.v_.ui2 == b.v_.ui2;
    case VT_I4: return a.v_.i4 == b.v_.i4;
    case VT_UI4: return a.v_.ui4 == b.v_.ui4;
    case VT_I8: return a.v_.i8 == b.v_.i8;
    case VT_UI8: return a.v_.ui8 == b.v_.ui8;
    case VT_R4: return a.v_.r4 == b.v_.r4;
    case VT_R8:
    case VT_DATE: return a.v_.r8 == b.v_.r8;
    case VT_BOOL: return a.v_.b == b.v_.b;
    case VT_ERROR: return a.v_.err == b.v_.err;
    case VT_BSTR: return a.str_ == b.str_;
    case VT_ARRAY | VT_UI1: return a.bytes_ == b.bytes_;
    case VT_DISPATCH:
    case VT_UNKNOWN: return a.obj_ == b.obj_;
    default: return false;
  }
}

// ---- Coercion ---------------------------------------------------------------------------------

namespace {

struct Number {
  enum Kind { Signed, Unsigned, Real } kind = Signed;
  int64_t s = 0;
  uint64_t u = 0;
  long double r = 0;
  long double value() const {
    return kind == Signed ? static_cast<long double>(s)
                          : kind == Unsigned ? static_cast<long double>(u) : r;
  }
};

Number signedNumber(int64_t v) { return Number{Number::Signed, v, 0, 0}; }
Number unsignedNumber(uint64_t v) { return Number{Number::Unsigned, 0, v, 0}; }
Number realNumber(long double v) { return Number{Number::Real, 0, 0, v}; }

HRESULT parseText(std::string_view text, Number& out) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  if (text.size() == 4 && strncasecmp(text.data(), "true", 4) == 0) {
    out = signedNumber(-1);
    return S_OK;
  }
  if (text.size() == 5 && strncasecmp(text.data(), "false", 5) == 0) {
    out = signedNumber(0);
    return S_OK;
  }
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return DISP_E_TYPEMISMATCH;
  const char* end = text.data() + text.size();
  int64_t s = 0;
  auto [p, ec] = std::from_chars(text.data(), end, s);
  if (ec == std::errc() && p == end) {
    out = signedNumber(s);
    return S_OK;
  }
  if (ec == std::errc::result_out_of_range && text.front() != '-') {
    uint64_t u = 0;
    auto [pu, ecu] = std::from_chars(text.data(), end, u);
    if (ecu == std::errc() && pu == end) {
      out = unsignedNumber(u);
      return S_OK;
    }
  }
  double d = 0;
  auto [pd, ecd] = std::from_chars(text.data(), end, d);
  if (ecd == std::errc::result_out_of_range) return DISP_E_OVERFLOW;
  if (ecd != std::errc() || pd != end || !std::isfinite(d)) return DISP_E_TYPEMISMATCH;
  out = realNumber(d);
  return S_OK;
}

HRESULT toNumber(const Variant& v, Number& out) {
  switch (v.vt()) {
    case VT_EMPTY: out = signedNumber(0); return S_OK;
    case VT_I1: out = signedNumber(v.i1()); return S_OK;
    case VT_I2: out = signedNumber(v.i2()); return S_OK;
    case VT_I4: out = signedNumber(v.i4()); return S_OK;
    case VT_I8: out = signedNumber(v.i8()); return S_OK;
    case VT_UI1: out = unsignedNumber(v.ui1()); return S_OK;
    case VT_UI2: out = unsignedNumber(v.ui2()); return S_OK;
    case VT_UI4: out = unsignedNumber(v.ui4()); return S_OK;
    case VT_UI8: out = unsignedNumber(v.ui8()); return S_OK;
    case VT_R4: out = realNumber(v.r4()); return S_OK;
    case VT_R8: out = realNumber(v.r8()); return S_OK;
    case VT_DATE: out = realNumber(v.date().value); return S_OK;
    case VT_BOOL: out = signedNumber(v.boolVal() ? -1 : 0); return S_OK;
    case VT_BSTR: return parseText(v.bstr(), out);
    default: return DISP_E_TYPEMISMATCH;
  }
}

template <class T>
HRESULT toInteger(const Number& n, T& out) {
  using L = std::numeric_limits<T>;
  switch (n.kind) {
    case Number::Signed:
      if (n.s < static_cast<int64_t>(L::min()) ||
          (n.s > 0 && static_cast<uint64_t>(n.s) > static_cast<uint64_t>(L::max())))
        return DISP_E_OVERFLOW;
      out = static_cast<T>(n.s);
      return S_OK;
    case Number::Unsigned:
      if (n.u > static_cast<uint64_t>(L::max())) return DISP_E_OVERFLOW;
      out = static_cast<T>(n.u);
      return S_OK;
    case Number::Real: {
      if (!std::isfinite(n.r)) return DISP_E_OVERFLOW;
      const long double r = std::nearbyint(n.r);  // halves to even
      if (r < static_cast<long double>(L::min()) || r > static_cast<long double>(L::max()))
        return DISP_E_OVERFLOW;
      out = static_cast<T>(r);
      return S_OK;
    }
  }
  return DISP_E_TYPEMISMATCH;
}

std::string numberText(const Variant& v) {
  char buf[64];
  std::to_chars_result r{};
  switch (v.vt()) {
    case VT_R4: r = std::to_chars(buf, buf + sizeof buf, v.r4()); break;
    case VT_R8: r = std::to_chars(buf, buf + sizeof buf, v.r8()); break;
    case VT_I1: r = std::to_chars(buf, buf + sizeof buf, static_cast<int>(v.i1())); break;
    case VT_I2: r = std::to_chars(buf, buf + sizeof buf, v.i2()); break;
    case VT_I4: r = std::to_chars(buf, buf + sizeof buf, v.i4()); break;
    case VT_I8: r = std::to_chars(buf, buf + sizeof buf, v.i8()); break;
    case VT_UI1: r = std::to_chars(buf, buf + sizeof buf, static_cast<unsigned>(v.ui1())); break;
    case VT_UI2: r = std::to_chars(buf, buf + sizeof buf, v.ui2()); break;
    case VT_UI4: r = std::to_chars(buf, buf + sizeof buf, v.ui4()); break;
    case VT_UI8: r = std::to_chars(buf, buf + sizeof buf, v.ui8()); break;
    default: return {};
  }
  return std::string(buf, r.ptr);
}

template <class T>
HRESULT storeInteger(const Number& n, Variant& dst) {
  T value{};
  if (const HRESULT hr = toInteger(n, value); failed(hr)) return hr;
  if constexpr (sizeof(T) == 8 && std::is_signed_v<T>) {
    dst = Variant(static_cast<long long>(value));
  } else if constexpr (sizeof(T) == 8) {
    dst = Variant(static_cast<unsigned long long>(value));
  } else {
    dst = Variant(value);
  }
  return S_OK;
}

}  // namespace

HRESULT changeType(Variant& dst, const Variant& source, VARTYPE to) {
  if (to & VT_BYREF) return DISP_E_BADVARTYPE;
  const Variant src = source.dereferenced();
  if (to == VT_VARIANT || src.vt() == to) {
    dst = src;
    return S_OK;
  }
  switch (to) {
    case VT_EMPTY:
      dst = Variant();
      return S_OK;
    case VT_BSTR:
      if (src.vt() == VT_EMPTY) {
        dst = Variant(std::string());
        return S_OK;
      }
      if (src.vt() == VT_BOOL) {
        dst = Variant(src.boolVal() ? "True" : "False");
        return S_OK;
      }
      if (std::string text = numberText(src); !text.empty()) {
        dst = Variant(std::move(text));
        return S_OK;
      }
      return DISP_E_TYPEMISMATCH;
    case VT_UNKNOWN:
      if (src.vt() != VT_DISPATCH) return DISP_E_TYPEMISMATCH;
      dst = Variant(src.unknown());
      return S_OK;
    case VT_DISPATCH: {
      if (src.vt() != VT_UNKNOWN) return DISP_E_TYPEMISMATCH;
      ComPtr<IDispatch> disp;
      if (src.unknown()) {
        if (failed(src.unknown()->QueryInterface(IID_IDispatch, disp.put())))
          return DISP_E_TYPEMISMATCH;
      }
      dst = Variant(disp);
      return S_OK;
    }
    default:
      break;
  }
  Number n;
  if (const HRESULT hr = toNumber(src, n); failed(hr)) return hr;
  switch (to) {
    case VT_I1: return storeInteger<int8_t>(n, dst);
    case VT_UI1: return storeInteger<uint8_t>(n, dst);
    case VT_I2: return storeInteger<int16_t>(n, dst);
    case VT_UI2: return storeInteger<uint16_t>(n, dst);
    case VT_I4: return storeInteger<int32_t>(n, dst);
    case VT_UI4: return storeInteger<uint32_t>(n, dst);
    case VT_I8: return storeInteger<int64_t>(n, dst);
    case VT_UI8: return storeInteger<uint64_t>(n, dst);
    case VT_BOOL:
      dst = Variant(n.value() != 0);
      return S_OK;
    case VT_R4: {
      const long double v = n.value();
      if (std::fabs(v) > FLT_MAX) return DISP_E_OVERFLOW;
      dst = Variant(static_cast<float>(v));
      return S_OK;
    }
    case VT_R8:
      dst = Variant(static_cast<double>(n.value()));
      return S_OK;
    case VT_DATE:
      if (src.vt() == VT_BSTR) return DISP_E_TYPEMISMATCH;  // texts are not parsed as dates
      dst = Variant(Date{static_cast<double>(n.value())});
      return S_OK;
    default:
      return DISP_E_TYPEMISMATCH;
  }
}

}  // namespace platform::com
