#include "jd_pkvd_fc/magazine/SceneSections.h"

#include "jd_pkvd_fc/magazine/DataMagazine.h"
#include "jd_pkvd_fc/magazine/src/SceneImages.h"
#include "jd_pkvd_fc/pkvd/PKVDFormat.h"

namespace jd_pkvd_fc {

SceneSectionsResult BuildSceneSections(DataMagazine& medium, int index, SceneSections& out) {
  if (index < 0 || index >= medium.m_nSceneCount) return SceneSectionsResult::kNoScene;
  if (medium.LoadScene(index) != 0) return SceneSectionsResult::kNoScene;
  ViObject* scene = medium.GetViScene(index);
  if (!scene || scene->m_bInvalid || medium.ReadNoise(index, scene) != 0 || !scene->m_pNoise)
    return SceneSectionsResult::kNoNoise;
  const bool secondKind = medium.IsVir2Scene(index);
  if (!secondKind && !medium.IsViScene(index)) return SceneSectionsResult::kNotSupported;

  using namespace scene_images;
  SceneSections built;
  built.secondKind = secondKind;
  {
    StoredOrder stored(medium, scene);
    built.gen = std::make_unique<ViGen>(GeneralImage(*scene, ViGen::kRecordSize));
    const std::vector<uint8_t> play = PlayImage(*scene, ViPlay::kRecordSize);
    const std::vector<uint8_t> fsz = FrameSizeImage(*scene, ViFsz::kRecordSize);
    const std::string type = built.gen->GetDrpType();
    if (secondKind) {
      built.play = std::make_unique<Zr2Play>(play, kLayoutVi, type);
      built.fsz = std::make_unique<Zr2Fsz>(fsz);
    } else {
      built.play = std::make_unique<ViPlay>(play, kLayoutVi, type);
      built.fsz = std::make_unique<ViFsz>(fsz);
    }
  }
  const std::vector<uint8_t> noise = NoiseImage(*scene->m_pNoise);
  if (noise.empty()) return SceneSectionsResult::kNoNoise;
  built.fpn = std::make_unique<ViFpn>(noise);
  out = std::move(built);
  return SceneSectionsResult::kBuilt;
}

}  // namespace jd_pkvd_fc
