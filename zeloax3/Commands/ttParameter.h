#pragma once
// The typed values of tt command parameters: a signed decimal number (ttDecVal), an unsigned
// hexadecimal number (ttHexVal), a quoted text (ttStr) and a text restricted to a list of
// choices (ttSel). The command database keeps one value per parameter of a command as a
// template with its limits; the command writer writes the values into command text; the text
// parser makes new values from the parameter tokens of a reply.
//
// A refused operation throws one of the three exceptions below and leaves the value as it was;
// SetFromText throws nothing (a text of the wrong form leaves the value unchanged).

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "ulvolib/Utility/ulvoException.h"

namespace zeloax3 {

using ulvo::ulvoException;

// "tt param illegal format ": an operation the kind does not have, or a text a container
// supplies that could break out of its quotes.
class ttParamillegalFomat : public ulvoException {
 public:
  explicit ttParamillegalFomat(int line);
};
// "tt param illegal range ": limits in the wrong order.
class ttParamillegalRange : public ulvoException {
 public:
  explicit ttParamillegalRange(int line);
};
// "tt param out of range ": a value outside the limits, or a word not in the list.
class ttParamOutofrange : public ulvoException {
 public:
  explicit ttParamOutofrange(int line);
};

class ttParam {
 public:
  virtual ~ttParam() = default;
  // "DEC", "HEX", "TEXT" or "SEL".
  virtual const char* TypeName() const = 0;
  // Whether a text has the kind's text form.
  virtual bool IsValidText(const std::string& text) const = 0;
  // Takes the value from its text form; a text of another form changes nothing.
  virtual void SetFromText(const std::string& text) = 0;
  // One blank and the text form of the value.
  virtual void WriteText(std::ostream& out) const = 0;
  virtual void SetInt64(std::int64_t value) = 0;
  virtual void SetULong(std::uint32_t value) = 0;
  virtual void SetLong(std::int32_t value) = 0;
  virtual void SetString(const std::string& text) = 0;
  // "    Type\t= <kind>\n", and the value line of the kinds.
  virtual void Dump(std::ostream& out) const;
  // A copy of the text of a text kind; ttParamillegalFomat for the number kinds.
  virtual std::string GetValueText() const;
  // A copy of the value with its kind, limits and list (a per-call copy of a template).
  virtual std::unique_ptr<ttParam> Clone() const = 0;
};

class ttDecVal : public ttParam {
 public:
  ttDecVal() = default;
  // From a token: limits 0 and 0, value 0, then SetFromText.
  explicit ttDecVal(const std::string& token);

  const char* TypeName() const override { return "DEC"; }
  std::unique_ptr<ttParam> Clone() const override { return std::make_unique<ttDecVal>(*this); }
  // A digit, "+" or "-", then digits only (a lone sign passes; an empty text fails).
  bool IsValidText(const std::string& text) const override;
  // One leading sign is taken off; the rest must pass IsValidText and is read as a signed
  // 64-bit number (saturating) times the sign. No limit test.
  void SetFromText(const std::string& text) override;
  void WriteText(std::ostream& out) const override;
  void SetInt64(std::int64_t v) override { SetValue(v); }
  void SetULong(std::uint32_t v) override;
  void SetLong(std::int32_t v) override { SetValue(v); }
  void SetString(const std::string& text) override;
  void Dump(std::ostream& out) const override;

  // The pair (0, -1) is taken as it is (and then refuses every value); otherwise a lower limit
  // above the upper one throws ttParamillegalRange.
  void SetRange(std::int64_t lower, std::int64_t upper);
  // Stores and returns a value within the limits, else throws ttParamOutofrange.
  std::int64_t SetValue(std::int64_t v);

  std::int64_t lower = 0;
  std::int64_t upper = 0;
  std::int64_t value = 0;
};

class ttHexVal : public ttParam {
 public:
  ttHexVal() = default;
  // From a token: limits 0 and 0, value 0, then SetFromText.
  explicit ttHexVal(const std::string& token);

  const char* TypeName() const override { return "HEX"; }
  std::unique_ptr<ttParam> Clone() const override { return std::make_unique<ttHexVal>(*this); }
  // "$" then hexadecimal digits of either case ("$" alone passes).
  bool IsValidText(const std::string& text) const override;
  void SetFromText(const std::string& text) override;
  // A blank, "$" and lower-case digits without leading zeros.
  void WriteText(std::ostream& out) const override;
  void SetInt64(std::int64_t v) override;
  void SetULong(std::uint32_t v) override { SetValue(v); }
  void SetLong(std::int32_t v) override;
  void SetString(const std::string& text) override;
  void Dump(std::ostream& out) const override;

  // A lower limit above the upper one throws ttParamillegalRange, unless the lower one is 0.
  void SetRange(std::uint32_t lower, std::uint32_t upper);
  std::uint32_t SetValue(std::uint32_t v);
  // Skips the first character and reads an unsigned 32-bit hexadecimal number from the rest
  // (an optional 0x prefix, up to the first character that is no hexadecimal digit); 0 when
  // there is no number or it does not fit 32 bits.
  static std::uint32_t ParseHex(const std::string& text);

  std::uint32_t lower = 0;
  std::uint32_t upper = 0;
  std::uint32_t value = 0;
};

class ttStr : public ttParam {
 public:
  ttStr() = default;
  // The whole text is the value (a token of a parsed reply, taken as it came).
  explicit ttStr(std::string text) : value(std::move(text)) {}

  const char* TypeName() const override { return "TEXT"; }
  std::unique_ptr<ttParam> Clone() const override { return std::make_unique<ttStr>(*this); }
  // A double quote first; then, from the second character, the first double quote ends the
  // text successfully, a backslash must be followed by a double quote (which also ends it) and
  // the end of the text without a closing quote fails.
  bool IsValidText(const std::string& text) const override;
  // A text that passes IsValidText gives the value without its first and last character.
  void SetFromText(const std::string& text) override;
  // A blank and the value between double quotes.
  void WriteText(std::ostream& out) const override;
  void SetInt64(std::int64_t) override;
  void SetULong(std::uint32_t) override;
  void SetLong(std::int32_t) override;
  // A text from outside the camera: it is written between double quotes without escaping, so
  // a double quote, a carriage return, a line feed, or a backslash at its end (which would
  // escape the closing quote) is refused with ttParamillegalFomat.
  void SetString(const std::string& text) override;
  void Dump(std::ostream& out) const override;
  std::string GetValueText() const override { return value; }

  // Throws ttParamillegalFomat for a text that could leave its quotes.
  static void CheckQuotable(const std::string& text, int line);

  std::string value;
};

class ttSel : public ttStr {
 public:
  ttSel() = default;
  // A word made by a converter: its value is the word, its list empty.
  explicit ttSel(std::string word) : ttStr(std::move(word)) {}

  const char* TypeName() const override { return "SEL"; }
  std::unique_ptr<ttParam> Clone() const override { return std::make_unique<ttSel>(*this); }
  // The text, whole and case-sensitive, is an entry of the list.
  bool IsValidText(const std::string& text) const override;
  void SetFromText(const std::string& text) override;
  // As ttStr's, then a word that is not in the list throws ttParamOutofrange.
  void SetString(const std::string& text) override;

  // Appends the entries of a list text: up to its end or first line feed; blanks are dropped
  // everywhere; outside an entry a control character (a tab among them) is skipped and any
  // other character opens an entry; inside an entry a tab closes it. An open entry is added at
  // the end, and one empty entry when none is open; an empty text adds nothing.
  void SetSelection(const std::string& list);

  std::vector<std::string> selections;
};

}  // namespace zeloax3
