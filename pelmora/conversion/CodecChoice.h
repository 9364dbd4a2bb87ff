#pragma once
// Video compressors of AVI output: their names over the codec registry ("DIB " uncompressed,
// "MJPG" motion JPEG, "VMJP" two-field JPEG; other codes have no compressor), the choice of a
// compressor through the optional codec-choice plug-in, and the test that the chosen compressor
// takes frames of the output size.
//
// The plug-in is "vcodec.so" in the program's folder, loaded from there only. It exports
//
//   extern "C" int DoCompChoose(void* owner, platform::vfw::COMPVARS* vars, uint32_t flags);
//
// which lets the user choose and answers 1 when the user confirmed, leaving in the record the
// chosen code (0 for uncompressed), quality (0..10000), key-frame interval and data rate in
// thousands of bytes per second, and optionally an open compressor that answers state queries
// (the caller closes it).

#include <cstdint>
#include <string>

#include "platform/vfw/vfw.h"

namespace platform::dynlib {
class Library;
}

namespace pelmora {

inline constexpr uint32_t kFccVidc = platform::vfw::mmioFOURCC('v', 'i', 'd', 'c');
inline constexpr uint32_t kFccDib = platform::vfw::mmioFOURCC('D', 'I', 'B', ' ');
inline constexpr uint32_t kFccMjpg = platform::vfw::mmioFOURCC('M', 'J', 'P', 'G');
inline constexpr const char* kCodecChooserName = "vcodec.so";

// The compressor settings of an AVI output.
struct CodecSettings {
  std::string name;           // shown to the user
  uint32_t code = kFccDib;    // four-character code of the compressor
  int32_t quality = 7500;     // 0..10000
  int32_t keyFrameEvery = 15;
  int32_t bytesPerSecond = 0;
  std::string state;          // the compressor's state as upper-case hexadecimal pairs
  int mjpeg = 0;              // 1: motion JPEG instead of a system compressor
};

// "DIB " gives "(uncompress)"; a code without a compressor gives false and the message naming
// it (shown when showErrors is set); otherwise the compressor's description (at most 128 bytes).
bool GetCodecName(uint32_t code, std::string& name, bool showErrors);
// With the flag set "MJPEG", else GetCodecName.
bool GetCodecOrMjpegName(int mjpeg, uint32_t code, std::string& name, bool showErrors);
// As GetCodecOrMjpegName; a code "mjpg"/"MJPG" without a compressor turns into the motion-JPEG
// flag (code "MJPG", name "MJPEG", true).
bool ResolveCodecName(int& mjpeg, uint32_t& code, std::string& name, bool showErrors);
// The same for a recorded-file document's copy of the conversion settings.
inline bool ResolveAviCodec(int& mjpeg, uint32_t& code, std::string& name, bool showErrors) {
  return ResolveCodecName(mjpeg, code, name, showErrors);
}

// How a choice ended.
enum class CodecChoiceResult { kChosen, kCancelled, kNoChooser };

// Runs the codec-choice plug-in of `folder` (empty: the program's folder) on the settings;
// without the plug-in, the platform's compressor choice (the registered codecs) when the
// program installed one (kNoChooser otherwise).
// When the user confirms, the settings' state text becomes the chosen compressor's state and
// `result` receives its code ("DIB " for uncompressed), key-frame interval, quality and data
// rate; the other settings are for the caller to take. Anything else changes nothing.
// The codec-choice plug-in of `folder` (empty: the program's folder); not loaded when it is not
// there (no message).
platform::dynlib::Library LoadCodecChooser(const std::string& folder = {});

CodecChoiceResult ChooseCodec(void* owner, CodecSettings& settings,
                              platform::vfw::AVICOMPRESSOPTIONS& result,
                              const std::string& folder = {});

// The "Settings..." sequence of the conversion dialogs: a choice as above, then a test that the
// compressor takes frames of width × height 24-bit pixels, in an AVI file made in a private
// temporary folder. On success the settings take the new code, quality, key-frame interval,
// data rate and name; a compressor that refuses the frames is reported (the settings keep
// their values but the state text the choice gave). The codec name is resolved again in every
// case that reached the test. Returns true when new settings were taken.
bool TestCodec(void* owner, CodecSettings& settings, int width, int height,
               const std::string& chooserFolder = {});

}  // namespace pelmora
