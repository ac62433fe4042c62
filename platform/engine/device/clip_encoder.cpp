/*
 * Encodes RGBA frames into an MP4 file, with H.264 through libx264 or else MPEG-4 part 2. Open
 * prepares the encoder, the muxer and a ".part" file; Write flips, scales and encodes one frame;
 * Finish flushes the encoder, ends the file and renames it to the path asked for. State owns the
 * library objects and deletes the partial file unless Finish has succeeded, so a clip appears
 * under its own name only when it is complete.
 */
#include "platform/engine/device/clip_encoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <atomic>
#include <filesystem>

#include "platform/engine/device/video_libraries.h"
#include "platform/engine/log.h"

namespace engine {

namespace {

const AVCodec* FindEncoder() {
  if (const AVCodec* x264 = avcodec_find_encoder_by_name("libx264")) return x264;
  static std::atomic<bool> warned = false;
  // exchange returns the old value, so one caller alone logs the warning even when several threads
  // open clips at once.
  if (!warned.exchange(true)) Log::Warning("[Video] libavcodec has no libx264; clips are MPEG-4 part 2");
  return avcodec_find_encoder_by_name("mpeg4");
}

}  // namespace

struct ClipEncoder::State {
  std::string path, part;
  AVFormatContext* format = nullptr;
  AVCodecContext* codec = nullptr;
  AVStream* stream = nullptr;
  AVFrame* frame = nullptr;
  AVPacket* packet = nullptr;
  SwsContext* scaler = nullptr;
  int frames = 0;
  bool header = false, finished = false;

  ~State() {
    sws_freeContext(scaler);
    av_packet_free(&packet);
    av_frame_free(&frame);
    avcodec_free_context(&codec);
    if (format) {
      // avformat_free_context does not close the output file, so that is done first, and before
      // the remove below, since Windows does not delete a file that is open this way. After Finish
      // has closed it, pb is null.
      if (format->pb) avio_closep(&format->pb);
      avformat_free_context(format);
    }
    if (!finished && !part.empty()) {
      std::error_code ec;
      // The error code form does not throw, as a destructor must not; a file that was never
      // created is no problem either.
      std::filesystem::remove(part, ec);
    }
  }

  // Sends a frame (nullptr: the end) and writes every packet that comes out.
  Result<void> Encode(AVFrame* f) {
    int rc = avcodec_send_frame(codec, f);
    if (rc < 0) return Error{"the encoder refused a frame: " + VideoLibraryError(rc)};
    for (;;) {
      rc = avcodec_receive_packet(codec, packet);
      // EAGAIN means that the encoder wants more frames before it gives a packet, EOF that the
      // flush is complete. Both end the loop normally, so a Write may put nothing in the file yet.
      if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF) return {};
      if (rc < 0) return Error{"the encoder failed: " + VideoLibraryError(rc)};
      // The muxer may replace the stream's time base when it writes the header. At 30 frames a
      // second, frame 3 has time 3 in units of 1/30; in a base of 1/15360 that becomes 1536.
      av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
      packet->stream_index = stream->index;
      // Takes over the packet's data and leaves the packet blank for the next round, so there is
      // no unref here.
      rc = av_interleaved_write_frame(format, packet);
      if (rc < 0) return Error{"cannot write " + part + ": " + VideoLibraryError(rc)};
    }
  }
};

ClipEncoder::ClipEncoder(std::unique_ptr<State> state) : s_(std::move(state)) {}
ClipEncoder::~ClipEncoder() = default;

// The clip's size as rounded by Open, which may differ from the one asked for.
int ClipEncoder::width() const { return s_->codec->width; }
int ClipEncoder::height() const { return s_->codec->height; }
int ClipEncoder::framesWritten() const { return s_->frames; }
const char* ClipEncoder::codecName() const { return s_->codec->codec->name; }

Result<std::unique_ptr<ClipEncoder>> ClipEncoder::Open(const std::string& path, int width, int height, int fps) {
  QuietVideoLibraries();
  auto s = std::make_unique<State>();
  s->path = path;
  s->part = path + ".part";
  // YUV420P stores colour at half the width and height, so both are made even by clearing the
  // lowest bit: 161 becomes 160, and 1 becomes 0 and then 2.
  width = std::max(2, width & ~1);
  height = std::max(2, height & ~1);
  fps = std::max(1, fps);
  const AVCodec* codec = FindEncoder();
  if (!codec) return Error{"libavcodec has neither libx264 nor mpeg4"};
  int rc = avformat_alloc_output_context2(&s->format, nullptr, "mp4", s->part.c_str());
  if (rc < 0 || !s->format) return Error{"cannot start an MP4 file: " + VideoLibraryError(rc)};
  s->stream = avformat_new_stream(s->format, nullptr);
  s->codec = avcodec_alloc_context3(codec);
  s->frame = av_frame_alloc();
  s->packet = av_packet_alloc();
  if (!s->stream || !s->codec || !s->frame || !s->packet) return Error{"out of memory for a clip"};
  AVCodecContext* c = s->codec;
  c->width = width;
  c->height = height;
  // One tick is one frame, which lets Write use the frame's index as its time.
  c->time_base = AVRational{1, fps};
  c->framerate = AVRational{fps, 1};
  c->pix_fmt = AV_PIX_FMT_YUV420P;
  // At most one second between key frames.
  c->gop_size = fps;
  c->thread_count = 1;  // one worker per clip; the same frames give the same file
  // MP4 keeps the codec's parameters in the file's header and not in the stream. The flag has to
  // be set before the encoder opens, because that is when they are produced.
  if (s->format->oformat->flags & AVFMT_GLOBALHEADER) c->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  AVDictionary* options = nullptr;
  if (std::string_view(codec->name) == "libx264") {
    av_dict_set(&options, "preset", "veryfast", 0);
  } else {
    c->bit_rate = 2'000'000;
  }
  rc = avcodec_open2(c, codec, &options);
  av_dict_free(&options);
  if (rc < 0) return Error{std::string("cannot open the ") + codec->name + " encoder: " + VideoLibraryError(rc)};
  // Copies the opened encoder's settings, including those parameters, to the stream; the header
  // written below needs them.
  rc = avcodec_parameters_from_context(s->stream->codecpar, c);
  if (rc < 0) return Error{"cannot describe the clip's stream: " + VideoLibraryError(rc)};
  s->stream->time_base = c->time_base;
  s->frame->format = c->pix_fmt;
  s->frame->width = width;
  s->frame->height = height;
  // The buffer's size follows from the format, width and height set just above.
  rc = av_frame_get_buffer(s->frame, 0);
  if (rc < 0) return Error{"out of memory for a clip frame"};
  // The partial file is created only here, after the encoder has opened, so earlier failures touch
  // no file.
  rc = avio_open(&s->format->pb, s->part.c_str(), AVIO_FLAG_WRITE);
  if (rc < 0) return Error{"cannot write " + s->part + ": " + VideoLibraryError(rc)};
  rc = avformat_write_header(s->format, nullptr);
  if (rc < 0) return Error{"cannot write " + s->part + ": " + VideoLibraryError(rc)};
  s->header = true;
  return std::unique_ptr<ClipEncoder>(new ClipEncoder(std::move(s)));
}

// The source may have another size than the clip and is scaled to it, without keeping its
// proportions. A refused frame does not count in framesWritten.
Result<void> ClipEncoder::Write(std::span<const std::uint8_t> rgba, int source_width, int source_height) {
  if (s_->finished) return Error{"the clip is finished"};
  // The product is taken in size_t, so large sizes do not overflow int.
  if (source_width < 1 || source_height < 1 ||
      rgba.size() < static_cast<std::size_t>(source_width) * source_height * 4)
    return Error{"a frame of the wrong size"};
  s_->scaler = sws_getCachedContext(s_->scaler, source_width, source_height, AV_PIX_FMT_RGBA, width(), height(),
                                    AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr, nullptr, nullptr);
  if (!s_->scaler) return Error{"cannot scale the frame"};
  // The encoder may still refer to the last frame's buffer; this gives the frame a buffer of its
  // own in that case, so the pixels being encoded are not overwritten.
  int rc = av_frame_make_writable(s_->frame);
  if (rc < 0) return Error{"out of memory for a clip frame"};
  // Bottom row first in, top row first out: start at the last row, step back.
  const int stride = source_width * 4;
  const std::uint8_t* last_row = rgba.data() + static_cast<std::size_t>(source_height - 1) * stride;
  const std::uint8_t* planes[1] = {last_row};
  const int strides[1] = {-stride};
  sws_scale(s_->scaler, planes, strides, 0, source_height, s_->frame->data, s_->frame->linesize);
  s_->frame->pts = s_->frames;
  if (auto sent = s_->Encode(s_->frame); !sent.ok()) return sent;
  // Counted only after success, so times run 0, 1, 2 without gaps.
  ++s_->frames;
  return {};
}

// The order matters: the encoder's held packets must be in the file before the trailer, which
// writes the index of them all. A second call after success does nothing.
Result<void> ClipEncoder::Finish() {
  if (s_->finished) return {};
  if (auto flushed = s_->Encode(nullptr); !flushed.ok()) return flushed;
  int rc = av_write_trailer(s_->format);
  if (rc < 0) return Error{"cannot end " + s_->part + ": " + VideoLibraryError(rc)};
  // Closing writes out what is still buffered, so a full disk may show only here; it comes before
  // the rename so that only a complete file gets the final name.
  rc = avio_closep(&s_->format->pb);
  if (rc < 0) return Error{"cannot write " + s_->part + ": " + VideoLibraryError(rc)};
  std::error_code ec;
  std::filesystem::rename(s_->part, s_->path, ec);
  if (ec) return Error{"cannot move the clip to " + s_->path + ": " + ec.message()};
  // Set last: after a failure in any step above, the destructor still removes the partial file.
  s_->finished = true;
  return {};
}

}  // namespace engine
