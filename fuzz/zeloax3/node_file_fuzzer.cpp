// Feeds arbitrary bytes as a camera address file. Every record read keeps the reader's rules:
// no field holds a blank, a tab, a comma or a '#', the fifth field only for a unit code, and
// reading ends after at most one record per line of the input.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "zeloax3/TcpAdrsFStream.h"

using namespace zeloax3;

namespace {
void Check(bool condition) {
  if (!condition) std::abort();
}
bool Clean(const std::string& field) { return field.find_first_of(" \t,#") == std::string::npos; }
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::size_t lines = 1;
  for (const char c : text) lines += c == '\n';
  TcpAdrsFStream stream(std::make_unique<std::istringstream>(text));
  CZeloConnectionNode node;
  node.reachable = false;
  std::size_t records = 0;
  while (stream.ReadNode(node)) {
    Check(++records <= lines);
    Check(!node.reachable);
    for (const std::string* field :
         {&node.name, &node.deviceType, &node.third, &node.address, &node.fifth}) {
      Check(Clean(*field));
      Check(field->size() <= TcpAdrsFStream::kMaxLine);
    }
    Check(node.fifth.empty() || TcpAdrsFStream::IsUnitCode(node.deviceType));
  }
  Check(stream.Notes().size() <= lines);
  return 0;
}
