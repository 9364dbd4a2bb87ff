#include "fcdl/ModelNames.h"

#include <cstdio>
#include <initializer_list>

namespace fcdl {

namespace {

struct Row {
  std::initializer_list<const char*> codes;
  const char* name;
};

// "jd3r" stands before "jd3" so that a T3R is not taken for a T3.
const Row kShort[] = {
    {{"jd3r"}, "jd-T3R"}, {{"jd3"}, "jd-T3"}, {{"jdr3"}, "jd-ZR3"}, {{"jdr4"}, "jd-ZR4"},
    {{"jd4"}, "jd-4000"}, {{"jd6"}, "jd-6000"}, {{"jdr6"}, "jd-ZR6"}, {{"jhr6"}, "jd-ZR6G"},
    {{"jdr5", "jdu5", "jdp5", "jdq5"}, "jd-ZR5"}, {{"jhr5", "jhu5", "jhp5", "jhq5"}, "jd-ZR5G"},
    {{"jdt4"}, "jd-T4"}, {{"jdt5"}, "jd-T5"}, {{"qva0"}, "TX893"}, {{"qv1"}, "QV-1"},
    {{"qv3"}, "QV-3"}, {{"qv8"}, "DA-8"}, {{"qv5"}, "DE-5"},
};

const Row kLong[] = {
    {{"jd3r"}, "jd T3R"}, {{"jd3"}, "jd T3"}, {{"jdr3"}, "jd ZR3"}, {{"jdr4"}, "jd ZR4"},
    {{"jd4"}, "jd-4000"}, {{"jd6"}, "jd 6000"}, {{"jdr6"}, "jd ZR6"}, {{"jhr6"}, "jd ZR6G"},
    {{"jdr5"}, "jd ZR5"}, {{"jdu5"}, "jd ZR5(QSunit)"}, {{"jdp5"}, "jd ZR5(QNunit)"},
    {{"jhr5"}, "jd ZR5G"}, {{"jhu5"}, "jd ZR5G(QSunit)"}, {{"jhp5"}, "jd ZR5G(QNunit)"},
    {{"jdq5"}, "jd ZR5(QN3unit)"}, {{"jhq5"}, "jd ZR5G(QN3unit)"}, {{"jdt4"}, "jd T4"},
    {{"jdt5"}, "jd T5"}, {{"vi"}, "vi"}, {{"ZR2"}, "ZR2"}, {{"qva0"}, "TX893"},
    {{"qv1"}, "QV-1"}, {{"qv3"}, "QV-3"}, {{"qv8"}, "DA-8"}, {{"qv5"}, "DE-5"},
    {{"voka"}, "VOKA Eye"},
};

template <size_t N>
std::string Lookup(const Row (&table)[N], const std::string& code) {
  for (const Row& row : table)
    for (const char* c : row.codes)
      if (code.find(c) != std::string::npos) return row.name;
  return code;
}

}  // namespace

std::string ModelNameShort(const std::string& deviceType) { return Lookup(kShort, deviceType); }
std::string ModelNameLong(const std::string& deviceType) { return Lookup(kLong, deviceType); }

std::string KiloText(long value) {
  char text[32];
  if (value < 1000) {
    std::snprintf(text, sizeof text, "%ld", value);
  } else {
    const long q = value / 1000;
    const int d = static_cast<int>((value % 1000) / 100);
    if (d != 0)
      std::snprintf(text, sizeof text, "%ld.%dk", q, d);
    else
      std::snprintf(text, sizeof text, "%ldk", q);
  }
  return text;
}

}  // namespace fcdl
