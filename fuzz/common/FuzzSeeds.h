#pragma once
// Seed inputs of a fuzz target: small, valid examples of its input made by the project's own
// builders, so that fuzzing starts from inputs that reach deep into the parser. A target
// lists them in its seeds file; its seed writer stores them as files of a corpus, and its
// replay test runs them through the entry point on every test run.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace fuzz {

struct Seed {
  std::string name;
  std::vector<uint8_t> bytes;
};

inline Seed TextSeed(std::string name, std::string_view text) {
  return {std::move(name), std::vector<uint8_t>(text.begin(), text.end())};
}

// Defined by the target's seeds file.
std::vector<Seed> Seeds();

}  // namespace fuzz
