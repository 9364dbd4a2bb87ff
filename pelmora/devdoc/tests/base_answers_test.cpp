// Every operation of the camera-document interface that the base answers with a shared
// default, called on a document without a camera: the answer of its kind, and out values and
// lists left as the caller filled them (both texts "---" for the pair operations).

#include <gtest/gtest.h>

#include <concepts>
#include <functional>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include "pelmora/devdoc/testing/FakeCamDoc.h"

namespace pelmora {
namespace {

using testing::FakeCamDoc;

enum class Kind { ZERO, ONE, MINUS1, FALSE, DASH, DASH2, EMPTY, NOTHING, DEFOBJ, BOTHDASH, NONE };

// Values the caller puts into arguments before the call, so that a write shows.
template <typename T>
T Sentinel() {
  if constexpr (std::is_same_v<T, std::string>) return "caller's text";
  else if constexpr (std::is_same_v<T, bool>) return true;
  else if constexpr (std::is_arithmetic_v<T>) return static_cast<T>(7);
  else if constexpr (std::is_same_v<T, FramePos>) return FramePos{3, 4};
  else if constexpr (std::is_same_v<T, std::vector<std::string>>) return {"caller's entry"};
  else if constexpr (std::is_same_v<T, std::vector<int>>) return {9};
  else return T{};
}

template <typename R>
std::string CheckResult(Kind kind, const R& r) {
  if constexpr (std::is_same_v<R, std::string>) {
    const char* want = kind == Kind::DASH ? "---" : kind == Kind::DASH2 ? "--- ---" : "";
    return r == want ? "" : "answered \"" + r + "\", expected \"" + want + "\"";
  } else if constexpr (std::is_arithmetic_v<R>) {
    const double want = kind == Kind::ONE ? 1 : kind == Kind::MINUS1 ? -1 : 0;
    return static_cast<double>(r) == want ? "" : "answered " + std::to_string(static_cast<double>(r));
  } else if constexpr (std::is_same_v<R, CCustomLutParam>) {
    return r.value1 == 0 && r.value2 == 0 && r.value3 == 0 && r.valid == 0 ? ""
                                                                            : "not a default LUT";
  } else if constexpr (std::is_pointer_v<R>) {
    return r == nullptr ? "" : "answered a pointer";
  } else {
    return "";
  }
}

template <typename Tuple, size_t... I>
std::string CompareArgs(const Tuple& before, const Tuple& after, Kind kind,
                        std::index_sequence<I...>) {
  std::string failure;
  auto one = [&](const auto& b, const auto& a) {
    using T = std::decay_t<decltype(a)>;
    if constexpr (std::equality_comparable<T>) {
      if (kind == Kind::BOTHDASH && std::is_same_v<T, std::string>) {
        if constexpr (std::is_same_v<T, std::string>)
          if (a != "---") failure += " out text \"" + a + "\" is not \"---\";";
      } else if (!(a == b)) {
        failure += " changed an argument;";
      }
    }
  };
  (one(std::get<I>(before), std::get<I>(after)), ...);
  (void)one;
  return failure;
}

template <typename R, typename... A>
std::string Call(FakeCamDoc& doc, R (CDevCtlDoc::*fn)(A...), Kind kind) {
  std::tuple<std::decay_t<A>...> args{Sentinel<std::decay_t<A>>()...};
  const auto before = args;
  std::string failure;
  if constexpr (std::is_void_v<R>) {
    std::apply([&](auto&... a) { (doc.*fn)(a...); }, args);
  } else {
    const R r = std::apply([&](auto&... a) { return (doc.*fn)(a...); }, args);
    failure = CheckResult(kind, r);
  }
  return failure + CompareArgs(before, args, kind, std::index_sequence_for<A...>{});
}

struct BaseCase {
  const char* name;
  Kind kind;
  std::function<std::string(FakeCamDoc&)> run;
};

std::vector<BaseCase> AllBaseCases() {
  std::vector<BaseCase> cases;
#define DEVDOC_CASE(kind, ret, name, params, qual)                                           \
  cases.push_back({#name, Kind::kind, [](FakeCamDoc& doc) {                                 \
                     return Call(doc, static_cast<ret (CDevCtlDoc::*) params qual>(          \
                                          &CDevCtlDoc::name),                                \
                                 Kind::kind);                                                \
                   }});
#define DEVDOC_CASE_PURE(ret, name, params, qual)
#define DEVDOC_CASE_OWN(ret, name, params, qual)
#define DEVDOC_CASE_ZERO(ret, name, params, qual) DEVDOC_CASE(ZERO, ret, name, params, qual)
#define DEVDOC_CASE_ONE(ret, name, params, qual) DEVDOC_CASE(ONE, ret, name, params, qual)
#define DEVDOC_CASE_MINUS1(ret, name, params, qual) DEVDOC_CASE(MINUS1, ret, name, params, qual)
#define DEVDOC_CASE_FALSE(ret, name, params, qual) DEVDOC_CASE(FALSE, ret, name, params, qual)
#define DEVDOC_CASE_DASH(ret, name, params, qual) DEVDOC_CASE(DASH, ret, name, params, qual)
#define DEVDOC_CASE_DASH2(ret, name, params, qual) DEVDOC_CASE(DASH2, ret, name, params, qual)
#define DEVDOC_CASE_EMPTY(ret, name, params, qual) DEVDOC_CASE(EMPTY, ret, name, params, qual)
#define DEVDOC_CASE_NOTHING(ret, name, params, qual) DEVDOC_CASE(NOTHING, ret, name, params, qual)
#define DEVDOC_CASE_DEFOBJ(ret, name, params, qual) DEVDOC_CASE(DEFOBJ, ret, name, params, qual)
#define DEVDOC_CASE_DEFLUT(ret, name, params, qual) DEVDOC_CASE(DEFOBJ, ret, name, params, qual)
#define DEVDOC_CASE_BOTHDASH(ret, name, params, qual) DEVDOC_CASE(BOTHDASH, ret, name, params, qual)
#define DEVDOC_CASE_NONE(ret, name, params, qual) DEVDOC_CASE(NONE, ret, name, params, qual)
#define DEVDOC_OVERRIDE
#define DEVDOC_OP(kind, ret, name, params, qual) DEVDOC_CASE_##kind(ret, name, params, qual)
#include "pelmora/devdoc/DevCtlDocOps.inc"
#undef DEVDOC_OP
#undef DEVDOC_OVERRIDE
  return cases;
}

TEST(DevCtlDocBaseAnswers, EveryDefaultOperationAnswersItsKindAndWritesNothing) {
  FakeCamDoc doc;
  doc.SetConnected(false);
  for (const BaseCase& c : AllBaseCases()) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.run(doc), "") << c.name;
  }
}

TEST(DevCtlDocBaseAnswers, NamedDefaultsFromTheTwoListsAgree) {
  // Where the two descriptions of the base differ, the document's own list holds.
  FakeCamDoc doc;
  EXPECT_EQ(doc.GetCameraNumberText(), "");
  EXPECT_EQ(doc.GetMacAddressText(), "--:--:--:--:--:--");
  EXPECT_EQ(doc.GetMacAddressRaw(), "--:--:--:--:--:--");
  std::string a = "x", b = "y";
  EXPECT_EQ(doc.GetUnsupportedTextPair(a, b), 0);
  EXPECT_EQ(a + b, "------");
  // Typed camera access without a generation: a defined failure.
  int32_t lo = 5, hi = 6;
  EXPECT_EQ(doc.GetParamRange(1502, lo, hi), 0);
  EXPECT_EQ(lo, 5);
  EXPECT_EQ(doc.SetParamText(1502, "READY"), 0);
  EXPECT_EQ(doc.InquireParam(1502), 0);
}

}  // namespace
}  // namespace pelmora
