#pragma once
// A JD recording for the converter tests and benchmarks: a PKVD file with general, play,
// frame-size, fixed-pattern (per-pixel offsets) and defect-list sections is written to a fresh
// temporary folder, opened with the file reader and turned into the section objects; frames
// are packed here from the samples a test wants to see after correction (the fixed-pattern
// offsets are taken out and the listed defects are made hot). CreateConverter stands in for the
// conversion server's factory.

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
#include "platform/registry/registry.h"

namespace jd_pkvd_fc::testing {

struct JdFixtureOptions {
  int width = 64;
  int height = 48;
  int sensorWidth = 72;  // fixed-pattern and defect area; the frame sits in its middle
  int sensorHeight = 52;
  std::string deviceType = "jdr5";
  bool withFpn = true;
  bool flatFpn = false;  // the fixed-pattern section holds offsets of 0
  bool withDefects = true;
  int16_t wbCode = 2;       // preset 2 is recorded as unity gains
  int16_t enhanceCode = 0;  // 0 -> enhancement setting 0
  int16_t gainCode = 0;
  int16_t gammaCode = 0;
  int16_t chromaCode = 4;   // 100
  int16_t kneeCode = 0;
  int colorKind = 2;
  // The family's layout version: 0x10000 JD, 0x20000 F2 (with the F2 record sizes).
  uint32_t layout = 0x10000;
  // F2 one-byte coding (device type "qva0"): frames of one byte a pixel.
  bool f2Coding = false;
  int16_t blackLevel = 0;  // the general section's black level (at 302)
  int displayHeight = -1;  // the frame-size record's display height (-1: the frame height)
  // Frames stored in the file (each width x height samples as they should read after
  // correction), in block 0 from frame 0 on.
  std::vector<std::vector<uint16_t>> frames;
};

// Packs samples (10 significant bits) in the 32-pixels-in-40-bytes row-order coding.
inline std::vector<uint8_t> Pack8064(const std::vector<uint16_t>& s) {
  std::vector<uint8_t> out(s.size() / 32 * 40, 0);
  for (size_t g = 0; g < s.size() / 32; ++g) {
    const uint16_t* p = s.data() + 32 * g;
    uint8_t* b = out.data() + 40 * g;
    for (int k = 0; k < 8; ++k) {
      const unsigned a = p[k] & 0x3FF, c = p[8 + k] & 0x3FF, d = p[16 + k] & 0x3FF,
                     e = p[24 + k] & 0x3FF;
      b[k] = static_cast<uint8_t>(a >> 2);
      b[8 + k] = static_cast<uint8_t>(((a & 3) << 6) | (c >> 4));
      b[16 + k] = static_cast<uint8_t>(((c & 15) << 4) | (d >> 6));
      b[24 + k] = static_cast<uint8_t>(((d & 63) << 2) | (e >> 8));
      b[32 + k] = static_cast<uint8_t>(e & 0xFF);
    }
  }
  return out;
}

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
    const int w = o.width, h = o.height;
    const bool f2 = o.layout == 0x20000;
    const size_t genSize = f2 ? 640 : JdGen::kRecordSize;
    const size_t playSize = f2 ? 1712 : JdPlay::kRecordSize;
    RecordBuilder gen(genSize);
    gen.CommonHeader("GENP", static_cast<uint32_t>(genSize), "jd_gn_gen")
        .Chars(80, o.deviceType)
        .BE16(302, static_cast<uint16_t>(o.blackLevel));
    RecordBuilder play(playSize);
    play.CommonHeader("PLAY", static_cast<uint32_t>(playSize), "jd_gn_com")
        .BE16(1576, static_cast<uint16_t>(o.wbCode))
        .BE16(1578, static_cast<uint16_t>(o.gammaCode))
        .BE16(1580, static_cast<uint16_t>(o.enhanceCode))
        .BE16(1582, static_cast<uint16_t>(o.gainCode))
        .BE16(1584, static_cast<uint16_t>(o.chromaCode))
        .BE16(1586, static_cast<uint16_t>(o.kneeCode))
        .BE32(1604, 0x00800080u);  // preset 2: red 128, blue 128
    if (!o.frames.empty()) {
      const int32_t last = static_cast<int32_t>(o.frames.size()) - 1;
      play.BE16(184, 1).BE16(186, 1).BE16(272 + 2, 1).S32(272 + 4, 0).S32(272 + 8, last);
      play.S32(272 + 12, 0).S32(272 + 16, last);
    }
    RecordBuilder fsz(GnFsz::kRecordSize);
    fsz.CommonHeader("FSZP", GnFsz::kRecordSize, "jd_gn_fsz")
        .BE32(48, 1000)
        .BE16(52, static_cast<uint16_t>(w))
        .BE16(54, static_cast<uint16_t>(h))
        .BE16(60, static_cast<uint16_t>(w))
        .BE16(62, static_cast<uint16_t>(o.displayHeight < 0 ? h : o.displayHeight))
        .BE32(96, static_cast<uint32_t>(o.f2Coding ? w * h : w * h * 10 / 8))
        .BE32(100, 4);
    RecordBuilder dsp(80);
    dsp.CommonHeader("DSPP", 80, "jd_gn_dsp");
    PkvdFileBuilder file;
    const uint32_t v = o.layout;
    file.Add("GENP", v, gen.Build())
        .Add("PLAY", v, play.Build())
        .Add("FSZP", v, fsz.Build())
        .Add("DSPP", v, dsp.Build());
    if (o.withFpn) {
      const size_t n = size_t(o.sensorWidth) * o.sensorHeight;
      RecordBuilder fpn(128 + n);
      fpn.CommonHeader("FPNP", static_cast<uint32_t>(128 + n), "jd_gn_fpn")
          .BE16(48, 3)
          .BE16(56, static_cast<uint16_t>(o.sensorWidth))
          .BE16(58, static_cast<uint16_t>(o.sensorHeight))
          .BE16(60, 1)
          .BE16(62, 1)
          .BE32(112, 128);
      for (size_t i = 0; i < n; ++i)
        fpn.U8(128 + i, static_cast<uint8_t>(o.flatFpn ? 0 : StoredOffset(i)));
      file.Add("FPNP", v, fpn.Build());
    }
    if (o.withDefects) {
      // Three defects inside the frame, in sensor coordinates (fewer in frames too small for
      // them).
      const int dx = (o.sensorWidth - w) / 2, dy = (o.sensorHeight - h) / 2;
      for (DefectPoint d : {DefectPoint{10, 10}, DefectPoint{w / 2, h / 2}, DefectPoint{w - 12, h - 9}})
        if (d.x >= 0 && d.y >= 0 && d.x < w && d.y < h) defects.push_back({d.x + dx, d.y + dy});
      RecordBuilder dfct(64 + 4 * defects.size());
      dfct.CommonHeader("DFCT", static_cast<uint32_t>(64 + 4 * defects.size()), "jd_gn_dfct")
          .BE16(48, 5)
          .BE16(50, 6)
          .BE16(52, 7)
          .BE16(56, static_cast<uint16_t>(defects.size()))
          .BE16(58, static_cast<uint16_t>(o.sensorWidth))
          .BE16(60, static_cast<uint16_t>(o.sensorHeight))
          .BE16(62, 64);
      for (size_t i = 0; i < defects.size(); ++i)
        dfct.BE16(64 + 4 * i, static_cast<uint16_t>(defects[i].x))
            .BE16(66 + 4 * i, static_cast<uint16_t>(defects[i].y));
      file.Add("DFCT", v, dfct.Build());
    }
    if (!o.frames.empty()) {
      std::vector<uint8_t> fram;
      for (const auto& samples : o.frames) {
        const std::vector<uint8_t> packed = PackFrame(samples);
        fram.insert(fram.end(), packed.begin(), packed.end());
      }
      file.Add("FRAM", v, std::move(fram));
    }
    path = file.WriteTo(dir.File("fixture.pkv"));
    Open();
  }

  // The per-pixel fixed-pattern offset of sensor pixel i: a small signed pattern.
  static int StoredOffset(size_t i) { return static_cast<int>((i * 7) % 13) - 6; }
  int FrameOffset(int x, int y) const {
    if (!options.withFpn || options.flatFpn) return 0;
    const int dx = (options.sensorWidth - options.width) / 2;
    const int dy = (options.sensorHeight - options.height) / 2;
    return StoredOffset(size_t(y + dy) * options.sensorWidth + size_t(x + dx));
  }

  // The stored frame that corrects to `samples` (row order, width x height values).
  std::vector<uint8_t> PackFrame(const std::vector<uint16_t>& samples) const {
    std::vector<uint16_t> raw(samples.size());
    const int w = options.width;
    for (size_t i = 0; i < samples.size(); ++i) {
      const int x = static_cast<int>(i % w), y = static_cast<int>(i / w);
      raw[i] = static_cast<uint16_t>(std::clamp(samples[i] - FrameOffset(x, y), 0, 1023));
    }
    const int dx = (options.sensorWidth - w) / 2, dy = (options.sensorHeight - options.height) / 2;
    for (const DefectPoint& d : defects) raw[size_t(d.y - dy) * w + (d.x - dx)] = 1023;
    if (options.f2Coding) {
      // One byte a pixel, read back times 4 plus the black level.
      std::vector<uint8_t> bytes(raw.size());
      for (size_t i = 0; i < raw.size(); ++i)
        bytes[i] = static_cast<uint8_t>(std::clamp((raw[i] - options.blackLevel) / 4, 0, 255));
      return bytes;
    }
    return Pack8064(raw);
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
    if (reader.ReadSection(kTagFPNP, data, version, true) != 0)
      fpn = std::make_unique<JdFpn>(data, version);
    if (reader.ReadSection(kTagDFCT, data, version, true) != 0) defectView = MakeJdFcDefect(data);
    playView = std::make_unique<JdFcPlay>(*play, options.colorKind);
    fszView = std::make_unique<GnFcFsz>(*fsz);
  }
};

}  // namespace jd_pkvd_fc::testing
