#include "jd_pkvd_fc/magazine/MediaWriter.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "jd_pkvd_fc/magazine/DataMagazine.h"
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

constexpr const char* kSource = "PkvdLap";
constexpr size_t kCommonHeaderSize = 48;
constexpr size_t kNoiseHeadSize = 32;

[[noreturn]] void Raise(int line, int code, const char* text) {
  const int err = errno;
  throw ulvo::ulvoException(kSource, line, code, err, text);
}

size_t RoundUp16(size_t n) { return (n + 15) / 16 * 16; }

void PutText(std::vector<uint8_t>& image, size_t at, const char (&text)[5]) {
  std::memcpy(image.data() + at, text, 4);
}

// A section image: the 48-byte common header of the tag followed by `record` (which may be
// shorter than its place: the rest stays zero), in a zeroed buffer of `bufferSize` bytes.
std::vector<uint8_t> SectionImage(const char (&tag)[5], uint32_t length, uint32_t word24,
                                  uint32_t word28, const char (&name)[5], const char (&kind)[5],
                                  const uint8_t* record, size_t recordSize, size_t bufferSize) {
  std::vector<uint8_t> image(std::max(bufferSize, kCommonHeaderSize + recordSize), 0);
  PutText(image, 0, "CmnH");
  StoreBE32(image.data() + 4, 0);
  StoreBE32(image.data() + 8, length);
  StoreBE16(image.data() + 12, 1);
  image[14] = 1;
  image[15] = 0;
  PutText(image, 16, tag);
  StoreBE16(image.data() + 20, 3);
  StoreBE16(image.data() + 22, 1);
  StoreBE32(image.data() + 24, word24);
  StoreBE32(image.data() + 28, word28);
  PutText(image, 32, name);
  StoreBE16(image.data() + 36, 16);
  StoreBE16(image.data() + 38, 1);
  PutText(image, 40, kind);
  PutText(image, 44, "BIN ");
  if (recordSize) std::memcpy(image.data() + kCommonHeaderSize, record, recordSize);
  return image;
}

// The medium keeps a scene's blocks in host order; the section records want them as stored.
// Exchanged for as long as this object lives, and back whatever happens.
class StoredOrder {
 public:
  StoredOrder(DataMagazine& medium, ViObject* scene) : m_medium(medium), m_scene(scene) {
    m_medium.SwapSceneBlocks(m_scene);
  }
  ~StoredOrder() { Restore(); }
  void Restore() {
    if (m_scene) m_medium.SwapSceneBlocks(m_scene);
    m_scene = nullptr;
  }
  StoredOrder(const StoredOrder&) = delete;
  StoredOrder& operator=(const StoredOrder&) = delete;

 private:
  DataMagazine& m_medium;
  ViObject* m_scene;
};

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
    StoredOrder stored(medium, scene);

    std::vector<uint8_t> gen =
        SectionImage("GENP", ViGen::kRecordSize, 0, 0, "GEN ", "GEN ", scene->m_pGeneral.data(),
                     ViObject::kGeneralSize, RoundUp16(ViGen::kRecordSize));
    Add(writer, kTagGENP, std::move(gen));

    const std::vector<uint8_t> ply0 =
        SectionImage("PLAY", ViPlay::kRecordSize, 32, ViObject::kPlaySize, "PLAY", "DCOM",
                     scene->m_pPlay.data(), ViObject::kPlaySize, RoundUp16(ViPlay::kRecordSize));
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
    const size_t fszLength = RoundUp16(play.GetRecordLength());
    const std::vector<uint8_t> fsz =
        SectionImage("FSZP", ViFsz::kRecordSize, 0, 0, "FSZ ", "FSZ ", scene->m_pFrameSize.data(),
                     ViObject::kFrameSizeSize, fszLength);
    frameBytes = ViFsz(fsz).GetFrameLength();
    Add(writer, kTagFSZP, fsz);
    Add(writer, kTagFSZ0, fsz);

    // The noise head carries only the table's two dimensions.
    const ulvo::IMGObject& noise = *scene->m_pNoise;
    const uint32_t w = static_cast<uint32_t>(noise.GetWidth());
    const uint32_t h = static_cast<uint32_t>(noise.GetHeight());
    const uint64_t table = uint64_t{w} * h;
    if (w > 0xFFFF || h > 0xFFFF || table > noise.GetSize())
      Raise(__LINE__, 100, "DM-file not found FPN Data.");
    std::vector<uint8_t> fpn =
        SectionImage("FPNP", ViFpn::kHeadSize, 0, 0, "FPN4", "FPN4", nullptr, 0,
                     ViFpn::kHeadSize + static_cast<size_t>(table));
    StoreBE16(fpn.data() + 62, static_cast<uint16_t>(w));
    StoreBE16(fpn.data() + 64, static_cast<uint16_t>(h));
    if (table) std::memcpy(fpn.data() + ViFpn::kHeadSize, noise.GetData(), static_cast<size_t>(table));
    Add(writer, kTagFPNP, std::move(fpn));
  }

  if (static_cast<int64_t>(frameBytes) != scene->m_nFrameSize)
    Raise(__LINE__, 215, "WriteFrame range error.");
  const uint64_t count = static_cast<uint64_t>(int64_t{lastFrame} - firstFrame + 1);
  writer.PlanFrameSections(count, frameBytes, kLayoutVi, 0);
  for (int32_t f = firstFrame;; ++f) {
    const int rc = vir2 ? medium.ReadVir2Frame(sceneIndex, f, scene)
                        : medium.ReadViFrame(sceneIndex, f, scene);
    if (rc != 0 || !scene->m_pFrame || scene->m_pFrame->GetSize() < frameBytes)
      throw ulvoWfile::XWrite{};
    writer.WriteFrameAt(static_cast<uint64_t>(int64_t{f} - firstFrame), scene->m_pFrame->GetData());
    if (f == lastFrame) break;
  }
  // The trailer follows the last frame directly.
  writer.Finish(0, false);
}

}  // namespace jd_pkvd_fc
