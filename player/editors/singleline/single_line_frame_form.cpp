/*
 * Builds the Qt controls for a subtitle area and joins them to the presenter held in frame_. A
 * change made by the user goes from the control's signal to the presenter, and ShowView() then
 * writes the presenter's view back into the controls, with showing_ raised so that the refill is
 * not taken for user input. In the other direction the presenter calls the host functions set up
 * in the constructor, for prompts, base frame updates and the modal text editor. Binding an area
 * goes through the base frame first and the presenter second.
 */
#include "player/editors/singleline/single_line_frame_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>

#include "platform/win/gettext.h"
#include "player/dialogs/formkit/form_kit.h"
#include "player/editors/celltable/widgets/combo_drop.h"
#include "player/editors/framebase/dialog_folders.h"
#include "player/editors/framebase/keyed_text.h"
#include "player/editors/framebase/play_item_panel.h"
#include "player/editors/textedit/page_editor_form.h"
#include "player/model/singleline/single_line_element.h"

namespace kav::editors::singleline {

using kav::dialogs::Q;
using kav::editors::framebase::TextureSet;
using kav::editors::framebase::ToolButton;
using kav::win::_;

// Sets only the factory of Kind, so the horizontal defaults apply to the rest: four speeds, the
// "framSingleLine" object name and no vertical behaviour.
TframSingleLine::TframSingleLine(kav::win::Prompter& prompter, SingleLineFrameWiring wiring, QWidget* parent)
    : TframSingleLine(prompter, std::move(wiring), parent, Kind{[](SingleLineFrameHost host) {
                          return std::make_unique<SingleLineFrame>(std::move(host));
                      }}) {}

// The body must read wiring_ and kind_, because the parameter `wiring` has already been moved
// from. The host lambdas capture `this`, which works because the presenter holding them is owned
// by this form.
TframSingleLine::TframSingleLine(kav::win::Prompter& prompter, SingleLineFrameWiring wiring, QWidget* parent,
                                 Kind kind)
    : QWidget(parent), prompter_(prompter), wiring_(std::move(wiring)), kind_(std::move(kind)) {
    base_ = new kav::editors::framebase::TframMain(wiring_.base, this);
    SingleLineFrameHost host;
    host.updateareaproper = [this](bool changebk, bool changefile) {
        base_->frame().updateareaproper(changebk, changefile);
    };
    host.projectFileName = wiring_.projectFileName;
    host.openEditor = [this](const SingleLineEditRequest& request) { OpenEditor(request); };
    host.confirmHeadtail = [this] {
        return prompter_.Ask({_("Setting the end-to-end connection will display the effects of all other "
                                "files according to the effect of the first file. Do you need to set it?"),
                              _("Prompt"), kav::win::PromptButtons::OkCancel,
                              kav::win::PromptIcon::Information}) == kav::win::PromptResult::Ok;
    };
    // Has to run before the host is moved into the presenter on the next step, since it is given
    // the host's own callback members.
    kav::editors::framebase::ConnectPlayItemDialogs(this, prompter_, host.confirmSameSettings,
                                                    host.choosePicture, host.translate);
    frame_ = kind_.makeFrame(std::move(host));

    setObjectName(kind_.objectName);
    auto* layout = kav::editors::framebase::MountFrameBase(this, *base_);
    auto* tools = new QHBoxLayout;
    sbtnAdd = ToolButton(this, tools, "sbtnAdd", "Add Files");
    // The button stays hidden but is still connected below; a dropped file takes the same
    // sbtnAddClick route.
    sbtnAdd->setVisible(false);
    sbtnNew = ToolButton(this, tools, "sbtnNew", "New/Open Subtitle");
    sbtnedit = ToolButton(this, tools, "sbtnedit", "Edit Subtitle");
    sbtnUp = ToolButton(this, tools, "sbtnUp", "Move up");
    sbtnDown = ToolButton(this, tools, "sbtnDown", "Move down");
    sbtnDel = ToolButton(this, tools, "sbtnDel", "Delete");
    SbtnSamest = ToolButton(this, tools, "SbtnSamest", "All Bellow with the Same Mode");
    tools->addStretch(1);
    layout->addLayout(tools);
    LstBoxSingelText = kav::editors::framebase::ItemList(this, layout, "LstBoxSingelText");

    auto items =
        kav::editors::framebase::MakePlayItemPanel(this, {.nameCaption = kav::win::N_("Subtitle Name"),
                                                          .nameObject = "Edtfilename",
                                                          .stuntObject = "cbDirection",
                                                          .firstSpeed = {"cbSpeed", kind_.continuousSpeeds},
                                                          .secondSpeed = {"cbspeed_normal", 16, false},
                                                          .delayObject = "SpEdtDelay",
                                                          .positionObject = "cmbposition",
                                                          .backgroundObject = "chk_singletxtbksetup"});
    itemControls_ = items.panel;
    Edtfilename = items.name;
    cbDirection = items.stunt;
    noDirection_ = items.direction;
    // Both speed lists are created for both kinds; Controls() decides which one plays the page
    // role and which the scroll role.
    cbSpeed = items.firstSpeed;
    cbspeed_normal = items.secondSpeed;
    lblSpeed = items.speedLabel;
    SpEdtDelay = items.delay;
    cmbposition = items.position;
    chk_singletxtbksetup = items.background;
    background = items.block;
    layout->addWidget(itemControls_);
    // Parented to the form and not to itemControls_, so it stays usable when no item is selected:
    // the flag belongs to the area.
    CBallconnect = kav::editors::framebase::Keyed(new QCheckBox(this), "Head-to-tail");
    CBallconnect->setObjectName("CBallconnect");
    CBallconnect->setVisible(!kind_.vertical);
    layout->addWidget(CBallconnect);

    kav::editors::framebase::ConnectPlayItemForm<SingleLineFrame>(
        this, Controls(), background, *frame_, *base_, showing_, &SingleLineFrame::SelectItem,
        &SingleLineFrame::DirectionChange, [this] { ShowView(); },
        [this](TextureSet set) { OpenPicker(set); });
    // setChecked() in ShowView() also emits toggled, hence the guard. When the user refuses the
    // prompt, the box is already ticked while the area's flag is still off; the ShowView() call
    // takes the tick away again.
    connect(CBallconnect, &QCheckBox::toggled, this, [this](bool on) {
        if (showing_) return;
        frame_->CBallconnectClick(on);
        ShowView();
    });
    connect(sbtnAdd, &QToolButton::clicked, this, [this] {
        const QString file = QFileDialog::getOpenFileName(this, QString(), QString(),
                                                          Q(_("Text Files")) + "(rtf/txt) (*.rtf *.txt)");
        if (file.isEmpty()) return;
        frame_->sbtnAddClick(file.toStdString());
        ShowView();
    });
    setAcceptDrops(true);
    addstuntlist();
    ShowView();
}

// Takes any drag that carries URLs. The number of files and whether they are local are checked
// only at the drop, and the file type is left to sbtnAddClick.
void TframSingleLine::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void TframSingleLine::dropEvent(QDropEvent* event) {
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.size() != 1 || !urls.front().isLocalFile()) return;
    event->acceptProposedAction();
    frame_->sbtnAddClick(urls.front().toLocalFile().toStdString());
    ShowView();
    LstBoxSingelText->setFocus();
}

// clear(), addItem() and setCurrentIndex() can all emit index changes, so showing_ is raised to
// keep the refill from changing the selected item's effect. The flag ends as false whatever it was
// before, so this must not be called in the middle of another fill.
void TframSingleLine::addstuntlist() {
    showing_ = true;
    cbDirection->clear();
    for (const std::string& name : frame_->EffectNames())
        cbDirection->addItem(Q(name));
    cbDirection->setCurrentIndex(0);
    kav::editors::celltable::AdjustComboDrop(cbDirection);
    showing_ = false;
}

void TframSingleLine::translate(int32_t n) {
    base_->translate(n);
    kav::editors::framebase::RetranslateKeys(this);
    // Refilling resets the list to index 0, so ShowView() has to follow to bring back the selected
    // item's effect.
    addstuntlist();
    ShowView();
}

void TframSingleLine::addcontent(kav::model::TElementContainer* area, std::string parentPlay,
                                 int32_t childIndex, int32_t index) {
    // Copied on each binding, before the base frame binds, so that a value set on the presenter
    // after construction still reaches the base frame.
    base_->frame().bimage_change = frame_->bimage_change;
    base_->addcontent(area, std::string(kind_.elementType), std::move(parentPlay), childIndex, index);
    frame_->addcontent(area);
    ShowView();
    LstBoxSingelText->setFocus();
}

kav::editors::framebase::PlayItemControls TframSingleLine::Controls() const {
    // Vertical items page with the sixteen transition speeds and scroll with cbSpeed; horizontal
    // items always use cbSpeed.
    QComboBox* pageSpeeds = kind_.vertical ? cbspeed_normal : cbSpeed;
    QComboBox* scrollSpeeds = kind_.vertical ? cbSpeed : cbspeed_normal;
    // Filled by position, so the order must match the struct's fields. Exchanging two members of
    // one type, such as sbtnUp and sbtnDown, would still compile.
    kav::editors::framebase::PlayItemControls c{LstBoxSingelText, sbtnedit,
                                                sbtnUp,           sbtnDown,
                                                sbtnDel,          SbtnSamest,
                                                Edtfilename,      cbDirection,
                                                pageSpeeds,       scrollSpeeds,
                                                SpEdtDelay,       cmbposition,
                                                noDirection_,     chk_singletxtbksetup};
    c.add = sbtnNew;
    kav::editors::framebase::AttachBackgroundBlock(c, background);
    return c;
}

void TframSingleLine::ShowView() {
    const SingleLineFrameView& v = frame_->View();
    showing_ = true;
    // The shared fill comes first so that the enabling rules below have the last word.
    kav::editors::framebase::ShowPlayItemView(Controls(), v);
    itemControls_->setEnabled(v.itemControlsEnabled);
    Edtfilename->setEnabled(v.nameEnabled);
    const bool free = !v.playSettingsLocked;
    cbDirection->setEnabled(free);
    lblSpeed->setEnabled(v.speedEnabled);
    // Only the horizontal kind obeys speedEnabled here. With "Direct show" selected there,
    // speedEnabled is false and holdEnabled is true, so cbSpeed goes grey and SpEdtDelay opens; on
    // an item locked by head-to-tail both are grey.
    cbSpeed->setEnabled(free && (kind_.vertical || v.speedEnabled));
    cbspeed_normal->setEnabled(free);
    SpEdtDelay->setEnabled(free && v.holdEnabled);
    cmbposition->setEnabled(free && v.positionEnabled);
    chk_singletxtbksetup->setEnabled(free);
    background.block->setEnabled(free && v.background);
    CBallconnect->setChecked(v.headtail);
    background.edt_alphabk->setText(QString::number(v.bkAlpha));
    showing_ = false;
}

void TframSingleLine::OpenPicker(TextureSet set) {
    kav::model::TMSingleLine* line = frame_->Selected();
    // One picker at a time. picker_ is a QPointer and becomes null by itself when the picker is
    // destroyed, which allows the next one to open.
    if (!line || picker_) return;
    picker_ = kav::editors::framebase::OpenBackgroundPicker(this, kind_.pickerId, set, line->Background(),
                                                            [this] { frame_->backgroundpic(); });
}

void TframSingleLine::OpenEditor(const SingleLineEditRequest& request) {
    std::unique_ptr<kav::editors::textedit::TFrm_edittxts> editor =
        kind_.vertical ? std::make_unique<kav::editors::textedit::TFrm_edittxtsVti>(window())
                       : std::make_unique<kav::editors::textedit::TFrm_edittxts>(window());
    // Published before exec(), because OpenEditorWindow() is of use only while the modal loop
    // runs.
    editorWindow_ = editor.get();
    auto& e = editor->editor();
    e.ed_FileName = request.fileName;
    e.odFileName = request.importFile;
    e.ed_CaptionName = Q(request.caption);
    // Converted by number, so New = 0, Open = 1 and Import = 2 must keep the same values in the
    // text editor's EditMode.
    e.ed_editmode = static_cast<kav::editors::textedit::EditMode>(request.editmode);
    e.ed_showwidth = request.showwidth;
    e.ed_showheight = request.showheight;
    e.ed_align = request.align;
    e.ed_stunt = request.stunt;
    e.ed_language_id = wiring_.languageId ? wiring_.languageId() : 0;
    if (wiring_.preview) e.preview = wiring_.preview;
    editor->ed_appwinhn = wiring_.rendererWindow ? wiring_.rendererWindow() : 0;
    editor->prompter = &prompter_;
    // Captures the raw pointer because the unique_ptr cannot be copied into the callback; the
    // callback belongs to the editor it points to.
    editor->chooseFile = [raw = editor.get()] {
        return QFileDialog::getOpenFileName(
            raw, QString(), kav::editors::framebase::DialogStartFolder("Documents"),
            Q(_("All Support Files")) + "(rtf,txt,doc,docx) (*.rtf *.txt *.doc *.docx)");
    };
    if (QWidget* main = window()) {
        // The size must be settled before it is used for centring. With the main window at x = 100
        // and 1000 wide, an editor 600 wide goes to 100 + (1000 - 600) / 2 = 300.
        editor->adjustSize();
        editor->move(main->x() + (main->width() - editor->width()) / 2,
                     main->y() + (main->height() - editor->height()) / 2);
    }
    // Blocks until the editor is closed, so the presenter's openEditor call returns only when
    // editing is over and it can go on with the finished document.
    editor->exec();
    editorWindow_ = nullptr;
}

}  // namespace kav::editors::singleline
