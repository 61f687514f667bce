/*
 * Shows the picker's entries as a grid of thumbnails in a popup that closes after a choice.
 * OpenBackgroundPicker creates the form, fills its picker from the element's background and then
 * shows it; the list is built from the picker at that moment, so the picker must be set up first.
 * A click goes back through the picker, which stores the value and refreshes the opener before the
 * popup closes.
 */
#include "player/editors/framebase/texture/texture_picker_form.h"

#include <QCursor>
#include <QListWidget>
#include <QPalette>
#include <QVBoxLayout>

#include "platform/win/gettext.h"
#include "player/editors/framebase/popup_placement.h"
#include "player/model/core/element_background.h"

namespace kav::editors::framebase {

Tfrm_Res::Tfrm_Res(QWidget* parent) : QWidget(parent, Qt::Popup | Qt::FramelessWindowHint) {
    setObjectName("frm_Res");
    // Closing destroys the form, so it has to be created with new, and a pointer to it is invalid
    // after a choice or a click outside.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QString::fromStdString(kav::win::_("Style Preview")));
    setFixedSize(382, 182);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    ListView_static = new QListWidget(this);
    ListView_static->setObjectName("ListView_static");
    ListView_static->setViewMode(QListView::IconMode);
    ListView_static->setIconSize(QSize(kThumbSize, kThumbSize));
    // Four cells take 4 * 89 = 356 of the 378 pixels between the margins, so a fifth does not fit;
    // two rows take 178, the full height left.
    ListView_static->setGridSize(QSize(89, 89));
    ListView_static->setMovement(QListView::Static);
    ListView_static->setResizeMode(QListView::Adjust);
    ListView_static->setStyleSheet(QStringLiteral("QListWidget::item:selected { background: #3399FF; }"));
    layout->addWidget(ListView_static);
    connect(ListView_static, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        // The row can serve as the entry number because Fill adds the entries in order and the
        // items cannot be moved.
        if (picker_.Choose(ListView_static->row(item))) close();
    });
}

void Tfrm_Res::Fill() {
    // Empties the list first, so that showing the form again does not append a second set.
    ListView_static->clear();
    const QColor face = palette().color(QPalette::Button);
    const auto translate = [](const char* text) { return QString::fromStdString(kav::win::_(text)); };
    for (int entry = 0; entry < picker_.Count(); ++entry) {
        const QImage thumb = TexturePicker::Thumbnail(picker_.Picture(entry), face);
        ListView_static->addItem(
            new QListWidgetItem(QIcon(QPixmap::fromImage(thumb)), picker_.Caption(entry, translate)));
    }
    ListView_static->setCurrentRow(picker_.InitialSelection());
}

void Tfrm_Res::PopupAtMouse() {
    Fill();
    // The size is fixed in the constructor, so it is already right here, before the window is
    // first shown.
    move(PopupEndingAtMouse(QCursor::pos(), size()));
    show();
}

Tfrm_Res* OpenBackgroundPicker(QWidget* owner, TextureOpener opener, TextureSet set,
                               kav::model::ElementBackground& background, std::function<void()> refresh) {
    auto* form = new Tfrm_Res(owner);
    TexturePicker& picker = form->picker();
    picker.frameid = opener;
    picker.bkcustom_mode = set;
    // Texture numbers are stored from 1, list entries count from 0. A stored 0 becomes -1, which
    // is no entry, and the first one is selected instead.
    picker.bkcustom_index = set == TextureSet::Static     ? background.FBKlomaraA - 1
                            : set == TextureSet::Animated ? background.FBKlomaraB - 1
                                                          : background.FBKgradientstyle;
    picker.colours = background.Colours();
    // The popup writes into `background` after this function has returned, so the element must
    // stay alive as long as the popup does.
    picker.store = StoreInBackground(background);
    picker.backgroundpic = std::move(refresh);
    form->PopupAtMouse();
    return form;
}

}  // namespace kav::editors::framebase
