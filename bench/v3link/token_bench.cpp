// Per-token work of the V3 transport: checking a received head, writing a command list's
// block and taking an answer block apart in place, and taking and giving back a pooled frame.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "ulvolib/Utility/RingBuffer.h"
#include "v3link/PacketList.h"
#include "v3link/Token.h"

namespace {

void BM_HeadCheck(benchmark::State& state) {
  v3link::CTcpToken token;
  token.head.SetPayload(v3link::CTcpTokenDevCtrl(v3link::kTokenPkvd, 65536, 65536));
  token.head.SetValidLen(token.head.Length());
  for (auto _ : state) benchmark::DoNotOptimize(token.head.CheckReceived(65536));
}
BENCHMARK(BM_HeadCheck);

// A full command list: as many 40-character packets as a 1024-byte block holds.
void BM_PacketBlockRoundTrip(benchmark::State& state) {
  constexpr std::uint32_t kBlock = 1024;
  std::string packets;
  std::string index;
  const int count = 20;
  for (int i = 0; i < count; ++i) {
    char position[8];
    std::snprintf(position, sizeof position, "%04x", 2 + 4 * count + 40 * i);
    index += position;
    packets += "0028000c3   R_SOME_COMMAND 1 2 3 4 5 6  ";
  }
  char head[4];
  std::snprintf(head, sizeof head, "%02x", count);
  const std::string block = head + index + packets;
  v3link::CPacketList list(kBlock, 64);
  std::vector<char> out(kBlock);
  for (auto _ : state) {
    list.Deserialize(block.data(), block.size());
    std::size_t written = 0;
    list.Serialize(out.data(), out.size(), written);
    benchmark::DoNotOptimize(written);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 2 * block.size());
}
BENCHMARK(BM_PacketBlockRoundTrip);

void BM_PoolTakeAndGiveBack(benchmark::State& state) {
  ulvo::CRingBuffer<v3link::CTcpToken> pool;
  pool.Allocate(16);
  for (auto _ : state) {
    v3link::CTcpToken* token = pool.Acquire();
    benchmark::DoNotOptimize(token);
    pool.Release(token);
  }
  pool.Clear();
}
BENCHMARK(BM_PoolTakeAndGiveBack)->Threads(1)->Threads(2);

}  // namespace

BENCHMARK_MAIN();
