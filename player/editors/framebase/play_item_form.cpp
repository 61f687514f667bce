#include "player/editors/framebase/play_item_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>
#include <QStackedWidget>
#include <QToolButton>

namespace kav::editors::framebase {

namespace {

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

}  // namespace

void ShowPlayItemView(const PlayItemControls& c, const PlayItemView& v) {
    c.list->clear();
    for (const std::string& name : v.names)
        c.list->addItem(Q(name));
    c.list->setCurrentRow(v.selected);
    c.edit->setEnabled(v.editEnabled);
    c.up->setEnabled(v.upEnabled);
    c.down->setEnabled(v.downEnabled);
    c.del->setEnabled(v.deleteEnabled);
    c.same->setEnabled(v.sameEnabled);
    if (c.name->text() != Q(v.name)) c.name->setText(Q(v.name));
    c.stunt->setCurrentIndex(v.stunt);
    c.speed->setVisible(!v.continuousSpeed);
    c.speedContinuous->setVisible(v.continuousSpeed);
    (v.continuousSpeed ? c.speedContinuous : c.speed)->setCurrentIndex(v.speed);
    c.delay->setValue(v.interval);
    c.delay->setEnabled(v.holdEnabled);
    c.position->setCurrentIndex(v.position);
    c.direction->clear();
    for (const std::string& d : v.directions)
        c.direction->addItem(Q(d));
    c.direction->setEnabled(v.directionEnabled);
    c.background->setChecked(v.background);
    c.backgroundBlock->setEnabled(v.background);
    c.bkShowMode->setCurrentIndex(v.bkShowMode);
    c.bkPages->setCurrentIndex(v.bkShowMode);
    c.picShowMode->setCurrentIndex(v.bkPicShowMode);
    PaintBgr(c.colour, v.bkColor);
    for (size_t i = 0; i < c.gradient.size(); ++i)
        PaintBgr(c.gradient[i], v.gradient[i]);
}

}  // namespace kav::editors::framebase
