#include "cif2pkvd/cartridge/DataMagazine.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

#include "cif2pkvd/cartridge/DeviceModels.h"
#include "cif2pkvd/cartridge/src/Fields.h"
#include "common/CartridgeFields.h"

namespace cif2pkvd {

using cartridge_fields::Flip16;
using cartridge_fields::Flip32;

namespace {

bool readFully(int fd, void* buffer, size_t size, int64_t position) {
  auto* out = static_cast<uint8_t*>(buffer);
  while (size > 0) {
    const ssize_t got = ::pread(fd, out, size, static_cast<off_t>(position));
    if (got <= 0) return false;
    out += got;
    size -= static_cast<size_t>(got);
    position += got;
  }
  return true;
}

}  // namespace

DataMagazine::DataMagazine(std::string versionPath, std::string imagePath)
    : m_versionPath(std::move(versionPath)), m_imagePath(std::move(imagePath)) {}

DataMagazine::~DataMagazine() {
  m_scenes.clear();
  if (m_versionFd >= 0) ::close(m_versionFd);
  if (m_imageFd >= 0) ::close(m_imageFd);
}

int DataMagazine::Open(int /*mode*/) {
  m_failed = true;
  m_versionFd = ::open(m_versionPath.c_str(), O_RDONLY | O_CLOEXEC);
  m_imageFd = ::open(m_imagePath.c_str(), O_RDONLY | O_CLOEXEC);
  if (m_imageFd < 0) return 0;
  m_version.fill(0);
  if (m_versionFd >= 0) {
    if (!readFully(m_versionFd, m_version.data(), m_version.size(), 0)) return 0;
    uint8_t* v = m_version.data();
    for (int at : {0, 2}) Flip16(v + at);
    for (int at : {4, 8, 12, 22, 26, 38, 46}) Flip32(v + at);
    v[16] = static_cast<uint8_t>(v[16] % 100);
  }
  struct stat st {};
  if (::fstat(m_imageFd, &st) != 0 || st.st_size < 0) return 0;
  m_length = static_cast<uint64_t>(st.st_size);
  if (!readFully(m_imageFd, m_header.data(), m_header.size(), 0)) return 0;
  for (int at = 8; at <= 28; at += 4) Flip32(m_header.data() + at);
  const uint32_t count = HeaderValue(4);
  // The index must lie within the file before it is read or allocated.
  if (count > static_cast<uint32_t>(std::numeric_limits<int32_t>::max()) ||
      uint64_t{count} * kRecordBytes > m_length - kImageHeaderBytes)
    return 0;
  try {
    m_index.assign(size_t{count} * kRecordBytes, 0);
    m_scenes.clear();
    m_scenes.resize(count);
  } catch (const std::bad_alloc&) {
    return 0;
  }
  if (count > 0 && !readFully(m_imageFd, m_index.data(), m_index.size(), kImageHeaderBytes)) return 0;
  for (uint32_t i = 0; i < count; ++i) {
    uint8_t* r = m_index.data() + size_t{i} * kRecordBytes;
    for (int at : {8, 14, 30}) Flip16(r + at);
    for (int at : {10, 16, 20, 32}) Flip32(r + at);
    r[24] = static_cast<uint8_t>(r[24] % 100);
  }
  m_count = static_cast<int32_t>(count);
  m_failed = false;
  return 1;
}

uint32_t DataMagazine::HeaderValue(int k) const {
  uint32_t v = 0;
  if (k >= 0 && k < 6) std::memcpy(&v, m_header.data() + 8 + 4 * k, 4);
  return v;
}

const uint8_t* DataMagazine::GetRecord(int i) const {
  if (m_failed || i < 0 || i >= m_count) return nullptr;
  return m_index.data() + size_t(i) * kRecordBytes;
}

std::string DataMagazine::GetTypeCode(int i) const {
  const uint8_t* r = GetRecord(i);
  return r ? std::string(reinterpret_cast<const char*>(r), 4) : std::string();
}

namespace {
template <typename T>
T field(const uint8_t* r, size_t at) {
  T v{};
  if (r) std::memcpy(&v, r + at, sizeof v);
  return v;
}
}  // namespace

uint16_t DataMagazine::GetSceneId(int i) const { return field<uint16_t>(GetRecord(i), 8); }
uint32_t DataMagazine::GetSceneNumber(int i) const { return field<uint32_t>(GetRecord(i), 10); }
const uint8_t* DataMagazine::GetRecordDate(int i) const {
  const uint8_t* r = GetRecord(i);
  return r ? r + 24 : nullptr;
}
uint16_t DataMagazine::GetVersion(int i) const { return field<uint16_t>(GetRecord(i), 30); }

SceneKind DataMagazine::KindOf(int i) const {
  const uint8_t* r = GetRecord(i);
  if (!r) return SceneKind::None;
  const char* code = reinterpret_cast<const char*>(r);
  if (code[1] == '2') return SceneKind::V2s;
  if (code[1] == '3') return SceneKind::V3;
  std::string shortCode;
  if (LookupShortCode(code, shortCode) == 4 && shortCode.compare(0, 2, "vi") == 0) return SceneKind::Vi;
  if (std::memcmp(code, "vizr", 4) == 0) return SceneKind::Zr2;
  if (std::memcmp(code, "ebra", 4) == 0) return SceneKind::Ebra;
  return SceneKind::None;
}

int64_t DataMagazine::ScenePosition(int i) const {
  const uint8_t* r = GetRecord(i);
  if (!r) return -1;
  int64_t d = int64_t{HeaderValue(1)} + field<uint32_t>(r, 16) - field<uint32_t>(GetRecord(0), 16);
  const SceneKind kind = KindOf(i);
  if (kind == SceneKind::V2s || kind == SceneKind::V3) d += field<uint32_t>(r, 32);
  return d >= 0 ? d : -1;
}

SceneObject* DataMagazine::GetScene(int i) const {
  return GetRecord(i) ? m_scenes[size_t(i)].get() : nullptr;
}

int DataMagazine::LoadScene(int i) {
  const SceneKind kind = KindOf(i);
  if (kind == SceneKind::None) return kNoKind;
  auto& slot = m_scenes[size_t(i)];
  if (!slot) {
    switch (kind) {
      case SceneKind::V2s: slot = std::make_unique<V2sObject>(); break;
      case SceneKind::V3: slot = std::make_unique<V3Object>(); break;
      case SceneKind::Vi: slot = std::make_unique<ViObject>(); break;
      case SceneKind::Zr2: slot = std::make_unique<Zr2Object>(); break;
      case SceneKind::Ebra: slot = std::make_unique<ebraObject>(); break;
      case SceneKind::None: break;
    }
  }
  int rc = 0;
  if (kind == SceneKind::V2s || kind == SceneKind::V3) {
    auto& s = static_cast<V2sObject&>(*slot);
    if ((rc = ReadV2sHeader(i, s)) || (rc = ReadV2sCamera(i, s)) || (rc = ReadV2sRecording(i, s)) ||
        (rc = ReadV2sImage(i, s)))
      return rc;
    if (kind == SceneKind::V2s && (rc = ReadV2sFrameIndex(i, s))) return rc;
    return ReadV2sTables(i, s);
  }
  auto& s = static_cast<ViObject&>(*slot);
  if ((rc = ReadViHeader(i, s)) || (rc = ReadViCamera(i, s)) || (rc = ReadViRecording(i, s))) return rc;
  return ReadViImage(i, s);
}

// ---- reading ----

int DataMagazine::ReadRaw(int64_t position, int64_t size, Block& out) const {
  if (m_imageFd < 0 || position < 0) return kSeekError;
  int64_t end = 0;
  if (size < 0 || __builtin_add_overflow(position, size, &end) || static_cast<uint64_t>(end) > m_length)
    return kReadError;
  try {
    out.assign(static_cast<size_t>(size), 0);
  } catch (const std::bad_alloc&) {
    return kAllocError;
  }
  for (int64_t done = 0; done < size;) {
    const size_t piece = static_cast<size_t>(std::min<int64_t>(size - done, kFramePiece));
    if (!readFully(m_imageFd, out.data() + done, piece, position + done)) {
      out.clear();
      return kReadError;
    }
    done += static_cast<int64_t>(piece);
  }
  return 0;
}

int DataMagazine::readBlock(int64_t position, int64_t size, Block& out) const {
  return ReadRaw(position, size, out);
}

int64_t DataMagazine::blockPosition(int i, const SceneObject& s, int order) const {
  int64_t position = ScenePosition(i);
  if (position < 0 || order == 0) return position;
  const Block* header = s.SceneHeader();
  if (!header) return -1;
  const bool v2s = dynamic_cast<const V2sObject*>(&s) && !dynamic_cast<const V3Object*>(&s);
  position += v2s ? 510 : 514;
  for (int k = 1; k < order; ++k) position += detail::Host32(*header, 6 + 4 * size_t(k - 1));
  return position;
}

int64_t DataMagazine::FrameAreaPosition(int i, const SceneObject& s) const {
  if (dynamic_cast<const V3Object*>(&s)) return blockPosition(i, s, 8);
  if (dynamic_cast<const V2sObject*>(&s)) return blockPosition(i, s, 9);
  return blockPosition(i, s, 5);
}

// ---- kinds '2' and '3' ----

int DataMagazine::ReadV2sHeader(int i, V2sObject& s) {
  const bool v3 = dynamic_cast<V3Object*>(&s) != nullptr;
  Block b;
  if (int rc = readBlock(ScenePosition(i), v3 ? 514 : 510, b)) return rc;
  cartridge_fields::FlipSpans({{6, v3 ? 62 : 66, 4}}, 4, b.data(), b.size());
  const char kind = static_cast<char>(b[1]);
  const bool valid = v3 ? kind == '3' : (kind == '2' || kind == '3');
  s.SetSceneHeader(std::move(b));
  if (!valid) s.SetInvalid();
  return 0;
}

int DataMagazine::ensureV2s(int i, V2sObject& s, bool image) {
  int rc = 0;
  if (!s.SceneHeader() && (rc = ReadV2sHeader(i, s))) return rc;
  if (!s.RecordingBlock() && (rc = ReadV2sRecording(i, s))) return rc;
  if (image && !s.ImageBlock() && (rc = ReadV2sImage(i, s))) return rc;
  return 0;
}

int DataMagazine::ReadV2sCamera(int i, V2sObject& s) {
  if (s.Invalid()) return 0;
  if (!s.SceneHeader())
    if (int rc = ReadV2sHeader(i, s)) return rc;
  const bool v3 = dynamic_cast<V3Object*>(&s) != nullptr;
  Block b;
  if (int rc = readBlock(blockPosition(i, s, 1), 1960, b)) return rc;
  cartridge_fields::Flip(cartridge_fields::BlockFields::CameraV2s, b.data(), b.size());
  if (!v3) cartridge_fields::ReduceYears(cartridge_fields::BlockFields::CameraV2s, b.data(), b.size());
  const char kind = static_cast<char>(b[105]);
  if (v3 ? kind != '3' : (kind != '2' && kind != '3')) {
    s.SetInvalid();
    return 0;
  }
  s.SetCameraBlock(std::move(b));
  return 0;
}

int DataMagazine::ReadV2sRecording(int i, V2sObject& s) {
  if (s.Invalid()) return 0;
  if (!s.SceneHeader())
    if (int rc = ReadV2sHeader(i, s)) return rc;
  const bool v3 = dynamic_cast<V3Object*>(&s) != nullptr;
  Block b;
  if (int rc = readBlock(blockPosition(i, s, 2), 736, b)) return rc;
  using cartridge_fields::BlockFields;
  cartridge_fields::Flip(v3 ? BlockFields::RecordingV3 : BlockFields::RecordingV2s, b.data(), b.size());
  if (!v3) cartridge_fields::ReduceYears(BlockFields::RecordingV2s, b.data(), b.size());
  s.SetRecordingBlock(std::move(b));
  return 0;
}

int DataMagazine::ReadV2sImage(int i, V2sObject& s) {
  if (s.Invalid()) return 0;
  if (!s.SceneHeader())
    if (int rc = ReadV2sHeader(i, s)) return rc;
  const bool v3 = dynamic_cast<V3Object*>(&s) != nullptr;
  Block b;
  if (int rc = readBlock(blockPosition(i, s, 3), 1472, b)) return rc;
  using cartridge_fields::BlockFields;
  cartridge_fields::Flip(v3 ? BlockFields::ImageV3 : BlockFields::ImageV2s, b.data(), b.size());
  s.SetImageBlock(std::move(b));
  return 0;
}

int DataMagazine::ReadV2sTables(int i, V2sObject& s) {
  if (s.Invalid()) return 0;
  if (int rc = ensureV2s(i, s, false)) return rc;
  if (s.Invalid()) return 0;
  const Block& r = *s.RecordingBlock();
  for (int t = 0; t < 2; ++t) {
    Block b;
    if (int rc = readBlock(blockPosition(i, s, 4 + t), detail::Host32(r, t ? 704 : 700), b)) {
      s.SetTable(t, std::nullopt);
      return rc;
    }
    cartridge_fields::Flip(cartridge_fields::BlockFields::TableHead, b.data(), std::min<size_t>(b.size(), 48));
    s.SetTable(t, std::move(b));
  }
  return 0;
}

int DataMagazine::ReadV2sFrameIndex(int i, V2sObject& s) {
  if (s.Invalid()) return 0;
  if (int rc = ensureV2s(i, s, false)) return rc;
  if (s.Invalid()) return 0;
  const Block& r = *s.RecordingBlock();
  for (int t = 0; t < 2; ++t) {
    Block b;
    if (int rc = readBlock(blockPosition(i, s, 7 + t), detail::Host32(r, t ? 688 : 684), b)) {
      s.SetFrameIndexBlock(t, std::nullopt);
      return rc;
    }
    for (size_t at = 48; at + 4 <= b.size(); at += 4) Flip32(b.data() + at);
    s.SetFrameIndexBlock(t, std::move(b));
  }
  return 0;
}

int DataMagazine::ReadV3FrameIndexTable(int i, V3Object& s) {
  if (s.Invalid()) return 0;
  if (int rc = ensureV2s(i, s, false)) return rc;
  if (s.Invalid()) return 0;
  Block b;
  if (int rc = readBlock(blockPosition(i, s, 7), detail::Host32(*s.RecordingBlock(), 724), b)) {
    s.SetFrameIndexTable(std::nullopt);
    return rc;
  }
  for (size_t at = 4; at <= 32 && at + 4 <= b.size(); at += 4) Flip32(b.data() + at);
  for (size_t at = V3Object::kTableHead; at + 4 <= b.size(); at += 4) Flip32(b.data() + at);
  s.SetFrameIndexTable(std::move(b));
  return 0;
}

int DataMagazine::ReadV2sFrame(int i, int32_t frame, V2sObject& s) {
  auto* v3 = dynamic_cast<V3Object*>(&s);
  int rc = ensureV2s(i, s, true);
  if (!rc && v3 && !v3->GetFrameIndexTable()) rc = ReadV3FrameIndexTable(i, *v3);
  if (!rc && !v3 && (!s.GetFrameIndexBlock(0) || !s.GetFrameIndexBlock(1))) rc = ReadV2sFrameIndex(i, s);
  if (rc) return rc;
  if (s.Invalid()) return kReadError;
  if (s.FrameIndexSize(0) < 1 || s.FrameIndexSize(1) < 1) {
    s.SetInvalid();
    return 0;
  }
  FrameSpot spot;
  const int64_t area = FrameAreaPosition(i, s);
  Block b;
  if (area < 0) rc = kSeekError;
  else if (!s.LocateFrame(frame, spot)) rc = kReadError;
  else rc = ReadRaw(area + spot.offset, spot.size, b);
  if (rc) {
    s.SetInvalid();
    s.SetCurrentFrame(std::nullopt);
  } else {
    s.SetCurrentFrame(std::move(b));
  }
  s.SetCurrentFrameNumber(frame);
  return rc;
}

std::optional<DataMagazine::MissingFrame> DataMagazine::FirstMissingV2sFrame(int i, V2sObject& s, int32_t first,
                                                                           int32_t last) {
  if (last < first) return std::nullopt;
  auto* v3 = dynamic_cast<V3Object*>(&s);
  if (ensureV2s(i, s, true) != 0 || s.Invalid()) return MissingFrame{first, false};
  // An index the file does not hold whole places no frame.
  if (v3 && !v3->GetFrameIndexTable() && ReadV3FrameIndexTable(i, *v3) != 0) return MissingFrame{first, true};
  if (!v3 && (!s.GetFrameIndexBlock(0) || !s.GetFrameIndexBlock(1))) return MissingFrame{first, true};
  const int64_t area = FrameAreaPosition(i, s);
  if (area < 0) return MissingFrame{first, false};
  const int64_t room = area < int64_t(m_length) ? int64_t(m_length) - area : 0;
  // A scene whose frames together fit the file holds them all: their places lie within their sum.
  if (const int64_t all = s.GetFramesBytes(first, last); all >= 0 && all <= room) return std::nullopt;
  FrameSpot spot;
  for (int64_t n = first; n <= last; ++n) {
    if (!s.LocateFrame(n, spot) || spot.offset < 0 || spot.size < 0) return MissingFrame{static_cast<int32_t>(n), false};
    if (spot.offset > room || spot.size > room - spot.offset) return MissingFrame{static_cast<int32_t>(n), true};
  }
  return std::nullopt;
}

// ---- kinds vi, vizr and ebra ----

int DataMagazine::ReadViHeader(int i, ViObject& s) {
  Block b;
  if (int rc = readBlock(ScenePosition(i), 514, b)) return rc;
  cartridge_fields::FlipSpans({{6, 42, 4}}, 4, b.data(), b.size());
  s.SetSceneHeader(std::move(b));
  return 0;
}

int DataMagazine::ensureVi(int i, ViObject& s) {
  int rc = 0;
  if (!s.SceneHeader() && (rc = ReadViHeader(i, s))) return rc;
  if (!s.RecordingBlock() && (rc = ReadViRecording(i, s))) return rc;
  if (!s.ImageBlock() && (rc = ReadViImage(i, s))) return rc;
  return 0;
}

int DataMagazine::ReadViCamera(int i, ViObject& s) {
  if (!s.SceneHeader())
    if (int rc = ReadViHeader(i, s)) return rc;
  Block b;
  if (int rc = readBlock(blockPosition(i, s, 1), 1960, b)) return rc;
  cartridge_fields::Flip(cartridge_fields::BlockFields::CameraVi, b.data(), b.size());
  cartridge_fields::ReduceYears(cartridge_fields::BlockFields::CameraVi, b.data(), b.size());
  s.SetCameraBlock(std::move(b));
  return 0;
}

int DataMagazine::ReadViRecording(int i, ViObject& s) {
  if (!s.SceneHeader())
    if (int rc = ReadViHeader(i, s)) return rc;
  Block b;
  if (int rc = readBlock(blockPosition(i, s, 2), 1632, b)) return rc;
  cartridge_fields::Flip(cartridge_fields::BlockFields::PlayVi, b.data(), b.size());
  if (dynamic_cast<Zr2Object*>(&s)) cartridge_fields::FlipSpans({{1446, 1446, 2}}, 2, b.data(), b.size());
  cartridge_fields::ReduceYears(cartridge_fields::BlockFields::PlayVi, b.data(), b.size());
  s.SetRecordingBlock(std::move(b));
  return 0;
}

int DataMagazine::ReadViImage(int i, ViObject& s) {
  if (!s.SceneHeader())
    if (int rc = ReadViHeader(i, s)) return rc;
  Block b;
  if (int rc = readBlock(blockPosition(i, s, 4), 800, b)) {
    s.SetInvalid();
    return rc;
  }
  cartridge_fields::Flip(cartridge_fields::BlockFields::ImageVi, b.data(), b.size());
  s.SetImageBlock(std::move(b));
  return 0;
}

int DataMagazine::ReadReferenceImage(int i, ViObject& s) {
  int rc = ensureVi(i, s);
  std::optional<std::vector<int16_t>> picture;
  const int32_t rows = s.Height();
  if (!rc) {
    const int64_t position = blockPosition(i, s, 3);
    Block head;
    rc = readBlock(position, 32, head);
    if (!rc) {
      cartridge_fields::Flip(cartridge_fields::BlockFields::ReferenceHead, head.data(), head.size());
      const int64_t rowBytes = detail::Host16(head, 14);
      const Block& image = *s.ImageBlock();
      const int64_t first = detail::Host16(image, 18), skip = detail::Host16(image, 20);
      const int64_t width = s.Width(), allRows = int64_t{rows} + 3;
      Block data;
      // The picture is bounded by what the file could hold as one frame of the scene.
      if (width <= 0 || rows <= 0 || width * allRows > static_cast<int64_t>(ImageFileLength()))
        rc = kReadError;
      else
        rc = ReadRaw(position + 32 + skip * rowBytes, allRows * rowBytes, data);
      if (!rc) {
        try {
          picture.emplace(size_t(width * allRows + 4), 0);
        } catch (const std::bad_alloc&) {
          rc = kAllocError;
        }
      }
      if (!rc) {
        int16_t* out = picture->data() + 4;
        for (int64_t y = 0; y < allRows; ++y) {
          const uint8_t* row = data.data() + y * rowBytes;
          for (int64_t j = 0; j < width; ++j)
            if (j < rowBytes && first + j < rowBytes)
              out[y * width + j] = static_cast<int8_t>(row[first + j]);
        }
      }
    }
  }
  if (rc) picture.reset();
  s.SetReferenceImage(std::move(picture), rows);
  return rc;
}

int DataMagazine::ReadViFrame(int i, int32_t frame, ViObject& s) {
  int rc = ensureVi(i, s);
  Block b;
  if (!rc) {
    const int64_t area = FrameAreaPosition(i, s);
    const int64_t index = int64_t{frame} - detail::HostS32(*s.RecordingBlock(), 188);
    // Only the scene's stored frames are read; beyond them lie other blocks or scenes.
    const int64_t stored = int64_t{detail::HostS32(*s.RecordingBlock(), 192)} - detail::HostS32(*s.RecordingBlock(), 188);
    int64_t offset = 0, position = 0;
    if (area < 0) rc = kSeekError;
    else if (s.FrameBytes() <= 0 || index < 0 || index > stored || __builtin_mul_overflow(index, s.FrameBytes(), &offset) ||
             __builtin_add_overflow(area, offset, &position))
      rc = kReadError;
    else
      rc = ReadRaw(position, s.FrameBytes(), b);
  }
  if (rc) s.SetCurrentFrame(std::nullopt);
  else s.SetCurrentFrame(std::move(b));
  s.SetCurrentFrameNumber(frame);
  return rc;
}

std::optional<DataMagazine::MissingFrame> DataMagazine::FirstMissingViFrame(int i, const ViObject& s, int32_t first,
                                                                          int32_t last) const {
  if (last < first) return std::nullopt;
  const Block* rec = s.RecordingBlock();
  const int64_t area = FrameAreaPosition(i, s);
  const int64_t bytes = s.FrameBytes();
  if (!rec || area < 0 || bytes <= 0) return MissingFrame{first, false};
  const int64_t stored0 = detail::HostS32(*rec, 188), stored1 = detail::HostS32(*rec, 192);
  if (first < stored0 || first > stored1) return MissingFrame{first, false};
  // Frames the file holds whole: stored0 .. stored0 + whole - 1.
  const int64_t whole = area < int64_t(m_length) ? (int64_t(m_length) - area) / bytes : 0;
  const int64_t held = stored0 + whole - 1;
  const int64_t end = std::min<int64_t>(last, stored1);
  if (held < end) return MissingFrame{static_cast<int32_t>(std::max<int64_t>(first, held + 1)), true};
  if (last > stored1) return MissingFrame{static_cast<int32_t>(stored1 + 1), false};
  return std::nullopt;
}

}  // namespace cif2pkvd
