/*
 * Lays out the controls of a database area, wires them to the DatabaseFrame logic and gives that
 * logic its modal dialogs. An operator's change goes through the shared form wiring into frame_,
 * and ShowView copies the resulting view back into the controls. While controls are filled,
 * showing_ is raised so that their change signals are not taken for the operator's. The dialogs
 * live on the stack of the function that opens them, so the pointers that expose them are set only
 * while they run.
 */
#include "player/editors/database/frame/database_frame_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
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
#include "player/editors/framebase/play_item_panel.h"
#include "player/model/database/database_element.h"

namespace kav::editors::database {

using kav::dialogs::Q;
using kav::editors::framebase::TextureSet;
using kav::editors::framebase::ToolButton;
using kav::win::_;

// frame_ starts with an empty host because the real one calls into base_, which is created only in
// the body.
TframDatabase::TframDatabase(kav::win::Prompter& prompter, DatabaseFrameWiring wiring, QWidget* parent)
    : QWidget(parent), prompter_(prompter), wiring_(std::move(wiring)), frame_(DatabaseFrameHost{}) {
    base_ = new kav::editors::framebase::TframMain(wiring_.base, this);
    DatabaseFrameHost host;
    host.updateareaproper = [this](bool changebk, bool changefile) {
        base_->frame().updateareaproper(changebk, changefile);
    };
    host.openConnection = [this](kav::model::TMDatabase& element) { OpenConnection(element); };
    host.openTableEditor = [this](const TableEditRequest& request) { OpenTableEditor(request); };
    host.choosePicture = [this]() -> std::optional<std::string> {
        const QString file = QFileDialog::getOpenFileName(
            this, QString(), QString(), Q(_("Picture Files")) + "(*.png *.bmp *.jpg *.jpeg)");
        // Cancelling the file dialog gives an empty name, which is passed on as nullopt rather
        // than as an empty path.
        if (file.isEmpty()) return std::nullopt;
        return file.toStdString();
    };
    host.translate = [](const std::string& text) { return _(text.c_str()); };
    // The new logic object must be in place before ConnectPlayItemForm below, which is handed
    // frame_ itself.
    frame_ = DatabaseFrame(std::move(host));

    setObjectName("framDatabase");
    auto* layout = kav::editors::framebase::MountFrameBase(this, *base_);
    auto* tools = new QHBoxLayout;
    sbtnAdd = ToolButton(this, tools, "sbtnAdd", "添加数据库");
    sbtnEditTable = ToolButton(this, tools, "sbtnEditTable", "Edit");
    sbtnUp = ToolButton(this, tools, "sbtnUp", "Move up");
    sbtnDown = ToolButton(this, tools, "sbtnDown", "Move down");
    sbtnDel = ToolButton(this, tools, "sbtnDel", "删除");
    // Controls() has to fill a copy-down slot in the shared control set, so a hidden button stands
    // in for it.
    unusedSame_ = new QToolButton(this);
    unusedSame_->setVisible(false);
    tools->addStretch(1);
    layout->addLayout(tools);
    lstboxDB = kav::editors::framebase::ItemList(this, layout, "lstboxDB");

    auto items =
        kav::editors::framebase::MakePlayItemPanel(this, {.nameCaption = kav::win::N_("Database Name"),
                                                          .nameObject = "edtName",
                                                          .stuntObject = "cbDirection",
                                                          .firstSpeed = {"cbdbspeed_normal", 16},
                                                          .secondSpeed = {"cbdbspeed", 8},
                                                          .delayObject = "SpEdtDelay",
                                                          .positionObject = "cmbposition",
                                                          .backgroundObject = "chk_dbbksetup"});
    itemControls_ = items.panel;
    edtName = items.name;
    cbDirection = items.stunt;
    unusedDirection_ = items.direction;
    cbdbspeed_normal = items.firstSpeed;
    cbdbspeed = items.secondSpeed;
    SpEdtDelay = items.delay;
    cmbposition = items.position;
    chk_dbbksetup = items.background;
    background = items.block;
    layout->addWidget(itemControls_);

    // Controls() copies the widget pointers, so this must come after every one of them has been
    // assigned.
    kav::editors::framebase::ConnectPlayItemForm<DatabaseFrame>(
        this, Controls(), background, frame_, *base_, showing_, &DatabaseFrame::SelectItem,
        &DatabaseFrame::cbStuntChange, [this] { ShowView(); }, [this](TextureSet set) { OpenPicker(set); });
    addstuntlist();
    ShowView();
}

// Clearing and refilling the combo box moves its current index, which without showing_ would look
// like a new transition for the selected element. The list is left on its first entry, so callers
// run ShowView afterwards to show the element's own transition again.
void TframDatabase::addstuntlist() {
    showing_ = true;
    cbDirection->clear();
    for (const std::string& name : frame_.addstuntlist())
        cbDirection->addItem(Q(name));
    cbDirection->setCurrentIndex(0);
    kav::editors::celltable::AdjustComboDrop(cbDirection);
    showing_ = false;
}

// ShowView comes last because rebuilding the transition list resets its choice.
void TframDatabase::translate(int32_t n) {
    base_->translate(n);
    kav::editors::framebase::RetranslateKeys(this);
    addstuntlist();
    ShowView();
}

void TframDatabase::addcontent(kav::model::TElementContainer* area, std::string parentPlay,
                               int32_t childIndex, int32_t index) {
    base_->addcontent(area, std::string(kav::model::kDatabaseAreaType), std::move(parentPlay), childIndex,
                      index);
    frame_.addcontent(area);
    ShowView();
}

// The pointers are matched by position. Several neighbours share a widget type, so two swapped
// entries would still compile and only misroute changes at run time.
kav::editors::framebase::PlayItemControls TframDatabase::Controls() const {
    kav::editors::framebase::PlayItemControls c{
        lstboxDB,    sbtnEditTable,    sbtnUp,    sbtnDown,   sbtnDel,     unusedSame_,      edtName,
        cbDirection, cbdbspeed_normal, cbdbspeed, SpEdtDelay, cmbposition, unusedDirection_, chk_dbbksetup};
    c.add = sbtnAdd;
    kav::editors::framebase::AttachBackgroundBlock(c, background);
    return c;
}

void TframDatabase::ShowView() {
    const DatabaseFrameView& v = frame_.View();
    showing_ = true;
    kav::editors::framebase::ShowPlayItemView(Controls(), v);
    unusedSame_->setVisible(false);
    unusedDirection_->setVisible(false);
    itemControls_->setEnabled(v.itemControlsEnabled);
    cmbposition->setEnabled(v.positionEnabled);
    background.edt_alphabk->setText(QString::number(v.bkAlpha));
    showing_ = false;
}

// Does nothing without a selected element or while a picker is still open. picker_ is a QPointer
// and turns null when its window is destroyed, which allows the next one to open.
void TframDatabase::OpenPicker(TextureSet set) {
    kav::model::TMDatabase* element = frame_.Selected();
    if (!element || picker_) return;
    picker_ = kav::editors::framebase::OpenBackgroundPicker(
        this, kav::editors::framebase::TextureOpener::Database, set, element->FBackground,
        [this] { frame_.backgroundpic(); });
}

// exec() blocks until the dialog closes, so the logic can read the outcome from the element as
// soon as this returns. The pointer is cleared before the dialog goes out of scope.
void TframDatabase::OpenConnection(kav::model::TMDatabase& element) {
    TfrmSelDbType dialog(prompter_, window(), wiring_.limits);
    connectionWindow_ = &dialog;
    dialog.dialog().seldatabase = &element;
    dialog.exec();
    connectionWindow_ = nullptr;
}

void TframDatabase::OpenTableEditor(const TableEditRequest& request) {
    TfrmSelDbEdit editor(prompter_, window(), wiring_.limits);
    tableWindow_ = &editor;
    // The request is copied into the editor before Run, which needs the mode, element and file to
    // be set when it starts.
    SelDbEdit& e = editor.editor();
    e.ed_mode = request.mode;
    e.FMdatabase = request.element;
    e.db_FileName = request.fileName;
    e.ed_element_index = request.elementIndex;
    if (wiring_.previewBitmap) e.SetPreviewReceiver(wiring_.previewBitmap);
    editor.Run();
    tableWindow_ = nullptr;
}

}  // namespace kav::editors::database
