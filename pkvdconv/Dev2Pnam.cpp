#include "pkvdconv/Dev2Pnam.h"

#include <initializer_list>

#include "ulvolib/Utility/DebugOutput.h"

namespace pkvdconv {

namespace {

struct Rule {
  std::initializer_list<const char*> fragments;
  const char* name;
};

// In order: the first match wins, so "jd3r" is taken before "jd3".
const Rule kRules[] = {
    {{"jd3r"}, "jd-T3R"},
    {{"jd3"}, "jd-T3"},
    {{"jdr3"}, "jd-ZR3"},
    {{"jdr4"}, "jd-ZR4"},
    {{"jd4"}, "jd-4000"},
    {{"jd6"}, "jd-6000"},
    {{"jdr6"}, "jd-ZR6"},
    {{"jdr5"}, "jd-ZR5"},
    {{"jdu5", "jdp5", "jdq5"}, "jd-ZR5"},
    {{"jhr6"}, "jd-ZR6G"},
    {{"jhr5", "jhu5", "jhp5", "jhq5"}, "jd-ZR5G"},
    {{"jdt4"}, "jd-T4"},
    {{"jdt5"}, "jd-T5"},
    {{"qv1"}, "QV-1"},
    {{"qv3"}, "QV-3"},
    {{"qv8"}, "DA-8"},
    {{"qv5"}, "DE-5"},
};

}  // namespace

void dev2pnam(const std::string& code, std::string& name) {
  ulvo::DebugOutput("dev2pnam( [%s], pnam ) \n", code.c_str());
  name = code;
  for (const Rule& rule : kRules) {
    bool hit = false;
    for (const char* fragment : rule.fragments) hit = hit || code.find(fragment) != std::string::npos;
    if (hit) {
      name = rule.name;
      break;
    }
  }
  ulvo::DebugOutput("pnam = [%s]\n", name.c_str());
}

}  // namespace pkvdconv
