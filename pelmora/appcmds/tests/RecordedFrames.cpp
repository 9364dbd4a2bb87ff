#include "pelmora/appcmds/tests/RecordedFrames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <exception>
#include <vector>

#include "jd_pkvd_fc/pkvd/JdIPKVD.h"
#include "jd_pkvd_fc/pkvd/testing/PkvdFixture.h"

namespace pelmora::road {

fs::path WriteServedRecording(const fs::path& path, std::span<const uint8_t> bytes) {
  fs::create_directories(path.parent_path());
  jd_pkvd_fc::testing::WriteFile(path.string(), bytes);
  return path;
}

void ExpectSameFrames(const fs::path& saved, const fs::path& served) {
  SCOPED_TRACE(saved.filename().string());
  try {
    jd_pkvd_fc::JdIPKVD given(served.string(), true), written(saved.string(), true);
    const auto& blocks = given.GetBlockIndex();
    ASSERT_FALSE(blocks.empty());
    ASSERT_EQ(written.GetBlockIndex().size(), blocks.size());
    ASSERT_EQ(written.GetFrameBytes(), given.GetFrameBytes());
    int frames = 0, wrong = 0;
    for (size_t b = 0; b < blocks.size(); ++b) {
      const auto block = static_cast<int16_t>(b);
      EXPECT_EQ(written.GetBlockIndex()[b].storedFrames.first, blocks[b].storedFrames.first) << "block " << b;
      EXPECT_EQ(written.GetBlockIndex()[b].storedFrames.last, blocks[b].storedFrames.last) << "block " << b;
      for (long f = blocks[b].storedFrames.first; f <= blocks[b].storedFrames.last; ++f, ++frames) {
        const uint8_t* want = given.ReadFrame(block, static_cast<int32_t>(f));
        const std::vector<uint8_t> copy(want, want + given.GetFrameBytes());
        const uint8_t* got = written.ReadFrame(block, static_cast<int32_t>(f));
        if (!std::equal(copy.begin(), copy.end(), got)) ++wrong;
      }
    }
    EXPECT_GT(frames, 0);
    EXPECT_EQ(wrong, 0) << "of " << frames << " frames";
  } catch (const std::exception& e) {
    ADD_FAILURE() << "the recording does not read: " << e.what();
  }
}

bool SameFirstFrame(const fs::path& a, const fs::path& b) {
  try {
    jd_pkvd_fc::JdIPKVD first(a.string(), true), second(b.string(), true);
    if (first.GetBlockIndex().empty() || second.GetBlockIndex().empty() || first.GetFrameBytes() != second.GetFrameBytes())
      return false;
    const uint8_t* frame = first.ReadFrame(0, static_cast<int32_t>(first.GetBlockIndex()[0].storedFrames.first));
    if (frame == nullptr) return false;
    const std::vector<uint8_t> copy(frame, frame + first.GetFrameBytes());
    const uint8_t* other = second.ReadFrame(0, static_cast<int32_t>(second.GetBlockIndex()[0].storedFrames.first));
    return other != nullptr && std::equal(copy.begin(), copy.end(), other);
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace pelmora::road
