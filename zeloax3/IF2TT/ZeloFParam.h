#pragma once
// The camera parameter value that crosses the whole control: a parameter id (FuncID), one typed
// value (none, boolean, long, short, text, 64-bit or range), the status word (-1 new; -2, -3
// or -4 in a pending inquiry, set or control request; else the camera's status), the sequence
// word that pairs a request with its reply (-1 not numbered yet, 0 no reply awaited) and the
// tick count when it was made. It carries no node.
//
// Texts are shared between copies by reference count (atomically, so copies may live on other
// threads); writing a text gives the writer its own storage. Only the field that `type` names
// is read through the typed accessors, which throw ZeloParamError for another type.

#include <cstdint>
#include <memory>
#include <string>

#include "ulvolib/Utility/ulvoException.h"
#include "zeloax3/IF2TT/Range.h"
#include "zeloax3/Util/Tick.h"

namespace zeloax3 {

using ulvo::ulvoException;
using RangeL = Range<std::int32_t>;

// Value types.
enum ZeloValueType : std::int32_t {
  ZFP_NONE = 0,
  ZFP_BOOL = 1,
  ZFP_LONG = 2,
  ZFP_SHORT = 3,
  ZFP_TEXT = 4,
  ZFP_QUAD = 5,
  ZFP_RANGE = 6,
};

// Status words of pending requests.
inline constexpr std::int32_t kStatusNew = -1;
inline constexpr std::int32_t kStatusInquiry = -2;
inline constexpr std::int32_t kStatusSet = -3;
inline constexpr std::int32_t kStatusControl = -4;

class ZeloParamException : public ulvoException {
 public:
  using ulvoException::ulvoException;
};

// "ZeloParamError": a value of another type, or a parameter id the catalogue does not hold.
// Code 0; the value is the calling thread's last system error.
class ZeloParamError : public ZeloParamException {
 public:
  ZeloParamError(const char* file, int line);
};

// "TT-Command responce parameter count mismatch": a reply with another number of parameters.
class ZeloParamCountMismatch : public ZeloParamException {
 public:
  ZeloParamCountMismatch(const char* file, int line, int parameterId);
};

// A text shared by reference count.
class ZeloText {
 public:
  ZeloText() = default;
  ZeloText(std::string text) { Assign(std::move(text)); }  // NOLINT: a text converts
  ZeloText(const char* text) { Assign(text ? std::string(text) : std::string()); }  // NOLINT

  const std::string& str() const { return storage_ ? *storage_ : Empty(); }
  bool empty() const { return str().empty(); }
  // Its own storage for a new text.
  void Assign(std::string text) {
    storage_ = text.empty() ? nullptr : std::make_shared<const std::string>(std::move(text));
  }
  bool SharesStorageWith(const ZeloText& other) const {
    return storage_ != nullptr && storage_ == other.storage_;
  }
  bool operator==(const ZeloText& other) const { return str() == other.str(); }

 private:
  static const std::string& Empty();
  std::shared_ptr<const std::string> storage_;
};

class ZeloFuncParam {
 public:
  // The empty slot of a container: type 0, id 0, status -1, sequence -1.
  ZeloFuncParam() = default;
  ZeloFuncParam(std::int32_t type, std::int32_t funcId, std::int32_t status,
                std::int32_t sequence = -1)
      : type(type), funcId(funcId), status(status), sequence(sequence), timeStamp(GetTickCount()) {}
  // Copies every field and shares the texts; throws RangeL::illegal when the source's range is
  // illegal.
  ZeloFuncParam(const ZeloFuncParam&) = default;
  // Copies every field (the type included) without the range test.
  ZeloFuncParam& operator=(const ZeloFuncParam&) = default;
  void CopyFrom(const ZeloFuncParam& other) { *this = other; }
  virtual ~ZeloFuncParam() = default;

  std::int32_t GetBool() const;  // the stored number: 2 stays 2
  std::int32_t GetLong() const;
  std::int16_t GetShort() const;
  const std::string& GetString() const;
  const ZeloText& GetText() const;
  std::int64_t GetQuad() const;
  const RangeL& GetRange() const;
  std::int32_t GetBoolValue() const;

  void SetBool(std::int32_t value);
  void SetLong(std::int32_t value);
  void SetShort(std::int32_t value);  // the low 16 bits
  void SetString(const ZeloText& text);  // shares the storage
  void SetString(const char* text);      // copies; none gives the empty text
  void SetString(const std::string& text);
  void SetQuad(std::int64_t value);
  void SetRange(const RangeL& range);  // without the legality test
  void SetRange(std::int32_t begin, std::int32_t end);

  // Copies only the value of the source's type through its getter and this value's setter of
  // that type (ZeloParamError when this value has another type); type 0 copies nothing.
  void AssignValue(const ZeloFuncParam& source);

  std::int32_t type = ZFP_NONE;
  std::int32_t funcId = 0;
  std::int32_t status = kStatusNew;
  std::int32_t sequence = -1;
  std::uint32_t timeStamp = 0;
  std::int16_t index = 0;  // block or segment number, warning code, item number
  std::int32_t boolValue = 0;
  std::int32_t longValue = -1;
  std::int16_t shortValue = -1;
  ZeloText text;
  ZeloText text2;
  std::int64_t quadValue = -1;
  RangeL range{0, 0};
  // A download's progress into the caller's buffers: the address of the block record just
  // filled (a ZeloBdpParam), pointer-sized; 0 otherwise.
  std::intptr_t block = 0;
};

class ZeloFuncParamN : public ZeloFuncParam {
 public:
  explicit ZeloFuncParamN(std::int32_t funcId, std::int32_t status = kStatusNew,
                          std::int32_t sequence = -1)
      : ZeloFuncParam(ZFP_NONE, funcId, status, sequence) {}
};

class ZeloFuncParamB : public ZeloFuncParam {
 public:
  ZeloFuncParamB(std::int32_t funcId, std::int32_t value, std::int32_t status, std::int32_t sequence)
      : ZeloFuncParam(ZFP_BOOL, funcId, status) {
    SetBool(value);
    this->sequence = sequence;
  }
};

class ZeloFuncParamL : public ZeloFuncParam {
 public:
  ZeloFuncParamL(std::int32_t funcId, std::int32_t value, std::int32_t status, std::int32_t sequence)
      : ZeloFuncParam(ZFP_LONG, funcId, status) {
    SetLong(value);
    this->sequence = sequence;
  }
};

class ZeloFuncParamW : public ZeloFuncParam {
 public:
  // The value keeps the low 16 bits of the number.
  ZeloFuncParamW(std::int32_t funcId, std::int32_t value, std::int32_t status, std::int32_t sequence)
      : ZeloFuncParam(ZFP_SHORT, funcId, status) {
    SetShort(value);
    this->sequence = sequence;
  }
};

class ZeloFuncParamS : public ZeloFuncParam {
 public:
  ZeloFuncParamS(std::int32_t funcId, const ZeloText& text, std::int32_t status, std::int32_t sequence)
      : ZeloFuncParam(ZFP_TEXT, funcId, status) {
    SetString(text);
    this->sequence = sequence;
  }
  // No text gives the empty text.
  ZeloFuncParamS(std::int32_t funcId, const char* text, std::int32_t status, std::int32_t sequence)
      : ZeloFuncParam(ZFP_TEXT, funcId, status) {
    SetString(text);
    this->sequence = sequence;
  }
  ZeloFuncParamS(std::int32_t funcId, const std::string& text, std::int32_t status,
                 std::int32_t sequence)
      : ZeloFuncParam(ZFP_TEXT, funcId, status) {
    SetString(text);
    this->sequence = sequence;
  }
};

class ZeloFuncParamQ : public ZeloFuncParam {
 public:
  ZeloFuncParamQ(std::int32_t funcId, std::uint32_t low, std::uint32_t high, std::int32_t status,
                 std::int32_t sequence)
      : ZeloFuncParam(ZFP_QUAD, funcId, status) {
    SetQuad(static_cast<std::int64_t>((std::uint64_t{high} << 32) | low));
    this->sequence = sequence;
  }
  ZeloFuncParamQ(std::int32_t funcId, std::int64_t value, std::int32_t status, std::int32_t sequence)
      : ZeloFuncParam(ZFP_QUAD, funcId, status) {
    SetQuad(value);
    this->sequence = sequence;
  }
};

class ZeloFuncParamRange : public ZeloFuncParam {
 public:
  // The pair is stored without the legality test.
  ZeloFuncParamRange(std::int32_t funcId, std::int32_t begin, std::int32_t end, std::int32_t status,
                     std::int32_t sequence)
      : ZeloFuncParam(ZFP_RANGE, funcId, status) {
    SetRange(begin, end);
    this->sequence = sequence;
  }
};

// The value of a DrpError event: status 10016, the error type (16 bits) in shortValue, the
// error number in longValue and the message in text.
class ZeloFuncParamError : public ZeloFuncParam {
 public:
  static constexpr std::int32_t kStatusCameraError = 10016;
  ZeloFuncParamError(std::int16_t errorType, std::int32_t error, const std::string& message);
};

}  // namespace zeloax3
