/*
 * Turns an entry number of the current texture set into a caption, a picture and finally a stored
 * value. Entries are zero-based throughout; the shift to one-based texture numbers happens when a
 * picture is loaded and when a choice is stored. Count sets the valid range on which both the
 * preselection and the acceptance of a choice depend.
 */
#include "player/editors/framebase/texture/texture_picker.h"

#include <QPainter>

#include "platform/win/gettext.h"
#include "player/model/core/element_background.h"
#include "player/model/core/textures.h"

namespace kav::editors::framebase {

using kav::win::N_;

int TexturePicker::Count() const {
    switch (bkcustom_mode) {
        case TextureSet::Static:
            return kStaticTextureCount;
        case TextureSet::Animated:
            return kAnimatedTextureCount;
        case TextureSet::Gradient:
            return kGradientStyleCount;
    }
    // Reached only with a value outside the enumeration; with no entries, Choose then refuses
    // everything.
    return 0;
}

QString TexturePicker::Caption(int entry, const Translate& translate) const {
    auto tr = [&](const char* text) { return translate ? translate(text) : QString::fromUtf8(text); };
    // Gradients come in groups of four per number of colours: entry 5 gives 5 / 4 + 2 = 3 and 5 %
    // 4 + 1 = 2, hence "3Colors-2".
    if (bkcustom_mode == TextureSet::Gradient)
        return QString::number(entry / 4 + 2) + tr("Colors") + "-" + QString::number(entry % 4 + 1);
    return tr(N_("Style")) + QString::number(entry + 1);
}

int TexturePicker::InitialSelection() const {
    return bkcustom_index >= 0 && bkcustom_index < Count() ? bkcustom_index : 0;
}

// A texture that cannot be found yields a null image instead of an exception. Thumbnail turns that
// into a plain square, so the list keeps one row per entry and its row numbers stay equal to entry
// numbers.
QImage TexturePicker::Picture(int entry) const {
    try {
        switch (bkcustom_mode) {
            case TextureSet::Static:
                return kav::model::LoadStaticTexture(entry + 1);
            case TextureSet::Animated:
                return kav::model::LoadAnimatedTexture(entry + 1);
            case TextureSet::Gradient: {
                QImage picture;
                kav::model::PaintGradientBitmap(entry, colours, kThumbSize, kThumbSize, picture);
                return picture;
            }
        }
    } catch (const kav::model::ResourceNotFoundError&) {
    }
    return {};
}

QImage TexturePicker::Thumbnail(const QImage& picture, QColor face) {
    QImage thumb(kThumbSize, kThumbSize, QImage::Format_RGB32);
    thumb.fill(face);
    if (picture.isNull() || picture.width() <= 0 || picture.height() <= 0) return thumb;
    const int w = picture.width();
    const int h = picture.height();
    QRect target;
    if (w > h) {
        // The longer side fills the square and the other is scaled in whole pixels: 128 x 32 gives
        // 32 * 64 / 128 = 16 rows, starting at (64 - 16) / 2 = 24. A square picture takes the
        // other branch and fills everything.
        const int height = h * kThumbSize / w;
        target = QRect(0, (kThumbSize - height) / 2, kThumbSize, height);
    } else {
        const int width = w * kThumbSize / h;
        target = QRect((kThumbSize - width) / 2, 0, width, kThumbSize);
    }
    QPainter painter(&thumb);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, picture);
    return thumb;
}

bool TexturePicker::Choose(std::optional<int> entry) {
    // A negative number also covers QListWidget::row, which returns -1 for an item it does not
    // hold.
    if (!entry || *entry < 0 || *entry >= Count()) return false;
    bkcustom_index = *entry;
    // Stores before refreshing, so that the opener redraws with the new value. Either callback may
    // be unset.
    if (store) store(bkcustom_mode, bkcustom_mode == TextureSet::Gradient ? *entry : *entry + 1);
    if (backgroundpic) backgroundpic();
    return true;
}

// The returned function keeps a reference, so `background` must outlive every copy of it,
// including the one held by an open picker.
std::function<void(TextureSet, int32_t)> StoreInBackground(kav::model::ElementBackground& background) {
    return [&background](TextureSet set, int32_t value) {
        switch (set) {
            case TextureSet::Static:
                background.FBKlomaraA = value;
                break;
            case TextureSet::Animated:
                background.FBKlomaraB = value;
                break;
            case TextureSet::Gradient:
                background.FBKgradientstyle = value;
                break;
        }
    };
}

}  // namespace kav::editors::framebase
