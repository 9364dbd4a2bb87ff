// Feeds arbitrary bytes as a data magazine's index file (DM-file): the header and scene
// directory, every scene of the first few entries loaded by its kind, and for vi-family scenes
// the noise block, the first and last frames and the byte-order exchange (which must undo
// itself).

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/common/FuzzFiles.h"
#include "jd_pkvd_fc/magazine/DataMagazine.h"

using namespace jd_pkvd_fc;

namespace {

void UseViScene(DataMagazine& dm, int index, ViObject& scene) {
  (void)dm.ReadNoise(index, &scene);
  const int32_t first = scene.m_nFirstFrame, last = scene.m_nLastFrame;
  const int32_t second = first < INT32_MAX ? first + 1 : first;
  for (const int32_t frame : {first, second, last}) {
    if (dm.IsVir2Scene(index))
      (void)dm.ReadVir2Frame(index, frame, &scene);
    else
      (void)dm.ReadViFrame(index, frame, &scene);
  }
  const Block general = scene.m_pGeneral, play = scene.m_pPlay, frameSize = scene.m_pFrameSize;
  dm.SwapSceneBlocks(&scene);
  dm.SwapSceneBlocks(&scene);
  if (scene.m_pGeneral != general || scene.m_pPlay != play || scene.m_pFrameSize != frameSize) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = fuzz::MemoryFile(data, size);
  if (path.empty()) return 0;
  DataMagazine dm(path);
  if (dm.Open() != 1) {
    if (!dm.m_bError || dm.m_nSceneCount != 0) std::abort();
    return 0;
  }
  volatile size_t sink = dm.GetSceneList().size();
  (void)sink;
  const int scenes = dm.m_nSceneCount < 4 ? dm.m_nSceneCount : 4;
  for (int i = 0; i < scenes; ++i) {
    sink = dm.GetDeviceCode(i).size();
    if (dm.LoadScene(i) != 0) continue;
    if (ViObject* scene = dm.GetViScene(i)) UseViScene(dm, i, *scene);
  }
  return 0;
}
