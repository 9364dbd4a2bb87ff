// Arbitrary bytes as a NOTE payload (parsed, and when it parses, written again and re-read to
// the same members) and as a CSTS payload split into records whose entries are then read.

#include <cstdint>
#include <cstdlib>

#include "movie/CstNote.h"
#include "platform/window/MessageBox.h"

using namespace movie::CstNote;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static platform::window::MessageBoxScript boxes;  // answers the "unknown tag" boxes
  boxes.clear();
  Note note;
  if (note.Parse(data, size)) {
    const Bytes again = note.Serialize();
    Note back;
    if (!back.Parse(again.data(), again.size())) std::abort();
    if (back.GetYear() != note.GetYear() || back.GetFlag() != note.GetFlag()) std::abort();
  }
  Cst cst(data, size, 16);
  for (size_t i = 0; i < cst.RecordCount(); ++i) {
    auto r = cst.GetRecord(i);
    float a = 0, b = 0;
    uint16_t s = 0;
    uint32_t l = 0;
    r.GetText();
    r.GetFloatPair(1003, a, b);
    r.GetShort(1005, s);
    r.GetFloat(a);
    if (r.GetLong(l)) r.SetLong(l + 1);
    r.HeadShort(60);
  }
  return 0;
}
