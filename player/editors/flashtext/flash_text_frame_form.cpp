/*
 * Links Qt controls to a FlashTextFrame in a loop: a handler passes the operator's change to
 * frame_, then ShowView() refills the controls from frame_.View(). Refilling raises the same
 * change signals, so showing_ is set meanwhile and the list, combo box, spin box and check box
 * handlers return early. In the other direction frame_ calls the host built in the constructor,
 * which leads to base_ for area updates and to OpenEditor() for the modal editor. That host is
 * therefore installed before signals are wired and the view is first shown.
 */
#include "player/editors/flashtext/flash_text_frame_form.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>

#include "platform/win/gettext.h"
#include "player/dialogs/formkit/form_kit.h"
#include "player/editors/celltable/widgets/combo_drop.h"
#include "player/editors/framebase/keyed_text.h"
#include "player/editors/framebase/play_item_form.h"
#include "player/model/flashtext/flash_text_element.h"

namespace kav::editors::flashtext {

using kav::dialogs::Q;
using kav::editors::framebase::Caption;
using kav::editors::framebase::FromBgr;
using kav::editors::framebase::Keyed;
using kav::editors::framebase::TextureSet;
using kav::editors::framebase::ToBgr;
using kav::editors::framebase::ToolButton;
using kav::win::_;

// FlashTextFrame cannot be constructed without a host, and the real callbacks go through base_,
// which is created in the body. So frame_ starts with an empty host and is replaced once the
// callbacks exist; calls into frame_ belong after that, since an empty std::function throws when
// called.
TframFlashText::TframFlashText(kav::win::Prompter& prompter, FlashTextFrameWiring wiring, QWidget* parent)
    : QWidget(parent), prompter_(prompter), wiring_(std::move(wiring)), frame_(FlashTextFrameHost{}) {
    base_ = new kav::editors::framebase::TframMain(wiring_.base, this);
    FlashTextFrameHost host;
    host.updateareaproper = [this](bool changebk, bool changefile) {
        base_->frame().updateareaproper(changebk, changefile);
    };
    host.projectFileName = wiring_.projectFileName;
    host.openEditor = [this](FlashEditRequest& request) { OpenEditor(request); };
    kav::editors::framebase::ConnectPlayItemDialogs(this, prompter_, host.confirmSameSettings,
                                                    host.choosePicture, host.translate);
    frame_ = FlashTextFrame(std::move(host));

    setObjectName("framFlashText");
    auto* layout = kav::editors::framebase::MountFrameBase(this, *base_);
    auto* tools = new QHBoxLayout;
    sbtnNew = ToolButton(this, tools, "sbtnNew", "New/Open Text");
    sbtnEdit = ToolButton(this, tools, "sbtnEdit", "Edit Text");
    sbtnUp = ToolButton(this, tools, "sbtnUp", "Move up");
    sbtnDown = ToolButton(this, tools, "sbtnDown", "Move down");
    sbtnDel = ToolButton(this, tools, "sbtnDel", "Delete");
    SbtnSamest = ToolButton(this, tools, "SbtnSamest", "All Bellow with the Same Mode");
    tools->addStretch(1);
    layout->addLayout(tools);
    LstBoxText = kav::editors::framebase::ItemList(this, layout, "LstBoxText");

    itemControls_ = new QWidget(this);
    auto* form = new QFormLayout(itemControls_);
    edtName = new QLineEdit(itemControls_);
    edtName->setObjectName("edtName");
    form->addRow(Caption(itemControls_, "Text Name"), edtName);
    cbStunt = new QComboBox(itemControls_);
    cbStunt->setObjectName("cbStunt");
    form->addRow(Caption(itemControls_, "Display stunts"), cbStunt);
    cbtextspeed = new QComboBox(itemControls_);
    cbtextspeed->setObjectName("cbtextspeed");
    for (const std::string& name : FlashSpeedNames())
        cbtextspeed->addItem(Q(name));
    form->addRow(Caption(itemControls_, "Run Speed"), cbtextspeed);
    SpEdtDelay = new QSpinBox(itemControls_);
    SpEdtDelay->setObjectName("SpEdtDelay");
    SpEdtDelay->setRange(1, 5000);
    SpEdtDelay->setValue(10);
    form->addRow(Caption(itemControls_, "Hold time(0.5s)"), SpEdtDelay);
    // Shows whether an item has a background; items only have one from older projects.
    chk_txtbksetup = Keyed(new QCheckBox(itemControls_), "Background Setup");
    chk_txtbksetup->setObjectName("chk_txtbksetup");
    // A child disabled explicitly stays disabled when ShowView() enables itemControls_, so the
    // operator cannot toggle this box.
    chk_txtbksetup->setEnabled(false);
    form->addRow(chk_txtbksetup);

    background = kav::editors::framebase::MakeBackgroundBlock(itemControls_);
    form->addRow(background.block);
    layout->addWidget(itemControls_);

    Wire();
    addstuntlist();
    ShowView();
}

void TframFlashText::Wire() {
    auto show = [this] { ShowView(); };
    auto command = [&](QToolButton* button, void (FlashTextFrame::*call)()) {
        connect(button, &QToolButton::clicked, this, [this, call] {
            (frame_.*call)();
            ShowView();
        });
    };
    command(sbtnNew, &FlashTextFrame::sbtnNewClick);
    command(sbtnEdit, &FlashTextFrame::sbtnEditClick);
    command(sbtnUp, &FlashTextFrame::sbtnUpClick);
    command(sbtnDown, &FlashTextFrame::sbtnDownClick);
    command(sbtnDel, &FlashTextFrame::sbtnDelClick);
    command(SbtnSamest, &FlashTextFrame::SbtnSamestClick);
    connect(LstBoxText, &QListWidget::currentRowChanged, this, [this](int row) {
        if (showing_ || row < 0) return;
        frame_.SelectItem(row);
        ShowView();
    });
    connect(LstBoxText, &QListWidget::itemDoubleClicked, this, [this] {
        frame_.sbtnEditClick();
        ShowView();
    });
    // Shared by the combo boxes. An index of -1 means nothing is chosen, as after clear(), and is
    // not passed to frame_ as an effect, speed or mode.
    auto onIndex = [&](QComboBox* box, void (FlashTextFrame::*call)(int)) {
        connect(box, &QComboBox::currentIndexChanged, this, [this, call](int index) {
            if (showing_ || index < 0) return;
            (frame_.*call)(index);
            ShowView();
        });
    };
    onIndex(cbStunt, &FlashTextFrame::cbStuntChange);
    onIndex(cbtextspeed, &FlashTextFrame::SpeedChange);
    onIndex(background.ComboBox1, &FlashTextFrame::BkShowModeChange);
    onIndex(background.cmbPicShowMode, &FlashTextFrame::BkPicShowModeChange);
    connect(SpEdtDelay, &QSpinBox::valueChanged, this, [this](int value) {
        if (!showing_) frame_.DelayChange(value);
    });
    // textEdited fires for the operator's typing but not for setText(), so no showing_ check is
    // needed here.
    connect(edtName, &QLineEdit::textEdited, this, [this, show](const QString& text) {
        frame_.NameChange(text.toStdString());
        show();
    });
    connect(chk_txtbksetup, &QCheckBox::toggled, this, [this](bool on) {
        if (showing_) return;
        frame_.BackgroundCheck(on);
        ShowView();
    });
    connect(background.btn_pic, &QPushButton::clicked, this, [this] {
        frame_.BkPicButton();
        ShowView();
    });
    connect(background.ColorPickerBtn_single, &QPushButton::clicked, this, [this] {
        // A cancelled dialog returns an invalid colour, and leaving then keeps the present one.
        // The view holds the colour in BGR order, hence the conversion both ways.
        const QColor colour = QColorDialog::getColor(FromBgr(frame_.View().bkColor), this);
        if (!colour.isValid()) return;
        frame_.BkColorChange(ToBgr(colour));
        ShowView();
    });
    kav::editors::framebase::ConnectBackgroundBlock(
        this, background, frame_, *base_, [this] { ShowView(); },
        [this](TextureSet set) { OpenPicker(set); });
}

// clear() and the first addItem() move the current index to -1 and then to 0. Without showing_
// that 0 would reach cbStuntChange() as a new effect. The flag is a plain bool, not a counter, so
// calling this in the middle of another fill would end that fill's guard early.
void TframFlashText::addstuntlist() {
    showing_ = true;
    cbStunt->clear();
    for (const std::string& name : frame_.StuntNames())
        cbStunt->addItem(Q(name));
    cbStunt->setCurrentIndex(0);
    kav::editors::celltable::AdjustComboDrop(cbStunt);
    showing_ = false;
}

// addstuntlist() leaves the first effect selected, so the closing ShowView() is needed to bring
// back the item's own: with effect 12 the box goes to 0 and returns to 12, and frame_ hears of
// neither.
void TframFlashText::translate(int32_t n) {
    base_->translate(n);
    kav::editors::framebase::RetranslateKeys(this);
    addstuntlist();
    // The speeds' marks ("(Fastest)", "(Slowest)") in the new language; the chosen speed stays.
    const std::vector<std::string> speeds = FlashSpeedNames();
    for (int i = 0; i < cbtextspeed->count() && i < static_cast<int>(speeds.size()); ++i)
        cbtextspeed->setItemText(i, Q(speeds[static_cast<std::size_t>(i)]));
    ShowView();
}

// base_ is bound first because frame_ sends its area updates through it. bimage_change is copied
// at this point, so a value has to be set on frame_ before this call to reach base_.
void TframFlashText::addcontent(kav::model::TElementContainer* area, std::string parentPlay,
                                int32_t childIndex, int32_t index) {
    base_->frame().bimage_change = frame_.bimage_change;
    base_->addcontent(area, std::string(kav::model::kFlashTextAreaType), std::move(parentPlay), childIndex,
                      index);
    frame_.addcontent(area);
    ShowView();
}

// v refers to frame_'s own view, so the fill relies on the handlers staying silent: a change
// passed to frame_ halfway could alter the values still to be shown.
void TframFlashText::ShowView() {
    const FlashTextFrameView& v = frame_.View();
    showing_ = true;
    LstBoxText->clear();
    for (const std::string& name : v.names)
        LstBoxText->addItem(Q(name));
    LstBoxText->setCurrentRow(v.selected);
    sbtnEdit->setEnabled(v.editEnabled);
    sbtnUp->setEnabled(v.upEnabled);
    sbtnDown->setEnabled(v.downEnabled);
    sbtnDel->setEnabled(v.deleteEnabled);
    SbtnSamest->setEnabled(v.sameEnabled);
    itemControls_->setEnabled(v.itemControlsEnabled);
    // setText() would move the cursor to the end. The refill after a typed letter finds the same
    // text and skips it, so a name can be edited in the middle.
    if (edtName->text() != Q(v.name)) edtName->setText(Q(v.name));
    cbStunt->setCurrentIndex(v.stunt);
    cbtextspeed->setCurrentIndex(v.speed);
    SpEdtDelay->setValue(v.interval);
    chk_txtbksetup->setChecked(v.background);
    kav::editors::framebase::ShowBackgroundBlock(background, v);
    showing_ = false;
}

void TframFlashText::OpenPicker(TextureSet set) {
    kav::model::TMFlashText* item = frame_.Selected();
    // One picker at a time: picker_ is a QPointer and turns null when the picker is deleted, after
    // which another can open.
    if (!item || picker_) return;
    picker_ =
        kav::editors::framebase::OpenBackgroundPicker(this, kav::editors::framebase::TextureOpener::Text, set,
                                                      item->Background(), [this] { frame_.backgroundpic(); });
}

// Blocks until the editor closes. Effect, speed and hold are copied back whatever exec() returns,
// so the editor's own fields decide whether something changed.
void TframFlashText::OpenEditor(FlashEditRequest& request) {
    TFrm_FlashTextEdit editor(window());
    editorWindow_ = &editor;
    auto& e = editor.editor();
    e.ed_FileName = request.fileName;
    e.ed_picName = request.picName;
    e.ed_CaptionName = request.caption;
    e.ed_editmode = request.editmode;
    e.ed_showwidth = request.showwidth;
    e.ed_showheight = request.showheight;
    e.ed_stunt = request.stunt;
    e.ed_speed = request.speed;
    e.ed_staytime = request.staytime;
    e.ed_language_id = wiring_.languageId ? wiring_.languageId() : 0;
    if (QWidget* main = window()) {
        // The size must be settled before centring: with a window 1000 wide at x 100 and an editor
        // 600 wide, x becomes 100 + 400 / 2 = 300.
        editor.adjustSize();
        editor.move(main->x() + (main->width() - editor.width()) / 2,
                    main->y() + (main->height() - editor.height()) / 2);
    }
    editor.exec();
    editorWindow_ = nullptr;
    request.stunt = e.ed_stunt;
    request.speed = e.ed_speed;
    request.staytime = e.ed_staytime;
}

}  // namespace kav::editors::flashtext
