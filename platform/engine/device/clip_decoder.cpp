/*
 * Opens a local clip with libavformat, decodes its video stream with libavcodec and turns each
 * frame into bottom-first RGBA with libswscale. Open does all the checks and fills a State, which
 * owns the library objects; a ClipDecoder exists only once they have passed. Next then pulls
 * frames, feeding packets from the file whenever the decoder asks for more. At the end of the file
 * it drains the frames still held, and Rewind resets both the file position and the decoder for
 * another pass.
 */
#include "platform/engine/device/clip_decoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include <cmath>

#include "platform/engine/device/video_libraries.h"

namespace engine {

struct ClipDecoder::State {
  AVFormatContext* format = nullptr;
  AVCodecContext* codec = nullptr;
  AVFrame* frame = nullptr;
  AVPacket* packet = nullptr;
  SwsContext* scaler = nullptr;
  int stream = -1;
  double fps = 0;
  long frames = 0;
  double length = 0;
  bool draining = false;  // the file is read; the decoder gives what it holds

  // The libraries' free functions accept null, so Open can return an error at any step and what
  // was made so far is released here.
  ~State() {
    sws_freeContext(scaler);
    av_packet_free(&packet);
    av_frame_free(&frame);
    avcodec_free_context(&codec);
    avformat_close_input(&format);
  }
};

ClipDecoder::ClipDecoder(std::unique_ptr<State> state) : s_(std::move(state)) {}
ClipDecoder::~ClipDecoder() = default;

int ClipDecoder::width() const { return s_->codec->width; }
int ClipDecoder::height() const { return s_->codec->height; }
double ClipDecoder::frameRate() const { return s_->fps; }
long ClipDecoder::frameCount() const { return s_->frames; }
double ClipDecoder::length() const { return s_->length; }

Result<std::unique_ptr<ClipDecoder>> ClipDecoder::Open(const std::string& path) {
  QuietVideoLibraries();
  auto s = std::make_unique<State>();
  s->format = avformat_alloc_context();
  if (!s->format) return Error{"out of memory for a clip"};
  AVDictionary* options = nullptr;
  // The whitelists limit what the demuxer may open or probe: local files, the MP4 family and two
  // codecs. They must be set before the open call, which already reads the file.
  av_dict_set(&options, "protocol_whitelist", "file", 0);
  av_dict_set(&options, "format_whitelist", "mov,mp4,m4a,3gp,3g2,mj2", 0);
  av_dict_set(&options, "codec_whitelist", "h264,mpeg4", 0);
  // A path never names another protocol: "file:" is put in front.
  int rc = avformat_open_input(&s->format, ("file:" + path).c_str(), nullptr, &options);
  // The open call takes out the options it used and leaves the others in the dictionary, so it is
  // freed on success and failure alike. On failure the call has also freed the format context and
  // set the pointer to null, which the destructor accepts.
  av_dict_free(&options);
  if (rc < 0) return Error{"cannot open the clip " + path + ": " + VideoLibraryError(rc)};
  rc = avformat_find_stream_info(s->format, nullptr);
  if (rc < 0) return Error{"cannot read the clip " + path + ": " + VideoLibraryError(rc)};
  s->stream = av_find_best_stream(s->format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
  if (s->stream < 0) return Error{"the clip " + path + " has no video"};
  AVStream* stream = s->format->streams[s->stream];
  const AVCodecParameters* par = stream->codecpar;
  // The decoder is chosen by name, so that libavcodec's own one is used and not another that is
  // registered for the same codec.
  const char* decoder_name = par->codec_id == AV_CODEC_ID_H264    ? "h264"
                             : par->codec_id == AV_CODEC_ID_MPEG4 ? "mpeg4"
                                                                  : nullptr;
  if (!decoder_name) return Error{"the clip " + path + " is neither H.264 nor MPEG-4 video"};
  // Tested before the decoder is created, so an oversized clip costs no decoder of its own.
  if (par->width < 1 || par->height < 1 || par->width > kMaxWidth || par->height > kMaxHeight)
    return Error{"the clip " + path + " is " + std::to_string(par->width) + " x " + std::to_string(par->height) +
                 ", above 1920 x 1080"};
  const AVCodec* decoder = avcodec_find_decoder_by_name(decoder_name);
  if (!decoder) return Error{std::string("libavcodec has no ") + decoder_name + " decoder"};
  s->codec = avcodec_alloc_context3(decoder);
  s->frame = av_frame_alloc();
  s->packet = av_packet_alloc();
  if (!s->codec || !s->frame || !s->packet) return Error{"out of memory for a clip"};
  rc = avcodec_parameters_to_context(s->codec, par);
  if (rc < 0) return Error{"cannot read the clip " + path + ": " + VideoLibraryError(rc)};
  s->codec->thread_count = 1;
  s->codec->err_recognition = AV_EF_EXPLODE;  // a damaged stream fails instead of being patched up
  rc = avcodec_open2(s->codec, decoder, nullptr);
  if (rc < 0) return Error{std::string("cannot open the ") + decoder_name + " decoder: " + VideoLibraryError(rc)};

  // The stream's base rate; the average one counts the encoder's start delay.
  AVRational rate = stream->r_frame_rate.num > 0 ? stream->r_frame_rate : stream->avg_frame_rate;
  s->fps = rate.num > 0 && rate.den > 0 ? av_q2d(rate) : 0;
  // Written as a negation so that a NaN would fail too; the rate is a divisor below.
  if (!(s->fps > 0 && s->fps <= 1000)) return Error{"the clip " + path + " has no frame rate"};
  if (stream->duration > 0) {
    s->length = static_cast<double>(stream->duration) * av_q2d(stream->time_base);
  } else if (s->format->duration > 0) {
    s->length = static_cast<double>(s->format->duration) / AV_TIME_BASE;
  }
  // nb_frames is 0 when the container does not give it; then 2.5 s at 30 a second gives 75. With
  // neither a count nor a length the result is 0 and the clip is refused.
  s->frames = stream->nb_frames > 0 ? static_cast<long>(stream->nb_frames) : std::lround(s->length * s->fps);
  if (s->frames < 1) return Error{"the clip " + path + " has no frames"};
  // The reverse case, a count without a length: 30 frames at 30 a second last 1 s.
  if (!(s->length > 0)) s->length = s->frames / s->fps;
  return std::unique_ptr<ClipDecoder>(new ClipDecoder(std::move(s)));
}

// Asks the decoder for a frame first and reads a packet only when it has none, since one packet
// may give no frame yet or release several. At the end it returns false and leaves rgba as it was.
Result<bool> ClipDecoder::Next(std::vector<std::uint8_t>& rgba) {
  State& s = *s_;
  for (;;) {
    int rc = avcodec_receive_frame(s.codec, s.frame);
    if (rc == 0) {
      if (s.frame->decode_error_flags) return Error{"a damaged frame in the clip"};
      const int w = s.frame->width, h = s.frame->height;
      // The video stream carries its own size, which need not match the container's that Open
      // checked, so the limit is applied again before the buffer is sized.
      if (w != s.codec->width || h != s.codec->height || w > kMaxWidth || h > kMaxHeight || w < 1 || h < 1)
        return Error{"the clip changes size"};
      // Gives back the same scaler while size and pixel format stay the same, and a new one
      // otherwise.
      s.scaler = sws_getCachedContext(s.scaler, w, h, static_cast<AVPixelFormat>(s.frame->format), w, h,
                                      AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
      if (!s.scaler) return Error{"cannot convert the clip's frames"};
      rgba.resize(static_cast<std::size_t>(w) * h * 4);
      // Top row first in, bottom row first out.
      std::uint8_t* planes[1] = {rgba.data() + static_cast<std::size_t>(h - 1) * w * 4};
      // A negative stride makes libswscale write upwards. For 160 x 96 a row is 640 bytes: the
      // first goes to offset 95 * 640 = 60800, the last to 0.
      const int strides[1] = {-w * 4};
      sws_scale(s.scaler, s.frame->data, s.frame->linesize, 0, h, planes, strides);
      av_frame_unref(s.frame);
      return true;
    }
    // Everything held has been given out; further calls also return false until Rewind.
    if (rc == AVERROR_EOF) return false;
    // EAGAIN is no failure: the decoder needs another packet, which is read below.
    if (rc != AVERROR(EAGAIN)) return Error{"the clip does not decode: " + VideoLibraryError(rc)};
    if (s.draining) return false;
    rc = av_read_frame(s.format, s.packet);
    if (rc == AVERROR_EOF) {
      s.draining = true;
      // A null packet starts draining. H.264 may hold frames back to put them in display order,
      // and without this the last ones would be lost.
      avcodec_send_packet(s.codec, nullptr);
      continue;
    }
    if (rc < 0) return Error{"the clip does not read: " + VideoLibraryError(rc)};
    // Packets of other streams, such as sound, are dropped.
    if (s.packet->stream_index == s.stream) {
      rc = avcodec_send_packet(s.codec, s.packet);
      // Released before the result is tested, so the error return leaves no packet data behind.
      av_packet_unref(s.packet);
      if (rc < 0 && rc != AVERROR(EAGAIN)) return Error{"the clip does not decode: " + VideoLibraryError(rc)};
    } else {
      av_packet_unref(s.packet);
    }
  }
}

Result<void> ClipDecoder::Rewind() {
  State& s = *s_;
  // Goes to the key frame at or before time 0, since decoding can only start from a key frame.
  int rc = av_seek_frame(s.format, s.stream, 0, AVSEEK_FLAG_BACKWARD);
  if (rc < 0) return Error{"cannot rewind the clip: " + VideoLibraryError(rc)};
  // Drops frames from the old position and ends the draining state; without it the decoder would
  // go on answering that the stream has ended.
  avcodec_flush_buffers(s.codec);
  s.draining = false;
  return {};
}

}  // namespace engine
