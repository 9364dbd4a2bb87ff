// Debug shell requests: a greeting, camera commands (with commas in the command text, a camera
// above the highest, a missing camera field), a request with bytes after its zero, and other
// words.

#include <string>

#include "fuzz/common/FuzzSeeds.h"

std::vector<fuzz::Seed> fuzz::Seeds() {
  auto seed = [](std::string name, const std::string& text) {
    return fuzz::Seed{std::move(name), std::vector<uint8_t>(text.begin(), text.end())};
  };
  return {seed("init", std::string("INIT,shell\0", 11)),
          seed("dbg", std::string("DBG,1,ver\0", 10)),
          seed("dbg_commas", "DBG,10,set,a,b"),
          seed("dbg_above", "DBG,11,ver"),
          seed("dbg_no_camera", "DBG,2"),
          seed("after_zero", std::string("DBG,1,ver\0DBG,2,x", 17)),
          seed("other", "HELLO,1,2"),
          seed("no_comma", "INIT")};
}
