/*
 * Draws the statistics line into the current render target and puts windows on a chosen monitor.
 * The text is painted with Qt into an image, turned into a texture that the caller keeps between
 * frames, and drawn as a quad built anew at each call. The two functions share no state.
 */
#include "player/render/renderer/render_output.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QWindow>

#include "platform/d3d/d3dx.h"
#include "player/foundation/displays/display_list.h"
#include "player/layers/core/layer_types.h"

namespace kav::render {

using namespace kav::d3d;

void DrawStatsText(Device& device, const std::string& text, std::string& cachedText,
                   std::shared_ptr<Texture>& texture) {
    if (text.empty()) return;
    // The texture is tested too, so a failed attempt is repeated at the next call even for the
    // same text.
    if (!texture || cachedText != text) {
        QFont font(QStringLiteral("Tahoma"));
        font.setPixelSize(20);
        font.setBold(true);
        const QString line = QString::fromStdString(text);
        const QFontMetrics metrics(font);
        // The width is at least 1, since an image of width 0 would be null and could not be
        // painted on.
        QImage image(std::max(1, metrics.horizontalAdvance(line)), 20, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            QPainter painter(&image);
            painter.setFont(font);
            painter.setPen(QColor(255, 255, 0));
            painter.drawText(image.rect(), Qt::AlignLeft | Qt::AlignTop, line);
        }
        texture.reset();
        if (Failed(CreateTextureFromImage(device, image, Pool::Managed, texture))) return;
        // Recorded only after success, so the cached text always names what the texture shows.
        cachedText = text;
    }
    const float l = 5;
    const float t = 25;
    // A texture of 120x20 spans x 5 to 125 and y 25 to 45, one texel to a pixel.
    const float r = l + static_cast<float>(texture->width());
    const float b = t + static_cast<float>(texture->height());
    const uint32_t white = Argb(255, 255, 255, 255);
    // The corners run round the edge, as the fan needs: its two triangles are 0-1-2 and 0-2-3.
    const kav::layers::TQuadVertices quad{{{l, t, 0.5f, 1, white, 0, 0},
                                           {r, t, 0.5f, 1, white, 1, 0},
                                           {r, b, 0.5f, 1, white, 1, 1},
                                           {l, b, 0.5f, 1, white, 0, 1}}};
    std::shared_ptr<VertexBuffer> buffer;
    if (Failed(device.CreateVertexBuffer(sizeof(quad), kUsageWriteOnly, kFvfTexturedQuad, Pool::Managed,
                                         buffer))) {
        return;
    }
    buffer->Fill(std::as_bytes(std::span(quad)));
    device.SetTexture(texture);
    device.SetStreamSource(buffer, 0, sizeof(kav::layers::TBmpVertex));
    device.SetFVF(kFvfTexturedQuad);
    device.DrawPrimitive(PrimitiveType::TriangleFan, 0, 2);
    device.SetTexture(nullptr);
}

void PlaceWindowOnMonitor(QWindow* window, int monitor, int left, int top, int width, int height) {
    if (window == nullptr) return;
    // The displays are listed only when the list is still empty; a filled list is used as it
    // stands.
    if (kav::foundation::ActiveDisplays().entries.empty()) kav::foundation::EnumActiveDisplays();
    kav::foundation::MoveWindowToMonitor(window, monitor, left, top, width, height);
}

}  // namespace kav::render
