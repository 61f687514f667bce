#include "player/foundation/pagepack/png_encoder.h"

#include <png.h>

#include <csetjmp>
#include <stdexcept>

namespace kav::foundation {
namespace {

// The default level without row filters: pages are mostly flat colour and text, whose long runs deflate
// well unfiltered. The fast level wrote a 100-page text pack at 2.3 times this size (20 MB against
// 8.9 MB for full-HD pages) for about two thirds of the CPU time; filters add time and save little.
constexpr int kZlibLevel = 6;
constexpr int kRowFilter = PNG_FILTER_NONE;

void AppendBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<std::byte>*>(png_get_io_ptr(png));
    const auto* first = reinterpret_cast<const std::byte*>(data);
    out->insert(out->end(), first, first + length);
}

void NoFlush(png_structp) {}

[[noreturn]] void Fail(png_structp png, png_const_charp) {
    std::longjmp(png_jmpbuf(png), 1);
}

// Owns the libpng write state.
class PngWriteState {
  public:
    PngWriteState() {
        png_ = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, Fail, nullptr);
        if (png_ != nullptr) info_ = png_create_info_struct(png_);
    }
    ~PngWriteState() { png_destroy_write_struct(&png_, &info_); }
    PngWriteState(const PngWriteState&) = delete;
    PngWriteState& operator=(const PngWriteState&) = delete;

    bool ok() const { return png_ != nullptr && info_ != nullptr; }
    png_structp png() const { return png_; }
    png_infop info() const { return info_; }

  private:
    png_structp png_ = nullptr;
    png_infop info_ = nullptr;
};

// The libpng calls; a libpng error jumps back here, so nothing with a destructor lives in this frame.
bool Encode(const PngWriteState& state, const QImage& argb, std::vector<std::byte>& out) {
    png_structp png = state.png();
    png_infop info = state.info();
    if (setjmp(png_jmpbuf(png)) != 0) return false;
    png_set_write_fn(png, &out, AppendBytes, NoFlush);
    png_set_compression_level(png, kZlibLevel);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, kRowFilter);
    png_set_IHDR(png, info, static_cast<png_uint_32>(argb.width()), static_cast<png_uint_32>(argb.height()),
                 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE,
                 PNG_FILTER_TYPE_BASE);
    png_write_info(png, info);
    // ARGB32 is B, G, R, A in memory on little-endian machines and A, R, G, B on big-endian ones.
    if constexpr (Q_BYTE_ORDER == Q_LITTLE_ENDIAN) {
        png_set_bgr(png);
    } else {
        png_set_swap_alpha(png);
    }
    for (int y = 0; y < argb.height(); ++y)
        png_write_row(png, argb.constScanLine(y));
    png_write_end(png, nullptr);
    return true;
}

}  // namespace

std::vector<std::byte> WritePngRgba(const QImage& image) {
    const QImage argb =
        image.format() == QImage::Format_ARGB32 ? image : image.convertToFormat(QImage::Format_ARGB32);
    if (argb.isNull()) throw std::runtime_error("PNG encoding failed");
    PngWriteState state;
    if (!state.ok()) throw std::runtime_error("PNG encoding failed");
    std::vector<std::byte> out;
    out.reserve(static_cast<std::size_t>(argb.sizeInBytes()) / 8);
    if (!Encode(state, argb, out)) throw std::runtime_error("PNG encoding failed");
    return out;
}

}  // namespace kav::foundation
