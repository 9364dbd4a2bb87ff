#include "jd_pkvd_fc/magazine/src/SceneImages.h"

#include <algorithm>
#include <cstring>

#include "jd_pkvd_fc/magazine/DataMagazine.h"
#include "jd_pkvd_fc/pkvd/ByteOrder.h"
#include "jd_pkvd_fc/pkvd/FpnSections.h"
#include "jd_pkvd_fc/pkvd/FszSections.h"
#include "jd_pkvd_fc/pkvd/ViGen.h"
#include "jd_pkvd_fc/pkvd/ViPlay.h"
#include "ulvolib/image/IMGObject.h"

namespace jd_pkvd_fc::scene_images {
namespace {

void PutText(std::vector<uint8_t>& image, size_t at, const char (&text)[5]) {
  std::memcpy(image.data() + at, text, 4);
}

// The common header of the tag followed by `record` (which may be shorter than its place: the
// rest stays zero), in a zeroed buffer of `bufferSize` bytes.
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

}  // namespace

StoredOrder::StoredOrder(const DataMagazine& medium, ViObject* scene)
    : m_medium(medium), m_scene(scene) {
  m_medium.SwapSceneBlocks(m_scene);
}

void StoredOrder::Restore() {
  if (m_scene) m_medium.SwapSceneBlocks(m_scene);
  m_scene = nullptr;
}

size_t RoundUp16(size_t n) { return (n + 15) / 16 * 16; }

std::vector<uint8_t> GeneralImage(const ViObject& scene, size_t bufferSize) {
  return SectionImage("GENP", ViGen::kRecordSize, 0, 0, "GEN ", "GEN ", scene.m_pGeneral.data(),
                      std::min(scene.m_pGeneral.size(), ViObject::kGeneralSize), bufferSize);
}

std::vector<uint8_t> PlayImage(const ViObject& scene, size_t bufferSize) {
  return SectionImage("PLAY", ViPlay::kRecordSize, 32, ViObject::kPlaySize, "PLAY", "DCOM",
                      scene.m_pPlay.data(), std::min(scene.m_pPlay.size(), ViObject::kPlaySize),
                      bufferSize);
}

std::vector<uint8_t> FrameSizeImage(const ViObject& scene, size_t bufferSize) {
  return SectionImage("FSZP", ViFsz::kRecordSize, 0, 0, "FSZ ", "FSZ ", scene.m_pFrameSize.data(),
                      std::min(scene.m_pFrameSize.size(), ViObject::kFrameSizeSize), bufferSize);
}

std::vector<uint8_t> NoiseImage(const ulvo::IMGObject& noise) {
  const uint32_t w = static_cast<uint32_t>(noise.GetWidth());
  const uint32_t h = static_cast<uint32_t>(noise.GetHeight());
  const uint64_t table = uint64_t{w} * h;
  if (w > 0xFFFF || h > 0xFFFF || table > noise.GetSize()) return {};
  std::vector<uint8_t> image = SectionImage("FPNP", ViFpn::kHeadSize, 0, 0, "FPN4", "FPN4", nullptr,
                                            0, ViFpn::kHeadSize + static_cast<size_t>(table));
  StoreBE16(image.data() + 62, static_cast<uint16_t>(w));
  StoreBE16(image.data() + 64, static_cast<uint16_t>(h));
  if (table) std::memcpy(image.data() + ViFpn::kHeadSize, noise.GetData(), static_cast<size_t>(table));
  return image;
}

}  // namespace jd_pkvd_fc::scene_images
