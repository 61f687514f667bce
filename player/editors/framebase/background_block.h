#pragma once
// The background controls of an element frame (background kind with its pages: the two texture
// pickers, the gradient with its seven colours, the picture with its fit, the plain colour; and the
// transparency), and filling them from the shared play-item view.
#include <QWidget>

#include <array>

#include "player/editors/framebase/play_item_frame.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QToolButton;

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

}  // namespace kav::editors::framebase
