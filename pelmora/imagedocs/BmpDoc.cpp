#include "pelmora/imagedocs/BmpDoc.h"

#include <fcntl.h>
#include <unistd.h>

#include <climits>
#include <filesystem>

#include "pelmora/convdlg/ConvDlgTexts.h"
#include "pelmora/docview/DocManager.h"
#include "pelmora/docview/ExposureDisplay.h"
#include "pelmora/docview/UiThread.h"
#include "pelmora/imagedocs/SequenceFiles.h"
#include "pelmora/settings/AppOptions.h"
#include "pelmora/shell/StringTable.h"
#include "platform/gdi/BmpFile.h"
#include "platform/window/MessageBox.h"
#include "ulvolib/Utility/DebugOutput.h"

namespace pelmora {

namespace gdi = platform::gdi;
namespace pw = platform::window;

namespace {

constexpr int kIdsFileMissing = 256;
constexpr int kIdsBmpDepths = 33;

}  // namespace

CBmpDoc::CBmpDoc() : imageLoader_(std::make_unique<CImageLoader>()) { extensionNoDot = "bmp"; }

CBmpDoc::~CBmpDoc() {
  if (firstFileHandle_ >= 0) ::close(firstFileHandle_);
}

void CBmpDoc::ShowLoadMessage(const std::string& text) const {
  if (IsUiThread()) {
    pw::messageBox(text, LoadString(120), pw::MB_OK | pw::MB_ICONERROR);
    return;
  }
  // The playback thread reads frames too: the box is shown on the user-interface thread.
  PostToUi(aliveToken(), [text] { pw::messageBox(text, LoadString(120), pw::MB_OK | pw::MB_ICONERROR); });
}

// --- opening ---

bool CBmpDoc::OnOpenDocument(const std::string& path) {
  std::string full = path;
  if (full.find('/') == std::string::npos) {
    std::error_code ec;
    full = (std::filesystem::current_path(ec) / path).string();
  }
  fileOpened = 0;
  SetPathParts(full, true);
  if (!TestLoad(full)) return false;
  ReadFileInformation();
  std::vector<std::string> names;
  if (FindSequenceFiles(drive + directory + fileTitle, extensionNoDot, names) < 0) return false;
  BuildFrameMap(names);
  if (frameMap_.empty()) return false;
  fileOpened = 1;
  ParseFileInformation();
  ShowDefaultRange();
  return true;
}

bool CBmpDoc::TestLoad(const std::string& path) {
  gdi::BitmapPtr image = ReadFrame(path);
  if (!image) return false;
  std::lock_guard lock(paletteLock_);
  // The palette described the image released here.
  if (paletteBitmap_ && paletteBitmap_->GetBitmapHandle() == image.get()) paletteBitmap_.reset();
  return true;
}

int CBmpDoc::FindSequenceFiles(const std::string& namePath, const std::string& extension,
                               std::vector<std::string>& list) {
  return pelmora::FindSequenceFiles(namePath, extension, list);
}

void CBmpDoc::BuildFrameMap(const std::vector<std::string>& names) {
  int32_t first = 0;
  frameMap_ = BuildSequenceFrameMap(drive + directory, names, first);
  if (names.empty()) return;
  SetFirstFrameNumber(first);
  if (firstFileHandle_ >= 0) ::close(firstFileHandle_);
  // Held open for reading while the document lives; a failure is of no consequence.
  auto it = frameMap_.find(0);
  firstFileHandle_ = it == frameMap_.end() ? -1 : ::open(it->second.c_str(), O_RDONLY | O_CLOEXEC);
}

// --- information ---

void CBmpDoc::ReadFileInformation() {
  std::vector<std::string> lines;
  if (!ReadInfoFile(lines)) {
    CLuvexDoc::GetExtraInformation(infoText);
    return;
  }
  infoText.clear();
  for (const std::string& line : lines) infoText += line + "\n";
  infoLines = lines;
  hasFrameRateInfo = 1;
}

void CBmpDoc::ParseFileInformation() {
  const std::vector<std::string> lines = infoLines;
  ParseInformationLines(lines, recTimeText_, true);
  if (infoText.empty()) CLuvexDoc::GetExtraInformation(infoText);
}

// --- blocks ---

void CBmpDoc::BuildDefaultBlocks() {
  if (frameMap_.empty()) return;
  blockList.SetSingleBlock(frameMap_.begin()->first, frameMap_.rbegin()->first, "", 0);
}

// --- names, files, checks ---

std::string CBmpDoc::GetBaseName() const {
  std::string name = baseName;
  if (name.size() > 1 && name.back() == '_') name.pop_back();
  return name;
}

bool CBmpDoc::ListFiles(std::vector<std::string>& list) const {
  list.clear();
  for (const auto& [index, path] : frameMap_) list.push_back(path);
  std::error_code ec;
  const std::string info = GetInfoFilePath();
  if (std::filesystem::is_regular_file(info, ec)) list.push_back(info);
  return fileOpened != 0;
}

std::string CBmpDoc::GetSourcePath() const { return frameMap_.empty() ? std::string() : frameMap_.begin()->second; }

bool CBmpDoc::CheckConvImage(int& messageId) {
  gdi::BITMAP description;
  const std::shared_ptr<gdi::Bitmap> frame = GetFrameBitmapShared();
  if (!frame || !gdi::GetObject(frame.get(), description) || description.bmBitsPixel < 24) {
    messageId = kIdsOnlyBmp24;
    return false;
  }
  int width = 0, height = 0;
  if (!GetImageSize(&width, &height) || width % 4 != 0 || height % 4 != 0) {
    messageId = kIdsWidthHeightNot4;
    return false;
  }
  return true;
}

bool CBmpDoc::CheckConvType(int& messageId) {
  int type = pelmora::ConversionSettings{}.defConvType;
  if (CDocManager* manager = CDocManager::Get())
    if (AppOptions* options = manager->Options()) type = options->conversion.defConvType;
  if (type == 1 || type == 11) return true;
  messageId = kIdsConvTypeNotAvi;
  return false;
}

// --- frames ---

gdi::BitmapPtr CBmpDoc::ReadFrame(int32_t index) {
  try {
    auto it = frameMap_.find(index);
    if (it == frameMap_.end()) return nullptr;
    return ReadFrame(it->second);
  } catch (...) {
    ulvo::DebugOutput("Error CBmpDoc::ReadFrame\n");
    return nullptr;
  }
}

gdi::BitmapPtr CBmpDoc::ReadFrame(const std::string& path) {
  gdi::BitmapPtr bitmap;
  gdi::Dib dib;
  if (gdi::readBmpFile(path, dib) == gdi::BmpStatus::Ok)
    bitmap = std::make_unique<gdi::Bitmap>(std::move(dib));
  else
    bitmap = ReadBmpDirect(path);
  if (!bitmap) {
    ShowLoadMessage(path + "\n" + ConvDlgText(kIdsFileMissing));
    return nullptr;
  }
  gdi::BITMAP description;
  if (!gdi::GetObject(bitmap.get(), description)) {
    ShowLoadMessage(path + "\n" + ConvDlgText(kIdsBmpDepths));
    return nullptr;
  }
  std::lock_guard lock(paletteLock_);
  if (description.bmBitsPixel < 16) {
    auto palette = std::make_unique<PalUsedBM>();
    if (palette->CreatePaletteFromBitmap(bitmap.get()) != 1) return nullptr;
    paletteBitmap_ = std::move(palette);
  } else {
    paletteBitmap_.reset();
  }
  return bitmap;
}

void CBmpDoc::LoadFrame(const FramePos& pos) {
  int64_t index = 0;
  if (blockList.kind == SBILIST::kBurst) {
    index = int64_t{pos.frame} - GetFirstPos().frame;
  } else if (!blockList.PosToIndex(pos.block, pos.frame, index)) {
    index = 0;
  }
  gdi::BitmapPtr bitmap;
  if (index >= INT32_MIN && index <= INT32_MAX) bitmap = ReadFrame(static_cast<int32_t>(index));
  if (!bitmap) {
    MakeNoImageBitmap();
    return;
  }
  bitmap = ApplyExposureDisplay(*this, std::move(bitmap));
  DrawMarkIfMarked(bitmap.get(), pos);
  SetFrameBitmap(std::move(bitmap));
}

int CBmpDoc::SetCurrentPos(const FramePos& pos) {
  frameLock.Enter();
  LoadFrame(pos);
  CLuvexDoc::SetCurrentPos(pos);
  frameLock.Leave();
  UpdateAllViews(nullptr);
  return 1;
}

void CBmpDoc::ReadFrameAt(const FramePos& pos) {
  LoadFrame(pos);
  CLuvexDoc::SetCurrentPos(pos);
}

bool CBmpDoc::GetFramePalette(CPalette& out) const {
  std::lock_guard lock(paletteLock_);
  if (!paletteBitmap_) return false;
  out = paletteBitmap_->GetPalette();
  return true;
}

bool CBmpDoc::HasPaletteBitmap() const {
  std::lock_guard lock(paletteLock_);
  return paletteBitmap_ != nullptr;
}

// --- view ---

void CBmpView::OnInitialUpdate() {
  CFileCtrlView::OnInitialUpdate();
  auto* doc = dynamic_cast<CBmpDoc*>(GetLuvexDocument());
  CPalette palette;
  if (!doc || !doc->GetFramePalette(palette)) return;
  if (!paletteHandler_.HasWindow()) paletteHandler_.Install(palette, this);
  paletteHandler_.DoRealizePalette(hasFocus());
}

}  // namespace pelmora
