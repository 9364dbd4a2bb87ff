#include "platform/media/FrameGrabber.h"

#include <cstring>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include "ulvolib/Utility/DebugOutput.h"

namespace platform::media {

using platform::com::E_FAIL;
using platform::com::S_OK;

namespace {

constexpr const char* kSource = "GrabBitmaps";

void Trace(int line, const char* what, int code = 0) {
  ulvo::DebugOutput("%s(%d): %s (0x%x)\n", kSource, line, what, static_cast<unsigned>(code));
}

void PutLE32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

}  // namespace

struct FrameGrabber::Impl {
  AVFormatContext* format = nullptr;
  AVCodecContext* codec = nullptr;
  SwsContext* sws = nullptr;
  AVPacket* packet = nullptr;
  AVFrame* frame = nullptr;
  int stream = -1;
  AVRational timeBase{1, 1};
  AVRational rate{0, 1};
  int64_t startTime = 0;
  int64_t next = 0;  // the frame the decoder delivers next, when positioned
  bool positioned = false;
  bool eof = false;

  ~Impl() {
    sws_freeContext(sws);
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&codec);
    avformat_close_input(&format);
  }

  // Frame number of a decoded frame's time stamp.
  int64_t FrameOf(const AVFrame* f) const {
    int64_t ts = f->best_effort_timestamp;
    if (ts == AV_NOPTS_VALUE) ts = f->pts;
    if (ts == AV_NOPTS_VALUE) return -1;
    const AVRational frameBase = av_inv_q(rate);
    return av_rescale_q_rnd(ts - startTime, timeBase, frameBase,
                            static_cast<AVRounding>(AV_ROUND_NEAR_INF | AV_ROUND_PASS_MINMAX));
  }
};

FrameGrabber::FrameGrabber() = default;
FrameGrabber::~FrameGrabber() { Close(); }

HRESULT FrameGrabber::Open(const std::string& fileName) {
  Close();
  impl_ = std::make_unique<Impl>();
  Impl& m = *impl_;
  int rc = avformat_open_input(&m.format, fileName.c_str(), nullptr, nullptr);
  if (rc < 0) {
    Trace(__LINE__, "Could not load the media file", rc);
    return E_FAIL;
  }
  rc = avformat_find_stream_info(m.format, nullptr);
  if (rc < 0) {
    Trace(__LINE__, "Could not read the stream information", rc);
    return E_FAIL;
  }
  const AVCodec* decoder = nullptr;
  m.stream = av_find_best_stream(m.format, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
  if (m.stream < 0 || decoder == nullptr) {
    Trace(__LINE__, "No video stream that can be decoded", m.stream);
    return E_FAIL;
  }
  AVStream* st = m.format->streams[m.stream];
  m.codec = avcodec_alloc_context3(decoder);
  if (m.codec == nullptr || avcodec_parameters_to_context(m.codec, st->codecpar) < 0 ||
      avcodec_open2(m.codec, decoder, nullptr) < 0) {
    Trace(__LINE__, "Could not open the decoder");
    return E_FAIL;
  }
  m.packet = av_packet_alloc();
  m.frame = av_frame_alloc();
  if (m.packet == nullptr || m.frame == nullptr) return E_FAIL;
  width_ = m.codec->width;
  height_ = m.codec->height;
  if (width_ <= 0 || height_ <= 0 || width_ > 16384 || height_ > 16384) {
    Trace(__LINE__, "Unusable frame size");
    return E_FAIL;
  }
  m.timeBase = st->time_base;
  m.rate = st->avg_frame_rate.num > 0 ? st->avg_frame_rate : st->r_frame_rate;
  if (m.rate.num <= 0 || m.rate.den <= 0) m.rate = AVRational{25, 1};
  m.startTime = st->start_time == AV_NOPTS_VALUE ? 0 : st->start_time;
  frameRate_ = av_q2d(m.rate);
  frameCount_ = st->nb_frames;
  if (frameCount_ <= 0 && st->duration > 0)
    frameCount_ = av_rescale_q(st->duration, st->time_base, av_inv_q(m.rate));
  if (frameCount_ <= 0 && m.format->duration > 0)
    frameCount_ = av_rescale_q(m.format->duration, AVRational{1, AV_TIME_BASE}, av_inv_q(m.rate));
  if (frameCount_ <= 0) {
    frameCount_ = 0;
    frameRate_ = 0;
  }
  // The header of the frames handed out: 24-bit, bottom-up, rows padded to 4 bytes.
  const uint32_t stride = (static_cast<uint32_t>(width_) * 3 + 3) & ~3u;
  std::memset(header_, 0, sizeof header_);
  PutLE32(header_, 40);
  PutLE32(header_ + 4, static_cast<uint32_t>(width_));
  PutLE32(header_ + 8, static_cast<uint32_t>(height_));
  header_[12] = 1;
  header_[14] = 24;
  PutLE32(header_ + 20, stride * static_cast<uint32_t>(height_));
  open_ = true;
  lastRequested_ = 0;
  held_ = -1;
  return S_OK;
}

void FrameGrabber::GetSize(int32_t& width, int32_t& height, int32_t& open) const {
  width = width_;
  height = height_;
  open = open_ ? 1 : 0;
}

void FrameGrabber::GetRange(int64_t& first, int64_t& last) const {
  first = 0;
  last = frameCount_ > 0 ? frameCount_ - 1 : 0;
}

bool FrameGrabber::Convert() {
  Impl& m = *impl_;
  AVFrame* f = m.frame;
  m.sws = sws_getCachedContext(m.sws, f->width, f->height, static_cast<AVPixelFormat>(f->format),
                               width_, height_, AV_PIX_FMT_BGR24, SWS_BILINEAR, nullptr, nullptr,
                               nullptr);
  if (m.sws == nullptr) return false;
  const int stride = (width_ * 3 + 3) & ~3;
  pixels_.assign(static_cast<size_t>(stride) * height_, 0);
  // Bottom-up: the first output row is the picture's last.
  uint8_t* dst[4] = {pixels_.data() + static_cast<size_t>(height_ - 1) * stride, nullptr, nullptr, nullptr};
  int dstStride[4] = {-stride, 0, 0, 0};
  return sws_scale(m.sws, f->data, f->linesize, 0, f->height, dst, dstStride) == height_;
}

bool FrameGrabber::DecodeUntil(int64_t target, std::chrono::steady_clock::time_point deadline) {
  Impl& m = *impl_;
  while (std::chrono::steady_clock::now() < deadline) {
    int rc = avcodec_receive_frame(m.codec, m.frame);
    if (rc == 0) {
      ++decoded_;
      int64_t n = m.FrameOf(m.frame);
      if (n < 0) n = m.next;
      m.next = n + 1;
      if (n >= target) {
        const bool ok = Convert();
        av_frame_unref(m.frame);
        if (ok) held_ = target;
        return ok;
      }
      av_frame_unref(m.frame);
      continue;
    }
    if (rc == AVERROR_EOF) return false;
    if (rc != AVERROR(EAGAIN)) return false;
    if (m.eof) return false;
    rc = av_read_frame(m.format, m.packet);
    if (rc < 0) {
      m.eof = true;
      avcodec_send_packet(m.codec, nullptr);  // drain
      continue;
    }
    if (m.packet->stream_index == m.stream) avcodec_send_packet(m.codec, m.packet);
    av_packet_unref(m.packet);
  }
  Trace(__LINE__, "grab timed out");
  return false;
}

HRESULT FrameGrabber::Grab(int64_t frame) {
  if (!open_) {
    Trace(__LINE__, "not file open");
    return E_FAIL;
  }
  if (frame >= frameCount_ || frame < 0) {
    ulvo::DebugOutput("%s(%d): frame range error ( %lld  >= %lld  )\n", kSource, __LINE__,
                      static_cast<long long>(frame), static_cast<long long>(frameCount_));
    return E_FAIL;
  }
  Impl& m = *impl_;
  const auto deadline = std::chrono::steady_clock::now() + timeout_;
  const bool sequential = frame == lastRequested_ + 1 && m.positioned && held_ == lastRequested_;
  lastRequested_ = frame;
  if (frame == held_) return S_OK;
  if (!sequential) {
    ++seeks_;
    const int64_t ts = m.startTime + av_rescale_q(frame, av_inv_q(m.rate), m.timeBase);
    if (av_seek_frame(m.format, m.stream, ts, AVSEEK_FLAG_BACKWARD) < 0 &&
        av_seek_frame(m.format, m.stream, m.startTime, AVSEEK_FLAG_BACKWARD) < 0) {
      Trace(__LINE__, "seek failed");
      return E_FAIL;
    }
    avcodec_flush_buffers(m.codec);
    m.eof = false;
    m.next = 0;
    m.positioned = true;
  }
  if (!DecodeUntil(frame, deadline)) {
    m.positioned = false;
    held_ = -1;
    return E_FAIL;
  }
  return S_OK;
}

HRESULT FrameGrabber::Close() {
  impl_.reset();
  open_ = false;
  pixels_.clear();
  frameCount_ = 0;
  frameRate_ = 0;
  held_ = -1;
  lastRequested_ = 0;
  return S_OK;
}

int FrameGrabber::CopyPixels(uint8_t* buffer, uint32_t* size) const {
  if (!open_) {
    if (size != nullptr) *size = 0;
    return 0;
  }
  if (size != nullptr) *size = static_cast<uint32_t>(pixels_.size());
  if (buffer != nullptr && !pixels_.empty()) std::memcpy(buffer, pixels_.data(), pixels_.size());
  return 1;
}

int FrameGrabber::CopyBitmap(uint8_t* buffer, uint32_t* size) const {
  if (!open_) {
    if (size != nullptr) *size = 0;
    return 0;
  }
  if (size != nullptr) *size = 40 + static_cast<uint32_t>(pixels_.size());
  if (buffer != nullptr) {
    std::memcpy(buffer, header_, 40);
    if (!pixels_.empty()) std::memcpy(buffer + 40, pixels_.data(), pixels_.size());
  }
  return 1;
}

}  // namespace platform::media
