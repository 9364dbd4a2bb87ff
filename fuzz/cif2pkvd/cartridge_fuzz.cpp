// Feeds arbitrary bytes as a data cartridge's image file (no version file): the header and
// index, every scene of the first few records loaded by its kind, the reference image and
// frame index table read at selection, and the first, second and last frames.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "cif2pkvd/cartridge/DataMagazine.h"
#include "fuzz/common/FuzzFiles.h"

using namespace cif2pkvd;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = fuzz::MemoryFile(data, size);
  if (path.empty()) return 0;
  DataMagazine dm(path + ".missing-version", path);
  if (dm.Open() != 1) {
    if (!dm.Failed()) std::abort();
    return 0;
  }
  const int scenes = dm.GetCount() < 4 ? dm.GetCount() : 4;
  for (int i = 0; i < scenes; ++i) {
    (void)dm.ScenePosition(i);
    if (dm.LoadScene(i) != 0) continue;
    SceneObject* s = dm.GetScene(i);
    if (!s) std::abort();
    volatile size_t sink = s->GetShutterText().size() + s->GetTriggerPositionText().size();
    (void)sink;
    (void)s->GetAllSceneBytes();
    const int32_t first = s->GetFirstFrame(), last = s->GetLastFrame();
    const int32_t second = first < INT32_MAX ? first + 1 : first;
    if (auto* v = dynamic_cast<V2sObject*>(s)) {
      if (auto* v3 = dynamic_cast<V3Object*>(v)) {
        (void)dm.ReadV3FrameIndexTable(i, *v3);
        (void)v3->GetTagPosition();
      }
      for (int32_t n : {first, second, last}) (void)dm.ReadV2sFrame(i, n, *v);
    } else if (auto* w = dynamic_cast<ViObject*>(s)) {
      (void)dm.ReadReferenceImage(i, *w);
      for (int32_t n : {first, second, last}) {
        const int rc = dm.ReadViFrame(i, n, *w);
        if (rc == 0 && (!w->CurrentFrame() || int64_t(w->CurrentFrame()->size()) != w->FrameBytes())) std::abort();
      }
    }
  }
  return 0;
}
