#pragma once
// The controls the play-item frames (text items, tables) share, and filling them from the shared view.
#include <QColor>
#include <QPushButton>

#include <array>
#include <cstdint>

#include "player/editors/framebase/play_item_frame.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QSpinBox;
class QStackedWidget;
class QToolButton;

namespace kav::editors::framebase {

// 0x00BBGGRR to and from a colour.
inline QColor FromBgr(int32_t bgr) {
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}
inline int32_t ToBgr(const QColor& colour) {
    return colour.red() | (colour.green() << 8) | (colour.blue() << 16);
}
inline void PaintBgr(QPushButton* button, int32_t bgr) {
    button->setStyleSheet(QStringLiteral("background-color: %1").arg(FromBgr(bgr).name()));
}

// Borrowed from the form that owns them (UI thread).
struct PlayItemControls {
    QListWidget* list = nullptr;
    QToolButton* edit = nullptr;
    QToolButton* up = nullptr;
    QToolButton* down = nullptr;
    QToolButton* del = nullptr;
    QToolButton* same = nullptr;
    QLineEdit* name = nullptr;
    QComboBox* stunt = nullptr;
    QComboBox* speed = nullptr;
    QComboBox* speedContinuous = nullptr;
    QSpinBox* delay = nullptr;
    QComboBox* position = nullptr;
    QComboBox* direction = nullptr;
    QCheckBox* background = nullptr;
    QWidget* backgroundBlock = nullptr;
    QComboBox* bkShowMode = nullptr;
    QStackedWidget* bkPages = nullptr;
    QComboBox* picShowMode = nullptr;
    QPushButton* colour = nullptr;
    std::array<QPushButton*, 7> gradient{};
};

// Fills the shared controls from `view` (the caller blocks their change handlers meanwhile).
void ShowPlayItemView(const PlayItemControls& controls, const PlayItemView& view);

}  // namespace kav::editors::framebase
