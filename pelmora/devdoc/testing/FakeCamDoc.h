#pragma once
// A camera document for tests: implements every operation the base leaves to the generations
// (from the interface table) with answers a test sets by operation name, and records the
// names of those calls in order. A test derives from it to capture arguments of the
// operations it watches.

#include <map>
#include <string>
#include <vector>

#include "pelmora/devdoc/DevCtlDoc.h"

namespace pelmora::testing {

class FakeCamDoc : public CDevCtlDoc {
 public:
  // Answers of the generated operations, by operation name.
  std::map<std::string, int64_t> numbers;
  std::map<std::string, std::string> texts;
  std::vector<std::string> calls;

  void Answer(const std::string& name, int64_t value) { numbers[name] = value; }
  void Answer(const std::string& name, const std::string& value) { texts[name] = value; }
  void SetConnected(bool connected) { numbers["IsCameraConnected"] = connected ? 1 : 0; }
  void SetMemoryEmpty(bool empty) { numbers["IsMemoryEmpty"] = empty ? 1 : 0; }

 protected:
  template <typename R>
  R Respond(const char* name) {
    calls.emplace_back(name);
    if constexpr (std::is_same_v<R, void>) {
      return;
    } else if constexpr (std::is_same_v<R, std::string>) {
      auto it = texts.find(name);
      return it == texts.end() ? std::string() : it->second;
    } else if constexpr (std::is_arithmetic_v<R>) {
      auto it = numbers.find(name);
      return it == numbers.end() ? R{} : static_cast<R>(it->second);
    } else {
      return R{};
    }
  }

 public:
#define DEVDOC_FAKE_PURE(ret, name, params, qual) \
  ret name params qual override { return const_cast<FakeCamDoc*>(this)->Respond<ret>(#name); }
#define DEVDOC_FAKE_OWN(ret, name, params, qual)
#define DEVDOC_FAKE_ZERO(ret, name, params, qual)
#define DEVDOC_FAKE_ONE(ret, name, params, qual)
#define DEVDOC_FAKE_MINUS1(ret, name, params, qual)
#define DEVDOC_FAKE_FALSE(ret, name, params, qual)
#define DEVDOC_FAKE_DASH(ret, name, params, qual)
#define DEVDOC_FAKE_DASH2(ret, name, params, qual)
#define DEVDOC_FAKE_EMPTY(ret, name, params, qual)
#define DEVDOC_FAKE_NOTHING(ret, name, params, qual)
#define DEVDOC_FAKE_DEFOBJ(ret, name, params, qual)
#define DEVDOC_FAKE_DEFLUT(ret, name, params, qual)
#define DEVDOC_FAKE_BOTHDASH(ret, name, params, qual)
#define DEVDOC_FAKE_NONE(ret, name, params, qual)
#define DEVDOC_OVERRIDE
#define DEVDOC_OP(kind, ret, name, params, qual) DEVDOC_FAKE_##kind(ret, name, params, qual)
#include "pelmora/devdoc/DevCtlDocOps.inc"
#undef DEVDOC_OP
#undef DEVDOC_OVERRIDE
#undef DEVDOC_FAKE_PURE
#undef DEVDOC_FAKE_OWN
#undef DEVDOC_FAKE_ZERO
#undef DEVDOC_FAKE_ONE
#undef DEVDOC_FAKE_MINUS1
#undef DEVDOC_FAKE_FALSE
#undef DEVDOC_FAKE_DASH
#undef DEVDOC_FAKE_DASH2
#undef DEVDOC_FAKE_EMPTY
#undef DEVDOC_FAKE_NOTHING
#undef DEVDOC_FAKE_DEFOBJ
#undef DEVDOC_FAKE_DEFLUT
#undef DEVDOC_FAKE_BOTHDASH
#undef DEVDOC_FAKE_NONE
};

}  // namespace pelmora::testing
