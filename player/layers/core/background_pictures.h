#pragma once
// The picture operations of the background layer: gradient bitmaps of two to seven colours, and a
// source picture turned, placed by a fit style and given the background's alpha, saved as PNG into
// the layer's image stream.
#include <array>
#include <cstdint>
#include <span>

#include <QByteArray>
#include <QImage>
#include <QString>

namespace kav::layers {

class TBmpBackgroundPictures {
  public:
    // Paints gradient style iMode (0 to 23: iMode div 4 + 2 colours, direction iMode mod 4) with the
    // first colours (0x00BBGGRR) into descBmp, sized Width x Height. A style above 23 paints black.
    void GetGradientBitmap(int iMode, uint32_t Color1, uint32_t Color2, uint32_t Color3, uint32_t Color4,
                           uint32_t Color5, uint32_t Color6, uint32_t Color7, QImage& descBmp, int Width,
                           int Height);
    // Paints a linear gradient of the colours (0x00BBGGRR, opaque) over the whole of descBmp in mode
    // 0 horizontal, 1 vertical, 2 forward diagonal, 3 backward diagonal.
    void DrawGradientBmp_new(std::span<const uint32_t> colours, QImage& descBmp, int mode);

    // Compose a page picture of B_Width x B_height at b_Alpha percent with fit style iMode (0 stretch,
    // 1 fit, 2 centre, 3 tile) and append it as PNG to m_bimagestream. The bitmap and stream variants
    // start from transparent black, the file variant from opaque black. colorkey is not used.
    // Unreadable pictures throw std::runtime_error.
    void SetBMP_GDIPicture(const QImage& Filebmp, int b_Alpha, int B_Width, int B_height, int32_t colorkey,
                           int iMode);
    void SetBMP_GDIPicture_file(const QString& bmpFilename, int b_Alpha, int B_Width, int B_height,
                                int32_t colorkey, int iMode);
    void SetBMP_GDIPicture_stream(const QByteArray& resstream, int b_Alpha, int B_Width, int B_height,
                                  int32_t colorkey, int iMode);

    // The picture SetBMP_GDIPicture would append, as a picture (started from transparent black).
    QImage ComposePicture(const QImage& Filebmp, int b_Alpha, int B_Width, int B_height, int iMode) const;

    int32_t m_rotate = 0;
    QByteArray m_bimagestream;

  private:
    QImage Compose(const QImage& source, int b_Alpha, int W, int H, int iMode, bool opaqueBlack) const;
};

}  // namespace kav::layers
