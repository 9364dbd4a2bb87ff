#include "pelmora/conversion/CodecChoice.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "common/src/TextScan.h"
#include "pelmora/conversion/ConversionTexts.h"
#include "platform/dynlib/dynlib.h"
#include "platform/window/MessageBox.h"
#include "ulvolib/Utility/NumberUtil.h"

namespace pelmora {

namespace vfw = platform::vfw;

namespace {

constexpr size_t kMaxCodecNameBytes = 128;

// At most `limit` bytes, never cutting a UTF-8 sequence.
std::string CutUtf8(std::string text, size_t limit) {
  if (text.size() <= limit) return text;
  size_t end = limit;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  text.resize(end);
  return text;
}

void ShowError(void* owner, const std::string& text) {
  platform::window::messageBox(text, {}, platform::window::MB_OK | platform::window::MB_ICONERROR,
                               owner);
}

using DoCompChooseFn = int (*)(void* owner, vfw::COMPVARS* vars, uint32_t flags);

// A folder of our own under the temporary folder, removed with everything in it.
class PrivateTempFolder {
 public:
  PrivateTempFolder() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/tvx-codec-XXXXXX";
    if (::mkdtemp(pattern.data())) path_ = pattern;
  }
  ~PrivateTempFolder() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace

bool GetCodecName(uint32_t code, std::string& name, bool showErrors) {
  if (code == kFccDib) {
    name = ConversionText(kIdsUncompressed);
    return true;
  }
  vfw::HIC hic = vfw::ICOpen(kFccVidc, code, vfw::ICMODE_QUERY);
  if (!hic) {
    name = detail::Printf(ConversionText(kIdsCodecMissing).c_str(), vfw::FourCCText(code).c_str());
    if (showErrors) ShowError(nullptr, name);
    return false;
  }
  vfw::ICINFO info;
  if (vfw::ICGetInfo(hic, &info, sizeof info) == 0)
    name = ConversionText(kIdsUncompressed);
  else
    name = CutUtf8(info.szDescription, kMaxCodecNameBytes);
  vfw::ICClose(hic);
  return true;
}

bool GetCodecOrMjpegName(int mjpeg, uint32_t code, std::string& name, bool showErrors) {
  if (mjpeg) {
    name = ConversionText(kIdsMjpeg);
    return true;
  }
  return GetCodecName(code, name, showErrors);
}

bool ResolveCodecName(int& mjpeg, uint32_t& code, std::string& name, bool showErrors) {
  if (mjpeg) {
    name = ConversionText(kIdsMjpeg);
    return true;
  }
  if (GetCodecName(code, name, showErrors)) return true;
  if (vfw::FourCCEqualNoCase(code, kFccMjpg)) {
    mjpeg = 1;
    code = kFccMjpg;
    name = ConversionText(kIdsMjpeg);
    return true;
  }
  return false;
}

platform::dynlib::Library LoadCodecChooser(const std::string& folder) {
  try {
    return platform::dynlib::Library::tryLoad(platform::dynlib::libraryPath(
        folder.empty() ? platform::dynlib::programFolder() : folder, kCodecChooserName));
  } catch (const platform::dynlib::LoadError&) {
    // A folder that is no absolute path holds no plug-in.
    return {};
  }
}

CodecChoiceResult ChooseCodec(void* owner, CodecSettings& settings,
                              vfw::AVICOMPRESSOPTIONS& result, const std::string& folder) {
  vfw::COMPVARS vars;
  vars.cbSize = 64;
  vars.lQ = settings.quality;
  vars.lKey = settings.keyFrameEvery;
  vars.lDataRate = settings.bytesPerSecond / 1000;
  if (vfw::HIC hic = vfw::ICOpen(kFccVidc, settings.code, vfw::ICMODE_COMPRESS)) {
    vars.hic = hic;
    vars.dwFlags = vfw::ICMF_COMPVARS_VALID;
    vars.fccType = kFccVidc;
    vars.fccHandler = settings.code;
    // The stored state goes to the open compressor when it has the compressor's state size.
    const intptr_t size = vfw::ICSendMessage(hic, vfw::ICM_GETSTATE, 0, 0);
    const std::string& text = settings.state;
    if (text.size() > 1 && text.size() % 2 == 0 && static_cast<intptr_t>(text.size() / 2) == size) {
      std::vector<uint8_t> state(text.size() / 2);
      if (ulvo::HexToBytes(state.data(), text.data(), text.size()))
        vfw::ICSendMessage(hic, vfw::ICM_SETSTATE, reinterpret_cast<intptr_t>(state.data()),
                           static_cast<intptr_t>(state.size()));
    }
  }

  CodecChoiceResult outcome = CodecChoiceResult::kCancelled;
  platform::dynlib::Library chooser = LoadCodecChooser(folder);
  // Without the plug-in the platform's own compressor choice (the installed codecs) takes the
  // same record.
  bool confirmed = false;
  if (!chooser.isLoaded()) {
    if (vfw::HasCompressorChooser())
      confirmed = vfw::ICCompressorChoose(owner, &vars) == 1;
    else
      outcome = CodecChoiceResult::kNoChooser;
  } else if (auto choose = reinterpret_cast<DoCompChooseFn>(chooser.symbol("DoCompChoose"))) {
    confirmed = choose(owner, &vars, 0) == 1;
  }
  if (confirmed) {
    outcome = CodecChoiceResult::kChosen;
    settings.state.clear();
    if (vars.fccHandler != 0) {
      result.fccHandler = vars.fccHandler;
      result.dwKeyFrameEvery = static_cast<uint32_t>(vars.lKey);
      result.dwQuality = static_cast<uint32_t>(vars.lQ);
      result.dwBytesPerSecond = static_cast<uint32_t>(vars.lDataRate) * 1000u;
    } else {
      result.fccHandler = kFccDib;
    }
    if (vars.hic) {
      std::vector<uint8_t> state;
      if (vfw::ICSendMessage(vars.hic, vfw::ICM_GETSTATE, 0, 0) > 0 &&
          vfw::ICSendMessage(vars.hic, vfw::ICM_GETSTATE, reinterpret_cast<intptr_t>(&state), 0) > 0)
        settings.state = ulvo::BytesToHex(state.data(), state.size());
    }
  }
  vfw::ICCompressorFree(&vars);  // before the plug-in that may have opened it goes
  return outcome;
}

bool TestCodec(void* owner, CodecSettings& settings, int width, int height,
               const std::string& chooserFolder) {
  if (width <= 0 || height <= 0) return false;
  const int64_t frameBytes = int64_t{width} * height * 3;
  if (frameBytes > INT32_MAX - 40) return false;

  PrivateTempFolder temp;
  if (temp.path().empty()) {
    ShowError(owner, ConversionText(kIdsCodecUnusable));
    return false;
  }
  vfw::AVIFileInit();
  vfw::PAVIFILE file = nullptr;
  vfw::PAVISTREAM stream = nullptr;
  vfw::PAVISTREAM compressed = nullptr;
  bool taken = false;
  auto release = [&] {
    if (compressed) vfw::AVIStreamRelease(compressed);
    if (stream) vfw::AVIStreamRelease(stream);
    if (file) vfw::AVIFileRelease(file);
    vfw::AVIFileExit();
  };

  if (vfw::AVIFileOpen(&file, temp.path() + "/temp.avi", vfw::OF_CREATE | vfw::OF_WRITE) != 0) {
    ShowError(owner, "Fail to AVIFileOpen. file open error");
    release();
    return false;
  }
  vfw::AVISTREAMINFO info;
  info.fccType = platform::vfw::mmioFOURCC('v', 'i', 'd', 's');
  info.dwScale = 1;
  info.dwRate = 30;
  info.dwSuggestedBufferSize = static_cast<uint32_t>(frameBytes);
  info.rcFrame = {0, 0, width, height};
  if (vfw::AVIFileCreateStream(file, &stream, &info) != 0) {
    ShowError(owner, ConversionText(kIdsCodecUnusable));
    release();
    return false;
  }

  vfw::AVICOMPRESSOPTIONS options;
  options.fccType = 0;
  options.fccHandler = settings.code;
  options.dwKeyFrameEvery = static_cast<uint32_t>(settings.keyFrameEvery);
  options.dwQuality = static_cast<uint32_t>(settings.quality);
  options.dwBytesPerSecond = static_cast<uint32_t>(settings.bytesPerSecond);
  options.dwFlags = vfw::AVICOMPRESSF_VALID;
  if (ChooseCodec(owner, settings, options, chooserFolder) != CodecChoiceResult::kChosen) {
    release();
    return false;
  }

  if (vfw::AVIMakeCompressedStream(&compressed, stream, &options) != 0) {
    ShowError(owner, "Failed make compressed stream.");
  } else {
    std::vector<uint8_t> format(40 + static_cast<size_t>(frameBytes), 0);
    const vfw::Format header = vfw::MakeDibFormat(width, height, 24);
    std::copy(header.begin(), header.end(), format.begin());
    if (vfw::AVIStreamSetFormat(compressed, 0, format.data(), static_cast<int32_t>(format.size())) != 0) {
      ShowError(owner, ConversionText(kIdsCodecUnusable));
    } else {
      std::string name;
      if (GetCodecName(options.fccHandler, name, true)) {
        settings.code = options.fccHandler;
        settings.quality = static_cast<int32_t>(options.dwQuality);
        settings.keyFrameEvery = static_cast<int32_t>(options.dwKeyFrameEvery);
        settings.bytesPerSecond = static_cast<int32_t>(options.dwBytesPerSecond);
        settings.name = name;
        taken = true;
      }
    }
  }
  ResolveCodecName(settings.mjpeg, settings.code, settings.name, false);
  release();
  return taken;
}

}  // namespace pelmora
