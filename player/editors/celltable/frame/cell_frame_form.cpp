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
#include "player/editors/framebase/play_item_form.h"

namespace kav::editors::celltable {

using kav::dialogs::Q;
using kav::editors::framebase::FromBgr;
using kav::editors::framebase::ToBgr;
using kav::editors::framebase::ToolButton;
using kav::win::_;

TframCell::TframCell(kav::win::Prompter& prompter, CellFrameWiring wiring, QWidget* parent)
    : QWidget(parent), prompter_(prompter), wiring_(std::move(wiring)), frame_(CellFrameHost{}) {
    base_ = new kav::editors::framebase::TframMain(wiring_.base, this);
    CellFrameHost host;
    host.updateareaproper = wiring_.updateareaproper;
    host.projectFileName = wiring_.projectFileName;
    host.openEditor = [this](const GridEditRequest& request) { OpenEditor(request); };
    kav::editors::framebase::ConnectPlayItemDialogs(this, prompter_, host);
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

    tableControls_ = new QWidget(this);
    auto* form = new QFormLayout(tableControls_);
    edtCellName = new QLineEdit(tableControls_);
    form->addRow(Q(_("Table Name")), edtCellName);
    cmbStunt = new QComboBox(tableControls_);
    form->addRow(Q(_("Display stunts")), cmbStunt);
    CbDirect = new QComboBox(tableControls_);
    CbDirect->setVisible(false);
    cbgridspeed = new QComboBox(tableControls_);
    for (int i = 1; i <= 16; ++i)
        cbgridspeed->addItem(QString::number(i));
    cbgridspeed_conu = new QComboBox(tableControls_);
    for (int i = 1; i <= 6; ++i)
        cbgridspeed_conu->addItem(QString::number(i));
    auto* speeds = new QHBoxLayout;
    speeds->addWidget(cbgridspeed);
    speeds->addWidget(cbgridspeed_conu);
    form->addRow(Q(_("Run Speed")), speeds);
    SpEdtDelay = new QSpinBox(tableControls_);
    SpEdtDelay->setRange(1, 5000);
    SpEdtDelay->setValue(10);
    form->addRow(Q(_("Hold time(0.5s)")), SpEdtDelay);
    cmbposition = new QComboBox(tableControls_);
    cmbposition->addItems({Q(_("Align Top")), Q(_("Align Middle")), Q(_("Align Bottom"))});
    cmbposition->setCurrentIndex(1);
    form->addRow(Q(_("Vertical alignment")), cmbposition);
    chk_cellbksetup = new QCheckBox(Q(_("Background Setup")), tableControls_);
    form->addRow(chk_cellbksetup);

    backgroundBlock_ = new QWidget(tableControls_);
    auto* bkLayout = new QFormLayout(backgroundBlock_);
    ComboBox1 = new QComboBox(backgroundBlock_);
    ComboBox1->addItems({Q(_("Texture Background 1")), Q(_("Texture Background 2")),
                         Q(_("Gradient Background")), Q(_("Picture Background")), Q(_("Pure Background"))});
    bkLayout->addRow(ComboBox1);
    RzPC_background = new QStackedWidget(backgroundBlock_);
    for (int page = 0; page < 5; ++page)
        RzPC_background->addWidget(new QWidget(RzPC_background));
    {
        auto* row = new QHBoxLayout(RzPC_background->widget(2));
        for (size_t i = 0; i < Pnl_color.size(); ++i) {
            Pnl_color[i] = new QPushButton(RzPC_background->widget(2));
            Pnl_color[i]->setObjectName(QStringLiteral("Pnl_color%1").arg(QChar('a' + static_cast<char>(i))));
            Pnl_color[i]->setFixedSize(18, 18);
            row->addWidget(Pnl_color[i]);
            const int which = static_cast<int>(i);
            connect(Pnl_color[i], &QPushButton::clicked, this, [this, which] {
                const QColor colour =
                    QColorDialog::getColor(FromBgr(frame_.View().gradient[static_cast<size_t>(which)]), this);
                if (!colour.isValid()) return;
                frame_.GradientColourChange(which, ToBgr(colour));
                ShowView();
            });
        }
    }
    {
        auto* row = new QFormLayout(RzPC_background->widget(3));
        cmbPicShowMode = new QComboBox(RzPC_background->widget(3));
        cmbPicShowMode->addItems({Q(_("Stretch")), Q(_("Aspect")), Q(_("Cut"))});
        btn_pic = new QPushButton(QStringLiteral("..."), RzPC_background->widget(3));
        row->addRow(Q(_("Display Effect")), cmbPicShowMode);
        row->addRow(btn_pic);
    }
    {
        auto* row = new QFormLayout(RzPC_background->widget(4));
        ColorPickerBtn_single = new QPushButton(RzPC_background->widget(4));
        ColorPickerBtn_single->setObjectName("ColorPickerBtn_single");
        row->addRow(Q(_("Color Selected")), ColorPickerBtn_single);
    }
    bkLayout->addRow(RzPC_background);
    edt_alphabk = new QSpinBox(backgroundBlock_);
    edt_alphabk->setRange(0, 100);
    edt_alphabk->setValue(100);
    bkLayout->addRow(Q(_("Alpha")), edt_alphabk);
    form->addRow(backgroundBlock_);
    layout->addWidget(tableControls_);

    kav::editors::framebase::ConnectPlayItemControls<CellFrame>(
        this, Controls(), frame_, showing_, &CellFrame::SelectTable, &CellFrame::cmbStuntChange,
        [this] { ShowView(); });
    connect(edt_alphabk, &QSpinBox::valueChanged, this, [this](int value) {
        if (!showing_) frame_.BkAlphaChange(value);
    });
    addstuntlist();
    ShowView();
}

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
    base_->frame().bimage_change = frame_.bimage_change;
    base_->addcontent(area, "cell", std::move(parentPlay), childIndex, index);
    frame_.addcontent(area);
    ShowView();
}

void TframCell::translate(int32_t n) {
    base_->translate(n);
    addstuntlist();
    ShowView();
}

kav::editors::framebase::PlayItemControls TframCell::Controls() const {
    return {lstboxCell,
            sbtnEdit,
            sbtnUp,
            sbtnDown,
            sbtnDel,
            SbtnSamest,
            edtCellName,
            cmbStunt,
            cbgridspeed,
            cbgridspeed_conu,
            SpEdtDelay,
            cmbposition,
            CbDirect,
            chk_cellbksetup,
            backgroundBlock_,
            ComboBox1,
            RzPC_background,
            cmbPicShowMode,
            ColorPickerBtn_single,
            Pnl_color,
            sbtnNew,
            btn_pic};
}

void TframCell::ShowView() {
    const CellFrameView& v = frame_.View();
    showing_ = true;
    kav::editors::framebase::ShowPlayItemView(Controls(), v);
    tableControls_->setEnabled(v.tableControlsEnabled);
    edt_alphabk->setValue(v.bkAlpha);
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
        editor.adjustSize();
        editor.move(main->x() + (main->width() - editor.width()) / 2,
                    main->y() + (main->height() - editor.height()) / 2);
    }
    editor.exec();
}

}  // namespace kav::editors::celltable
