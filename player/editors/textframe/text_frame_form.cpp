/*
 * Builds the widgets of a text area's property frame and carries values between them and frame_,
 * which makes the decisions. Operator changes go through the connections made in the constructor
 * into frame_, and ShowView writes the resulting view back to the controls. While code fills the
 * controls showing_ is up, so the signals this causes are not taken for input. Requests from
 * frame_ return through the host callbacks, which update the base controls or run the modal page
 * editor.
 */
#include "player/editors/textframe/text_frame_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>

#include "platform/win/gettext.h"
#include "player/dialogs/formkit/form_kit.h"
#include "player/editors/celltable/widgets/combo_drop.h"
#include "player/editors/framebase/dialog_folders.h"
#include "player/editors/framebase/keyed_text.h"
#include "player/editors/framebase/play_item_form.h"
#include "player/editors/framebase/play_item_panel.h"
#include "player/editors/textedit/page_editor_form.h"
#include "player/model/text/text_element.h"

namespace kav::editors::textframe {

using kav::dialogs::Q;
using kav::editors::framebase::TextureSet;
using kav::editors::framebase::ToolButton;
using kav::win::_;

// frame_ starts with an empty host because the real callbacks are put together only in the body.
// The complete frame replaces it before the controls are connected and before an area is bound, so
// no item state is lost.
TframText::TframText(kav::win::Prompter& prompter, TextFrameWiring wiring, QWidget* parent)
    : QWidget(parent), prompter_(prompter), wiring_(std::move(wiring)), frame_(TextFrameHost{}) {
    base_ = new kav::editors::framebase::TframMain(wiring_.base, this);
    TextFrameHost host;
    host.updateareaproper = [this](bool changebk, bool changefile) {
        base_->frame().updateareaproper(changebk, changefile);
    };
    host.projectFileName = wiring_.projectFileName;
    host.openEditor = [this](const TextEditRequest& request) { OpenEditor(request); };
    kav::editors::framebase::ConnectPlayItemDialogs(this, prompter_, host);
    frame_ = TextFrame(std::move(host));

    setObjectName("framText");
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

    auto items = kav::editors::framebase::MakePlayItemPanel(this, {.nameCaption = kav::win::N_("Text Name"),
                                                                   .nameObject = "edtName",
                                                                   .stuntObject = "cbStunt",
                                                                   .firstSpeed = {"cbtextspeed", 16},
                                                                   .secondSpeed = {"cbtextspeed_conu", 6},
                                                                   .delayObject = "SpEdtDelay",
                                                                   .positionObject = "cmbposition",
                                                                   .backgroundObject = "chk_txtbksetup"});
    itemControls_ = items.panel;
    edtName = items.name;
    cbStunt = items.stunt;
    CbDirect = items.direction;
    cbtextspeed = items.firstSpeed;
    cbtextspeed_conu = items.secondSpeed;
    SpEdtDelay = items.delay;
    cmbposition = items.position;
    chk_txtbksetup = items.background;
    background = items.block;
    layout->addWidget(itemControls_);

    // Runs after the control pointers are filled, since Controls() copies them as they are at this
    // moment.
    kav::editors::framebase::ConnectPlayItemForm<TextFrame>(
        this, Controls(), background, frame_, *base_, showing_, &TextFrame::SelectItem,
        &TextFrame::cbStuntChange, [this] { ShowView(); }, [this](TextureSet set) { OpenPicker(set); });
    addstuntlist();
    ShowView();
}

void TframText::addstuntlist() {
    // Clearing and refilling a combo box emits index changes. Without the flag they would count as
    // operator input, and the selected item's transition would be overwritten by a list entry
    // nobody chose.
    showing_ = true;
    cbStunt->clear();
    for (const std::string& name : frame_.StuntNames())
        cbStunt->addItem(Q(name));
    cbStunt->setCurrentIndex(0);
    kav::editors::celltable::AdjustComboDrop(cbStunt);
    CbDirect->clear();
    CbDirect->setEnabled(false);
    showing_ = false;
}

void TframText::translate(int32_t n) {
    base_->translate(n);
    kav::editors::framebase::RetranslateKeys(this);
    // Brings in the names for the new language but leaves entry 0 selected, so ShowView has to
    // follow to show the item's own transition again.
    addstuntlist();
    ShowView();
}

void TframText::addcontent(kav::model::TElementContainer* area, std::string parentPlay, int32_t childIndex,
                           int32_t index) {
    // Handed over before the base frame binds the area, so that it already holds the value while
    // binding.
    base_->frame().bimage_change = frame_.bimage_change;
    base_->addcontent(area, std::string(kav::model::kTextAreaType), std::move(parentPlay), childIndex, index);
    frame_.addcontent(area);
    ShowView();
}

kav::editors::framebase::PlayItemControls TframText::Controls() const {
    // The braces fill the struct by position, so this order must follow its field order. Several
    // entries share a type, and two swapped ones would still compile.
    kav::editors::framebase::PlayItemControls c{
        LstBoxText, sbtnEdit,    sbtnUp,           sbtnDown,   sbtnDel,     SbtnSamest, edtName,
        cbStunt,    cbtextspeed, cbtextspeed_conu, SpEdtDelay, cmbposition, CbDirect,   chk_txtbksetup};
    c.add = sbtnNew;
    kav::editors::framebase::AttachBackgroundBlock(c, background);
    return c;
}

void TframText::ShowView() {
    const TextFrameView& v = frame_.View();
    showing_ = true;
    kav::editors::framebase::ShowPlayItemView(Controls(), v);
    itemControls_->setEnabled(v.itemControlsEnabled);
    CbDirect->setCurrentIndex(v.direction);
    background.edt_alphabk->setText(QString::number(v.bkAlpha));
    showing_ = false;
}

void TframText::OpenPicker(TextureSet set) {
    kav::model::TMText* text = frame_.Selected();
    // Without a selected item there is no background to edit, and only one picker may be open.
    // picker_ is a QPointer that turns null when the picker is destroyed, which lets a later call
    // open a new one.
    if (!text || picker_) return;
    picker_ =
        kav::editors::framebase::OpenBackgroundPicker(this, kav::editors::framebase::TextureOpener::Text, set,
                                                      text->Background(), [this] { frame_.backgroundpic(); });
}

void TframText::OpenEditor(const TextEditRequest& request) {
    kav::editors::textedit::TFrm_edittxtf editor(window());
    // The editor lives on this stack frame, so the pointer is valid only during exec and is
    // cleared right after it.
    editorWindow_ = &editor;
    auto& e = editor.editor();
    e.ed_FileName = request.fileName;
    e.odFileName = request.importFile;
    e.ed_CaptionName = Q(request.caption);
    // Converted by number, so both enums must keep the same values: New 0, Open 1, Import 2.
    e.ed_editmode = static_cast<kav::editors::textedit::EditMode>(request.editmode);
    e.ed_showwidth = request.showwidth;
    e.ed_showheight = request.showheight;
    e.ed_showBorderWith = request.borderWidth;
    e.ed_element_index = request.elementIndex;
    e.ed_language_id = wiring_.languageId ? wiring_.languageId() : 0;
    if (wiring_.preview) e.preview = wiring_.preview;
    editor.ed_appwinhn = wiring_.rendererWindow ? wiring_.rendererWindow() : 0;
    editor.prompter = &prompter_;
    editor.chooseFile = [&editor] {
        return QFileDialog::getOpenFileName(
            &editor, QString(), kav::editors::framebase::DialogStartFolder("Documents"),
            Q(_("All Support Files")) + "(rtf,txt,doc,docx) (*.rtf *.txt *.doc *.docx)");
    };
    if (QWidget* main = window()) {
        // Sized first, because the centring needs the final size. With the main window at x 100
        // and 1000 wide, an editor 600 wide goes to 100 + 400 / 2 = 300. An editor wider than the
        // window overhangs it equally on both sides.
        editor.adjustSize();
        editor.move(main->x() + (main->width() - editor.width()) / 2,
                    main->y() + (main->height() - editor.height()) / 2);
    }
    // Blocks until the editor closes, so the openEditor callback returns to frame_ only then and
    // the local editor outlives its use.
    editor.exec();
    editorWindow_ = nullptr;
}

}  // namespace kav::editors::textframe
