#include "player/editors/textframe/text_frame_form.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFileDialog>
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
#include "player/editors/celltable/widgets/combo_drop.h"
#include "player/editors/framebase/play_item_form.h"
#include "player/editors/textedit/page_editor_form.h"
#include "player/model/text/text_element.h"

namespace kav::editors::textframe {

using kav::dialogs::Q;
using kav::editors::framebase::FromBgr;
using kav::editors::framebase::GaugeStyle;
using kav::editors::framebase::TextureSet;
using kav::editors::framebase::ToBgr;
using kav::editors::framebase::ToolButton;
using kav::win::_;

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
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(base_);
    auto* layout = base_->Body();
    auto* tools = new QHBoxLayout;
    sbtnNew = ToolButton(this, tools, "sbtnNew", "New/Open Text");
    sbtnEdit = ToolButton(this, tools, "sbtnEdit", "Edit Text");
    sbtnUp = ToolButton(this, tools, "sbtnUp", "Move up");
    sbtnDown = ToolButton(this, tools, "sbtnDown", "Move down");
    sbtnDel = ToolButton(this, tools, "sbtnDel", "Delete");
    SbtnSamest = ToolButton(this, tools, "SbtnSamest", "All Bellow with the Same Mode");
    tools->addStretch(1);
    layout->addLayout(tools);
    LstBoxText = new QListWidget(this);
    LstBoxText->setObjectName("LstBoxText");
    LstBoxText->setStyleSheet(QStringLiteral("QListWidget::item:selected { background: #3399FF; }"));
    layout->addWidget(LstBoxText, 1);

    itemControls_ = new QWidget(this);
    auto* form = new QFormLayout(itemControls_);
    edtName = new QLineEdit(itemControls_);
    edtName->setObjectName("edtName");
    form->addRow(Q(_("Text Name")), edtName);
    cbStunt = new QComboBox(itemControls_);
    cbStunt->setObjectName("cbStunt");
    form->addRow(Q(_("Display stunts")), cbStunt);
    CbDirect = new QComboBox(itemControls_);
    CbDirect->setVisible(false);
    cbtextspeed = new QComboBox(itemControls_);
    cbtextspeed->setObjectName("cbtextspeed");
    for (int i = 1; i <= 16; ++i)
        cbtextspeed->addItem(QString::number(i));
    cbtextspeed_conu = new QComboBox(itemControls_);
    cbtextspeed_conu->setObjectName("cbtextspeed_conu");
    for (int i = 1; i <= 6; ++i)
        cbtextspeed_conu->addItem(QString::number(i));
    auto* speeds = new QHBoxLayout;
    speeds->addWidget(cbtextspeed);
    speeds->addWidget(cbtextspeed_conu);
    form->addRow(Q(_("Run Speed")), speeds);
    SpEdtDelay = new QSpinBox(itemControls_);
    SpEdtDelay->setObjectName("SpEdtDelay");
    SpEdtDelay->setRange(1, 5000);
    SpEdtDelay->setValue(10);
    form->addRow(Q(_("Hold time(0.5s)")), SpEdtDelay);
    cmbposition = new QComboBox(itemControls_);
    cmbposition->setObjectName("cmbposition");
    cmbposition->addItems({Q(_("Align Top")), Q(_("Align Middle")), Q(_("Align Bottom"))});
    cmbposition->setCurrentIndex(1);
    form->addRow(Q(_("Vertical alignment")), cmbposition);
    chk_txtbksetup = new QCheckBox(Q(_("Background Setup")), itemControls_);
    chk_txtbksetup->setObjectName("chk_txtbksetup");
    form->addRow(chk_txtbksetup);

    backgroundBlock_ = new QWidget(itemControls_);
    auto* bkLayout = new QFormLayout(backgroundBlock_);
    ComboBox1 = new QComboBox(backgroundBlock_);
    ComboBox1->setObjectName("ComboBox1");
    ComboBox1->addItems({Q(_("Texture Background 1")), Q(_("Texture Background 2")),
                         Q(_("Gradient Background")), Q(_("Picture Background")), Q(_("Pure Background"))});
    bkLayout->addRow(ComboBox1);
    RzPC_background = new QStackedWidget(backgroundBlock_);
    for (int page = 0; page < 5; ++page)
        RzPC_background->addWidget(new QWidget(RzPC_background));
    auto pickerButton = [this](int page, const char* name) {
        auto* row = new QHBoxLayout(RzPC_background->widget(page));
        auto* button = new QPushButton(QStringLiteral(".."), RzPC_background->widget(page));
        button->setObjectName(name);
        row->addWidget(button);
        row->addStretch(1);
        return button;
    };
    Button1 = pickerButton(0, "Button1");
    Button3 = pickerButton(1, "Button3");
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
        Button2 = new QPushButton(QStringLiteral(".."), RzPC_background->widget(2));
        Button2->setObjectName("Button2");
        row->addWidget(Button2);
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
    edt_alphabk = new QLineEdit(QStringLiteral("100"), backgroundBlock_);
    edt_alphabk->setObjectName("edt_alphabk");
    edt_alphabk->setReadOnly(true);
    spbtn_alphabk = new QToolButton(backgroundBlock_);
    spbtn_alphabk->setObjectName("spbtn_alphabk");
    spbtn_alphabk->setText(QStringLiteral("..."));
    auto* alphaRow = new QHBoxLayout;
    alphaRow->addWidget(edt_alphabk, 1);
    alphaRow->addWidget(spbtn_alphabk);
    bkLayout->addRow(Q(_("Alpha")), alphaRow);
    form->addRow(backgroundBlock_);
    layout->addWidget(itemControls_);

    kav::editors::framebase::ConnectPlayItemControls<TextFrame>(
        this, Controls(), frame_, showing_, &TextFrame::SelectItem, &TextFrame::cbStuntChange,
        [this] { ShowView(); });
    connect(Button1, &QPushButton::clicked, this, [this] { OpenPicker(TextureSet::Static); });
    connect(Button3, &QPushButton::clicked, this, [this] { OpenPicker(TextureSet::Animated); });
    connect(Button2, &QPushButton::clicked, this, [this] { OpenPicker(TextureSet::Gradient); });
    connect(spbtn_alphabk, &QToolButton::clicked, this, [this] {
        base_->OpenGauge(GaugeStyle::BackgroundAlpha, *edt_alphabk, edt_alphabk->text().toInt());
    });
    base_->onBackgroundAlpha = [this](int32_t alpha) {
        frame_.BkAlphaChange(alpha);
        ShowView();
    };
    addstuntlist();
    ShowView();
}

void TframText::addstuntlist() {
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
    addstuntlist();
    ShowView();
}

void TframText::addcontent(kav::model::TElementContainer* area, std::string parentPlay, int32_t childIndex,
                           int32_t index) {
    base_->frame().bimage_change = frame_.bimage_change;
    base_->addcontent(area, "text", std::move(parentPlay), childIndex, index);
    frame_.addcontent(area);
    ShowView();
}

kav::editors::framebase::PlayItemControls TframText::Controls() const {
    return {LstBoxText,
            sbtnEdit,
            sbtnUp,
            sbtnDown,
            sbtnDel,
            SbtnSamest,
            edtName,
            cbStunt,
            cbtextspeed,
            cbtextspeed_conu,
            SpEdtDelay,
            cmbposition,
            CbDirect,
            chk_txtbksetup,
            backgroundBlock_,
            ComboBox1,
            RzPC_background,
            cmbPicShowMode,
            ColorPickerBtn_single,
            Pnl_color,
            sbtnNew,
            btn_pic};
}

void TframText::ShowView() {
    const TextFrameView& v = frame_.View();
    showing_ = true;
    kav::editors::framebase::ShowPlayItemView(Controls(), v);
    itemControls_->setEnabled(v.itemControlsEnabled);
    CbDirect->setCurrentIndex(v.direction);
    edt_alphabk->setText(QString::number(v.bkAlpha));
    showing_ = false;
}

void TframText::OpenPicker(TextureSet set) {
    kav::model::TMText* text = frame_.Selected();
    if (!text || picker_) return;
    picker_ = new kav::editors::framebase::Tfrm_Res(this);
    auto& picker = picker_->picker();
    picker.frameid = kav::editors::framebase::TextureOpener::Text;
    picker.bkcustom_mode = set;
    const auto& bk = text->Background();
    picker.bkcustom_index = set == TextureSet::Static     ? bk.FBKlomaraA - 1
                            : set == TextureSet::Animated ? bk.FBKlomaraB - 1
                                                          : bk.FBKgradientstyle;
    picker.colours = bk.Colours();
    picker.store = kav::editors::framebase::StoreInBackground(text->Background());
    picker.backgroundpic = [this] { frame_.backgroundpic(); };
    picker_->PopupAtMouse();
}

void TframText::OpenEditor(const TextEditRequest& request) {
    kav::editors::textedit::TFrm_edittxtf editor(window());
    editorWindow_ = &editor;
    auto& e = editor.editor();
    e.ed_FileName = request.fileName;
    e.odFileName = request.importFile;
    e.ed_CaptionName = Q(request.caption);
    e.ed_editmode = static_cast<kav::editors::textedit::EditMode>(request.editmode);
    e.ed_showwidth = request.showwidth;
    e.ed_showheight = request.showheight;
    e.ed_showBorderWith = request.borderWidth;
    e.ed_element_index = request.elementIndex;
    e.ed_language_id = wiring_.languageId ? wiring_.languageId() : 0;
    if (wiring_.preview) e.preview = wiring_.preview;
    editor.ed_appwinhn = wiring_.rendererWindow ? wiring_.rendererWindow() : 0;
    editor.chooseFile = [&editor] {
        return QFileDialog::getOpenFileName(
            &editor, QString(), QString(),
            Q(_("All Support Files")) + "(rtf,txt,doc,docx) (*.rtf *.txt *.doc *.docx)");
    };
    if (QWidget* main = window()) {
        editor.adjustSize();
        editor.move(main->x() + (main->width() - editor.width()) / 2,
                    main->y() + (main->height() - editor.height()) / 2);
    }
    editor.exec();
    editorWindow_ = nullptr;
}

}  // namespace kav::editors::textframe
