#pragma once
// Tfrm_Res's logic: the entries of one texture set (23 still textures, 56 animated textures or 24
// gradient styles in the opener's seven colours), their 64 x 64 thumbnails, captions and places in
// the icon list, and the choice written into the object the opening frame edits.
#include <QColor>
#include <QImage>
#include <QPoint>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "player/editors/framebase/texture_set.h"
#include "player/model/core/gradient.h"

namespace kav::model {
struct ElementBackground;
}  // namespace kav::model

namespace kav::editors::framebase {

// Which frame opened the picker (the opener's id decides nothing else here: the opener gives the
// store and the refresh).
enum class TextureOpener : int32_t {
    Program = 0,
    Text = 1,
    SingleLine = 2,
    DateTime = 3,
    Timer = 4,
    Cell = 5,
    Sensor = 6,
    ArtText = 7,
    SingleLineVertical = 8,
    Database = 9,
    Weather = 10,
};

inline constexpr int kStaticTextureCount = 23;
inline constexpr int kAnimatedTextureCount = 56;
inline constexpr int kGradientStyleCount = 24;
inline constexpr int kThumbSize = 64;

class TexturePicker {
  public:
    using Translate = std::function<QString(const char*)>;

    // --- set by the opener before showing (UI thread)
    TextureOpener frameid = TextureOpener::Program;
    TextureSet bkcustom_mode = TextureSet::Static;
    int32_t bkcustom_index = 0;  // entry to preselect; afterwards the chosen entry
    kav::model::GradientColours colours{};
    // Writes the choice: the 1-based texture number of set 0 or 1, or the 0-based gradient style.
    std::function<void(TextureSet, int32_t)> store;
    // The opening frame's refresh after a choice.
    std::function<void()> backgroundpic;

    // Number of entries of the set.
    int Count() const;
    // "Style1".."Style23" (or ..56), "2Colors-1".."7Colors-4" for gradients, through `translate`.
    QString Caption(int entry, const Translate& translate = {}) const;
    // Where entry i stands in the icon list: four per row, 89 pixels apart.
    static QPoint ItemPosition(int entry) { return {(entry % 4) * 89, (entry / 4) * 89}; }
    // The entry selected when the list is shown: bkcustom_index when it is one, else 0.
    int InitialSelection() const;
    // The entry's picture: the texture resource or the gradient drawn at 64 x 64; null when missing.
    QImage Picture(int entry) const;
    // The picture stretched with its aspect kept and centred on a 64 x 64 button-face square.
    static QImage Thumbnail(const QImage& picture, QColor face);

    // A click on the list: with an entry, stores it, refreshes the opener and answers true (the
    // popup then closes); without one nothing happens.
    bool Choose(std::optional<int> entry);
};

// The store of the element kinds: set 0 FBKlomaraA, set 1 FBKlomaraB, gradients FBKgradientstyle.
std::function<void(TextureSet, int32_t)> StoreInBackground(kav::model::ElementBackground& background);

}  // namespace kav::editors::framebase
