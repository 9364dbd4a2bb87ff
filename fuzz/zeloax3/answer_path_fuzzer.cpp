// Feeds arbitrary bytes as the camera's answer block on the command pair, the way the packet
// channel takes it: the block into a packet list (its checks refuse what does not fit), every
// packet head read, every reply text parsed and converted into values as the command channel
// does (an error reply through the failed command), which a catalogue then stores.

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "v3link/PacketList.h"
#include "v3link/V3Packet.h"
#include "zeloax3/Commands/VeyTTCommand.h"
#include "zeloax3/IF2TT/AxTTConverter.h"
#include "zeloax3/RMC/ReplyValues.h"
#include "zeloax3/DATAP/Datap.h"
#include "zeloax3/RMC/Rmc.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const zeloax3::CAxTTConverter table;
  // The packet channel's lists: the largest block and packet count it accepts.
  v3link::CPacketList list(zeloax3::CDatap::kMaxBlockSize, zeloax3::CDatap::kMaxPacketLimit);
  if (!list.Deserialize(reinterpret_cast<const char*>(data), size)) return 0;
  if (list.Count() > zeloax3::CDatap::kMaxPacketLimit) std::abort();
  zeloax3::CDrpParameter catalogue;
  for (std::uint32_t i = 0; i < list.Count(); ++i) {
    v3link::CDatapPacketV3 packet;
    if (!list.ReadPacket(i, packet)) continue;
    if (packet.text == nullptr || packet.text < list.Text() ||
        packet.text + packet.textLength > list.Text() + list.BlockSize())
      std::abort();
    const std::string text(packet.text, packet.textLength);
    std::unique_ptr<zeloax3::ttCommandV3> reply;
    try {
      reply = std::make_unique<zeloax3::ttCommandV3>(text);
    } catch (const zeloax3::ttCmdBadFormat&) {
      continue;
    }
    (void)zeloax3::CRmc::CompletionId(*reply);
    try {
      const zeloax3::ReplyValues values =
          zeloax3::ConvertReplyValues(table, *reply, [](std::int32_t s) { return s % 2 == 0; },
                                      [](std::int32_t id, std::int32_t s) { return (id + s) % 3 == 0; });
      for (const zeloax3::ZeloFuncParam& v : values.values) catalogue.Update(v);
    } catch (const zeloax3::RmcCmdNSException&) {
    } catch (const zeloax3::RangeL::illegal&) {
    }
  }
  return 0;
}
