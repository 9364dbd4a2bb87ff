#pragma once
// DispatchTable<T>: the member table of a dispatch interface (what a type library tells about
// it: dispatch id, name, kind, parameter types, result type) bound to the member functions of
// T, with the checks and coercions of a late-bound call.
//
//   static const DispatchTable<CJdPkvdFc>& members() {
//     static const auto table = DispatchTable<CJdPkvdFc>()
//         .method(1, "Open", &CJdPkvdFc::Open)                 // HRESULT Open(const std::string&)
//         .methodRet(5, "GetFrameCount", &CJdPkvdFc::GetFrameCount)  // HRESULT (int32_t* result)
//         .property(10, "SceneIndex", &CJdPkvdFc::get_SceneIndex, &CJdPkvdFc::put_SceneIndex);
//     return table;
//   }
//
// Parameter types of the bound functions decide the declared automation types: int8_t..uint64_t,
// float, double, bool, Date, ErrorCode by value; std::string (by value or const&) or
// std::string_view for VT_BSTR; const ByteArray& for VT_ARRAY|VT_UI1; IDispatch* and IUnknown*;
// const Variant& for any type; and a pointer to any of the value types (including Variant) for a
// parameter passed by reference (VT_BYREF). methodRet and property getters take their last
// pointer parameter as the call's result instead of an argument (interface pointers returned
// that way are adopted: the function hands over one reference).
//
// Invoke checks, in this order: the member exists with the requested kind
// (DISP_E_MEMBERNOTFOUND), the argument count (DISP_E_BADPARAMCOUNT), each argument's type,
// coercing by-value arguments to the declared type (DISP_E_TYPEMISMATCH or DISP_E_OVERFLOW, with
// the argument's index in argErr) and requiring exactly the declared type for references. A
// member that fails after setting the thread's error record (reportError) makes Invoke return
// DISP_E_EXCEPTION with the record in ExcepInfo. No standard C++ exception leaves Invoke: a
// member that throws std::bad_alloc fails with E_OUTOFMEMORY, one that throws another
// std::exception with E_FAIL (see boundary.h); the suite's own exception records pass through.

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include "platform/com/boundary.h"
#include "platform/com/dispatch.h"
#include "platform/com/error_info.h"
#include "platform/com/object.h"

namespace platform::com {

enum class MemberKind : DispatchFlags {
  Method = DISPATCH_METHOD,
  PropertyGet = DISPATCH_PROPERTYGET,
  PropertyPut = DISPATCH_PROPERTYPUT,
};

struct MemberInfo {
  DISPID id = DISPID_UNKNOWN;
  std::string name;
  MemberKind kind = MemberKind::Method;
  std::vector<VARTYPE> params;  // declared types, in declaration order
  VARTYPE result = VT_EMPTY;    // VT_EMPTY: no result
};

namespace detail {

// Looks up the member for a call and checks and converts its arguments into `converted`.
HRESULT prepareCall(const std::vector<const MemberInfo*>& candidates, DispatchFlags flags,
                    const DispParams& params, std::vector<Variant>& converted, unsigned* argErr,
                    size_t& chosen);
// Runs after the member returned `hr`: turns a reported error into DISP_E_EXCEPTION.
HRESULT finishCall(HRESULT hr, ExcepInfo* excep);
HRESULT lookupNames(const std::vector<MemberInfo>& members,
                    std::span<const std::string_view> names, std::span<DISPID> ids);

template <class P>
struct Arg;  // how a C++ parameter type is declared and read from a converted argument

template <class V>
  requires requires { VarTypeOf<V>::value; } && std::is_arithmetic_v<V>
struct Arg<V> {
  static constexpr VARTYPE vt = VarTypeOf<V>::value;
  static V get(const Variant& v) {
    if constexpr (std::is_same_v<V, bool>) return v.boolVal();
    else if constexpr (std::is_same_v<V, float>) return v.r4();
    else if constexpr (std::is_same_v<V, double>) return v.r8();
    else if constexpr (std::is_same_v<V, int8_t>) return v.i1();
    else if constexpr (std::is_same_v<V, uint8_t>) return v.ui1();
    else if constexpr (std::is_same_v<V, int16_t>) return v.i2();
    else if constexpr (std::is_same_v<V, uint16_t>) return v.ui2();
    else if constexpr (std::is_same_v<V, int32_t>) return v.i4();
    else if constexpr (std::is_same_v<V, uint32_t>) return v.ui4();
    else if constexpr (std::is_same_v<V, int64_t>) return v.i8();
    else return v.ui8();
  }
};
template <> struct Arg<Date> {
  static constexpr VARTYPE vt = VT_DATE;
  static Date get(const Variant& v) { return v.date(); }
};
template <> struct Arg<ErrorCode> {
  static constexpr VARTYPE vt = VT_ERROR;
  static ErrorCode get(const Variant& v) { return ErrorCode{v.error()}; }
};
template <> struct Arg<std::string> {
  static constexpr VARTYPE vt = VT_BSTR;
  static const std::string& get(const Variant& v) { return v.bstr(); }
};
template <> struct Arg<const std::string&> : Arg<std::string> {};
template <> struct Arg<std::string_view> : Arg<std::string> {};
template <> struct Arg<const ByteArray&> {
  static constexpr VARTYPE vt = VT_ARRAY | VT_UI1;
  static const ByteArray& get(const Variant& v) { return v.bytes(); }
};
template <> struct Arg<const Variant&> {
  static constexpr VARTYPE vt = VT_VARIANT;
  static const Variant& get(const Variant& v) { return v; }
};
template <> struct Arg<Variant> : Arg<const Variant&> {};
template <> struct Arg<IDispatch*> {
  static constexpr VARTYPE vt = VT_DISPATCH;
  static IDispatch* get(const Variant& v) { return v.dispatch(); }
};
template <> struct Arg<IUnknown*> {
  static constexpr VARTYPE vt = VT_UNKNOWN;
  static IUnknown* get(const Variant& v) { return v.unknown(); }
};
template <class V>
  requires requires { VarTypeOf<V>::value; }
struct Arg<V*> {
  static constexpr VARTYPE vt = VT_BYREF | VarTypeOf<V>::value;
  static V* get(const Variant& v) { return v.ref<V>(); }
};

// A result handed back through the last pointer parameter.
template <class R>
Variant toResult(R& value) {
  if constexpr (std::is_same_v<R, IDispatch*> || std::is_same_v<R, IUnknown*>) {
    Variant v(value);
    if (value) value->Release();  // the function handed over its reference
    return v;
  } else if constexpr (std::is_same_v<R, int64_t>) {
    return Variant(static_cast<long long>(value));
  } else if constexpr (std::is_same_v<R, uint64_t>) {
    return Variant(static_cast<unsigned long long>(value));
  } else {
    return Variant(value);
  }
}
template <class R>
constexpr VARTYPE resultType() {
  if constexpr (std::is_same_v<R, IDispatch*>) return VT_DISPATCH;
  else if constexpr (std::is_same_v<R, IUnknown*>) return VT_UNKNOWN;
  else return VarTypeOf<R>::value;
}

}  // namespace detail

template <class T>
class DispatchTable {
 public:
  // A member with converted arguments (declared order) and the result to fill (never null).
  using Call = std::function<HRESULT(T& self, std::vector<Variant>& args, Variant& result)>;

  // HRESULT (T::*)(Params...): every parameter is an argument; no result.
  template <class... P>
  DispatchTable& method(DISPID id, std::string name, HRESULT (T::*fn)(P...)) {
    return bind<false>(id, std::move(name), MemberKind::Method, fn);
  }
  // HRESULT (T::*)(Params..., R* result): the last parameter receives the result.
  template <class... P>
  DispatchTable& methodRet(DISPID id, std::string name, HRESULT (T::*fn)(P...)) {
    return bind<true>(id, std::move(name), MemberKind::Method, fn);
  }
  // HRESULT (T::*)([index params...,] R* value)
  template <class... P>
  DispatchTable& propGet(DISPID id, std::string name, HRESULT (T::*fn)(P...)) {
    return bind<true>(id, std::move(name), MemberKind::PropertyGet, fn);
  }
  // HRESULT (T::*)([index params...,] V value)
  template <class... P>
  DispatchTable& propPut(DISPID id, std::string name, HRESULT (T::*fn)(P...)) {
    return bind<false>(id, std::move(name), MemberKind::PropertyPut, fn);
  }
  template <class G, class S>
  DispatchTable& property(DISPID id, const std::string& name, G get, S put) {
    propGet(id, name, get);
    return propPut(id, name, put);
  }
  // A member written by hand: declared parameter and result types and a call.
  DispatchTable& custom(DISPID id, std::string name, MemberKind kind, std::vector<VARTYPE> params,
                        VARTYPE result, Call call) {
    members_.push_back({id, std::move(name), kind, std::move(params), result});
    calls_.push_back(std::move(call));
    return *this;
  }

  const std::vector<MemberInfo>& members() const { return members_; }

  HRESULT getIDsOfNames(std::span<const std::string_view> names, std::span<DISPID> ids) const {
    return detail::lookupNames(members_, names, ids);
  }

  HRESULT invoke(T& self, DISPID id, DispatchFlags flags, DispParams& params, Variant* result,
                 ExcepInfo* excep, unsigned* argErr) const {
    std::vector<const MemberInfo*> candidates;
    std::vector<size_t> indices;
    for (size_t i = 0; i < members_.size(); ++i) {
      if (members_[i].id == id) {
        candidates.push_back(&members_[i]);
        indices.push_back(i);
      }
    }
    std::vector<Variant> args;
    size_t chosen = 0;
    if (const HRESULT hr = detail::prepareCall(candidates, flags, params, args, argErr, chosen);
        failed(hr))
      return hr;
    clearErrorInfo();
    Variant value;
    const HRESULT hr = atBoundary([&] { return calls_[indices[chosen]](self, args, value); });
    if (succeeded(hr) && result) *result = std::move(value);
    return detail::finishCall(hr, excep);
  }

 private:
  template <bool WithResult, class... P>
  DispatchTable& bind(DISPID id, std::string name, MemberKind kind, HRESULT (T::*fn)(P...)) {
    using Params = std::tuple<P...>;
    constexpr size_t kArgs = sizeof...(P) - (WithResult ? 1 : 0);
    MemberInfo info{id, std::move(name), kind, {}, VT_EMPTY};
    declare<Params>(info.params, std::make_index_sequence<kArgs>());
    if constexpr (WithResult) {
      static_assert(sizeof...(P) > 0, "the result needs a pointer parameter");
      using Last = std::tuple_element_t<sizeof...(P) - 1, Params>;
      static_assert(std::is_pointer_v<Last>, "the last parameter must be a pointer");
      info.result = detail::resultType<std::remove_pointer_t<Last>>();
    }
    members_.push_back(std::move(info));
    calls_.push_back([fn](T& self, std::vector<Variant>& args, Variant& result) -> HRESULT {
      return call<WithResult, Params>(self, fn, args, result, std::make_index_sequence<kArgs>());
    });
    return *this;
  }

  template <class Params, size_t... I>
  static void declare(std::vector<VARTYPE>& out, std::index_sequence<I...>) {
    (out.push_back(detail::Arg<std::tuple_element_t<I, Params>>::vt), ...);
  }

  template <bool WithResult, class Params, class Fn, size_t... I>
  static HRESULT call(T& self, Fn fn, std::vector<Variant>& args, Variant& result,
                      std::index_sequence<I...>) {
    if constexpr (WithResult) {
      using R = std::remove_pointer_t<std::tuple_element_t<sizeof...(I), Params>>;
      R value{};
      const HRESULT hr =
          (self.*fn)(detail::Arg<std::tuple_element_t<I, Params>>::get(args[I])..., &value);
      if (succeeded(hr)) result = detail::toResult(value);
      return hr;
    } else {
      return (self.*fn)(detail::Arg<std::tuple_element_t<I, Params>>::get(args[I])...);
    }
  }

  std::vector<MemberInfo> members_;
  std::vector<Call> calls_;
};

// IDispatch of T from its table: T provides `static const DispatchTable<T>& members()`.
// Derive as `class C : public DispatchObject<C, IMyDual, ...>`.
template <class Derived, class... Interfaces>
class DispatchObject : public Object<Derived, Interfaces...> {
 public:
  HRESULT GetIDsOfNames(std::span<const std::string_view> names, std::span<DISPID> ids) override {
    return Derived::members().getIDsOfNames(names, ids);
  }
  HRESULT Invoke(DISPID id, DispatchFlags flags, DispParams& params, Variant* result,
                 ExcepInfo* excep, unsigned* argErr) override {
    return Derived::members().invoke(static_cast<Derived&>(*this), id, flags, params, result,
                                     excep, argErr);
  }
};

}  // namespace platform::com
