// Feeds arbitrary bytes (through an in-memory file) to the AVIFile stand-in and reads every stream
// as its callers read it: the stream's information, key frames, samples at and around its ends
// (one, several and as many as convenient, the size asked first, then into a buffer of that size
// and of one byte less), its data chunks and the file's, and the same stream through an editable
// stream that holds a copy of two of its samples pasted before it.
//
// Checked: a read never writes past the buffer it is given (the buffers are exact); a size asked
// is the size read; a buffer one byte short is refused; the editable stream is as long as its
// pieces and reads a video sample as the stream reads it at the place it was copied from; cut
// out again it is as long as the stream.

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "fuzz/common/FuzzFiles.h"
#include "platform/vfw/vfw.h"

using namespace platform::vfw;

namespace {

constexpr int32_t kLargestRead = 16 << 20;

void VfwCheck(bool condition) {
  if (!condition) std::abort();
}

// The bytes of `samples` samples from `pos`; none when the stream has none there.
std::optional<std::vector<uint8_t>> ReadSamples(PAVISTREAM s, int32_t pos, int32_t samples, bool exactSize) {
  int32_t bytes = -1, count = -1;
  if (AVIStreamRead(s, pos, samples, nullptr, 0, &bytes, &count) != AVIERR_OK) return std::nullopt;
  VfwCheck(bytes >= 0 && count >= 0);
  if (bytes > kLargestRead) return std::nullopt;
  if (bytes > 0 && exactSize) {
    // (A buffer of no bytes is still a buffer: not a null one, which asks for the size.)
    std::vector<uint8_t> shorter(static_cast<size_t>(std::max(bytes - 1, 1)));
    int32_t b = 0, c = 0;
    VfwCheck(AVIStreamRead(s, pos, samples, shorter.data(), bytes - 1, &b, &c) == AVIERR_BUFFERTOOSMALL);
  }
  std::vector<uint8_t> data(static_cast<size_t>(bytes));
  int32_t got = -1, gotCount = -1;
  const HRESULT hr = AVIStreamRead(s, pos, samples, data.data(), bytes, &got, &gotCount);
  if (hr == AVIERR_FILEREAD) return std::nullopt;  // the index points past the file's end
  VfwCheck(hr == AVIERR_OK && got == bytes && gotCount == count);
  return data;
}

void ReadChunks(PAVISTREAM s) {
  for (const FOURCC id : {kFccTxts, kFccStrd, mmioFOURCC('C', 'S', 'T', 'S'), mmioFOURCC('N', 'O', 'T', 'E')}) {
    int32_t size = -1;
    if (AVIStreamReadData(s, id, nullptr, &size) != AVIERR_OK) continue;
    VfwCheck(size >= 0);
    if (size > kLargestRead) continue;
    std::vector<uint8_t> data(static_cast<size_t>(size));
    int32_t got = size;
    VfwCheck(AVIStreamReadData(s, id, data.data(), &got) == AVIERR_OK && got == size);
    if (size > 0) {
      std::vector<uint8_t> shorter(static_cast<size_t>(std::max(size - 1, 1)));
      got = size - 1;
      VfwCheck(AVIStreamReadData(s, id, shorter.data(), &got) == AVIERR_BUFFERTOOSMALL && got == size);
    }
  }
}

void ReadStream(PAVISTREAM s) {
  AVISTREAMINFO info{};
  VfwCheck(AVIStreamInfo(s, &info, sizeof info) == AVIERR_OK);
  const int32_t start = AVIStreamStart(s);
  const int32_t length = AVIStreamLength(s);
  const int64_t end = static_cast<int64_t>(start) + length;
  for (const int64_t p : {int64_t{INT32_MIN}, int64_t{start} - 1, int64_t{start}, int64_t{start} + 1,
                          int64_t{start} + length / 2, end - 1, end, int64_t{INT32_MAX}}) {
    if (p < INT32_MIN || p > INT32_MAX) continue;
    const auto pos = static_cast<int32_t>(p);
    (void)AVIStreamIsKeyFrame(s, pos);
    for (const int32_t samples : {1, 3, AVISTREAMREAD_CONVENIENT}) (void)ReadSamples(s, pos, samples, true);
  }
  ReadChunks(s);

  // Two samples from the second one copied and pasted before the stream.
  PAVISTREAM edit = nullptr;
  if (CreateEditableStream(&edit, s) != AVIERR_OK) return;
  VfwCheck(AVIStreamLength(edit) == (length > 0 ? length : 0));
  int32_t from = length > 1 ? 1 : 0, count = 2;
  PAVISTREAM part = nullptr;
  if (EditStreamCopy(edit, &from, &count, &part) == AVIERR_OK && part != nullptr) {
    int32_t at = 0, pasted = -1;
    if (EditStreamPaste(edit, &at, &pasted, part, 0, -1) == AVIERR_OK) {
      VfwCheck(pasted == count && AVIStreamLength(edit) == AVIStreamLength(s) + pasted);
      for (int32_t p = 0; p < AVIStreamLength(edit) && p < pasted + 3; ++p) {
        (void)AVIStreamIsKeyFrame(edit, p);
        const auto edited = ReadSamples(edit, p, 1, false);
        if (info.dwSampleSize == 0) {
          const int32_t source = p < pasted ? start + from + p : start + (p - pasted);
          VfwCheck(edited == ReadSamples(s, source, 1, false));
        }
      }
      ReadChunks(edit);
      int32_t formatSize = 0;
      (void)AVIStreamReadFormat(edit, 0, nullptr, &formatSize);
      int32_t cutAt = 0, cutCount = pasted;
      VfwCheck(EditStreamCut(edit, &cutAt, &cutCount, nullptr) == AVIERR_OK);
      VfwCheck(AVIStreamLength(edit) == (length > 0 ? length : 0));
    }
    AVIStreamRelease(part);
  }
  PAVISTREAM clone = nullptr;
  if (EditStreamClone(edit, &clone) == AVIERR_OK) {
    VfwCheck(AVIStreamLength(clone) == AVIStreamLength(edit));
    (void)ReadSamples(clone, 0, 1, false);
    AVIStreamRelease(clone);
  }
  AVIStreamRelease(edit);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = fuzz::MemoryFile(data, size);
  if (path.empty()) return 0;
  PAVIFILE file = nullptr;
  if (AVIFileOpen(&file, path, OF_READ) != AVIERR_OK) return 0;
  for (const FOURCC id : {kFccTxts, mmioFOURCC('I', 'N', 'F', 'O'), mmioFOURCC('C', 'S', 'T', 'S')}) {
    int32_t bytes = 0;
    if (AVIFileReadData(file, id, nullptr, &bytes) != AVIERR_OK || bytes <= 0 || bytes > kLargestRead) continue;
    std::vector<uint8_t> chunk(static_cast<size_t>(bytes));
    (void)AVIFileReadData(file, id, chunk.data(), &bytes);
  }
  for (int32_t n = 0; n < 4; ++n) {
    PAVISTREAM s = nullptr;
    if (AVIFileGetStream(file, &s, 0, n) != AVIERR_OK) break;
    ReadStream(s);
    AVIStreamRelease(s);
  }
  AVIFileRelease(file);
  return 0;
}
