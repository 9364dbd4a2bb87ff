#pragma once
// Result codes of the component-object layer. The values are those every server and client of
// the suite already exchanges, so a code can be logged, compared or handed on unchanged.

#include <cstdint>
#include <string>

namespace platform::com {

using HRESULT = int32_t;

constexpr HRESULT makeHresult(uint32_t value) { return static_cast<HRESULT>(value); }
constexpr bool succeeded(HRESULT hr) { return hr >= 0; }
constexpr bool failed(HRESULT hr) { return hr < 0; }

// General.
inline constexpr HRESULT S_OK = 0;
inline constexpr HRESULT S_FALSE = 1;
inline constexpr HRESULT E_NOTIMPL = makeHresult(0x80004001);
inline constexpr HRESULT E_NOINTERFACE = makeHresult(0x80004002);
inline constexpr HRESULT E_POINTER = makeHresult(0x80004003);
inline constexpr HRESULT E_ABORT = makeHresult(0x80004004);
inline constexpr HRESULT E_FAIL = makeHresult(0x80004005);
inline constexpr HRESULT E_UNEXPECTED = makeHresult(0x8000FFFF);
inline constexpr HRESULT E_ACCESSDENIED = makeHresult(0x80070005);
inline constexpr HRESULT E_HANDLE = makeHresult(0x80070006);
inline constexpr HRESULT E_OUTOFMEMORY = makeHresult(0x8007000E);
inline constexpr HRESULT E_INVALIDARG = makeHresult(0x80070057);

// Class objects, class lookup and server libraries.
inline constexpr HRESULT CLASS_E_NOAGGREGATION = makeHresult(0x80040110);
inline constexpr HRESULT CLASS_E_CLASSNOTAVAILABLE = makeHresult(0x80040111);
inline constexpr HRESULT REGDB_E_READREGDB = makeHresult(0x80040150);
inline constexpr HRESULT REGDB_E_WRITEREGDB = makeHresult(0x80040151);
inline constexpr HRESULT REGDB_E_CLASSNOTREG = makeHresult(0x80040154);
inline constexpr HRESULT CO_E_CLASSSTRING = makeHresult(0x800401F3);    // unknown ProgID or bad CLSID text
inline constexpr HRESULT CO_E_DLLNOTFOUND = makeHresult(0x800401F8);    // server library cannot be loaded
inline constexpr HRESULT CO_E_ERRORINDLL = makeHresult(0x800401F9);     // server library lacks its entry points
inline constexpr HRESULT SELFREG_E_TYPELIB = makeHresult(0x80040200);
inline constexpr HRESULT SELFREG_E_CLASS = makeHresult(0x80040201);

// Connection points.
inline constexpr HRESULT CONNECT_E_NOCONNECTION = makeHresult(0x80040200);
inline constexpr HRESULT CONNECT_E_ADVISELIMIT = makeHresult(0x80040201);
inline constexpr HRESULT CONNECT_E_CANNOTCONNECT = makeHresult(0x80040202);
inline constexpr HRESULT CONNECT_E_OVERRIDDEN = makeHresult(0x80040203);

// Dispatch.
inline constexpr HRESULT DISP_E_UNKNOWNINTERFACE = makeHresult(0x80020001);
inline constexpr HRESULT DISP_E_MEMBERNOTFOUND = makeHresult(0x80020003);
inline constexpr HRESULT DISP_E_PARAMNOTFOUND = makeHresult(0x80020004);
inline constexpr HRESULT DISP_E_TYPEMISMATCH = makeHresult(0x80020005);
inline constexpr HRESULT DISP_E_UNKNOWNNAME = makeHresult(0x80020006);
inline constexpr HRESULT DISP_E_NONAMEDARGS = makeHresult(0x80020007);
inline constexpr HRESULT DISP_E_BADVARTYPE = makeHresult(0x80020008);
inline constexpr HRESULT DISP_E_EXCEPTION = makeHresult(0x80020009);
inline constexpr HRESULT DISP_E_OVERFLOW = makeHresult(0x8002000A);
inline constexpr HRESULT DISP_E_BADINDEX = makeHresult(0x8002000B);
inline constexpr HRESULT DISP_E_BADPARAMCOUNT = makeHresult(0x8002000E);
inline constexpr HRESULT DISP_E_PARAMNOTOPTIONAL = makeHresult(0x8002000F);

// Name of a code ("E_FAIL", "DISP_E_TYPEMISMATCH"), or "0x%08X" for a code without one.
// Codes that share a value (CONNECT_E_* and SELFREG_E_*) are named by their connection meaning.
std::string hresultName(HRESULT hr);

}  // namespace platform::com
