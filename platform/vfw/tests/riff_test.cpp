// The shared chunk layer: alignment junk, header records, index parsing with bounds.
#include "platform/vfw/riff.h"

#include <gtest/gtest.h>

using namespace platform::vfw;

TEST(Riff, JunkPutsTheNextListOnA2048Boundary) {
  EXPECT_EQ(JunkDataSize(4096), -1);           // Q = 0: no JUNK chunk
  EXPECT_EQ(JunkDataSize(2040), 0);            // Q = 2040: an empty one
  EXPECT_EQ(JunkDataSize(100), 1940);          // 100 + 8 + 1940 = 2048
  EXPECT_EQ(JunkDataSize(2048 + 2044), 2044);  // 2040 - 2044 + 2048
  for (uint64_t q : {1u, 7u, 500u, 2039u, 2041u, 2047u})
    EXPECT_EQ((q + 8 + JunkDataSize(q)) % 2048, 0u) << q;
}

TEST(Riff, FourCCsAndChunkIds) {
  EXPECT_EQ(kFccRIFF, 0x46464952u);  // bytes 52 49 46 46
  EXPECT_EQ(FourCCText(kFccMJPG), "MJPG");
  EXPECT_TRUE(FourCCEqualNoCase(ICTYPE_VIDEO, mmioFOURCC('V', 'I', 'D', 'C')));
  EXPECT_EQ(ChunkIdFor(0, "db"), mmioFOURCC('0', '0', 'd', 'b'));
  EXPECT_EQ(ChunkIdFor(12, "wb"), mmioFOURCC('1', '2', 'w', 'b'));
  EXPECT_EQ(StreamNumberOf(mmioFOURCC('0', '7', 'd', 'c')), 7);
  EXPECT_EQ(StreamNumberOf(kFccIx00), -1);
  EXPECT_EQ(MicroSecPerFrame(1, 30), 33333u);
  EXPECT_EQ(MicroSecPerFrame(1001, 30000), 33367u);
  EXPECT_EQ(MicroSecPerFrame(1, 0), 0u);
}

TEST(Riff, HeaderRecordsRoundTrip) {
  AVIStreamHeader h;
  h.fccType = streamtypeVIDEO;
  h.fccHandler = kFccMJPG;
  h.dwScale = 1;
  h.dwRate = 25;
  h.dwLength = 300;
  h.rcRight = 641;
  h.rcBottom = -3;
  uint8_t b[kStreamHeaderSize];
  EncodeStreamHeader(h, b);
  EXPECT_EQ(GetLE32(b + 32), 300u);
  const AVIStreamHeader back = DecodeStreamHeader(b, sizeof b);
  EXPECT_EQ(back.rcRight, 641);
  EXPECT_EQ(back.rcBottom, -3);
  EXPECT_EQ(DecodeStreamHeader(b, 48).rcRight, 0);  // short strh: missing fields 0
  MainAVIHeader m;
  m.dwFlags = 0x830;
  m.dwWidth = 7;
  uint8_t mb[kMainHeaderSize];
  EncodeMainHeader(m, mb);
  EXPECT_EQ(GetLE32(mb + 12), 0x830u);
  EXPECT_EQ(DecodeMainHeader(mb).dwWidth, 7u);
  const auto f = MakeMjpegFormat(640, 480);
  ASSERT_EQ(f.size(), kMjpegFormatSize);
  EXPECT_EQ(GetLE32(f.data()), 68u);
  EXPECT_EQ(GetLE32(f.data() + 16), kFccMJPG);
  EXPECT_EQ(GetLE32(f.data() + 20), 921600u);
  EXPECT_EQ(GetLE32(f.data() + 40), 44u);
  EXPECT_EQ(GetLE32(f.data() + 52), 2u);
  EXPECT_EQ(GetLE32(f.data() + 64), 1u);
}

TEST(Riff, ParsersStayWithinTheirBytes) {
  std::vector<uint8_t> list;
  AppendChunk(list, kFccStrh, "abc", 3);  // odd: padded
  AppendChunk(list, kFccStrf, "xy", 2);
  AppendLE32(list, kFccStrd);
  AppendLE32(list, 1000);  // runs past the data: the walk stops
  const auto chunks = WalkChunks(list.data(), list.size());
  ASSERT_EQ(chunks.size(), 2u);
  EXPECT_EQ(chunks[1].id, kFccStrf);
  EXPECT_EQ(chunks[1].offset, 20u);

  std::vector<uint8_t> ix;
  AppendLE16(ix, 2);
  ix.push_back(0);
  ix.push_back(1);
  AppendLE32(ix, 3);  // three entries claimed
  AppendLE32(ix, mmioFOURCC('0', '0', 'd', 'b'));
  AppendLE64(ix, 1000);
  AppendLE32(ix, 0);
  AppendLE32(ix, 8);
  AppendLE32(ix, 100 | 0x80000000u);
  std::vector<StdIndexEntry> entries;
  EXPECT_FALSE(ParseStdIndex(ix.data(), ix.size(), entries));  // only one present
  PutLE32(ix.data() + 4, 1);
  ASSERT_TRUE(ParseStdIndex(ix.data(), ix.size(), entries));
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].offset, 1008u);
  EXPECT_EQ(entries[0].size, 100u);
  EXPECT_FALSE(entries[0].key);

  std::vector<uint8_t> indx(kSuperIndexHeaderSize, 0);
  PutLE32(indx.data() + 4, 256);  // more in use than present
  AppendLE64(indx, 4096);
  AppendLE32(indx, 88);
  AppendLE32(indx, 5);
  SuperIndex super;
  ASSERT_TRUE(ParseSuperIndex(indx.data(), indx.size(), super));
  EXPECT_EQ(super.entries.size(), 1u);
  EXPECT_EQ(ParseIdx1(indx.data(), 20).size(), 1u);
}
