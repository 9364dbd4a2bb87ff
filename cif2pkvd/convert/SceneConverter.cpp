#include "cif2pkvd/convert/SceneConverter.h"

#include <sys/statvfs.h>
#include <unistd.h>

#include <QCoreApplication>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

#include "cif2pkvd/cartridge/src/Fields.h"
#include "cif2pkvd/convert/ConvProgressDlg.h"
#include "cif2pkvd/convert/OldPkvdWriter.h"
#include "cif2pkvd/convert/Texts.h"
#include "common/CartridgeFields.h"
#include "jd_pkvd_fc/pkvd/PKVDException.h"
#include "ulvolib/Utility/DebugOutput.h"
#include "ulvolib/Utility/FormatSystemError.h"
#include "ulvolib/Utility/PathUtil.h"

namespace cif2pkvd {

namespace {

constexpr uint32_t kHeader = OldPkvdWriter::kHeaderBytes;
// Places in a vi recording block: its last frame and the last of its stored frames.
constexpr size_t kPlayLastFrame = 180;
constexpr size_t kPlayStoredLast = 192;

void put32(uint8_t* p, uint32_t v) {
  p[0] = uint8_t(v >> 24), p[1] = uint8_t(v >> 16), p[2] = uint8_t(v >> 8), p[3] = uint8_t(v);
}
void put16(uint8_t* p, uint16_t v) { p[0] = uint8_t(v >> 8), p[1] = uint8_t(v); }

// The 48-byte common head of a section of the given kind, big-endian.
std::vector<uint8_t> SectionHead(uint32_t kindLength, const char* tag, const char* sub1, const char* sub2) {
  std::vector<uint8_t> h(48, 0);
  std::memcpy(h.data(), "CmnH", 4);
  put32(h.data() + 8, kindLength);
  put16(h.data() + 12, 1);
  h[14] = 1;
  std::memcpy(h.data() + 16, tag, 4);
  put16(h.data() + 20, 3);
  put16(h.data() + 22, 1);
  std::memcpy(h.data() + 32, sub1, 4);
  put16(h.data() + 36, 16);
  put16(h.data() + 38, 1);
  std::memcpy(h.data() + 40, sub2, 4);
  std::memcpy(h.data() + 44, "BIN ", 4);
  return h;
}

// Head and block, the block turned back to its stored byte order.
std::vector<uint8_t> section(std::vector<uint8_t> head, const Block& block, size_t bytes,
                             cartridge_fields::BlockFields fields) {
  Block copy(bytes, 0);
  std::memcpy(copy.data(), block.data(), std::min(bytes, block.size()));
  cartridge_fields::Flip(fields, copy.data(), copy.size());
  head.insert(head.end(), copy.begin(), copy.end());
  return head;
}

OldPkvdWriter::Descriptor desc(const char* tag, uint32_t padding, uint32_t length) {
  OldPkvdWriter::Descriptor d{};
  std::memcpy(d.tag, tag, 4);
  d.padding = padding;
  d.length = length;
  return d;
}

// A read failure of the cartridge followed by what could not be read.
std::string ReadFailure(const std::string& what) { return LoadText(116) + " " + what; }

}  // namespace

uint64_t GetDiskFreeBytes(const std::string& root, uint64_t& total) {
  struct statvfs st {};
  if (::statvfs(root.empty() ? "." : root.c_str(), &st) != 0) {
    total = 0;
    return kDiskFreeUnknown;
  }
  total = uint64_t(st.f_blocks) * uint64_t(st.f_frsize);
  return uint64_t(st.f_bavail) * uint64_t(st.f_frsize);
}

int CountMatchingFiles(const std::string& pattern, std::vector<std::string>& names) {
  names.clear();
  const std::filesystem::path path(pattern);
  std::filesystem::path folder = path.parent_path();
  if (folder.empty()) folder = ".";
  const std::string namePattern = path.filename().string();
  std::error_code ec;
  std::filesystem::directory_iterator it(folder, ec);
  if (ec) return -1;
  bool any = false;
  for (; it != std::filesystem::directory_iterator(); it.increment(ec)) {
    if (ec) break;
    const std::string name = it->path().filename().string();
    if (!ulvo::MatchesWildcard(namePattern, name)) continue;
    any = true;
    std::error_code typeError;
    // A name beginning with '.' is hidden unless the pattern names it so itself.
    if ((name[0] == '.' && namePattern[0] != '.') || it->is_directory(typeError)) continue;
    names.push_back(name);
  }
  return any ? static_cast<int>(names.size()) : -1;
}

std::string FormatSystemError(long code) {
  std::string text;
  if (ulvo::FormatSystemError(int(code), text) && !text.empty()) return text;
  char fallback[48];
  std::snprintf(fallback, sizeof fallback, "Error Code(%ld)", code);
  return fallback;
}

bool CSceneConverter::IsConvertible(int i) const {
  const DataMagazine* dm = m_reader.Magazine();
  return dm && (dm->IsViScene(i) || dm->IsZr2Scene(i));
}

CSceneConverter::Layout CSceneConverter::LayoutFor(uint32_t referenceBytes, int64_t frameBytes, int32_t first,
                                                   int32_t last) {
  Layout l;
  l.fpnpLength = 48 + referenceBytes;
  l.fpnpPadding = (16 - l.fpnpLength % 16) % 16;
  const int64_t frames = int64_t{last} - first + 1;
  l.frameLength = frames > 0 && frameBytes > 0 ? uint64_t(frames) * uint64_t(frameBytes) : 0;
  const uint64_t T = uint64_t{kHeader} + 2008 + 8 + 1680 + 848 + l.fpnpLength + l.fpnpPadding + l.frameLength;
  l.framePadding = uint32_t((256 - T % 256) % 256);
  l.total = T + l.framePadding + kHeader;
  return l;
}

int CSceneConverter::Convert(int i, const std::string& /*imagePath*/, const std::string& outputPath) {
  const SceneInfo* info = m_reader.GetSceneInfo(i);
  DataMagazine* dm = m_reader.Magazine();
  if (!info || !dm) throw ConvertError(LoadText(105));
  const int32_t b = info->firstFrame, e = info->lastFrame;
  if (!IsConvertible(i)) throw ConvertError(FormatText(124, info->type));
  auto* o = dynamic_cast<ViObject*>(dm->GetScene(i));
  const std::string scene = m_reader.SceneNumberText(i);
  if (!o || !o->CameraBlock() || !o->RecordingBlock() || !o->ImageBlock() || !o->SceneHeader())
    throw ConvertError(ReadFailure(FormatText(127, scene)));
  // Every frame must be in the image file before the recorded file is begun: a cartridge cut
  // short is told as what it is, not as a failed write half-way.
  if (const auto missing = dm->FirstMissingViFrame(i, *o, b, e))
    throw ConvertError(ReadFailure(FormatText(missing->fileEnds ? 128 : 129, scene, missing->frame)));

  OldPkvdWriter writer;
  writer.Create(outputPath);
  const std::vector<uint8_t> padding(256, 0);
  using cartridge_fields::BlockFields;
  const auto genp = section(SectionHead(2008, "GENP", "GEN ", "GEN "), *o->CameraBlock(), 1960, BlockFields::CameraVi);
  auto play = section(SectionHead(1680, "PLAY", "PLAY", "DCOM"), *o->RecordingBlock(), 1632, BlockFields::PlayVi);
  // vizr recording blocks hold one more big-endian field than vi ones; it goes back as stored
  // too, so that the file carries the block unchanged.
  if (dynamic_cast<const Zr2Object*>(o)) cartridge_fields::FlipSpans({{48 + 1446, 48 + 1446, 2}}, 2, play.data(), play.size());
  // A scene its image file holds only in part (the list gives its range as the frames held) is
  // written as those frames: its last frame and the end of its stored frames say so.
  if (e < info->recordedLastFrame) {
    put32(play.data() + 48 + kPlayLastFrame, uint32_t(e));
    if (detail::HostS32(*o->RecordingBlock(), kPlayStoredLast) > e) put32(play.data() + 48 + kPlayStoredLast, uint32_t(e));
  }
  const auto fszp = section(SectionHead(848, "FSZP", "FSZ ", "FSZ "), *o->ImageBlock(), 800, BlockFields::ImageVi);

  const int64_t refPosition = dm->BlockPosition(i, *o, 3);
  if (refPosition < 0) throw ConvertError(LoadText(102));
  const uint32_t refBytes = detail::Host32(*o->SceneHeader(), 14);
  Block reference;
  if (const int rc = dm->ReadRaw(refPosition, refBytes, reference))
    throw ConvertError(LoadText(rc == DataMagazine::kSeekError ? 102 : 116));
  std::vector<uint8_t> fpnp = SectionHead(52, "FPNP", "FPN4", "FPN4");
  fpnp.insert(fpnp.end(), reference.begin(), reference.end());

  const Layout layout = LayoutFor(refBytes, o->FrameBytes(), b, e);
  // The section table holds 32-bit lengths.
  if (layout.frameLength > 0xFFFFFFFFu) throw ConvertError(FormatText(109, 7L));
  // The volume of the output: its folder (a free-space query answers for the file system
  // that holds it).
  std::string root = std::filesystem::path(outputPath).parent_path().string();
  if (root.empty()) root = ".";
  uint64_t total = 0;
  uint64_t freeBytes = 0;
  if (m_hooks.diskFree) {
    if (!m_hooks.diskFree(root, freeBytes)) freeBytes = kDiskFreeUnknown;
  } else {
    freeBytes = GetDiskFreeBytes(root, total);
  }
  if (freeBytes == kDiskFreeUnknown && total == 0)
    ulvo::DebugOutput("CSceneConverter: free space of %s unknown (%d)\n", root.c_str(), errno);
  if (freeBytes < layout.total) throw ConvertError(LoadText(125));

  CConvProgressDlg dialog;
  dialog.SetRange(b, e, 1);
  writer.AddSection(desc("GENP", 8, 2008));
  writer.AddSection(desc("PLAY", 0, 1680));
  writer.AddSection(desc("FSZP", 0, 848));
  writer.AddSection(desc("FPNP", layout.fpnpPadding, layout.fpnpLength));
  writer.AddSection(desc("FRAM", layout.framePadding, uint32_t(layout.frameLength)));

  std::string error;
  bool failed = false;
  long code = 0;
  int32_t unread = 0;
  try {
    int64_t at = kHeader;
    for (const std::vector<uint8_t>* s : {&genp, static_cast<const std::vector<uint8_t>*>(&play), &fszp, static_cast<const std::vector<uint8_t>*>(&fpnp)}) {
      writer.SeekFile(at, ulvo::kFromBegin);
      const char* tag = s == &genp ? "GENP" : s == &play ? "PLAY" : s == &fszp ? "FSZP" : "FPNP";
      const size_t written = writer.WriteSection(tag, s->data(), padding.data(), true);
      if (written == 0) throw ulvo::ulvoWfile::XWrite{};
      at += int64_t(written);
    }
    dialog.show();
    for (int64_t n = b; n <= e; ++n) {
      QCoreApplication::processEvents();
      dialog.Step();
      if (m_hooks.afterStep) m_hooks.afterStep(dialog, int32_t(n));
      if (dialog.Cancelled()) break;
      // A frame that cannot be read ends the conversion: writing on would shift every later
      // frame and leave the frame section shorter than announced.
      if (dm->ReadViFrame(i, int32_t(n), *o) != 0 || !o->CurrentFrame()) {
        unread = int32_t(n);
        code = 5;
        failed = true;
        break;
      }
      const Block& frame = *o->CurrentFrame();
      writer.SeekFile(at, ulvo::kFromBegin);
      const long put = m_hooks.writeFrame ? m_hooks.writeFrame(writer.Handle(), frame.data(), frame.size())
                                          : long(::write(writer.Handle(), frame.data(), frame.size()));
      if (put < 0) throw ulvo::ulvoWfile::XWrite{};
      if (put == 0 || size_t(put) != frame.size()) {
        code = 6;
        failed = true;
        break;
      }
      at += put;
    }
    if (!failed && layout.framePadding > 0) {
      writer.SeekFile(at, ulvo::kFromBegin);
      writer.WriteBytes(padding.data(), layout.framePadding);
    }
    if (!failed) writer.Finish();
  } catch (const jd_pkvd_fc::PKVDException&) {
    error = FormatSystemError(errno);
    failed = true;
  } catch (const ulvo::ulvoWfile::XWrite&) {
    error = FormatSystemError(errno);
    failed = true;
  } catch (const ulvo::ulvoWfile::XSeek&) {
    error = FormatSystemError(errno);
    failed = true;
  }
  dialog.hide();
  writer.Close();
  if (failed && code == 5) throw ConvertError(ReadFailure(FormatText(129, scene, unread)));
  if (failed) throw ConvertError(error.empty() ? FormatText(109, code) : error);
  return dialog.Cancelled() ? 0 : 1;
}

}  // namespace cif2pkvd
