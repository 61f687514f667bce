/*
 * Lays out the panel for a cell area and connects its controls to CellFrame. An operator's change
 * goes from a control into a CellFrame method, and ShowView then copies the resulting View() back
 * into the controls. While the code fills controls itself, showing_ is raised so that their
 * signals do not come back as edits. The table editor is opened the other way round: CellFrame
 * asks for it through the host, and OpenEditor blocks until it is closed.
 */
#include "player/editors/celltable/frame/cell_frame_form.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/win/gettext.h"
#include "player/dialogs/formkit/form_kit.h"
#include "player/editors/celltable/form/grid_edit_form.h"
#include "player/editors/celltable/widgets/combo_drop.h"
#include "player/editors/framebase/keyed_text.h"
#include "player/editors/framebase/play_item_form.h"
#include "player/editors/framebase/play_item_panel.h"
#include "player/model/cell/cell_element.h"

namespace kav::editors::celltable {

using kav::dialogs::Q;
using kav::editors::framebase::FromBgr;
using kav::editors::framebase::TextureSet;
using kav::editors::framebase::ToBgr;
using kav::editors::framebase::ToolButton;
using kav::win::_;

// frame_ starts with an empty host because the real one captures this and is put together in the
// body. The prompter is kept by reference and must outlive the form.
TframCell::TframCell(kav::win::Prompter& prompter, CellFrameWiring wiring, QWidget* parent)
    : QWidget(parent), prompter_(prompter), wiring_(std::move(wiring)), frame_(CellFrameHost{}) {
    base_ = new kav::editors::framebase::TframMain(wiring_.base, this);
    CellFrameHost host;
    host.updateareaproper = wiring_.updateareaproper;
    host.projectFileName = wiring_.projectFileName;
    host.openEditor = [this](const GridEditRequest& request) { OpenEditor(request); };
    kav::editors::framebase::ConnectPlayItemDialogs(this, prompter_, host);
    // Must come before any call that relies on the host. The assignment keeps frame_'s address, so
    // the signal wiring below can hold a reference to it.
    frame_ = CellFrame(std::move(host));

    setObjectName("framCell");
    auto* layout = kav::editors::framebase::MountFrameBase(this, *base_);
    auto* tools = new QHBoxLayout;
    sbtnNew = ToolButton(this, tools, "sbtnNew", "New/Open Table");
    sbtnEdit = ToolButton(this, tools, "sbtnEdit", "Edit Table");
    sbtnUp = ToolButton(this, tools, "sbtnUp", "Move up");
    sbtnDown = ToolButton(this, tools, "sbtnDown", "Move down");
    sbtnDel = ToolButton(this, tools, "sbtnDel", "Delete");
    SbtnSamest = ToolButton(this, tools, "SbtnSamest", "Current set state");
    tools->addStretch(1);
    layout->addLayout(tools);
    lstboxCell = kav::editors::framebase::ItemList(this, layout, "lstboxCell");

    auto items = kav::editors::framebase::MakePlayItemPanel(this, {.nameCaption = kav::win::N_("Table Name"),
                                                                   .firstSpeed = {nullptr, 16},
                                                                   .secondSpeed = {nullptr, 6}});
    tableControls_ = items.panel;
    edtCellName = items.name;
    cmbStunt = items.stunt;
    CbDirect = items.direction;
    cbgridspeed = items.firstSpeed;
    cbgridspeed_conu = items.secondSpeed;
    SpEdtDelay = items.delay;
    cmbposition = items.position;
    chk_cellbksetup = items.background;
    background = items.block;
    layout->addWidget(tableControls_);

    // Controls() copies the widget pointers, so this has to follow all the assignments above;
    // earlier it would hand over nulls.
    kav::editors::framebase::ConnectPlayItemForm<CellFrame>(
        this, Controls(), background, frame_, *base_, showing_, &CellFrame::SelectTable,
        &CellFrame::cmbStuntChange, [this] { ShowView(); }, [this](TextureSet set) { OpenPicker(set); });
    addstuntlist();
    ShowView();
}

// Leaves the list on entry 0, whatever the selected table uses, so callers run ShowView()
// afterwards. The direction list is emptied too, as "Random" has no direction.
void TframCell::addstuntlist() {
    showing_ = true;
    cmbStunt->clear();
    for (const std::string& name : frame_.StuntNames())
        cmbStunt->addItem(Q(name));
    cmbStunt->setCurrentIndex(0);
    AdjustComboDrop(cmbStunt);
    CbDirect->clear();
    CbDirect->setEnabled(false);
    showing_ = false;
}

void TframCell::addcontent(kav::model::TElementContainer* area, std::string parentPlay, int32_t childIndex,
                           int32_t index) {
    // Copied before frame_.addcontent, since selecting a table there can use the flag up.
    base_->frame().bimage_change = frame_.bimage_change;
    base_->addcontent(area, std::string(kav::model::kCellAreaType), std::move(parentPlay), childIndex, index);
    frame_.addcontent(area);
    ShowView();
}

void TframCell::translate(int32_t n) {
    base_->translate(n);
    kav::editors::framebase::RetranslateKeys(this);
    addstuntlist();
    ShowView();
}

// The braces fill the fields by position. Swapping two buttons or two combo boxes would still
// compile and bind them to the wrong actions.
kav::editors::framebase::PlayItemControls TframCell::Controls() const {
    kav::editors::framebase::PlayItemControls c{
        lstboxCell, sbtnEdit,    sbtnUp,           sbtnDown,   sbtnDel,     SbtnSamest, edtCellName,
        cmbStunt,   cbgridspeed, cbgridspeed_conu, SpEdtDelay, cmbposition, CbDirect,   chk_cellbksetup};
    kav::editors::framebase::AttachBackgroundBlock(c, background);
    c.add = sbtnNew;
    return c;
}

// Does nothing without a selected table or while a picker exists. picker_ turns null by itself
// once the picker is destroyed, which allows the next one.
void TframCell::OpenPicker(TextureSet set) {
    kav::model::TMCell* cell = frame_.Selected();
    if (!cell || picker_) return;
    picker_ = kav::editors::framebase::OpenBackgroundPicker(
        this, kav::editors::framebase::TextureOpener::Cell, set, cell->Background(), [this] {
            frame_.backgroundpic();
            ShowView();
        });
}

void TframCell::ShowView() {
    const CellFrameView& v = frame_.View();
    showing_ = true;
    kav::editors::framebase::ShowPlayItemView(Controls(), v);
    tableControls_->setEnabled(v.tableControlsEnabled);
    background.edt_alphabk->setText(QString::number(v.bkAlpha));
    showing_ = false;
}

void TframCell::OpenEditor(const GridEditRequest& request) {
    TfrmGridEdit editor(prompter_, window());
    GridEditor& e = editor.editor();
    e.ed_FileName = request.fileName;
    e.ed_CaptionName = request.caption;
    e.ed_editmode = request.editmode;
    e.ed_showwidth = request.showwidth;
    e.ed_showheight = request.showheight;
    e.ed_showBorderWith = request.borderWidth;
    e.ed_element_index = request.elementIndex;
    if (wiring_.preview) e.preview = wiring_.preview;
    editor.ed_appwinhn = wiring_.rendererWindow ? wiring_.rendererWindow() : 0;
    if (QWidget* main = window()) {
        // Sized before it is shown, because the centring needs the final width: a main window at x
        // 100, 1000 wide, puts a 600 wide editor at 100 + 400 / 2 = 300.
        editor.adjustSize();
        editor.move(main->x() + (main->width() - editor.width()) / 2,
                    main->y() + (main->height() - editor.height()) / 2);
    }
    editor.exec();
}

}  // namespace kav::editors::celltable
