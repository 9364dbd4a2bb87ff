#pragma once
// The section objects of one vi or vir2 scene of a data magazine: the same general, frame
// access, frame-size and fixed-pattern objects that a recorded file of layout 0x3200 gives
// (ViGen, ViPlay or Zr2Play, ViFsz or Zr2Fsz, ViFpn), built from the scene's blocks behind
// their common section headers, so that every reader of recordings reads a scene alike.

#include <memory>

#include "jd_pkvd_fc/pkvd/FpnSections.h"
#include "jd_pkvd_fc/pkvd/FszSections.h"
#include "jd_pkvd_fc/pkvd/ViGen.h"
#include "jd_pkvd_fc/pkvd/ViPlay.h"

namespace jd_pkvd_fc {

class DataMagazine;

struct SceneSections {
  std::unique_ptr<ViGen> gen;
  std::unique_ptr<ViPlay> play;  // Zr2Play for a vir2 scene
  std::unique_ptr<ViFsz> fsz;    // Zr2Fsz for a vir2 scene
  std::unique_ptr<ViFpn> fpn;
  bool secondKind = false;       // a vir2 scene

  bool IsBuilt() const { return gen && play && fsz && fpn; }
};

enum class SceneSectionsResult {
  kBuilt,
  kNoScene,          // the scene's record cannot be read
  kNoNoise,          // the scene has no fixed-pattern (noise) data
  kNotSupported,     // neither a vi nor a vir2 scene
};

// Builds the objects of scene `index` of an open medium into `out` (replaced only on kBuilt).
// The medium's own copy of the scene stays in host order.
SceneSectionsResult BuildSceneSections(DataMagazine& medium, int index, SceneSections& out);

}  // namespace jd_pkvd_fc
