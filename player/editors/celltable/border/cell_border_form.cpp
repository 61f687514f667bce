/*
 * Shows the border buttons as a popup window and turns clicks and keys into calls on
 * CellBorderPopup, which holds the layout, the placement and the message to the editor. The
 * constructor builds the tool buttons from CreateButtons, and PopupAtControl then places and shows
 * the window. A click goes through Click, whose result decides whether the window closes.
 */
#include "player/editors/celltable/border/cell_border_form.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QToolButton>

namespace kav::editors::celltable {

namespace {

// The glyph of button k: the edges it stands for drawn on a 16 x 16 cell grid.
QIcon BorderGlyph(int k) {
    // The whole cell grid is drawn in dotted grey first and the chosen edges in solid black over
    // it, so None shows the bare grid. With a one pixel pen drawRect(1, 1, 13, 13) covers 1 to 14,
    // which is why the single right and bottom edges are drawn at 14.
    QPixmap glyph(16, 16);
    glyph.fill(Qt::transparent);
    QPainter p(&glyph);
    p.setPen(QPen(Qt::lightGray, 1, Qt::DotLine));
    p.drawRect(1, 1, 13, 13);
    p.drawLine(8, 1, 8, 14);
    p.drawLine(1, 8, 14, 8);
    p.setPen(QPen(Qt::black, 1));
    auto outer = [&] { p.drawRect(1, 1, 13, 13); };
    switch (static_cast<BorderButton>(k)) {
        case BorderButton::AllOut:
            outer();
            break;
        case BorderButton::All:
            outer();
            p.drawLine(8, 1, 8, 14);
            p.drawLine(1, 8, 14, 8);
            break;
        case BorderButton::Top:
            p.drawLine(1, 1, 14, 1);
            break;
        case BorderButton::Left:
            p.drawLine(1, 1, 1, 14);
            break;
        case BorderButton::InnerHor:
            p.drawLine(1, 8, 14, 8);
            break;
        case BorderButton::Inner:
            p.drawLine(8, 1, 8, 14);
            p.drawLine(1, 8, 14, 8);
            break;
        case BorderButton::None:
            break;
        case BorderButton::Bottom:
            p.drawLine(1, 14, 14, 14);
            break;
        case BorderButton::Right:
            p.drawLine(14, 1, 14, 14);
            break;
        case BorderButton::InnerVert:
            p.drawLine(8, 1, 8, 14);
            break;
    }
    return QIcon(glyph);
}

}  // namespace

tFrm_Cellborder::tFrm_Cellborder(kav::win::WindowHandle editor,
                                 const std::array<int32_t, kBorderButtonCount>& states,
                                 const std::array<QString, kBorderButtonCount>& hints, QWidget* parent)
    : QWidget(parent, Qt::Popup | Qt::FramelessWindowHint), popup_(editor, states, hints) {
    setObjectName("Frm_Cellborder");
    // Create the window with new and keep no pointer to it after it closes.
    setAttribute(Qt::WA_DeleteOnClose);
    setFont(QFont(QStringLiteral("Tahoma"), 8));
    popup_.Init();
    for (const BorderPopupButton& b : popup_.CreateButtons(2, 5)) {
        auto* button = new QToolButton(this);
        button->setObjectName(QStringLiteral("CellButton%1").arg(b.index));
        button->setGeometry(b.rect);
        button->setCheckable(true);
        button->setChecked(b.down);
        button->setEnabled(b.enabled);
        button->setAutoRaise(popup_.Popup);
        button->setToolTip(b.hint);
        button->setIcon(BorderGlyph(b.index));
        const int k = b.index;
        // clicked reports the state after the toggle, so clicking a button that is down gives
        // false and leaves the whole group up. Releasing the others with setChecked does not emit
        // clicked, so only the clicked button sends a message. The deletion after close() is
        // deferred, so the button outlives its own handler.
        connect(button, &QToolButton::clicked, this, [this, k](bool checked) {
            // One group: pressing a button releases any other.
            for (QToolButton* other : CellButtons)
                if (other != CellButtons[static_cast<size_t>(k)]) other->setChecked(false);
            if (popup_.Click(k, checked)) close();
        });
        CellButtons.push_back(button);
    }
    // The client size is set by CreateButtons, so this must come after the loop.
    setFixedSize(popup_.ClientSize());
}

void tFrm_Cellborder::PopupAtControl(QWidget* control) {
    const QRect anchor(control->mapToGlobal(QPoint(0, 0)), control->size());
    const QScreen* screen = control->screen() ? control->screen() : QGuiApplication::primaryScreen();
    // Without any screen a size of 1920 x 1080 is assumed.
    const QSize screenSize = screen ? screen->geometry().size() : QSize(1920, 1080);
    move(CellBorderPopup::PopupAt(anchor, popup_.ClientSize(), screenSize));
    show();
}

// Enter closes with FChosen set, Escape closes with it still false. In popup mode other keys end
// here and are not passed to QWidget.
void tFrm_Cellborder::keyPressEvent(QKeyEvent* event) {
    if (!popup_.Popup) return QWidget::keyPressEvent(event);
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) popup_.FChosen = true;
    if (event->key() == Qt::Key_Escape || popup_.FChosen) close();
}

void tFrm_Cellborder::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    if (!popup_.Popup) return;
    QPainter p(this);
    p.setPen(Qt::blue);
    // drawRect paints one pixel beyond the given width and height, so the frame is shrunk by one
    // to stay inside the window.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

}  // namespace kav::editors::celltable
