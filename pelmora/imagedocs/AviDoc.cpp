#include "pelmora/imagedocs/AviDoc.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "pelmora/docview/DocManager.h"
#include "pelmora/docview/ExposureDisplay.h"
#include "pelmora/docview/UiThread.h"
#include "pelmora/imagedocs/AviInformation.h"
#include "pelmora/settings/AppOptions.h"
#include "pelmora/shell/StringTable.h"
#include "platform/gdi/Dib.h"
#include "platform/window/MessageBox.h"
#include "reelscope/IAVIFilter.h"
#include "ulvolib/Utility/PathUtil.h"
#include "ulvolib/image/BitmapUtil.h"

namespace pelmora {

namespace com = platform::com;
namespace gdi = platform::gdi;
namespace pw = platform::window;

namespace {

constexpr int kIdsNoDisplayResource = 4028;
constexpr int kIdsCannotOpen = 521;  // "%s を開けません。" in Japanese
// The largest frame the document takes from the server: the largest image with its header and
// a full colour table.
constexpr int64_t kMaxFrameBytes = static_cast<int64_t>(gdi::kMaxDibBytes) + 40 + 256 * 4;

// "txts" as a little-endian 32-bit value.
constexpr int32_t kTextStream = 't' | ('x' << 8) | ('t' << 16) | ('s' << 24);

// "Can't open", `separator` and the path; in a Japanese session the table's text of a file that
// cannot be opened, with the path.
std::string CannotOpenMessage(const std::string& path, const char* separator) {
  if (CurrentLanguage() != kLangJapanese) return "Can't open" + std::string(separator) + path;
  std::string text = LoadString(kIdsCannotOpen, kLangJapanese);
  if (const size_t at = text.find("%s"); at != std::string::npos) text.replace(at, 2, path);
  return text;
}

AppOptions* Options() {
  CDocManager* manager = CDocManager::Get();
  return manager ? manager->Options() : nullptr;
}

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  SplitStdString(text, '\n', lines);
  for (std::string& line : lines)
    if (!line.empty() && line.back() == '\r') line.pop_back();
  lines.erase(std::remove(lines.begin(), lines.end(), std::string()), lines.end());
  return lines;
}

}  // namespace

CAviDoc::CAviDoc() {
  extensionNoDot = "avi";
  // A server that cannot be created leaves a filter without object: every later call fails
  // and the open reports it.
  filter_.createDispatch(kAviFilterProgId);
}

CAviDoc::~CAviDoc() {
  try {
    CloseFile();
  } catch (...) {
  }
  filter_.release();
}

// --- opening ---

bool CAviDoc::OnOpenDocument(const std::string& path) {
  fileOpened = 0;
  SetPathParts(path, false);
  if (!ulvo::FileExistsByPattern(path)) {
    ReportMissingFile(path);
    return false;
  }
  if (!OpenAvi(path)) return false;
  fileOpened = 1;
  if (frameBuffer_.empty()) return false;
  InitAfterOpen();
  return true;
}

bool CAviDoc::OpenAvi(const std::string& path) {
  std::string message;
  try {
    if (!filter_.isAttached()) throw com::OleException(com::REGDB_E_CLASSNOTREG);
    const AppOptions* options = Options();
    filter_.setProperty(reelscope::DISPID_SoftMJPEG, com::Variant(int32_t{options ? options->program.softMjDe : 0}));
    filter_.call(reelscope::DISPID_Open, {com::Variant(path)});
    int32_t begin = 0, end = 0;
    filter_.call(reelscope::DISPID_GetRange, {com::Variant(int32_t{0}), com::Variant::byRef(&begin), com::Variant::byRef(&end)});
    int32_t size = 0;
    filter_.call(reelscope::DISPID_GetBitmapSize, {com::Variant(begin), com::Variant::byRef(&size)});
    int32_t rate = 0;
    filter_.call(reelscope::DISPID_GetFrameRate, {com::Variant::byRef(&rate)});
    aviFirstFrame_ = begin;
    {
      std::lock_guard lock(rateLock);
      playRate.SetIndex(playRate.FindIndex(rate));
    }
    if (size <= 0 || size > kMaxFrameBytes) throw com::OleException(com::E_OUTOFMEMORY);
    frameBuffer_.assign(static_cast<size_t>(size), 0);
    return true;
  } catch (const com::ComException& e) {
    const std::string what = e.what();
    message = what.empty() ? CannotOpenMessage(path, "\n") : what.substr(0, 254) + "\n" + path;
  } catch (...) {
    message = CannotOpenMessage(path, " ");
  }
  if (!message.empty()) pw::messageBox(message, LoadString(120), pw::MB_OK | pw::MB_ICONERROR);
  return false;
}

bool CAviDoc::CloseFile() {
  if (filter_.isAttached()) {
    try {
      filter_.call(reelscope::DISPID_Close);
    } catch (const com::ComException&) {
      // A file that was never opened has nothing to close.
    }
  }
  frameBuffer_.clear();
  frameBuffer_.shrink_to_fit();
  return true;
}

void CAviDoc::InitAfterOpen() {
  ReadFileInformation();
  ParseFileInformation();
  ShowDefaultRange();
}

// --- information ---

void CAviDoc::ReadFileInformation() {
  infoLines.clear();
  std::string aviText;
  if (fileOpened) {
    try {
      int32_t length = 0;
      filter_.call(reelscope::DISPID_GetStreamOptionData,
                   {com::Variant(kTextStream), com::Variant(0LL), com::Variant::byRef(&length)});
      if (length > 0 && length < (64 << 20)) {
        std::vector<uint8_t> text(static_cast<size_t>(length) + 1, 0);
        filter_.call(reelscope::DISPID_GetStreamOptionData,
                     {com::Variant(kTextStream), com::Variant::fromPointer(text.data()), com::Variant::byRef(&length)});
        const size_t n = std::min<size_t>(static_cast<size_t>(std::max(length, 0)), text.size() - 1);
        aviText.assign(reinterpret_cast<const char*>(text.data()), strnlen(reinterpret_cast<const char*>(text.data()), n));
      }
    } catch (const com::ComException&) {
      // An AVI without its text stream: the information file alone serves.
    }
  }
  std::vector<std::string> fileLines;
  if (!ReadInfoFile(fileLines)) {
    fileLines.clear();
    infoText.clear();
  }
  infoLines = MergeAviInformation(SplitLines(aviText), fileLines);
}

void CAviDoc::ParseFileInformation() {
  if (!fileOpened) return;
  const std::vector<std::string> lines = infoLines;
  if (!lines.empty()) hasFrameRateInfo = 1;
  ParseInformationLines(lines, recTimeText_, false);
}

std::string CAviDoc::GetBlockInfoText() const { return InformationBlockText(); }

void CAviDoc::GetExtraInformation(std::string& out) const {
  if (infoText.empty())
    CFileCtrlDoc::GetExtraInformation(out);
  else
    out = infoText;
}

// --- blocks and range ---

int CAviDoc::GetStreamBegin() {
  int32_t begin = 0, end = 0;
  filter_.call(reelscope::DISPID_GetRange, {com::Variant(int32_t{0}), com::Variant::byRef(&begin), com::Variant::byRef(&end)});
  return begin;
}

int CAviDoc::GetStreamEnd() {
  int32_t begin = 0, end = 0;
  filter_.call(reelscope::DISPID_GetRange, {com::Variant(int32_t{0}), com::Variant::byRef(&begin), com::Variant::byRef(&end)});
  return end;
}

void CAviDoc::BuildDefaultBlocks() {
  int32_t begin = 0, end = 0;
  filter_.call(reelscope::DISPID_GetRange, {com::Variant(int32_t{0}), com::Variant::byRef(&begin), com::Variant::byRef(&end)});
  blockList.SetSingleBlock(begin, end - 1, "", 0);
}

bool CAviDoc::GetImageSize16(int16_t& width, int16_t& height) const {
  if (frameBuffer_.size() < gdi::kInfoHeaderSize) return false;
  const gdi::BITMAPINFOHEADER h = gdi::decodeInfoHeader(frameBuffer_.data());
  width = static_cast<int16_t>(h.biWidth);
  height = static_cast<int16_t>(h.biHeight);
  return true;
}

// --- frames ---

bool CAviDoc::ShowPackedFrame(const uint8_t* buffer, size_t size, const FramePos& pos) {
  // The server's header is checked against the bytes it delivered before it is used.
  void* bits = nullptr;
  gdi::BitmapPtr bitmap = ulvo::CreateDIBitmapFromPackedDib(nullptr, buffer, size, &bits);
  DeleteFrameBitmap();
  if (!bitmap) {
    // The playback thread reads frames too: the box is shown on the user-interface thread.
    PostToUi(aliveToken(), [] {
      pw::messageBox(LoadString(kIdsNoDisplayResource), LoadString(120), pw::MB_OK | pw::MB_ICONERROR);
    });
    return false;
  }
  bitmap = ApplyExposureDisplay(*this, std::move(bitmap));
  DrawMarkIfMarked(bitmap.get(), pos);
  SetFrameBitmap(std::move(bitmap));
  return true;
}

void CAviDoc::LoadFrame(const FramePos& pos) {
  int64_t index = 0;
  if (blockList.kind == SBILIST::kBurst) {
    index = pos.frame - GetFirstPos().frame;
  } else {
    if (!blockList.PosToIndex(pos.block, pos.frame, index)) {
      MakeNoImageBitmap();
      return;
    }
    if (blockList.kind == SBILIST::kSingle) index += aviFirstFrame_;
  }
  if (index < 0 || index > INT32_MAX || frameBuffer_.empty()) {
    MakeNoImageBitmap();
    return;
  }
  int32_t size = static_cast<int32_t>(frameBuffer_.size());
  try {
    filter_.call(reelscope::DISPID_GetBitmap, {com::Variant(static_cast<int32_t>(index)),
                                               com::Variant::fromPointer(frameBuffer_.data()), com::Variant::byRef(&size)});
  } catch (const com::ComException&) {
    MakeNoImageBitmap();
    return;
  }
  ShowPackedFrame(frameBuffer_.data(), std::min<size_t>(frameBuffer_.size(), static_cast<size_t>(std::max(size, 0))), pos);
}

int CAviDoc::SetCurrentPos(const FramePos& pos) {
  frameLock.Enter();
  CLuvexDoc::SetCurrentPos(pos);
  LoadFrame(pos);
  frameLock.Leave();
  UpdateAllViews(nullptr);
  return 1;
}

void CAviDoc::ReadFrameAt(const FramePos& pos) {
  LoadFrame(pos);
  CLuvexDoc::SetCurrentPos(pos);
}

}  // namespace pelmora
