#include "cif2pkvd/cartridge/testing/CartridgeFixture.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>

namespace cif2pkvd::testing {

void Put16(Bytes& b, size_t at, uint16_t v) {
  b.at(at) = static_cast<uint8_t>(v >> 8);
  b.at(at + 1) = static_cast<uint8_t>(v);
}

void Put32(Bytes& b, size_t at, uint32_t v) {
  Put16(b, at, static_cast<uint16_t>(v >> 16));
  Put16(b, at + 2, static_cast<uint16_t>(v));
}

uint8_t DefaultFill(int32_t frame, size_t j) { return static_cast<uint8_t>(frame * 7 + j); }

namespace {

void append(Bytes& out, const Bytes& block) { out.insert(out.end(), block.begin(), block.end()); }

void recording(Bytes& r, int32_t a, int32_t b, int32_t first, int32_t last, const uint8_t time[6],
               uint16_t fraction, const std::string& title, uint32_t value) {
  Put32(r, 176, static_cast<uint32_t>(a));
  Put32(r, 180, static_cast<uint32_t>(b));
  Put32(r, 188, static_cast<uint32_t>(first));
  Put32(r, 192, static_cast<uint32_t>(last));
  std::memcpy(r.data() + 196, time, 6);
  Put16(r, 202, fraction);
  std::memcpy(r.data() + 216, title.data(), std::min<size_t>(title.size(), 40));
  Put32(r, 472, value);
}

}  // namespace

Bytes ViScene(const ViSpec& s) {
  const size_t width = size_t(s.x1 - s.x0) * 4, rows = size_t(s.y1 - s.y0);
  Bytes header(514), camera(1960), rec(1632), image(800);
  const size_t refRows = 32 + size_t(s.refSkip + rows + 3) * s.refRowBytes;
  const size_t refBytes = s.refStored ? s.refStored : refRows;
  Bytes ref(std::max(refBytes, refRows));
  Put32(header, 6, 1960);
  Put32(header, 10, 1632);
  Put32(header, 14, static_cast<uint32_t>(refBytes));
  Put32(header, 18, 800);
  for (size_t i = 0; i < 4; ++i) camera[104 + i] = static_cast<uint8_t>(s.device[i]);
  Put16(camera, 112, s.cameraTrigger);
  Put16(camera, 114, static_cast<uint16_t>(s.cameraValue));
  recording(rec, s.rangeA, s.rangeB, s.first, s.last, s.triggerTime, s.triggerFraction, s.title, s.recordValue);
  Put16(rec, 668, s.mode668);
  Put16(rec, 1440, s.shutter);
  Put16(rec, 1442, s.triggerIndex);
  Put16(rec, 1446, s.zrShutter);
  Put16(rec, 686, s.matrixPreset);
  if (s.matrixPreset < 8) std::memcpy(rec.data() + 1240 + 24 * size_t(s.matrixPreset), s.matrix.data(), s.matrix.size());
  Put16(ref, 14, s.refRowBytes);
  for (size_t y = 0; y < size_t(s.refSkip) + rows + 3; ++y)
    for (size_t x = 0; x < s.refRowBytes; ++x) ref[32 + y * s.refRowBytes + x] = static_cast<uint8_t>(y * 3 + x);
  ref.resize(refBytes);
  Put16(image, 4, s.sizeMode);
  Put16(image, 6, s.rate);
  Put16(image, 18, s.refFirstColumn);
  Put16(image, 20, s.refSkip);
  Put16(image, 68, s.x0);
  Put16(image, 70, s.y0);
  Put16(image, 72, s.x1);
  Put16(image, 74, s.y1);
  for (int k = 0; k < 3; ++k) Put32(image, 140 + 4 * size_t(k), s.shutterValues[k]);
  Bytes out;
  append(out, header);
  append(out, camera);
  append(out, rec);
  append(out, ref);
  append(out, image);
  for (int32_t n = s.first; n <= s.last; ++n)
    for (size_t j = 0; j < width * rows; ++j) out.push_back(s.fill(n, j));
  return out;
}

std::array<uint8_t, 24> NeutralMatrix() {
  std::array<uint8_t, 24> entry{};
  for (size_t i = 0; i < 12; ++i) entry[2 * i + 1] = 64;  // flags 0: +64 each
  return entry;
}

Bytes V2sScene(const V2sSpec& s) {
  const bool v3 = s.kind == '3';
  const size_t headerBytes = v3 ? 514 : 510;
  Bytes header(headerBytes), camera(1960), rec(736), image(1472), table0(64), table1(64), extra(16);
  header[1] = static_cast<uint8_t>(s.headerKind ? s.headerKind : s.kind);
  camera[105] = static_cast<uint8_t>(s.cameraKind ? s.cameraKind : s.kind);
  const uint8_t time[6] = {103, 1, 2, 3, 4, 5};
  recording(rec, s.rangeA, s.rangeB, s.first, s.last, time, 9, "v2", 0);
  Put16(rec, 616, s.whiteBalance);
  Put16(rec, 634, s.shutter);
  Put16(rec, 636, s.compressed);
  Put16(rec, 642, s.pattern);
  Put16(rec, 716, s.triggerIndex);
  Put16(rec, 730, s.flag730);
  Put16(image, 0, s.sizeMode);
  Put16(image, 2, s.rate);
  Put16(image, 22, s.fieldPairs);
  // Frame index sizes: kind '2' by the rate (p, q at 424/488 for 200 frames a second).
  for (size_t at : {424, 426, 428}) Put16(image, at, 1);
  for (size_t at : {488, 490, 492}) Put16(image, at, 1);
  for (size_t at : {1452, 1454, 1456, 1458}) Put16(image, at, 8);
  if (s.queueWord0) {
    Put16(table0, 18, 1);
    Put16(table0, 32, s.queueWord0);
  }
  const uint32_t unit = s.frameBytes / 4;
  const int32_t count = s.last - s.first + 1;
  Bytes index0, index1, table;
  Bytes frames;
  if (v3) {
    // One entry a stored frame (a field pair shares one entry in compressed scenes) and a
    // closing entry.
    const bool pairs = s.compressed && s.fieldPairs;
    const int32_t entries = pairs ? (count + 1) / 2 : count;
    table.assign(64 + 4 * size_t(entries + 1), 0);
    Put32(table, 28, static_cast<uint32_t>(entries + 1));
    Put32(table, 32, static_cast<uint32_t>(s.first));
    for (int32_t e = 0; e <= entries; ++e)
      Put32(table, 64 + 4 * size_t(e), (uint32_t(e) * unit) | (s.tag << 26));
    for (int32_t e = 0; e < entries; ++e)
      for (size_t j = 0; j < s.frameBytes; ++j) frames.push_back(s.fill(s.first + (pairs ? 2 * e : e), j));
    Put32(rec, 724, static_cast<uint32_t>(table.size()));
  } else {
    // Pattern 1, no field pairs, uncompressed: even frames in block 0, odd ones in block 1;
    // frames of the first frame's parity are stored first.
    std::vector<int32_t> even, odd;
    for (int32_t n = s.first; n <= s.last; ++n) (n % 2 == 0 ? even : odd).push_back(n);
    auto block = [&](const std::vector<int32_t>& list, Bytes& b, uint32_t base) {
      b.assign(48 + 4 * list.size(), 0);
      Put32(b, 20, static_cast<uint32_t>(list.empty() ? 0 : list.size() - 1));
      Put32(b, 24, static_cast<uint32_t>(list.size()) * unit);
      for (size_t k = 0; k < list.size(); ++k) Put32(b, 48 + 4 * k, (uint32_t(k) * unit) | (s.tag << 25));
      (void)base;
    };
    block(even, index0, 0);
    block(odd, index1, 0);
    Put32(rec, 660, static_cast<uint32_t>(even.empty() ? 0 : even.front() / 2));
    Put32(rec, 664, static_cast<uint32_t>(odd.empty() ? 0 : odd.front() / 2));
    Put32(rec, 684, static_cast<uint32_t>(index0.size()));
    Put32(rec, 688, static_cast<uint32_t>(index1.size()));
    const bool firstEven = s.first % 2 == 0;
    for (const auto* list : {firstEven ? &even : &odd, firstEven ? &odd : &even})
      for (int32_t n : *list)
        for (size_t j = 0; j < s.frameBytes; ++j) frames.push_back(s.fill(n, j));
  }
  Put32(rec, 700, static_cast<uint32_t>(table0.size()));
  Put32(rec, 704, static_cast<uint32_t>(table1.size()));
  Put32(header, 6, 1960);
  Put32(header, 10, 736);
  Put32(header, 14, 1472);
  Put32(header, 18, static_cast<uint32_t>(table0.size()));
  Put32(header, 22, static_cast<uint32_t>(table1.size()));
  Put32(header, 26, static_cast<uint32_t>(extra.size()));
  if (v3) {
    Put32(header, 30, static_cast<uint32_t>(table.size()));
  } else {
    Put32(header, 30, static_cast<uint32_t>(index0.size()));
    Put32(header, 34, static_cast<uint32_t>(index1.size()));
  }
  Bytes out;
  for (const Bytes* b : {&header, &camera, &rec, &image, &table0, &table1, &extra}) append(out, *b);
  if (v3) append(out, table);
  else {
    append(out, index0);
    append(out, index1);
  }
  append(out, frames);
  return out;
}

Bytes ImageFile(const std::vector<Record>& records) {
  constexpr uint32_t kBias = 4096;  // the first record's position
  const size_t n = records.size();
  const uint32_t base = static_cast<uint32_t>(32 + 64 * n);
  Bytes out(base, 0);
  Put32(out, 8, 1);
  Put32(out, 12, base);
  Put32(out, 16, static_cast<uint32_t>(512 * n + 512));
  Put32(out, 20, 0);
  Put32(out, 24, static_cast<uint32_t>(n));
  Put32(out, 28, 0);
  auto kind23 = [](const Record& r) { return r.type.size() > 1 && (r.type[1] == '2' || r.type[1] == '3'); };
  size_t cursor = !records.empty() && kind23(records[0]) ? records[0].addend : 0;
  out.resize(base + cursor, 0);
  for (size_t i = 0; i < n; ++i) {
    const Record& r = records[i];
    const size_t at = 32 + 64 * i;
    std::string type = r.type;
    type.resize(4, ' ');
    std::memcpy(out.data() + at, type.data(), 4);
    Put16(out, at + 8, r.id);
    Put32(out, at + 10, r.number);
    const uint32_t addend = kind23(r) ? r.addend : 0;
    const uint32_t start = static_cast<uint32_t>(out.size() - base);
    const uint32_t firstStart = !records.empty() && kind23(records[0]) ? records[0].addend : 0;
    Put32(out, at + 16, kBias + start - addend - firstStart);
    std::memcpy(out.data() + at + 24, r.date, 6);
    Put16(out, at + 30, r.version);
    Put32(out, at + 32, r.addend);
    append(out, r.scene);
  }
  return out;
}

Bytes VersionFile(size_t bytes) {
  Bytes v(bytes, 0);
  if (bytes >= 50) {
    Put16(v, 0, 1);
    v[16] = 105;
  }
  return v;
}

void WriteFile(const std::string& path, const Bytes& bytes) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!f) throw std::runtime_error("cannot write " + path);
}

TempFolder::TempFolder(const std::string& name) {
  std::random_device rd;
  const auto base = std::filesystem::temp_directory_path();
  for (;;) {
    auto candidate = base / (name + "-" + std::to_string(rd()));
    if (std::filesystem::create_directory(candidate)) {
      m_path = candidate.string();
      return;
    }
  }
}

TempFolder::~TempFolder() {
  std::error_code ec;
  std::filesystem::remove_all(m_path, ec);
}

std::string WriteCartridge(const std::string& folder, const std::vector<Record>& records, bool withVersion) {
  const std::string image = folder + "/imge.dat";
  WriteFile(image, ImageFile(records));
  if (withVersion) WriteFile(folder + "/iver.dat", VersionFile());
  return image;
}

}  // namespace cif2pkvd::testing
