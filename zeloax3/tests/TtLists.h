#pragma once
// Building tt parameter lists for the converter tests.

#include <memory>
#include <sstream>
#include <string>

#include "zeloax3/IF2TT/Converters.h"

namespace zeloax3::testing {

struct P {
  enum Kind { kDec, kHex, kText, kSel } kind;
  std::int64_t number = 0;
  std::string text;
};
inline P D(std::int64_t v) { return {P::kDec, v, {}}; }
inline P H(std::uint32_t v) { return {P::kHex, v, {}}; }
inline P T(std::string t) { return {P::kText, 0, std::move(t)}; }
inline P S(std::string t) { return {P::kSel, 0, std::move(t)}; }

inline TtParamList List(std::initializer_list<P> items) {
  TtParamList list;
  for (const P& p : items) {
    switch (p.kind) {
      case P::kDec: {
        auto d = std::make_unique<ttDecVal>();
        d->value = p.number;
        list.push_back(std::move(d));
        break;
      }
      case P::kHex: {
        auto h = std::make_unique<ttHexVal>();
        h->value = static_cast<std::uint32_t>(p.number);
        list.push_back(std::move(h));
        break;
      }
      case P::kText: list.push_back(std::make_unique<ttStr>(p.text)); break;
      case P::kSel: list.push_back(std::make_unique<ttSel>(p.text)); break;
    }
  }
  return list;
}

// The parameters as they would be written: " 5 \"ON\" $1f".
inline std::string Written(const TtParamList& list) {
  std::ostringstream out;
  for (const auto& p : list) {
    if (p == nullptr)
      out << " (none)";
    else
      p->WriteText(out);
  }
  return out.str();
}

}  // namespace zeloax3::testing
