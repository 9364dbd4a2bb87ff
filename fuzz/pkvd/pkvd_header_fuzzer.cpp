// Feeds arbitrary bytes as a recorded file to the reader (through an in-memory file), then
// reads every section by tag and builds the section records from what was read.

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "fuzz/common/FuzzFiles.h"
#include "jd_pkvd_fc/pkvd/DspSections.h"
#include "jd_pkvd_fc/pkvd/FpnSections.h"
#include "jd_pkvd_fc/pkvd/FszSections.h"
#include "jd_pkvd_fc/pkvd/GenSections.h"
#include "jd_pkvd_fc/pkvd/IPKVD.h"

using namespace jd_pkvd_fc;

namespace {

void UseSections(IPKVD& reader) {
  for (const SectionTableEntry& e : reader.GetSections()) {
    std::vector<uint8_t> data;
    uint32_t version = 0;
    try {
      reader.ReadSection(e.m_fccTag, data, version, true);
    } catch (const ulvo::ulvoException&) {
      continue;
    } catch (const ulvoRfile::XSeek&) {
      continue;
    } catch (const ulvoRfile::XRead&) {
      continue;
    }
    if (e.m_fccTag == kTagGENP) {
      volatile int64_t sink = JdGen(data, version).GetMemorySize() + WkGen(data, version).GetDrpId();
      sink = sink + static_cast<int64_t>(v4Gen(data, version).GetDrpType().size());
      (void)sink;
    } else if (e.m_fccTag == kTagFSZP) {
      JdFsz f(data, version);
      f.SetHeightRange(0, f.GetHeight());
      volatile int32_t sink = f.GetDispHeight();
      (void)sink;
    } else if (e.m_fccTag == kTagDSPP) {
      volatile uint16_t sink = JdDsp(data, version).GetChannel2Value(3);
      (void)sink;
    } else if (e.m_fccTag == kTagFPNP) {
      JdFpn f(data, version);
      const uint8_t* t = f.GetTable(1);
      volatile uint8_t sink = t ? *t : 0;
      (void)sink;
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = fuzz::MemoryFile(data, size);
  if (path.empty()) return 0;
  try {
    IPKVD reader(path, true);
    UseSections(reader);
  } catch (const ulvo::ulvoException&) {
  }
  return 0;
}
