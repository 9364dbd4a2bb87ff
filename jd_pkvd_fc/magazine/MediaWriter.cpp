#include "jd_pkvd_fc/magazine/MediaWriter.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "jd_pkvd_fc/magazine/DataMagazine.h"
#include "jd_pkvd_fc/magazine/src/SceneImages.h"
#include "jd_pkvd_fc/pkvd/ByteOrder.h"
#include "jd_pkvd_fc/pkvd/FourCC.h"
#include "jd_pkvd_fc/pkvd/FpnSections.h"
#include "jd_pkvd_fc/pkvd/FszSections.h"
#include "jd_pkvd_fc/pkvd/JdIPKVDW.h"
#include "jd_pkvd_fc/pkvd/PKVDFormat.h"
#include "jd_pkvd_fc/pkvd/Range.h"
#include "jd_pkvd_fc/pkvd/ViGen.h"
#include "jd_pkvd_fc/pkvd/ViPlay.h"
#include "ulvolib/Utility/ulvoException.h"

namespace jd_pkvd_fc {

namespace {

constexpr const char* kMediaWriterSource = "PkvdLap";

[[noreturn]] void Raise(int line, int code, const char* text) {
  const int err = errno;
  throw ulvo::ulvoException(kMediaWriterSource, line, code, err, text);
}

void Add(JdIPKVDW& writer, uint32_t tag, std::vector<uint8_t> bytes) {
  const uint32_t length = static_cast<uint32_t>(bytes.size());
  writer.AddSection(PKVDSectionEntry{tag, 0, length, 0}, kLayoutVi, std::move(bytes), true);
}

}  // namespace

void WriteFromMedia(JdIPKVDW& writer, DataMagazine& medium, int sceneIndex, int32_t firstFrame,
                    int32_t lastFrame) {
  const bool vir2 = medium.IsVir2Scene(sceneIndex);
  if (!medium.IsViScene(sceneIndex) && !vir2)
    Raise(__LINE__, 100, "DM-file not support device type.");
  if (medium.LoadScene(sceneIndex) != 0) Raise(__LINE__, 100, "DM-file not found scene index.");
  ViObject* scene = medium.GetViScene(sceneIndex);
  if (!scene || scene->m_bInvalid || scene->m_pGeneral.size() != ViObject::kGeneralSize ||
      scene->m_pPlay.size() != ViObject::kPlaySize ||
      scene->m_pFrameSize.size() != ViObject::kFrameSizeSize)
    Raise(__LINE__, 100, "DM-file not found scene index.");
  if (medium.ReadNoise(sceneIndex, scene) != 0 || !scene->m_pNoise)
    Raise(__LINE__, 100, "DM-file not found FPN Data.");
  if (lastFrame < firstFrame) Range<long>(firstFrame, lastFrame);
  // Frames outside the scene would be read from the neighbouring blocks or scenes.
  if (firstFrame < scene->m_nFirstFrame || lastFrame > scene->m_nLastFrame)
    Raise(__LINE__, 215, "WriteFrame range error.");

  uint32_t frameBytes = 0;
  {
    using namespace scene_images;
    StoredOrder stored(medium, scene);

    Add(writer, kTagGENP, GeneralImage(*scene, RoundUp16(ViGen::kRecordSize)));

    const std::vector<uint8_t> ply0 = PlayImage(*scene, RoundUp16(ViPlay::kRecordSize));
    ViPlay play(ply0, kLayoutVi, "");
    play.SetFirstFrame(-1, firstFrame);
    play.SetLastFrame(-1, lastFrame);
    std::vector<uint8_t> cut = ply0;
    const auto record = play.GetRecord().Bytes();
    std::memcpy(cut.data(), record.data(), std::min(record.size(), cut.size()));
    Add(writer, kTagPLAY, std::move(cut));
    Add(writer, kTagPLY0, ply0);

    // The frame-size sections take the play record's length (which the common header above
    // fixes at 1680), the frame-size record at their start.
    const std::vector<uint8_t> fsz = FrameSizeImage(*scene, RoundUp16(play.GetRecordLength()));
    frameBytes = ViFsz(fsz).GetFrameLength();
    Add(writer, kTagFSZP, fsz);
    Add(writer, kTagFSZ0, fsz);

    std::vector<uint8_t> fpn = NoiseImage(*scene->m_pNoise);
    if (fpn.empty()) Raise(__LINE__, 100, "DM-file not found FPN Data.");
    Add(writer, kTagFPNP, std::move(fpn));
  }

  if (static_cast<int64_t>(frameBytes) != scene->m_nFrameSize)
    Raise(__LINE__, 215, "WriteFrame range error.");
  writer.PlanSingleBlock(firstFrame, lastFrame, frameBytes, kLayoutVi, 0);
  for (int32_t f = firstFrame;; ++f) {
    const int rc = vir2 ? medium.ReadVir2Frame(sceneIndex, f, scene)
                        : medium.ReadViFrame(sceneIndex, f, scene);
    if (rc != 0 || !scene->m_pFrame || scene->m_pFrame->GetSize() < frameBytes)
      throw ulvoWfile::XWrite{};
    writer.WriteBlockFrame(0, f, scene->m_pFrame->GetData());
    if (f == lastFrame) break;
  }
  // The trailer follows the last frame directly.
  writer.Finish(0, false);
}

void JdIPKVDW::WriteScene(DataMagazine& medium, int sceneIndex, int32_t firstFrame,
                          int32_t lastFrame) {
  WriteFromMedia(*this, medium, sceneIndex, firstFrame, lastFrame);
}

}  // namespace jd_pkvd_fc
