#include "jd_pkvd_fc/magazine/DataMagazine.h"

#include <sys/types.h>

#include <cstring>
#include <limits>
#include <new>
#include <stdexcept>

#include "jd_pkvd_fc/pkvd/DeviceCodes.h"
#include "jd_pkvd_fc/magazine/src/BlockFields.h"
#include "jd_pkvd_fc/magazine/src/HostOrder.h"

namespace jd_pkvd_fc {

using magazine_detail::BlockKind;
using magazine_detail::FlipFields;
using magazine_detail::LoadBig32;
using magazine_detail::LoadHost16;
using magazine_detail::LoadHost32;
using magazine_detail::ReduceYears;

namespace {

constexpr size_t kFileHeaderSize = 32;
constexpr size_t kEntrySize = 64;
constexpr size_t kGeneralSize = 1960;
constexpr size_t kRecordingSize = 736;
constexpr size_t kModeSize = 1472;
constexpr size_t kGroupHeadSize = 48;
constexpr size_t kNoiseHeadSize = 32;
constexpr size_t kFramePiece = 65535;

uint32_t hostWord32(const Block& block, size_t at) {
  return at + 4 <= block.size() ? LoadHost32(block.data() + at) : 0;
}

uint16_t hostWord16(const Block& block, size_t at) {
  return at + 2 <= block.size() ? LoadHost16(block.data() + at) : 0;
}

void convert(BlockKind kind, Block& block) {
  FlipFields(kind, block.data(), block.size());
  ReduceYears(kind, block.data(), block.size());
}

}  // namespace

DataMagazine::DataMagazine(std::string path, std::unique_ptr<RemovableDrive> drive)
    : m_strPath(std::move(path)),
      m_pDrive(drive ? std::move(drive) : std::make_unique<MountedDrive>()) {}

DataMagazine::~DataMagazine() { close(); }

void DataMagazine::close() {
  if (m_fpIndex) {
    std::fclose(m_fpIndex);
    m_fpIndex = nullptr;
  }
  // Only the lock this object took is released; the volume is never dismounted.
  if (m_bRemovalPrevented) {
    m_pDrive->SetMediaRemoval(m_strPath, false);
    m_bRemovalPrevented = false;
  }
  m_Scenes.clear();
  m_pHeader.clear();
  m_pDirectory.clear();
  m_nSceneCount = 0;
}

int DataMagazine::Open() {
  close();
  m_bError = false;
  if (!m_strPath.empty() && m_pDrive->GetDriveType(m_strPath) == RemovableDrive::Type::Removable)
    m_bRemovalPrevented = m_pDrive->SetMediaRemoval(m_strPath, true);
  m_fpIndex = std::fopen(m_strPath.c_str(), "rb");
  bool ok = false;
  if (m_fpIndex && fseeko(m_fpIndex, 0, SEEK_END) == 0) {
    const off_t length = ftello(m_fpIndex);
    m_nFileLength = length > 0 ? static_cast<uint64_t>(length) : 0;
    uint8_t header[kFileHeaderSize];
    if (fseeko(m_fpIndex, 0, SEEK_SET) == 0 &&
        std::fread(header, 1, kFileHeaderSize, m_fpIndex) == kFileHeaderSize) {
      const uint32_t count = LoadBig32(header + 24);
      // The directory must lie within the file before it is read.
      if (count >= 1 && count <= static_cast<uint32_t>(std::numeric_limits<int32_t>::max()) &&
          uint64_t{count} * kEntrySize <= m_nFileLength - kFileHeaderSize) {
        try {
          std::vector<uint8_t> directory(size_t{count} * kEntrySize);
          if (fseeko(m_fpIndex, kFileHeaderSize, SEEK_SET) == 0 &&
              std::fread(directory.data(), 1, directory.size(), m_fpIndex) == directory.size()) {
            m_pHeader.assign(header, header + kFileHeaderSize);
            m_pDirectory = std::move(directory);
            m_nSceneCount = static_cast<int32_t>(count);
            m_nFirstPosition = LoadBig32(m_pDirectory.data() + 16);
            m_Scenes.resize(count);
            ok = true;
          }
        } catch (const std::bad_alloc&) {
        }
      }
    }
  }
  if (!ok) {
    m_bError = true;
    m_pHeader.clear();
    m_pDirectory.clear();
    m_nSceneCount = 0;
    return 0;
  }
  return 1;
}

bool DataMagazine::validIndex(int index) const {
  return index >= 0 && static_cast<size_t>(index) < m_Scenes.size() && !m_pDirectory.empty();
}

const uint8_t* DataMagazine::entry(int index) const {
  return m_pDirectory.data() + static_cast<size_t>(index) * kEntrySize;
}

SceneObject* DataMagazine::GetScene(int index) const {
  if (index < 0 || static_cast<size_t>(index) >= m_Scenes.size())
    throw std::invalid_argument("DataMagazine::GetScene: scene index out of range");
  return m_Scenes[index].get();
}

std::string DataMagazine::GetDeviceCode(int index) const {
  if (!validIndex(index)) return {};
  return std::string(reinterpret_cast<const char*>(entry(index)), 4);
}

bool DataMagazine::IsV2sScene(int index) const { return validIndex(index) && entry(index)[1] == '2'; }
bool DataMagazine::IsV3Scene(int index) const { return validIndex(index) && entry(index)[1] == '3'; }
bool DataMagazine::IsViScene(int index) const {
  return validIndex(index) &&
         TranslateDeviceCode(reinterpret_cast<const char*>(entry(index))) == "vi  ";
}
bool DataMagazine::IsVir2Scene(int index) const {
  return validIndex(index) && std::memcmp(entry(index), "vir2", 4) == 0;
}
bool DataMagazine::IsEbraScene(int index) const {
  return validIndex(index) && std::memcmp(entry(index), "ebra", 4) == 0;
}

int64_t DataMagazine::sceneStart(int index, bool withExtra) const {
  int64_t start = int64_t{LoadBig32(m_pHeader.data() + 12)} + LoadBig32(entry(index) + 16) -
                  int64_t{m_nFirstPosition};
  if (withExtra) start += LoadBig32(entry(index) + 32);
  return start;
}

int DataMagazine::readBlock(int64_t position, size_t size, Block& out) {
  try {
    out.assign(size, 0);
  } catch (const std::bad_alloc&) {
    return kAllocError;
  }
  if (!m_fpIndex || position < 0 || fseeko(m_fpIndex, position, SEEK_SET) != 0) {
    out.clear();
    return kSeekError;
  }
  if (size && std::fread(out.data(), 1, size, m_fpIndex) != size) {
    out.clear();
    return kReadError;
  }
  return 0;
}

int DataMagazine::LoadScene(int index) {
  if (IsV2sScene(index)) return LoadV2sScene(index);
  if (IsV3Scene(index)) return LoadV3Scene(index);
  if (IsViScene(index)) return LoadViScene(index);
  if (IsVir2Scene(index)) return LoadVir2Scene(index);
  if (IsEbraScene(index)) return LoadEbraScene(index);
  return kNoKind;
}

int DataMagazine::LoadV2sScene(int index) { return loadV2sChain(index, false); }
int DataMagazine::LoadV3Scene(int index) { return loadV2sChain(index, true); }
int DataMagazine::LoadViScene(int index) { return loadViChain(index, false, false); }
int DataMagazine::LoadVir2Scene(int index) { return loadViChain(index, true, false); }
int DataMagazine::LoadEbraScene(int index) { return loadViChain(index, false, true); }

int DataMagazine::loadV2sChain(int index, bool v3) {
  if (!validIndex(index)) return kSeekError;
  if (!m_Scenes[index])
    m_Scenes[index] = v3 ? std::make_unique<V3Object>() : std::make_unique<V2sObject>();
  auto* scene = static_cast<V2sObject*>(m_Scenes[index].get());
  if (scene->m_bInvalid) {
    scene->ClearBlocks();
    return 0;
  }
  const int64_t start = sceneStart(index, true);
  const size_t h = v3 ? V3Object::kHeaderSize : V2sObject::kHeaderSize;
  auto kindFits = [v3](uint8_t kind) { return kind == '3' || (!v3 && kind == '2'); };
  auto fail = [scene](int code) {
    scene->m_bInvalid = true;
    scene->ClearBlocks();
    return code;
  };
  if (scene->m_pHeader.empty()) {
    Block b;
    if (int rc = readBlock(start, h, b)) return fail(rc);
    FlipFields(v3 ? BlockKind::V3SceneHeader : BlockKind::V2sSceneHeader, b.data(), b.size());
    if (!kindFits(b[1])) return fail(0);
    scene->SetHeader(std::move(b));
  }
  const Block& header = scene->m_pHeader;
  auto length = [&header](int n) { return int64_t{hostWord32(header, 6 + 4 * (n - 1))}; };
  if (scene->m_pGeneral.empty()) {
    Block b;
    if (int rc = readBlock(start + h, kGeneralSize, b)) return fail(rc);
    convert(BlockKind::GeneralV2s, b);
    if (!kindFits(b[105])) return fail(0);
    scene->SetGeneral(std::move(b));
  }
  if (scene->m_pRecording.empty()) {
    Block b;
    if (int rc = readBlock(start + h + length(1), kRecordingSize, b)) return fail(rc);
    convert(v3 ? BlockKind::RecordingV3 : BlockKind::RecordingV2s, b);
    scene->SetRecording(std::move(b));
  }
  if (scene->m_pMode.empty()) {
    Block b;
    if (int rc = readBlock(start + h + length(1) + length(2), kModeSize, b)) return fail(rc);
    convert(v3 ? BlockKind::ModeV3 : BlockKind::ModeV2s, b);
    scene->SetMode(std::move(b));
  }
  if (!v3) return 0;
  int64_t position = start + h + length(1) + length(2) + length(3);
  for (int g = 0; g < 2; ++g) {
    if (g == 1) position += length(4);
    if (!scene->m_pGroup[g].empty()) continue;
    const uint64_t size = hostWord32(scene->m_pRecording, g == 0 ? 700 : 704);
    // The size comes from the medium: a group block holds at least its head and lies within
    // the file.
    if (size < kGroupHeadSize || size > m_nFileLength) return fail(kReadError);
    Block b;
    if (int rc = readBlock(position, static_cast<size_t>(size), b)) return fail(rc);
    FlipFields(BlockKind::GroupHead, b.data(), kGroupHeadSize);
    scene->SetGroupBlock(std::move(b), g);
  }
  return 0;
}

int DataMagazine::loadViChain(int index, bool vir2, bool ebra) {
  if (!validIndex(index)) return kSeekError;
  if (!m_Scenes[index]) {
    if (vir2)
      m_Scenes[index] = std::make_unique<Zr2Object>();
    else if (ebra)
      m_Scenes[index] = std::make_unique<ebraObject>();
    else
      m_Scenes[index] = std::make_unique<ViObject>();
  }
  auto* scene = static_cast<ViObject*>(m_Scenes[index].get());
  if (scene->m_bInvalid) {
    scene->ClearBlocks();
    return 0;
  }
  auto fail = [scene](int code) {
    scene->m_bInvalid = true;
    scene->ClearBlocks();
    return code;
  };
  const int64_t start = sceneStart(index, false);
  if (scene->m_pHeader.empty()) {
    Block b;
    if (int rc = readBlock(start, ViObject::kHeaderSize, b)) return fail(rc);
    FlipFields(BlockKind::ViSceneHeader, b.data(), b.size());
    scene->SetHeader(std::move(b));
  }
  const Block& header = scene->m_pHeader;
  auto length = [&header](int n) { return int64_t{hostWord32(header, 6 + 4 * (n - 1))}; };
  const int64_t base = start + static_cast<int64_t>(ViObject::kHeaderSize);
  if (scene->m_pGeneral.empty()) {
    Block b;
    if (int rc = readBlock(base, ViObject::kGeneralSize, b)) return fail(rc);
    convert(BlockKind::GeneralVi, b);
    scene->SetGeneral(std::move(b));
  }
  if (scene->m_pPlay.empty()) {
    Block b;
    if (int rc = readBlock(base + length(1), ViObject::kPlaySize, b)) return fail(rc);
    convert(vir2 ? BlockKind::PlayVir2 : BlockKind::PlayVi, b);
    scene->SetPlay(std::move(b));
  }
  if (scene->m_pFrameSize.empty()) {
    Block b;
    if (int rc = readBlock(base + length(1) + length(2) + length(3), ViObject::kFrameSizeSize, b))
      return fail(rc);
    convert(BlockKind::FrameSize, b);
    scene->SetFrameSize(std::move(b));
  }
  return 0;
}

int DataMagazine::ReadNoise(int index, ViObject* scene) {
  if (!scene || !validIndex(index)) return kSeekError;
  if (int rc = loadViChain(index, IsVir2Scene(index), IsEbraScene(index))) return rc;
  if (scene->m_pHeader.empty()) return kReadError;
  const Block& header = scene->m_pHeader;
  const int64_t position = sceneStart(index, false) + static_cast<int64_t>(ViObject::kHeaderSize) +
                           hostWord32(header, 6) + hostWord32(header, 10);
  scene->SetNoise(nullptr);
  Block head;
  if (int rc = readBlock(position, kNoiseHeadSize, head)) return rc;
  FlipFields(BlockKind::NoiseHead, head.data(), head.size());
  const uint16_t width = hostWord16(head, 14), height = hostWord16(head, 16);
  const uint64_t bytes = uint64_t{width} * height;
  const uint64_t dataStart = static_cast<uint64_t>(position) + kNoiseHeadSize;
  if (dataStart > m_nFileLength || bytes > m_nFileLength - dataStart) return kReadError;
  auto image = std::make_unique<ulvo::IMGObject>();
  if (!image->Allocate(width, height, 1, 16) && bytes != 0) return kAllocError;
  if (bytes && std::fread(image->GetData(), 1, bytes, m_fpIndex) != bytes) return kReadError;
  scene->SetNoise(std::move(image));
  return 0;
}

int DataMagazine::ReadViFrame(int index, int32_t frame, ViObject* scene) {
  return readFrame(index, frame, scene, false);
}

int DataMagazine::ReadVir2Frame(int index, int32_t frame, ViObject* scene) {
  return readFrame(index, frame, scene, true);
}

int DataMagazine::readFrame(int index, int32_t frame, ViObject* scene, bool vir2) {
  if (!scene || !validIndex(index)) return kSeekError;
  if (int rc = loadViChain(index, vir2, false)) return rc;
  scene->SetFrame(nullptr);
  if (scene->m_pHeader.empty() || scene->m_pFrameSize.empty()) return kReadError;
  if (scene->m_nFrameSize <= 0) return kAllocError;
  const Block& header = scene->m_pHeader;
  int64_t position = sceneStart(index, false) + static_cast<int64_t>(ViObject::kHeaderSize);
  for (int n = 0; n < 4; ++n) position += hostWord32(header, 6 + 4 * n);
  position += (int64_t{frame} - scene->m_nFirstFrame) * scene->m_nFrameSize;
  const uint64_t size = static_cast<uint64_t>(scene->m_nFrameSize);
  if (position < 0) return kSeekError;
  if (static_cast<uint64_t>(position) > m_nFileLength ||
      size > m_nFileLength - static_cast<uint64_t>(position))
    return kReadError;
  std::unique_ptr<ulvo::IMGObject> image;
  try {
    image = std::make_unique<ulvo::IMGObject>(size);
  } catch (const std::bad_alloc&) {
    return kAllocError;
  }
  if (fseeko(m_fpIndex, position, SEEK_SET) != 0) return kSeekError;
  uint8_t* out = image->GetData();
  for (uint64_t done = 0; done < size;) {
    const size_t piece = static_cast<size_t>(std::min<uint64_t>(kFramePiece, size - done));
    if (std::fread(out + done, 1, piece, m_fpIndex) != piece) return kReadError;
    done += piece;
  }
  scene->SetFrame(std::move(image));
  return 0;
}

void DataMagazine::SwapSceneBlocks(ViObject* scene) const {
  if (!scene) return;
  const bool vir2 = dynamic_cast<Zr2Object*>(scene) != nullptr;
  FlipFields(BlockKind::GeneralVi, scene->m_pGeneral.data(), scene->m_pGeneral.size());
  FlipFields(vir2 ? BlockKind::PlayVir2 : BlockKind::PlayVi, scene->m_pPlay.data(),
             scene->m_pPlay.size());
  FlipFields(BlockKind::FrameSize, scene->m_pFrameSize.data(), scene->m_pFrameSize.size());
}

std::string DataMagazine::GetSceneList() const {
  std::string list = std::to_string(m_nSceneCount) + "/";
  for (int i = 0; i < static_cast<int>(m_Scenes.size()); ++i) {
    std::string code = "???", character = "-1";
    int32_t value = -1, rate = 0, first = 0, last = -1;
    int date[6] = {0, 0, 0, 0, 0, 0};
    const Block* general = nullptr;
    const Block* record = nullptr;
    SceneObject* object = m_Scenes[i].get();
    if (auto* vi = dynamic_cast<ViObject*>(object);
        vi && !vi->m_bInvalid && !vi->m_pGeneral.empty() && !vi->m_pPlay.empty() &&
        !vi->m_pFrameSize.empty()) {
      general = &vi->m_pGeneral, record = &vi->m_pPlay;
      rate = hostWord16(vi->m_pFrameSize, 6);
    } else if (auto* v2 = dynamic_cast<V2sObject*>(object);
               v2 && !v2->m_bInvalid && !v2->m_pGeneral.empty() && !v2->m_pRecording.empty() &&
               !v2->m_pMode.empty()) {
      general = &v2->m_pGeneral, record = &v2->m_pRecording;
      rate = hostWord16(v2->m_pMode, 2);
    }
    if (general) {
      code = TranslateDeviceCode(reinterpret_cast<const char*>(general->data() + 104));
      // Byte 136 of the block in host order on the recorders' hosts: the low byte of the word
      // there, stored second on the medium.
      const char c = static_cast<char>(hostWord16(*general, 136) & 0xFF);
      character = c ? std::string(1, c) : std::string();
      value = static_cast<int32_t>(hostWord32(*record, 204));
      for (int k = 0; k < 6; ++k) date[k] = (*record)[196 + k];
      first = static_cast<int32_t>(hostWord32(*record, 188));
      last = static_cast<int32_t>(hostWord32(*record, 192));
    } else {
      rate = 0;
    }
    char line[160];
    std::snprintf(line, sizeof line, "%s %s %d %d %02d/%02d/%02d %02d:%02d:%02d %d %d/",
                  code.c_str(), character.c_str(), value, rate, date[0], date[1], date[2], date[3],
                  date[4], date[5], first, last);
    list += line;
  }
  return list;
}

}  // namespace jd_pkvd_fc
