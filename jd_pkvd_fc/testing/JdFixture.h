#pragma once
// A JD recording for the converter tests and benchmarks: the file of JdRecordingBuilder.h is
// written to a fresh temporary folder, opened with the file reader and turned into the section
// objects; frames are packed from the samples a test wants to see after correction (the
// fixed-pattern offsets are taken out and the listed defects are made hot). CreateConverter
// stands in for the conversion server's factory. Its includers link the converters
// (jd_pkvd_fc_fc) beside this testing library.

#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "jd_pkvd_fc/fc/JdFc.h"
#include "jd_pkvd_fc/fc/JdFcRecording.h"
#include "jd_pkvd_fc/fc/JdSDCFc.h"
#include "jd_pkvd_fc/pkvd/FpnSections.h"
#include "jd_pkvd_fc/pkvd/FszSections.h"
#include "jd_pkvd_fc/pkvd/GenSections.h"
#include "jd_pkvd_fc/pkvd/IPKVD.h"
#include "jd_pkvd_fc/pkvd/JdPlay.h"
#include "jd_pkvd_fc/pkvd/PKVDFormat.h"
#include "jd_pkvd_fc/pkvd/testing/PkvdFixture.h"
#include "jd_pkvd_fc/testing/JdRecordingBuilder.h"
#include "platform/registry/registry.h"

namespace jd_pkvd_fc::testing {

// Points the registry store at `folder` and registers the conversion server at
// `serverFolder`/JD_PKVD_FC.so (no registration when serverFolder is empty).
inline void UseRegistry(const std::string& folder, const std::string& serverFolder) {
  setenv("TORMAVEX_REGISTRY_DIR", folder.c_str(), 1);
  namespace reg = platform::registry;
  reg::deleteKeyTree(reg::Root::ClassesRoot, "CLSID");
  if (serverFolder.empty()) return;
  reg::Key key;
  reg::createKey(reg::Root::ClassesRoot, VeyFcDll::kServerClassKey, key);
  key.setString("", serverFolder + "/JD_PKVD_FC.so");
}

inline void SetServerValue(const char* name, uint32_t value) {
  namespace reg = platform::registry;
  reg::Key key;
  reg::createKey(reg::Root::LocalMachine, "SOFTWARE\\vey\\JD_PKVD_FC", key);
  key.setDword(name, value);
}

// The folder the suite's libraries are built into.
inline std::string BinFolder() {
  const char* bin = std::getenv("TORMAVEX_BIN_DIR");
  return bin ? bin : "";
}

class JdRecording {
 public:
  explicit JdRecording(const JdFixtureOptions& o = {}) : options(o) {
    JdRecordingBuilder builder(o);
    defects.assign(builder.defects.begin(), builder.defects.end());
    path = builder.WriteTo(dir.File("fixture.pkv"));
    Open();
  }

  // The per-pixel fixed-pattern offset of sensor pixel i: a small signed pattern.
  static int StoredOffset(size_t i) { return FixtureStoredOffset(i); }
  int FrameOffset(int x, int y) const { return FixtureFrameOffset(options, x, y); }

  // The stored frame that corrects to `samples` (row order, width x height values).
  std::vector<uint8_t> PackFrame(const std::vector<uint16_t>& samples) const {
    return PackFixtureFrame(options, defects, samples);
  }

  // A mosaic of vertical bars (each bar's red, green and blue level, bars of equal width across
  // the frame): red at odd columns of even rows and blue at even columns of odd rows (the
  // default phase, sensor offset 1, 0), green at the other two sites.
  std::vector<uint16_t> Mosaic(const std::vector<std::array<uint16_t, 3>>& columnColours) const {
    const int w = options.width, h = options.height;
    std::vector<uint16_t> s(size_t(w) * h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const auto& c = columnColours[size_t(x) * columnColours.size() / size_t(w)];
        const int px = (x + 1) % 2, py = y % 2;  // pattern position as the demosaic sees it
        const int site = 2 * py + px;
        s[size_t(y) * w + x] = site == 0 ? c[0] : (site == 3 ? c[2] : c[1]);
      }
    return s;
  }

  FcSections Sections() const {
    FcSections s;
    s.gen = gen.get();
    s.play = playView.get();
    s.fsz = fszView.get();
    s.fpn = fpn.get();
    s.defectList = defectView.get();
    return s;
  }

  // The converter for a conversion class (the factory of JdFcRecording on these sections).
  std::unique_ptr<BaseFc> CreateConverter(int conversionClass) const {
    return CreateJdConverter(Sections(), conversionClass);
  }

  JdFixtureOptions options;
  TempDir dir;
  std::string path;
  std::vector<DefectPoint> defects;
  std::unique_ptr<JdGen> gen;
  std::unique_ptr<JdPlay> play;
  std::unique_ptr<JdFsz> fsz;
  std::unique_ptr<JdFpn> fpn;
  std::unique_ptr<JdFcPlay> playView;
  std::unique_ptr<GnFcFsz> fszView;
  std::unique_ptr<FcDefect> defectView;

 private:
  void Open() {
    IPKVD reader(path, true);
    std::vector<uint8_t> data;
    uint32_t version = 0;
    reader.ReadSection(kTagGENP, data, version, true);
    gen = std::make_unique<JdGen>(data, version);
    reader.ReadSection(kTagPLAY, data, version, true);
    play = std::make_unique<JdPlay>(data, version, gen->GetDeviceType());
    reader.ReadSection(kTagFSZP, data, version, true);
    fsz = std::make_unique<JdFsz>(data, version);
    // As the program's reader: the frame-size section takes the fixed header's word at 34
    // (1: the T4 readout).
    fsz->SetHeadWord(reader.GetHeader().GetHeadWord());
    if (reader.ReadSection(kTagFPNP, data, version, true) != 0)
      fpn = std::make_unique<JdFpn>(data, version);
    if (reader.ReadSection(kTagDFCT, data, version, true) != 0) defectView = MakeJdFcDefect(data);
    playView = std::make_unique<JdFcPlay>(*play, options.colorKind);
    fszView = std::make_unique<GnFcFsz>(*fsz);
  }
};

}  // namespace jd_pkvd_fc::testing
