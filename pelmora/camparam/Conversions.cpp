#include "pelmora/camparam/Conversions.h"

#include <cmath>
#include <cstdlib>
#include <string>
#include <limits>

#include "pelmora/camparam/src/ValueText.h"

namespace pelmora {

using namespace camparam_detail;

namespace {

int32_t Saturate(int64_t v) {
  return v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : static_cast<int32_t>(v);
}

// Truncation toward zero into the integer range (no undefined conversion for huge values).
template <typename T>
T TruncateTo(double v) {
  constexpr double lo = static_cast<double>(std::numeric_limits<T>::min());
  constexpr double hi = static_cast<double>(std::numeric_limits<T>::max());
  if (std::isnan(v)) return 0;
  if (v <= lo) return std::numeric_limits<T>::min();
  if (v >= hi) return std::numeric_limits<T>::max();
  return static_cast<T>(v);
}

std::string SizeText(int64_t m, int32_t partitions) {
  if (partitions <= 0) partitions = 1;
  m /= partitions;
  if (m >= 10000) return Printf("%lldGBx%d", static_cast<long long>(m / 1000), partitions);
  if (m >= 1000) return Printf("%lld.%lldGBx%d", static_cast<long long>(m / 1000), static_cast<long long>((m % 1000) / 100), partitions);
  return Printf("%lldMBx%d", static_cast<long long>(m), partitions);
}

int32_t MulDivRound(int32_t a, int32_t b, int64_t scale) {
  if (b == 0) return 0;
  return Saturate((static_cast<int64_t>(a) * scale + b / 2) / b);
}

}  // namespace

int64_t Megabytes(int32_t size) { return static_cast<int64_t>(size) * 1048576 / 1000000; }

int64_t MegabytesRounded(int32_t size) {
  const int64_t m = Megabytes(size);
  if (m < 1000) return m;
  if (m < 10000) return (m / 1000) * 1000 + ((m % 1000) / 100) * 100;
  return (m / 1000) * 1000;
}

std::string MemorySizeText(int32_t size, int32_t partitions) { return SizeText(MegabytesRounded(size), partitions); }
std::string MemorySizeTextExact(int32_t size, int32_t partitions) { return SizeText(Megabytes(size), partitions); }

int32_t PercentToFrames(double percent, int32_t frames) {
  const int32_t s = percent < 0 ? -1 : 1;
  const int32_t t = TruncateTo<int32_t>(percent * s * (static_cast<double>(frames) - 1) + 99);
  return s * (t / 100);
}

int64_t PercentToFrames64(double percent, int64_t frames) {
  const int64_t s = percent < 0 ? -1 : 1;
  const int64_t t = TruncateTo<int64_t>(percent * static_cast<double>(s) * (static_cast<double>(frames) - 1) + 99);
  return s * (t / 100);
}

double PercentOf(int32_t part, int32_t whole) {
  if (whole == 0) return 0;
  return 100.0 - (static_cast<double>(whole) - part) * 100.0 / whole;
}

int32_t RoundDownToStep(int32_t value, int32_t step) {
  if (step <= 0) return value;
  if (value < step) return step;
  return value - value % step;
}

bool LargestIsCommonMultiple(std::set<int32_t> numbers, int32_t& largest) {
  if (numbers.empty()) return false;
  largest = *numbers.rbegin();
  if (numbers.count(0) != 0) return false;
  if (numbers.size() == 1) return true;
  for (int32_t n : numbers)
    if (static_cast<int64_t>(largest) % n != 0) return false;
  return true;
}

int32_t MulMillionDivRound(int32_t a, int32_t b) { return MulDivRound(a, b, 1000000); }
int32_t MulBillionDivRound(int32_t a, int32_t b) { return MulDivRound(a, b, 1000000000); }

bool ParseCustomShutterText(std::string_view text, int32_t& value, int32_t& unit, int32_t& step) {
  value = unit = step = 0;
  int32_t* const out[] = {&value, &unit, &step};
  const std::string copy(text);
  const char* p = copy.c_str();
  for (int32_t* field : out) {
    char* end = nullptr;
    const long long n = std::strtoll(p, &end, 10);
    if (end == p) break;
    *field = Saturate(n);
    p = end;
  }
  return value >= 0;
}

int32_t MulDivMillionRound(int32_t a, int32_t b) {
  return Saturate((static_cast<int64_t>(a) * b + 500000) / 1000000);
}

int32_t MulDivBillionRound(int32_t a, int32_t b) {
  return Saturate((static_cast<int64_t>(a) * b + 500000) / 1000000000);
}

double FramesToMs(int32_t factor, int32_t rate, int32_t frames) {
  if (rate == 0) return 0;
  if (frames >= 0) return static_cast<double>(frames) * 1000.0 / rate;
  return static_cast<double>(frames) * 1000.0 * factor / rate;
}

double VariableRateSpanMs(int32_t k, int32_t b, int32_t r, int32_t d, int32_t n, int32_t f) {
  if (r == 0) return 0;
  const double l = (static_cast<double>(b) - 1) * 1000.0 / r;
  const double frames = d >= 0 ? static_cast<double>(f) - b - d : static_cast<double>(f) - b;
  const double h = frames * 1000.0 * k / r;
  const double g = n < 0 ? 0 : FramesToMs(k, r, n);
  double result = g;
  if (l > 0) result += l;
  if (h > 0) result += h;
  return result;
}

int32_t ParsePlayRate(std::string_view text) {
  int32_t numerator = 0;
  int32_t denominator = 0;
  Scanner scan(text);
  if (!scan.Int(numerator)) numerator = 0;
  else if (!scan.Literal('/') || !scan.Int(denominator)) denominator = 0;
  const uint32_t packed = (static_cast<uint32_t>(numerator) << 16) | (static_cast<uint32_t>(denominator) & 0xFFFFu);
  return static_cast<int32_t>(packed);
}

std::string FormatPlayRate(int32_t packed) { return Printf("%d/%d", packed >> 16, packed & 0xFFFF); }

std::string MultiplierText(int32_t n) { return Printf("x%d", n); }

int64_t FrameBytesFromSize(std::string_view size, int32_t bitsPerPixel) {
  int32_t width = 0;
  int32_t height = 0;
  Scanner scan(size);
  if (!scan.Int(width)) width = 0;
  else if (!scan.Literal('x') || !scan.Int(height)) height = 0;
  const __int128 bytes = static_cast<__int128>(width) * height * bitsPerPixel / 8;
  return bytes > INT64_MAX ? INT64_MAX : bytes < INT64_MIN ? INT64_MIN : static_cast<int64_t>(bytes);
}

int CompareVersion(std::string_view a, std::string_view b) {
  auto parts = [](std::string_view text, std::string_view& major, std::string_view& minor) {
    const size_t dot = text.find('.');
    major = text.substr(0, dot);
    minor = dot == std::string_view::npos ? std::string_view() : text.substr(dot + 1);
    const size_t second = minor.find('.');
    if (second != std::string_view::npos) minor = minor.substr(0, second);
  };
  std::string_view majorA, minorA, majorB, minorB;
  parts(a, majorA, minorA);
  parts(b, majorB, minorB);
  const int32_t ma = Decimal(majorA);
  const int32_t mb = Decimal(majorB);
  if (ma != mb) return ma < mb ? -1 : 1;
  const int c = minorA.compare(minorB);
  return c < 0 ? -1 : c > 0 ? 1 : 0;
}

int32_t DownloadOverheadBytes(std::string_view deviceType, bool headVariant) {
  const std::string t = Trim(deviceType);
  auto any = [&](std::initializer_list<const char*> names) {
    for (const char* n : names)
      if (t == n) return true;
    return false;
  };
  if (any({"qv1", "qv3", "qv8", "qv1f", "qv8f"})) return 5300000;
  if (any({"qv5", "qv5f"})) return headVariant ? 4915200 : 1240000;
  if (any({"jd3", "jd3r", "jdr5", "jhr5", "jdr3", "jdr4"})) return 1320000;
  if (any({"jdu5", "jhu5"})) return 333000;
  if (any({"jdp5", "jhp5", "jdq5", "jhq5"})) return 6000;
  if (any({"jd6", "jdr6", "jhr6"})) return 270000;
  if (any({"jdt4", "jdt5"})) return 21000000;
  if (t == "jd4") return 4200000;
  if (t == "voka") return 114376;
  return 0;
}

int32_t ToServerConvertType(int32_t programType) {
  switch (programType) {
    case 2: return 2;
    case 3: return 4;
    case 4: return 5;
    case 6: return 3;
    case 7: return 1;
    case 8: return 6;
    case 9: return 7;
    case 10: return 8;
    case 11: return 10;
    default: return 0;
  }
}

}  // namespace pelmora
