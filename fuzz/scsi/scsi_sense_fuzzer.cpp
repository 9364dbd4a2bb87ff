// Feeds arbitrary bytes as a finished command's SCSI status, sense count and sense data (first
// byte status, second the count the device reported, the rest the sense buffer): the codes built
// from them read no sense byte beyond the buffer or the count, and the retry rule only ever
// repeats a CHECK CONDITION.

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "v3link/ScsiCommand.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  v3link::CSPTDReserve command;
  command.sptd.ScsiStatus = data[0];
  command.sptd.SenseInfoLength = data[1];
  const size_t copied = size - 2 < sizeof command.sense ? size - 2 : sizeof command.sense;
  std::memcpy(command.sense, data + 2, copied);
  const uint8_t count = command.SenseCount();
  if (count > sizeof command.sense) std::abort();
  if (v3link::IsRecoverable(command) && command.sptd.ScsiStatus != 2) std::abort();
  const uint32_t packed = v3link::PackedErrorCode(command);
  const uint32_t word = v3link::ScsiStatusWord(command);
  if ((packed & 0xFF) != data[0] || (word >> 24) != data[0]) std::abort();
  if (count < 16 && packed != data[0]) std::abort();
  if (count <= 2 && (word & 0xFFFFFF) != 0) std::abort();
  v3link::SptdLogData entry;
  entry.Set(command);
  if ((entry.sense >> 24) != data[0]) std::abort();
  return 0;
}
