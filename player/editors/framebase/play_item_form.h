#pragma once
// The controls the play-item frames (text items, tables) share, and filling them from the shared view.
#include <QCheckBox>
#include <QColor>
#include <QColorDialog>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>

#include <array>
#include <cstdint>
#include <functional>

#include "player/editors/framebase/play_item_frame.h"

namespace kav::win {
class Prompter;
}

class QBoxLayout;
class QLayout;
class QStackedWidget;
class QVBoxLayout;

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

class TframMain;

// Gives `form` an edge-to-edge layout holding only `base`; returns the base's body for the form's controls.
QVBoxLayout* MountFrameBase(QWidget* form, TframMain& base);
// The item list named `name` (selected rows in the frames' highlight colour), stretched into `layout`.
QListWidget* ItemList(QWidget* parent, QBoxLayout* layout, const char* name);

// A tool-bar button named `name` with the translated `text`, added to `row`.
QToolButton* ToolButton(QWidget* parent, QLayout* row, const char* name, const char* text);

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
    QToolButton* add = nullptr;
    QPushButton* picture = nullptr;
};

// Gives `host` the form's dialogs: the "similar files" question through `prompter`, the picture file
// dialog over `owner` and the catalog translation.
void ConnectPlayItemDialogs(QWidget* owner, kav::win::Prompter& prompter, ConfirmSame& confirmSameSettings,
                            ChoosePicture& choosePicture, Translate& translate);
template <class Request>
void ConnectPlayItemDialogs(QWidget* owner, kav::win::Prompter& prompter, PlayItemFrameHost<Request>& host) {
    ConnectPlayItemDialogs(owner, prompter, host.confirmSameSettings, host.choosePicture, host.translate);
}

// Fills the shared controls from `view` (the caller blocks their change handlers meanwhile).
void ShowPlayItemView(const PlayItemControls& controls, const PlayItemView& view);

// Forwards the shared controls' edits to `frame` and shows its view again with `show`; edits made
// while `showing` is set are ignored. `select` and `stuntChange` are the kind's own handler names.
template <class Frame>
void ConnectPlayItemControls(QWidget* owner, const PlayItemControls& c, Frame& frame, const bool& showing,
                             void (Frame::*select)(int), void (Frame::*stuntChange)(int),
                             const std::function<void()>& show) {
    QObject::connect(c.list, &QListWidget::currentRowChanged, owner,
                     [&frame, &showing, select, show](int row) {
                         if (showing || row < 0) return;
                         (frame.*select)(row);
                         show();
                     });
    QObject::connect(c.list, &QListWidget::itemDoubleClicked, owner, [&frame, show] {
        frame.sbtnEditClick();
        show();
    });
    auto command = [&](QToolButton* button, void (Frame::*call)()) {
        QObject::connect(button, &QToolButton::clicked, owner, [&frame, call, show] {
            (frame.*call)();
            show();
        });
    };
    command(c.add, &Frame::sbtnNewClick);
    command(c.edit, &Frame::sbtnEditClick);
    command(c.up, &Frame::sbtnUpClick);
    command(c.down, &Frame::sbtnDownClick);
    command(c.del, &Frame::sbtnDelClick);
    command(c.same, &Frame::SbtnSamestClick);
    auto onIndex = [&](QComboBox* box, void (Frame::*call)(int)) {
        QObject::connect(box, &QComboBox::currentIndexChanged, owner,
                         [&frame, &showing, call, show](int index) {
                             if (showing || index < 0) return;
                             (frame.*call)(index);
                             show();
                         });
    };
    onIndex(c.stunt, stuntChange);
    onIndex(c.speed, &Frame::SpeedChange);
    onIndex(c.speedContinuous, &Frame::SpeedChange);
    onIndex(c.position, &Frame::PositionChange);
    onIndex(c.direction, &Frame::DirectionChange);
    onIndex(c.bkShowMode, &Frame::BkShowModeChange);
    onIndex(c.picShowMode, &Frame::BkPicShowModeChange);
    QObject::connect(c.delay, &QSpinBox::valueChanged, owner, [&frame, &showing](int value) {
        if (!showing) frame.DelayChange(value);
    });
    QObject::connect(c.name, &QLineEdit::textEdited, owner, [&frame, show](const QString& text) {
        frame.NameChange(text.toStdString());
        show();
    });
    QObject::connect(c.background, &QCheckBox::toggled, owner, [&frame, &showing, show](bool on) {
        if (showing) return;
        frame.BackgroundCheck(on);
        show();
    });
    QObject::connect(c.picture, &QPushButton::clicked, owner, [&frame, show] {
        frame.BkPicButton();
        show();
    });
    QObject::connect(c.colour, &QPushButton::clicked, owner, [owner, &frame, show] {
        const QColor colour = QColorDialog::getColor(FromBgr(frame.View().bkColor), owner);
        if (!colour.isValid()) return;
        frame.BkColorChange(ToBgr(colour));
        show();
    });
}

}  // namespace kav::editors::framebase
