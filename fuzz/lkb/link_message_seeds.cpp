// Program-link frames: a copy-data request with its path, a posted ready message, a frame at
// the byte limit's edge, a truncated one and one of another kind.

#include "fuzz/common/FuzzSeeds.h"
#include "platform/window/ProgramLink.h"

std::vector<fuzz::Seed> fuzz::Seeds() {
  namespace pw = platform::window;
  auto seed = [](std::string name, const QByteArray& bytes) {
    return fuzz::Seed{std::move(name), std::vector<uint8_t>(bytes.begin(), bytes.end())};
  };
  pw::LinkMessage copy;
  copy.message = pw::kWmCopyData;
  copy.dwData = 0x424B4C20;
  copy.data = QByteArray("/data/shots/a_0001.bmp", 23);
  pw::LinkMessage ready;
  ready.message = 5121;
  ready.wParam = 0x4C4B4231;
  ready.dwData = 0x52454459;
  pw::LinkMessage take;
  take.message = 5122;
  take.data = "pelmora-answer";
  const QByteArray whole = pw::EncodeLinkMessage(copy, false);
  return {seed("copy_data", whole), seed("ready_posted", pw::EncodeLinkMessage(ready, true)),
          seed("take_over", pw::EncodeLinkMessage(take, false)),
          seed("truncated", whole.left(whole.size() - 5)),
          seed("other_magic", QByteArray("TVXA\x01\x00\x00\x00", 8))};
}
