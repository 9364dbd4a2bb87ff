// The in-memory JPEG coder: libjpeg with a memory source, a bounded memory destination, an
// error manager that returns to the caller, and bitmap rows handed to and taken from libjpeg in
// place (libjpeg-turbo's BGR colour space saves the per-pixel swap).
//
// libjpeg reports fatal errors through error_exit, which here jumps back to the function that
// set the jump point. Those functions hold only plain data between the jump point and the
// libjpeg calls, so the jump skips no destructor.

#include "ulvolib/image/JpegCodec.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

// clang-format off
#include <jpeglib.h>
#include <jerror.h>
// clang-format on

#include "ulvolib/Utility/DebugOutput.h"

namespace ulvo {
namespace {

// ---- error manager ----

struct ErrorManager {
  jpeg_error_mgr pub;
  jmp_buf jump;
  int lastWarning;
};

void WriteMessage(j_common_ptr cinfo) {
  char text[JMSG_LENGTH_MAX];
  (*cinfo->err->format_message)(cinfo, text);
  DebugOutput("dudivi32: %s\n", text);
}

[[noreturn]] void ErrorExit(j_common_ptr cinfo) {
  WriteMessage(cinfo);
  auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
  longjmp(err->jump, 1);
}

// Warnings (level -1): the first is written, later ones only counted; traces are not written
// (the trace level stays 0).
void EmitMessage(j_common_ptr cinfo, int level) {
  auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
  if (level < 0) {
    if (err->pub.num_warnings == 0) WriteMessage(cinfo);
    err->pub.num_warnings++;
    err->lastWarning = err->pub.msg_code;
  } else if (err->pub.trace_level >= level) {
    WriteMessage(cinfo);
  }
}

void InitErrorManager(ErrorManager& err) {
  jpeg_std_error(&err.pub);
  err.pub.error_exit = ErrorExit;
  err.pub.emit_message = EmitMessage;
  err.pub.output_message = WriteMessage;
  err.lastWarning = 0;
}

J_DCT_METHOD DctMethod(int selector) {
  switch (selector) {
    case kJpegDctIfast: return JDCT_IFAST;
    case kJpegDctFloat: return JDCT_FLOAT;
    default: return JDCT_ISLOW;
  }
}

// ---- memory source ----

struct MemorySource {
  jpeg_source_mgr pub;
  const JOCTET* data;
  size_t length;
  boolean started;
  JOCTET eoi[2];
};

void InitSource(j_decompress_ptr) {}
void TermSource(j_decompress_ptr) {}

// The whole image is one buffer; when libjpeg asks for more, the data has ended early: a
// warning and an end-of-image marker, as libjpeg does at the end of a file.
boolean FillInputBuffer(j_decompress_ptr cinfo) {
  auto* src = reinterpret_cast<MemorySource*>(cinfo->src);
  if (!src->started) {
    src->started = TRUE;
    if (src->length > 0) {
      src->pub.next_input_byte = src->data;
      src->pub.bytes_in_buffer = src->length;
      return TRUE;
    }
    ERREXIT(cinfo, JERR_INPUT_EMPTY);
  }
  WARNMS(cinfo, JWRN_JPEG_EOF);
  src->eoi[0] = 0xFF;
  src->eoi[1] = JPEG_EOI;
  src->pub.next_input_byte = src->eoi;
  src->pub.bytes_in_buffer = 2;
  return TRUE;
}

void SkipInputData(j_decompress_ptr cinfo, long count) {
  if (count <= 0) return;
  auto* src = cinfo->src;
  while (static_cast<size_t>(count) > src->bytes_in_buffer) {
    count -= static_cast<long>(src->bytes_in_buffer);
    (void)(*src->fill_input_buffer)(cinfo);
  }
  src->next_input_byte += count;
  src->bytes_in_buffer -= static_cast<size_t>(count);
}

void InstallSource(j_decompress_ptr cinfo, MemorySource& src, const uint8_t* data,
                   size_t length) {
  src.pub.init_source = InitSource;
  src.pub.fill_input_buffer = FillInputBuffer;
  src.pub.skip_input_data = SkipInputData;
  src.pub.resync_to_restart = jpeg_resync_to_restart;
  src.pub.term_source = TermSource;
  src.pub.next_input_byte = nullptr;
  src.pub.bytes_in_buffer = 0;
  src.data = data;
  src.length = length;
  src.started = FALSE;
  cinfo->src = &src.pub;
}

// ---- bounded memory destination ----

struct MemoryDestination {
  jpeg_destination_mgr pub;
  JOCTET* out;
  size_t capacity;
  size_t written;
  JpegBlock* grow;  // when set, the block the output grows in (out and capacity follow it)
};

void InitDestination(j_compress_ptr cinfo) {
  auto* dst = reinterpret_cast<MemoryDestination*>(cinfo->dest);
  dst->pub.next_output_byte = dst->out;
  dst->pub.free_in_buffer = dst->capacity;
}

// libjpeg codes straight into the output block; when the block is full and more is coming, a
// growing block doubles (the whole old block counts as written) and a fixed one means the coded
// image does not fit: fail, never overrun.
boolean MemoryDestinationWrite(j_compress_ptr cinfo) {
  auto* dst = reinterpret_cast<MemoryDestination*>(cinfo->dest);
  if (dst->grow == nullptr || dst->capacity > kJpegGrowLimit / 2) ERREXIT(cinfo, JERR_FILE_WRITE);
  const size_t used = dst->capacity;
  bool grown = true;
  try {
    dst->grow->resize(used * 2);
  } catch (const std::bad_alloc&) {
    grown = false;
  }
  if (!grown) ERREXIT(cinfo, JERR_OUT_OF_MEMORY);
  dst->out = dst->grow->data();
  dst->capacity = dst->grow->size();
  dst->pub.next_output_byte = dst->out + used;
  dst->pub.free_in_buffer = dst->capacity - used;
  return TRUE;
}

void TermDestination(j_compress_ptr cinfo) {
  auto* dst = reinterpret_cast<MemoryDestination*>(cinfo->dest);
  dst->written = dst->capacity - dst->pub.free_in_buffer;
}

// ---- coding ----

struct Compressor {
  jpeg_compress_struct cinfo;
  ErrorManager err;
  MemoryDestination dest;
  bool created;
};

// One compression cycle on a created object. Returns the coded length, 0 on failure.
// Rows are `stride` bytes apart (0: padded bitmap rows); with `grow` the output grows in that
// block (out and capacity are its data and size).
size_t RunCompress(Compressor& c, const uint8_t* bits, int width, int height, uint8_t* out,
                   size_t capacity, int quality, int dctMethod, size_t rowStride = 0,
                   JpegBlock* grow = nullptr) {
  if (setjmp(c.err.jump)) {
    jpeg_abort_compress(&c.cinfo);
    return 0;
  }
  c.err.pub.num_warnings = 0;
  c.dest.pub.init_destination = InitDestination;
  c.dest.pub.empty_output_buffer = MemoryDestinationWrite;
  c.dest.pub.term_destination = TermDestination;
  c.dest.out = out;
  c.dest.capacity = capacity;
  c.dest.written = 0;
  c.dest.grow = grow;
  c.cinfo.dest = &c.dest.pub;
  c.cinfo.image_width = static_cast<JDIMENSION>(width);
  c.cinfo.image_height = static_cast<JDIMENSION>(height);
  c.cinfo.input_components = 3;
  c.cinfo.in_color_space = JCS_EXT_BGR;
  jpeg_set_defaults(&c.cinfo);
  jpeg_set_quality(&c.cinfo, quality, FALSE);
  c.cinfo.dct_method = DctMethod(dctMethod);
  c.cinfo.density_unit = 2;
  c.cinfo.X_density = 56;
  c.cinfo.Y_density = 56;
  jpeg_start_compress(&c.cinfo, TRUE);
  // Picture rows from the top: the last bitmap row first.
  const size_t stride = rowStride != 0 ? rowStride : JpegDibStride(width, 3);
  auto* rows = static_cast<JSAMPARRAY>((*c.cinfo.mem->alloc_small)(
      reinterpret_cast<j_common_ptr>(&c.cinfo), JPOOL_IMAGE,
      sizeof(JSAMPROW) * static_cast<size_t>(height)));
  for (int r = 0; r < height; ++r)
    rows[r] = const_cast<JSAMPROW>(bits + static_cast<size_t>(height - 1 - r) * stride);
  while (c.cinfo.next_scanline < c.cinfo.image_height)
    jpeg_write_scanlines(&c.cinfo, rows + c.cinfo.next_scanline,
                         c.cinfo.image_height - c.cinfo.next_scanline);
  jpeg_finish_compress(&c.cinfo);
  return c.dest.written;
}

bool CreateCompressor(Compressor& c) {
  InitErrorManager(c.err);
  c.cinfo.err = &c.err.pub;
  c.created = false;
  if (setjmp(c.err.jump)) return false;
  jpeg_create_compress(&c.cinfo);
  c.created = true;
  return true;
}

// ---- decoding ----

struct Decompressor {
  jpeg_decompress_struct cinfo;
  ErrorManager err;
  MemorySource src;
};

// Layout of a decode: where image rows go in the destination.
struct DecodeTarget {
  uint8_t* bits;
  size_t capacity;
  int fields;        // 1 or 2
  int parity;        // 0 or 1: which interleaved rows this image fills
  int expectWidth;   // 0: any; else the second field must match the first
  int expectHeight;
  int expectComponents;
  // Out: the image's size.
  int width;
  int height;
  int components;
};

constexpr int kSetupFailure = -1;
constexpr int kBadColourSpace = 1005;  // "BMP output must be grayscale or RGB"

// The next byte of a marker segment from the source (a memory source never suspends).
int NextMarkerByte(j_decompress_ptr cinfo) {
  jpeg_source_mgr* src = cinfo->src;
  if (src->bytes_in_buffer == 0 && !(*src->fill_input_buffer)(cinfo)) ERREXIT(cinfo, JERR_CANT_SUSPEND);
  src->bytes_in_buffer--;
  return GETJOCTET(*src->next_input_byte++);
}

// COM markers: the comment is consumed; with tracing on (above level 0) it is printed to the
// error stream, line ends as they are, a backslash doubled and other unprintable bytes octal.
boolean CommentMarkerReader(j_decompress_ptr cinfo) {
  long length = static_cast<long>(NextMarkerByte(cinfo)) << 8;
  length += NextMarkerByte(cinfo);
  length -= 2;
  if (length <= 0) return TRUE;
  if (cinfo->err->trace_level <= 0) {
    (*cinfo->src->skip_input_data)(cinfo, length);
    return TRUE;
  }
  std::fprintf(stderr, "Comment, length %ld:\n", length);
  for (; length > 0; --length) {
    const int c = NextMarkerByte(cinfo);
    if (c == '\r') std::fputc('\n', stderr);
    else if (c == '\\') std::fputs("\\\\", stderr);
    else if (c == '\n' || (c >= 0x20 && c < 0x7F)) std::fputc(c, stderr);
    else std::fprintf(stderr, "\\%03o", static_cast<unsigned>(c));
  }
  std::fputc('\n', stderr);
  return TRUE;
}

// The decoder's row sink: the libjpeg rows of an image are its rows in the destination, bottom
// up and, for two fields, every other row by the image's field parity; the pad bytes at a row's
// end are cleared. Null when the destination cannot take the image.
JSAMPARRAY DibRowWriter(Decompressor& d, const DecodeTarget& t) {
  const size_t stride = JpegDibStride(t.width, t.components);
  const size_t rowBytes = static_cast<size_t>(t.width) * t.components;
  const uint64_t need = static_cast<uint64_t>(stride) * static_cast<uint64_t>(t.height) *
                        static_cast<uint64_t>(t.fields);
  const bool mismatch = t.expectWidth != 0 && (t.expectWidth != t.width ||
                                               t.expectHeight != t.height ||
                                               t.expectComponents != t.components);
  if (t.bits == nullptr || need > t.capacity || mismatch || t.height <= 0) return nullptr;
  auto* rows = static_cast<JSAMPARRAY>((*d.cinfo.mem->alloc_small)(
      reinterpret_cast<j_common_ptr>(&d.cinfo), JPOOL_IMAGE,
      sizeof(JSAMPROW) * static_cast<size_t>(t.height)));
  for (int r = 0; r < t.height; ++r) {
    uint8_t* row = t.bits + (static_cast<size_t>(t.height - 1 - r) * t.fields + t.parity) * stride;
    if (stride > rowBytes) std::memset(row + rowBytes, 0, stride - rowBytes);
    rows[r] = row;
  }
  return rows;
}

// Decodes one image into its rows of the destination. 0 or the failure code.
int RunDecompress(Decompressor& d, const uint8_t* data, size_t length, int dctMethod,
                  DecodeTarget& t, bool headerOnly) {
  InitErrorManager(d.err);
  d.cinfo.err = &d.err.pub;
  volatile bool created = false;
  if (setjmp(d.err.jump)) {
    const int code = d.err.pub.msg_code != 0 ? d.err.pub.msg_code : kSetupFailure;
    if (created) jpeg_destroy_decompress(&d.cinfo);
    return code;
  }
  jpeg_create_decompress(&d.cinfo);
  created = true;
  jpeg_set_marker_processor(&d.cinfo, JPEG_COM, CommentMarkerReader);
  InstallSource(&d.cinfo, d.src, data, length);
  jpeg_read_header(&d.cinfo, TRUE);
  int components = 0;
  if (d.cinfo.num_components == 1) {
    d.cinfo.out_color_space = JCS_GRAYSCALE;
    components = 1;
  } else if (d.cinfo.jpeg_color_space == JCS_YCbCr || d.cinfo.jpeg_color_space == JCS_RGB) {
    d.cinfo.out_color_space = JCS_EXT_BGR;
    components = 3;
  } else {
    d.err.pub.msg_code = kBadColourSpace;
    jpeg_destroy_decompress(&d.cinfo);
    return kBadColourSpace;
  }
  d.cinfo.dct_method = DctMethod(dctMethod);
  jpeg_calc_output_dimensions(&d.cinfo);
  t.width = static_cast<int>(d.cinfo.output_width);
  t.height = static_cast<int>(d.cinfo.output_height);
  t.components = components;
  if (headerOnly) {
    jpeg_destroy_decompress(&d.cinfo);
    return 0;
  }
  JSAMPARRAY rows = DibRowWriter(d, t);
  if (rows == nullptr) {
    jpeg_destroy_decompress(&d.cinfo);
    return kSetupFailure;
  }
  jpeg_start_decompress(&d.cinfo);
  while (d.cinfo.output_scanline < d.cinfo.output_height)
    jpeg_read_scanlines(&d.cinfo, rows + d.cinfo.output_scanline,
                        d.cinfo.output_height - d.cinfo.output_scanline);
  jpeg_finish_decompress(&d.cinfo);
  jpeg_destroy_decompress(&d.cinfo);
  return 0;
}

int FieldParity(const uint8_t* image, size_t length) {
  return length > 10 ? (image[10] >> 1) & 1 : 0;
}

}  // namespace

// ---- coding ----

int JpegEncodeImage(const uint8_t* bits, int width, int height, JpegBlock& image,
                    uint32_t& length, int quality, int dctMethod) {
  length = 0;
  if (bits == nullptr || width <= 0 || height <= 0) return 1;
  const size_t capacity = JpegBlockSize(width, height);
  JpegBlock block;
  try {
    block.resize(capacity);
  } catch (const std::bad_alloc&) {
    DebugOutput("dudivi32 error memory allocate \n");
    return 1;
  }
  Compressor c;
  if (!CreateCompressor(c)) return 1;
  const size_t written =
      RunCompress(c, bits, width, height, block.data(), capacity, quality, dctMethod);
  jpeg_destroy_compress(&c.cinfo);
  if (written == 0) return 1;
  block.resize(written);
  image = std::move(block);
  length = static_cast<uint32_t>(written);
  return 0;
}

int JpegEncodeFields(const uint8_t* bits, int width, int height, JpegBlock& image,
                     uint32_t& length, int quality, int dctMethod, int swap) {
  length = 0;
  const int half = height / 2;
  if (bits == nullptr || width <= 0 || half <= 0) return 1;
  const size_t stride = JpegDibStride(width, 3);
  JpegBlock even, odd, evenImage, oddImage;
  try {
    even.resize(stride * half);
    odd.resize(stride * half);
  } catch (const std::bad_alloc&) {
    DebugOutput("dudivi32 error memory allocate \n");
    return 1;
  }
  for (int k = 0; k < half; ++k) {
    std::memcpy(even.data() + k * stride, bits + (2 * static_cast<size_t>(k)) * stride, stride);
    std::memcpy(odd.data() + k * stride, bits + (2 * static_cast<size_t>(k) + 1) * stride, stride);
  }
  uint32_t evenLength = 0, oddLength = 0;
  if (JpegEncodeImage(even.data(), width, half, evenImage, evenLength, quality, dctMethod) != 0 ||
      JpegEncodeImage(odd.data(), width, half, oddImage, oddLength, quality, dctMethod) != 0)
    return 1;
  evenImage[10] = swap ? 2 : 1;
  oddImage[10] = swap ? 1 : 2;
  JpegBlock both;
  try {
    both.reserve(static_cast<size_t>(evenLength) + oddLength);
  } catch (const std::bad_alloc&) {
    return 1;
  }
  both.insert(both.end(), evenImage.begin(), evenImage.end());
  both.insert(both.end(), oddImage.begin(), oddImage.end());
  image = std::move(both);
  length = evenLength + oddLength;
  return 0;
}

struct JpegEncoder {
  Compressor c;
  int width;
  int height;
  int dctMethod;
};

JpegEncoder* JpegEncoderOpen(int width, int height, int dctMethod) {
  if (width <= 0 || height <= 0) return nullptr;
  auto* e = new (std::nothrow) JpegEncoder{};
  if (e == nullptr) {
    DebugOutput("dudivi32 error memory allocate \n");
    return nullptr;
  }
  if (!CreateCompressor(e->c)) {
    delete e;
    return nullptr;
  }
  e->width = width;
  e->height = height;
  e->dctMethod = dctMethod;
  return e;
}

uint32_t JpegEncoderRun(JpegEncoder* e, const uint8_t* bits, uint8_t* output, size_t capacity,
                        int quality) {
  if (e == nullptr || bits == nullptr || output == nullptr) return 0;
  return static_cast<uint32_t>(
      RunCompress(e->c, bits, e->width, e->height, output, capacity, quality, e->dctMethod));
}

uint32_t JpegEncoderRunGrowing(JpegEncoder* e, const uint8_t* bits, size_t stride, JpegBlock& output,
                               int quality) {
  if (e == nullptr || bits == nullptr) return 0;
  if (stride < static_cast<size_t>(e->width) * 3) stride = JpegDibStride(e->width, 3);
  try {
    if (output.size() < kJpegBlockSlack) output.resize(JpegBlockSize(e->width, e->height));
  } catch (const std::bad_alloc&) {
    return 0;
  }
  const size_t length = RunCompress(e->c, bits, e->width, e->height, output.data(), output.size(), quality,
                                    e->dctMethod, stride, &output);
  return length > UINT32_MAX ? 0 : static_cast<uint32_t>(length);
}

void JpegEncoderClose(JpegEncoder* e) {
  if (e == nullptr) return;
  if (e->c.created) jpeg_destroy_compress(&e->c.cinfo);
  delete e;
}

// ---- decoding ----

size_t JpegSecondImageOffset(const uint8_t* data, size_t length) {
  if (data == nullptr || length <= 10 || data[10] == 0) return 0;
  for (size_t i = 2; i + 1 < length; ++i)
    if (data[i] == 0xFF && data[i + 1] == 0xD8) return i;
  return 0;
}

int JpegReadHeader(const uint8_t* data, size_t length, JpegInfo& info) {
  info = JpegInfo{};
  if (data == nullptr) return -1;
  const size_t second = JpegSecondImageOffset(data, length);
  auto d = std::make_unique<Decompressor>();
  DecodeTarget t{};
  if (RunDecompress(*d, data, length, kJpegDctIslow, t, true) != 0) return -1;
  info.width = t.width;
  info.height = second != 0 ? t.height * 2 : t.height;
  info.components = t.components;
  info.fields = second != 0 ? 2 : 1;
  return 0;
}

JpegDecodeResult JpegDecodeFrame(const uint8_t* data, size_t length, uint8_t* bits,
                                 size_t capacity, int dctMethod) {
  JpegDecodeResult result;
  if (data == nullptr) {
    result.code = kSetupFailure;
    return result;
  }
  const size_t second = JpegSecondImageOffset(data, length);
  auto d = std::make_unique<Decompressor>();
  DecodeTarget t{};
  t.bits = bits;
  t.capacity = capacity;
  t.fields = second != 0 ? 2 : 1;
  t.parity = second != 0 ? FieldParity(data, length) : 0;
  result.code = RunDecompress(*d, data, second != 0 ? second : length, dctMethod, t, false);
  result.warning = d->err.lastWarning;
  if (result.code != 0 || second == 0) return result;
  DecodeTarget t2 = t;
  t2.parity = FieldParity(data + second, length - second);
  t2.expectWidth = t.width;
  t2.expectHeight = t.height;
  t2.expectComponents = t.components;
  result.code = RunDecompress(*d, data + second, length - second, dctMethod, t2, false);
  if (d->err.lastWarning != 0) result.warning = d->err.lastWarning;
  return result;
}

int JpegDecode(const uint8_t* data, uint8_t* bits, size_t length, int dctMethod,
               size_t capacity) {
  const JpegDecodeResult r = JpegDecodeFrame(data, length, bits, capacity, dctMethod);
  return r.code != 0 ? r.code : r.warning;
}

int JpegDecodeImage(const uint8_t* data, uint8_t* bits, size_t length, int dctMethod,
                    size_t capacity) {
  if (data == nullptr) return kSetupFailure;
  auto d = std::make_unique<Decompressor>();
  DecodeTarget t{};
  t.bits = bits;
  t.capacity = capacity;
  t.fields = 1;
  return RunDecompress(*d, data, length, dctMethod, t, false);
}

}  // namespace ulvo
