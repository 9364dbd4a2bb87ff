#pragma once
// Typed parameter values of tt commands: decimal (ttDecVal), $-hexadecimal (ttHexVal), text
// (ttStr) and a text out of a selection list (ttSel).

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "ulvolib/Utility/ulvoException.h"
#include "common/ttdb/Range.h"

namespace ttdb {

class ttError : public ulvo::ulvoException {
 public:
  ttError(const char* source, int line, std::string text)
      : ulvoException(source, line, 0, 0, std::move(text)) {}
};
// A text that is no tt command.
class ttCmdBadFormat : public ttError {
 public:
  using ttError::ttError;
};
// A value asked for as another type than the parameter holds.
class ttParamillegalFomat : public ttError {
 public:
  using ttError::ttError;
};
class ttParamOutofrange : public ttError {
 public:
  using ttError::ttError;
};
class ttParamillegalRange : public ttError {
 public:
  using ttError::ttError;
};
class ttcv3db_record_illegal : public ttError {
 public:
  using ttError::ttError;
};
// A text longer than the limit of its parameter.
class ttParamLimitLen : public ttError {
 public:
  using ttError::ttError;
};

// The texts of the value errors and of the load, and the length limit of text values. The
// camera servers keep the defaults; a program that checks values for its user (the command-file
// tools) puts its own texts in at start-up.
struct ttSettings {
  // Head of a value out of its range or list; a detail ":value->..." may follow.
  std::string outOfRange = "tt param out of range ";
  // Head of a text longer than its limit; ": len :[ n ] > limit len[ m ]" follows.
  std::string limitLen = "tt param limit len ";
  // Head of a refused range; ":lowest - highest" follows.
  std::string illegalRange = "tt param illegal range ";
  // Between the key and the command file's name in "cannot found <key>into ttcmd.csv".
  std::string cannotFoundInto = "into ";
};
const ttSettings& GetSettings();
void SetSettings(ttSettings settings);

// The value errors with their texts (head from the settings).
ttParamOutofrange MakeOutOfRange(const char* source, int line);
ttParamOutofrange MakeOutOfRange(const char* source, int line, int64_t value, int64_t lowest, int64_t highest);
ttParamOutofrange MakeOutOfRange(const char* source, int line, const std::string& value,
                                 const std::vector<std::string>& list);
// The head followed by a detail of the caller's own form.
ttParamOutofrange MakeOutOfRangeText(const char* source, int line, const std::string& detail);
ttParamLimitLen MakeLimitLen(const char* source, int line, int length, int limit);
ttParamillegalRange MakeIllegalRange(const char* source, int line, int64_t lowest, int64_t highest);
ttParamillegalRange MakeIllegalRangeHex(const char* source, int line, uint64_t lowest, uint64_t highest);

// True when the value lies below the lowest or above the highest value.
inline bool IsOutsideRange(uint64_t value, uint64_t lowest, uint64_t highest) {
  return value < lowest || value > highest;
}

class ttParam {
 public:
  virtual ~ttParam() = default;
  virtual const char* TypeName() const = 0;
  virtual bool IsValidText(const std::string& text) const = 0;
  // Takes a protocol token; false (value unchanged) when it is not valid.
  virtual bool SetText(const std::string& token) = 0;
  // Appends the value as a token (led by a blank).
  virtual void Write(std::ostream& out) const = 0;
  virtual void SetInt64(int64_t value) = 0;
  virtual void SetUInt64(uint64_t value) = 0;
  virtual void SetULong(uint32_t value) = 0;
  virtual void SetLong(int32_t value) = 0;
  virtual void SetValueText(const std::string& text) = 0;
  virtual void Dump(std::ostream& out) const;
  virtual std::string GetValueText() const;
  virtual int64_t GetInt64() const;
  virtual uint64_t GetUInt64() const;
  virtual std::unique_ptr<ttParam> Clone() const = 0;

 protected:
  [[noreturn]] void WrongType(const char* type) const;
};

class ttDecVal : public ttParam {
 public:
  const char* TypeName() const override { return "DEC"; }
  bool IsValidText(const std::string& text) const override;
  bool SetText(const std::string& token) override;
  void Write(std::ostream& out) const override;
  void SetInt64(int64_t value) override;
  void SetUInt64(uint64_t) override { WrongType("unsinged __int64 Type"); }
  void SetULong(uint32_t value) override;
  void SetLong(int32_t value) override;
  void SetValueText(const std::string&) override { WrongType("char Type"); }
  void Dump(std::ostream& out) const override;
  int64_t GetInt64() const override { return value; }
  uint64_t GetUInt64() const override { return static_cast<uint64_t>(value); }
  std::unique_ptr<ttParam> Clone() const override { return std::make_unique<ttDecVal>(*this); }

  // Rejects a minimum above the maximum unless the pair is (0, -1).
  void SetRange(int64_t minimum, int64_t maximum);
  // Rejects a minimum above the maximum unless the minimum is 0.
  void SetURange(uint64_t minimum, uint64_t maximum);

  int64_t smin = 0, smax = 0;
  uint64_t umin = 0, umax = 0;
  int64_t value = 0;

 private:
  void Check(int64_t v) const;
};

class ttHexVal : public ttParam {
 public:
  const char* TypeName() const override { return "HEX"; }
  bool IsValidText(const std::string& text) const override;
  bool SetText(const std::string& token) override;
  void Write(std::ostream& out) const override;
  void SetInt64(int64_t) override { WrongType("__int64 Type"); }
  void SetUInt64(uint64_t value) override;
  void SetULong(uint32_t value) override { SetUInt64(value); }
  void SetLong(int32_t) override { WrongType("LONG Type"); }
  void SetValueText(const std::string&) override { WrongType("char Type"); }
  void Dump(std::ostream& out) const override;
  int64_t GetInt64() const override { return static_cast<int64_t>(value); }
  uint64_t GetUInt64() const override { return value; }
  std::unique_ptr<ttParam> Clone() const override { return std::make_unique<ttHexVal>(*this); }

  void SetRange(uint64_t minimum, uint64_t maximum);

  uint64_t min = 0, max = 0;
  uint64_t value = 0;
};

class ttStr : public ttParam {
 public:
  ttStr() = default;
  explicit ttStr(std::string text) : text(std::move(text)) {}
  const char* TypeName() const override { return "TEXT"; }
  bool IsValidText(const std::string& text) const override;
  bool SetText(const std::string& token) override;
  void Write(std::ostream& out) const override;
  void SetInt64(int64_t) override { WrongType("__int64 Type"); }
  void SetUInt64(uint64_t) override { WrongType("unsinged __int64 Type"); }
  void SetULong(uint32_t) override { WrongType("ULONG Type"); }
  void SetLong(int32_t) override { WrongType("LONG Type"); }
  // Throws ttParamLimitLen, keeping the old text, when the limit is set and the text is longer.
  void SetValueText(const std::string& value) override;
  void Dump(std::ostream& out) const override;
  std::string GetValueText() const override { return text; }
  std::unique_ptr<ttParam> Clone() const override { return std::make_unique<ttStr>(*this); }

  std::string text;
  int limit = -1;  // the longest text taken, in characters; -1 for none
};

class ttSel : public ttStr {
 public:
  const char* TypeName() const override { return "SEL"; }
  bool IsValidText(const std::string& text) const override;
  bool SetText(const std::string& token) override;
  void SetValueText(const std::string& value) override;
  std::unique_ptr<ttParam> Clone() const override { return std::make_unique<ttSel>(*this); }

  // The selections from a list text (separated by the byte 0x1D, blanks skipped).
  void SetSelections(const std::string& list);

  std::vector<std::string> selections;
};

// A decimal (optional sign, digits to the first other character) or, with a leading '$', a
// hexadecimal number of up to 64 bits; 0 without digits.
int64_t ReadTokenNumber(const std::string& token);

}  // namespace ttdb
