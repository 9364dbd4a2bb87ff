#pragma once
// Recordings for the information-text tests: a JD recording of the fixture builder, with
// further play and general fields poked into its sections, gathered by the header buffer as
// a download would; golden texts beside the tests.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "fcdl/HeaderLayout.h"
#include "fcdl/PkvHedBuf.h"
#include "jd_pkvd_fc/testing/JdRecordingBuilder.h"

namespace fcdl::infotext_testing {

using namespace jd_pkvd_fc::testing;

// Big-endian fields written into one section of the file before it is gathered.
struct Poke {
  const char* tag;
  size_t offset;
  std::vector<uint8_t> bytes;
};
inline Poke Be16(const char* tag, size_t offset, uint16_t v) {
  return {tag, offset, {uint8_t(v >> 8), uint8_t(v)}};
}
inline Poke Be32(const char* tag, size_t offset, uint32_t v) {
  return {tag, offset, {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)}};
}
inline Poke Byte(const char* tag, size_t offset, uint8_t v) { return {tag, offset, {v}}; }
inline Poke Text(const char* tag, size_t offset, const std::string& text) {
  return {tag, offset, std::vector<uint8_t>(text.begin(), text.end())};
}

inline std::unique_ptr<JdPkvHed> Gather(JdFixtureOptions o, const std::vector<Poke>& pokes = {}) {
  o.width = 32, o.height = 8, o.sensorWidth = 32, o.sensorHeight = 8;
  o.frames.assign(1, std::vector<uint16_t>(32 * 8, 100));
  std::vector<uint8_t> file = JdRecordingBuilder(o).Bytes();
  const uint8_t* h = file.data();
  const uint32_t sections = FileU32(h, kSectionCountOffset);
  uint64_t at = FileU32(h, kHeaderLengthOffset);
  for (uint32_t i = 0; i < sections; ++i) {
    const size_t entry = kDirectoryOffset + kDirectoryEntrySize * i;
    at += FileU32(h, entry + 4);
    for (const Poke& p : pokes)
      if (std::string_view(reinterpret_cast<const char*>(h + entry), 4) == p.tag)
        std::copy(p.bytes.begin(), p.bytes.end(), file.begin() + static_cast<ptrdiff_t>(at + p.offset));
    at += FileU32(h, entry + 8);
  }
  auto header = std::make_unique<JdPkvHed>();
  const uint32_t length = FileU32(file.data(), kHeaderLengthOffset);
  header->AddData(file.data(), length);
  header->AddData(file.data() + length, header->HeaderSize() - length);
  return header;
}

// Compares with the golden text of that name; TORMAVEX_UPDATE_GOLDEN=1 writes it instead.
inline void ExpectGolden(const std::string& name, const std::string& text) {
  const std::filesystem::path path = std::filesystem::path(FCDL_GOLDEN_DIR) / name;
  if (const char* update = std::getenv("TORMAVEX_UPDATE_GOLDEN"); update && std::string(update) == "1") {
    std::ofstream(path, std::ios::binary) << text;
    return;
  }
  std::ifstream in(path, std::ios::binary);
  ASSERT_TRUE(in) << "no golden text " << path;
  std::stringstream golden;
  golden << in.rdbuf();
  EXPECT_EQ(text, golden.str()) << name;
}

// The lines of a text that start with `prefix`.
inline std::vector<std::string> LinesStarting(const std::string& text, const std::string& prefix) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    if (line.rfind(prefix, 0) == 0) lines.push_back(line);
  return lines;
}

// The four recordings of the golden texts: block triggers from 09:30:00.100 on, 1000 frames
// per second.
inline JdFixtureOptions NormalRecording() {
  JdFixtureOptions o;
  o.blocks = EvenBlocks(1, 100, false);
  o.blocks[0].firstRecorded = o.blocks[0].firstTransferred = -50;
  o.blocks[0].lastRecorded = o.blocks[0].lastTransferred = 49;
  o.blocks[0].firstTransferred = -20;
  return o;
}

inline JdFixtureOptions EventRecording() {
  JdFixtureOptions o = NormalRecording();
  o.mode = JdRecordingMode::Event;
  o.blocks.resize(4);
  for (int i : {1, 3}) {
    o.blocks[i].firstRecorded = o.blocks[i].firstTransferred = 10 * i;
    o.blocks[i].lastRecorded = o.blocks[i].lastTransferred = 10 * i;
    o.blocks[i].stamp.millisecond = static_cast<uint16_t>(100 + 10 * i);
  }
  o.blocks[2].flags = 0;  // not an event
  return o;
}

inline JdFixtureOptions BurstRecording() {
  JdFixtureOptions o;
  o.mode = JdRecordingMode::Burst;
  o.triggerSelect = 4;
  o.blocks = EvenBlocks(3, 20, true);
  return o;
}

inline JdFixtureOptions MultiTriggerRecording() {
  JdFixtureOptions o;
  o.mode = JdRecordingMode::MultiTrigger;
  o.blocks = EvenBlocks(3, 20, false);
  // The second block transfers nothing.
  o.blocks[1].firstTransferred = 0, o.blocks[1].lastTransferred = -1;
  return o;
}

}  // namespace fcdl::infotext_testing
