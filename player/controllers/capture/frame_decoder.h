#pragma once
// Turns one capture sample into 32-bit pixels (blue, green, red, unused byte): packed YUV 4:2:2 rows
// (YUY2 and its aliases, UYVY, YVYU) through libswscale, MJPEG pictures through libavcodec's decoder.
#include <cstddef>
#include <cstdint>
#include <memory>

namespace kav::controllers {

class FrameDecoder {
  public:
    FrameDecoder();
    ~FrameDecoder();
    FrameDecoder(const FrameDecoder&) = delete;
    FrameDecoder& operator=(const FrameDecoder&) = delete;

    // Whether samples of this code can be decoded.
    static bool Supports(uint32_t fourcc);
    // Decodes a width x height sample into `dst` (rows of `dstPitch` bytes). False for an unsupported
    // code, a sample too short for its size, or a picture that does not decode.
    bool Decode(uint32_t fourcc, int width, int height, const uint8_t* data, size_t size, uint8_t* dst,
                int dstPitch);

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace kav::controllers
