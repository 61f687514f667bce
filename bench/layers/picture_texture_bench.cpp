// Hands a drawn picture to the device as a texture, as the clock, timer and sensor controllers do
// each second and the art-text and banner layers do for every page: the clock's own dial picture at
// the four-area program's clock size, and a full-HD page of translucent text.
//
// BM_PictureToTexture/<picture>: the texture made straight from the picture (TextureFromImage) as the
// benchmark time; the reference, in the same iteration, is the picture encoded as PNG and decoded into
// the texture (TextureFromPicture), as it went before; "ratio" is the direct path's time over the
// reference's. Picture 0 is the clock (480 x 270), 1 the text page (1920 x 1080). Fails when a texture
// was not made or its texels differ from the reference's.
#include <benchmark/benchmark.h>

#include <QFont>
#include <QImage>
#include <QPainter>
#include <cstring>

#include "bench/reference_ratio.h"
#include "platform/d3d/d3dx.h"
#include "platform/d3d/software_device.h"
#include "platform/win/clock.h"
#include "player/layers/core/gdi_picture.h"
#include "player/layers/core/layer_texture.h"
#include "player/model/clock/datetime_element.h"

namespace {

QImage ClockPicture() {
    static kav::win::ManualClock clock;
    kav::model::TMDateTimeN element(clock);
    element.SetWidth(480);
    element.SetHeight(270);
    element.getpngbitmap(true);
    return element.Pngshowimage();
}

QImage TextPage() {
    QImage page(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    page.fill(Qt::transparent);
    QPainter painter(&page);
    QFont font("DejaVu Sans");
    font.setPixelSize(40);
    painter.setFont(font);
    for (int line = 0; line < 20; ++line) {
        painter.setPen(QColor(255, 40 + line * 10, 80, 120 + line * 6));
        painter.drawText(20, 50 + line * 52,
                         QStringLiteral("A line of translucent text over the video, line %1").arg(line));
    }
    painter.end();
    return page;
}

bool SameTexels(const kav::layers::TexturePtr& a, const kav::layers::TexturePtr& b) {
    if (!a || !b || a->format() != b->format()) return false;
    const QImage x = kav::d3d::SurfaceToImage(a->surface());
    const QImage y = kav::d3d::SurfaceToImage(b->surface());
    return x.size() == y.size() &&
           std::memcmp(x.constBits(), y.constBits(), static_cast<size_t>(x.sizeInBytes())) == 0;
}

void BM_PictureToTexture(benchmark::State& state) {
    const QImage picture = state.range(0) == 0 ? ClockPicture() : TextPage();
    if (picture.isNull()) {
        state.SkipWithError("the picture was not drawn");
        return;
    }
    auto device = kav::d3d::SoftwareDevice::Create({8, 8, kav::d3d::Format::A8R8G8B8, nullptr});
    const int w = picture.width(), h = picture.height();
    kav::layers::TexturePtr reference, direct;
    bool made = true;
    kav::bench::MeasureAgainstReference(
        state, kav::bench::BenchClock::kThreadCpu,
        [&] { reference = kav::layers::TextureFromPicture(*device, kav::layers::EncodePng(picture), w, h); },
        [&] {
            direct = kav::layers::TextureFromImage(*device, picture, w, h);
            made = made && direct;
        });
    if (!made || !SameTexels(direct, reference))
        state.SkipWithError("the direct texture is missing or differs from the encoded round trip's");
    state.SetLabel(state.range(0) == 0 ? "clock 480x270" : "text page 1920x1080");
}

BENCHMARK(BM_PictureToTexture)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(30)
    ->Repetitions(5);

}  // namespace
