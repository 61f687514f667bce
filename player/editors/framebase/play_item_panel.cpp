#include "player/editors/framebase/play_item_panel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

#include "platform/win/qt_text.h"

namespace kav::editors::framebase {

namespace {

using kav::win::Tr;

template <class Widget>
Widget* Named(Widget* widget, const char* objectName) {
    if (objectName) widget->setObjectName(objectName);
    return widget;
}

QComboBox* SpeedCombo(QWidget* parent, const SpeedList& list) {
    auto* box = Named(new QComboBox(parent), list.objectName);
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
    form->addRow(Tr(look.nameCaption), p.name);
    p.stunt = Named(new QComboBox(p.panel), look.stuntObject);
    form->addRow(Tr("Display stunts"), p.stunt);
    p.direction = new QComboBox(p.panel);
    p.direction->setVisible(false);
    p.firstSpeed = SpeedCombo(p.panel, look.firstSpeed);
    p.secondSpeed = SpeedCombo(p.panel, look.secondSpeed);
    auto* speeds = new QHBoxLayout;
    speeds->addWidget(p.firstSpeed);
    speeds->addWidget(p.secondSpeed);
    p.speedLabel = new QLabel(Tr("Run Speed"), p.panel);
    form->addRow(p.speedLabel, speeds);
    p.delay = Named(new QSpinBox(p.panel), look.delayObject);
    p.delay->setRange(1, 5000);
    p.delay->setValue(10);
    form->addRow(Tr("Hold time(0.5s)"), p.delay);
    p.position = Named(new QComboBox(p.panel), look.positionObject);
    p.position->addItems({Tr("Align Top"), Tr("Align Middle"), Tr("Align Bottom")});
    p.position->setCurrentIndex(1);
    form->addRow(Tr("Vertical alignment"), p.position);
    p.background = Named(new QCheckBox(Tr("Background Setup"), p.panel), look.backgroundObject);
    form->addRow(p.background);
    p.block = MakeBackgroundBlock(p.panel);
    form->addRow(p.block.block);
    return p;
}

}  // namespace kav::editors::framebase
