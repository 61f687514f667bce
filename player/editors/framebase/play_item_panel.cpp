/*
 * Builds the shared item panel row by row and returns plain pointers to its controls. Every
 * control is parented to the panel, so they live as long as it does. No signals are connected
 * here, so the initial values set along the way reach no handler of the frame.
 */
#include "player/editors/framebase/play_item_panel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

#include "player/editors/framebase/keyed_text.h"

namespace kav::editors::framebase {

namespace {

template <class Widget>
Widget* Named(Widget* widget, const char* objectName) {
    if (objectName) widget->setObjectName(objectName);
    return widget;
}

QComboBox* SpeedCombo(QWidget* parent, const SpeedList& list) {
    auto* box = Named(new QComboBox(parent), list.objectName);
    // Text is index + 1: a count of 6 gives "1" to "6" at indexes 0 to 5.
    for (int i = 1; i <= list.count; ++i)
        box->addItem(QString::number(i));
    if (!list.shown) box->setVisible(false);
    return box;
}

}  // namespace

PlayItemPanel MakePlayItemPanel(QWidget* owner, const PlayItemPanelLook& look) {
    PlayItemPanel p;
    p.panel = new QWidget(owner);
    auto* form = new QFormLayout(p.panel);
    p.name = Named(new QLineEdit(p.panel), look.nameObject);
    form->addRow(Caption(p.panel, look.nameCaption), p.name);
    p.stunt = Named(new QComboBox(p.panel), look.stuntObject);
    form->addRow(Caption(p.panel, "Display stunts"), p.stunt);
    // Belongs to no layout row, so it must stay hidden or it would be drawn over the panel's top
    // left corner.
    p.direction = new QComboBox(p.panel);
    p.direction->setVisible(false);
    p.firstSpeed = SpeedCombo(p.panel, look.firstSpeed);
    p.secondSpeed = SpeedCombo(p.panel, look.secondSpeed);
    // Both speed lists share one form row, so a frame can show either without moving the rows
    // below.
    auto* speeds = new QHBoxLayout;
    speeds->addWidget(p.firstSpeed);
    speeds->addWidget(p.secondSpeed);
    p.speedLabel = Caption(p.panel, "Run Speed");
    form->addRow(p.speedLabel, speeds);
    p.delay = Named(new QSpinBox(p.panel), look.delayObject);
    p.delay->setRange(1, 5000);
    // 10 half-seconds, or 5 seconds, matching the view's default interval.
    p.delay->setValue(10);
    form->addRow(Caption(p.panel, "Hold time(0.5s)"), p.delay);
    p.position =
        Named(KeyedCombo(p.panel, {}, {"Align Top", "Align Middle", "Align Bottom"}), look.positionObject);
    // Index 1 is "Align Middle", the view's default position.
    p.position->setCurrentIndex(1);
    form->addRow(Caption(p.panel, "Vertical alignment"), p.position);
    p.background = Named(Keyed(new QCheckBox(p.panel), "Background Setup"), look.backgroundObject);
    form->addRow(p.background);
    p.block = MakeBackgroundBlock(p.panel);
    form->addRow(p.block.block);
    return p;
}

}  // namespace kav::editors::framebase
