#pragma once
// The background controls of an element frame (background kind with its pages: the two texture
// pickers, the gradient with its seven colours, the picture with its fit, the plain colour; and the
// transparency), and filling them from the shared play-item view.
#include <QColorDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>

#include "player/editors/framebase/frame_main_form.h"
#include "player/editors/framebase/play_item_form.h"
#include "player/editors/framebase/play_item_frame.h"
#include "player/editors/framebase/texture_set.h"

class QComboBox;
class QStackedWidget;

namespace kav::editors::framebase {

// Made by MakeBackgroundBlock; the widgets are owned by `block`.
struct BackgroundBlock {
    QWidget* block = nullptr;
    QComboBox* ComboBox1 = nullptr;  // the background kind
    QStackedWidget* RzPC_background = nullptr;
    QPushButton* texture1 = nullptr;  // ".." of the two texture pages and the gradient page
    QPushButton* texture2 = nullptr;
    QPushButton* gradientStyle = nullptr;
    std::array<QPushButton*, 7> Pnl_color{};
    QComboBox* cmbPicShowMode = nullptr;
    QPushButton* btn_pic = nullptr;
    QPushButton* ColorPickerBtn_single = nullptr;
    QLineEdit* edt_alphabk = nullptr;
    QToolButton* spbtn_alphabk = nullptr;
};

BackgroundBlock MakeBackgroundBlock(QWidget* parent);
// Shows the background part of `view` (the caller ignores the controls' signals meanwhile).
void ShowBackgroundBlock(const BackgroundBlock& controls, const PlayItemView& view);
// Puts the block's widgets into the shared controls (the kind, pages, picture fit, plain colour, gradient
// colours and the picture button).
void AttachBackgroundBlock(PlayItemControls& controls, const BackgroundBlock& block);

// The ".." buttons of the two texture pages and of the gradient page open the texture picker of their
// set through `open`.
void ConnectTexturePickers(QWidget* owner, const BackgroundBlock& c,
                           const std::function<void(TextureSet)>& open);

// Lets the seven gradient colours be picked through a colour dialog over `owner` and the transparency be
// set through `base`'s gauge, handing both to `frame` and showing its view again with `show`; the
// texture buttons open the picker through `openPicker`.
template <class Frame>
void ConnectBackgroundBlock(QWidget* owner, const BackgroundBlock& c, Frame& frame, TframMain& base,
                            const std::function<void()>& show,
                            const std::function<void(TextureSet)>& openPicker) {
    ConnectTexturePickers(owner, c, openPicker);
    for (size_t i = 0; i < c.Pnl_color.size(); ++i) {
        const int which = static_cast<int>(i);
        QObject::connect(c.Pnl_color[i], &QPushButton::clicked, owner, [owner, &frame, which, show] {
            const QColor colour =
                QColorDialog::getColor(FromBgr(frame.View().gradient[static_cast<size_t>(which)]), owner);
            if (!colour.isValid()) return;
            frame.GradientColourChange(which, ToBgr(colour));
            show();
        });
    }
    QLineEdit* alpha = c.edt_alphabk;
    QObject::connect(c.spbtn_alphabk, &QToolButton::clicked, owner, [&base, alpha] {
        base.OpenGauge(GaugeStyle::BackgroundAlpha, *alpha, alpha->text().toInt());
    });
    base.onBackgroundAlpha = [&frame, show](int32_t value) {
        frame.BkAlphaChange(value);
        show();
    };
}

// The play-item frames' controls and background block both forwarded to `frame`
// (ConnectPlayItemControls and ConnectBackgroundBlock).
template <class Frame>
void ConnectPlayItemForm(QWidget* owner, const PlayItemControls& controls, const BackgroundBlock& block,
                         Frame& frame, TframMain& base, const bool& showing, void (Frame::*select)(int),
                         void (Frame::*stuntChange)(int), const std::function<void()>& show,
                         const std::function<void(TextureSet)>& openPicker) {
    ConnectPlayItemControls<Frame>(owner, controls, frame, showing, select, stuntChange, show);
    ConnectBackgroundBlock(owner, block, frame, base, show, openPicker);
}

}  // namespace kav::editors::framebase
