// Feeds arbitrary text to the small text readers the suite applies to outside input: date-time
// texts (both year forms, every layout, and the block-text fields), the bounded scanf-like
// integer reader with a pattern of the input's own, decimal and integer texts, sizes, arrows,
// IPv4 addresses, frame lists, hexadecimal bytes and GUIDs. Whatever a reader accepts must
// come back the same through its writer.
//
// Input: a selector byte, an argument byte, then the text.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/datetime.h"
#include "common/src/TextScan.h"
#include "pelmora/settings/src/DecimalText.h"
#include "platform/com/guid.h"
#include "ulvolib/Utility/NumberUtil.h"
#include "ulvolib/Utility/TextListUtil.h"
#include "ulvolib/Utility/WordList.h"

namespace {

// The fields of a text split at its first `cuts` NUL characters (missing fields empty).
std::vector<std::string_view> Fields(std::string_view text, size_t cuts) {
  std::vector<std::string_view> fields;
  for (size_t i = 0; i < cuts; ++i) {
    const size_t at = text.find('\0');
    fields.push_back(text.substr(0, at));
    text = at == std::string_view::npos ? std::string_view() : text.substr(at + 1);
  }
  fields.push_back(text);
  return fields;
}

// Runs f, dropping the refusals of invalid dates and times the time model raises by design.
template <typename F>
void DateTimeStep(F&& f) {
  try {
    f();
  } catch (const pelmora::AbsTime::Invalid_arg&) {
  } catch (const pelmora::YMDhms::Invalid_arg&) {
  }
}

void DateTimes(std::string_view text, uint8_t arg) {
  const int layout = arg % 8, yearForm = (arg >> 3) & 1;
  DateTimeStep([&] {
    const pelmora::AbsTime t = pelmora::ParseAbsTime(text, yearForm, layout);
    (void)t.Format(layout);
    const pelmora::AbsTime later(t, 1 + (arg >> 4) * 1000, static_cast<int32_t>(text.size()) * 97 - 500, layout);
    (void)pelmora::AbsTime::Difference(later, t);
  });
  DateTimeStep([&] { (void)pelmora::AbsTime(text, yearForm, layout, arg >> 7).Format(layout); });
  const std::vector<std::string_view> f = Fields(text, 3);
  DateTimeStep([&] { (void)pelmora::AbsTime(f[0], f[1], f[2], f[3], layout, arg >> 7).Format(layout); });
}

void Numbers(std::string_view text) {
  const std::vector<std::string_view> f = Fields(text, 1);
  int values[9] = {};
  int* const out[9] = {&values[0], &values[1], &values[2], &values[3], &values[4],
                       &values[5], &values[6], &values[7], &values[8]};
  (void)pelmora::detail::ScanInts(f[0], f[1], out, 9);
  const int a = pelmora::detail::DecimalValue(f[0]), b = pelmora::detail::DecimalValue(f[1]);
  (void)ulvo::Gcd(a, b);
  (void)ulvo::Lcm(a, b);
  double d = 0;
  long long n = 0;
  (void)pelmora::detail::ParseDecimal(std::string(text), d);
  if (pelmora::detail::ParseInteger(std::string(text), n)) {
    long long again = 0;
    if (!pelmora::detail::ParseInteger(std::to_string(n), again) || again != n) std::abort();
  }
  (void)pelmora::detail::WithDecimalPoint(std::string(text));
}

void Shapes(std::string_view text) {
  int w = 0, h = 0;
  (void)ulvo::ParseSizeText(text, w, h);
  int first = 0, second = 0;
  (void)ulvo::ParseArrowPair(text, first, second);
  std::string address(text);
  if (ulvo::NormalizeIPv4Text(address)) {
    std::string again = address;
    if (!ulvo::NormalizeIPv4Text(again) || again != address) std::abort();
  }
  struct Pos {
    int16_t block;
    int32_t frame;
    bool operator<(const Pos& o) const { return std::pair(block, frame) < std::pair(o.block, o.frame); }
  };
  std::set<Pos> frames;
  ulvo::ParseFrameList(frames, text);
}

void Codes(std::string_view text) {
  std::vector<uint8_t> bytes((text.size() + 1) / 2);
  if (ulvo::HexToBytes(bytes.data(), text.data(), text.size()) && text.size() % 2 == 0) {
    const std::string hex = ulvo::BytesToHex(bytes.data(), bytes.size());
    std::vector<uint8_t> again(bytes.size());
    if (!ulvo::HexToBytes(again.data(), hex.data(), hex.size()) || again != bytes) std::abort();
  }
  if (const auto guid = platform::com::Guid::parse(text)) {
    const auto again = platform::com::Guid::parse(guid->toString());
    if (!again || !(*again == *guid)) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data + 2), size - 2);
  switch (data[0] % 4) {
    case 0: DateTimes(text, data[1]); break;
    case 1: Numbers(text); break;
    case 2: Shapes(text); break;
    default: Codes(text); break;
  }
  return 0;
}
