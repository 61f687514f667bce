/*
 * Builds and runs the Qt panel that edits the items of a media area: pictures, text, GIFs, videos,
 * streams and browser items. The decisions are taken in frame_, a MediaFrame that reaches dialogs,
 * messages and the preview through the callbacks of a MediaFrameHost filled in by the constructor.
 * A widget signal enters through Act, which calls one method of frame_ and then ShowView, and
 * ShowView writes the resulting MediaFrameView back into the widgets. The flag showing_ is up
 * during that write, so the signals it causes are not taken for user input. The stream and stereo
 * dialogs answer by messages bound to window_ rather than by a return value. Widgets must exist
 * before Connect, and the style lists must be filled before ShowView selects in them.
 */
#include "player/editors/mediaframe/media_frame_form.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFontDatabase>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QProgressDialog>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTimeEdit>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include "common/datetimebox/date_time_box.h"
#include "platform/win/gettext.h"
#include "player/dialogs/formkit/form_kit.h"
#include "player/editors/celltable/widgets/combo_drop.h"
#include "player/editors/framebase/dialog_folders.h"
#include "player/editors/framebase/keyed_text.h"
#include "player/editors/framebase/parts_signals.h"
#include "player/editors/framebase/play_item_form.h"
#include "player/editors/mediadialogs/media_messages.h"
#include "player/editors/mediadialogs/media_url_dialog_form.h"
#include "player/editors/mediadialogs/stereo_dialog_form.h"
#include "player/foundation/messages/area_change_records.h"
#include "player/foundation/messages/main_window_messages.h"
#include "player/model/core/element_container.h"

namespace kav::editors::mediaframe {

using kav::win::N_;

using kav::dialogs::Q;
using kav::editors::framebase::Caption;
using kav::editors::framebase::FromBgr;
using kav::editors::framebase::Keyed;
using kav::editors::framebase::KeyedCombo;
using kav::editors::framebase::PaintBgr;
using kav::editors::framebase::ToBgr;
using kav::editors::framebase::ToolButton;
using kav::win::_;

namespace {

// Pages of the page stack, in MediaPage order.
constexpr int kPageCount = 7;

// Gives an empty list for null data, for data without URLs and for URLs that are all remote, so
// callers need only test for empty. In a mixed drop the remote URLs are skipped and the local
// files keep their order.
std::vector<std::filesystem::path> LocalFiles(const QMimeData* data) {
    std::vector<std::filesystem::path> files;
    if (!data || !data->hasUrls()) return files;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile()) files.emplace_back(url.toLocalFile().toStdString());
    return files;
}

// The object name is set on each widget built here because it identifies the widget independently
// of its caption, which changes with the language.
QComboBox* Combo(QWidget* parent, const char* name, const QStringList& items = {}) {
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    box->addItems(items);
    return box;
}

// The range has to be set before the value: a new QSpinBox accepts 0 to 99, so setting 100 first
// would store 99.
QSpinBox* Spin(QWidget* parent, const char* name, int low, int high, int value) {
    auto* spin = new QSpinBox(parent);
    spin->setObjectName(name);
    spin->setRange(low, high);
    spin->setValue(value);
    return spin;
}

// Keyed receives the untranslated text, which lets translate renew the caption later through
// RetranslateKeys.
QCheckBox* Check(QWidget* parent, const char* name, const char* text) {
    auto* box = Keyed(new QCheckBox(parent), text);
    box->setObjectName(name);
    return box;
}

QLineEdit* ReadOnly(QWidget* parent, const char* name) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setReadOnly(true);
    return edit;
}

// Both ends are included, so Numbers(1, 16) gives sixteen entries. An entry's index is its number
// minus `from`: the entry "1" sits at index 0, and index is what the change handlers pass on.
QStringList Numbers(int from, int to) {
    QStringList items;
    for (int i = from; i <= to; ++i)
        items << QString::number(i);
    return items;
}

// A combo of the first `count` display effects.
QComboBox* EffectCombo(QWidget* parent, const char* name, int count) {
    // Cutting the list to `count` keeps the order, so 2 leaves "Stretch" and "Aspect" at indexes 0
    // and 1. The count must stay within 0 to 3, because growing the vector would add null keys.
    std::vector<const char*> keys{"Stretch", "Aspect", "Cut"};
    keys.resize(static_cast<size_t>(count));
    return KeyedCombo(parent, QString::fromLatin1(name), keys);
}

// Counts from midnight, so 01:02:03 becomes 3723. It is the opposite step to TimeOf, which goes
// from text to a time that an edit can show.
int64_t Seconds(const QTime& time) {
    return QTime(0, 0).secsTo(time);
}

// Text that does not parse as a time of day, empty text included, becomes midnight, so the time
// edits are never handed an invalid QTime.
QTime TimeOf(const std::string& text) {
    QTime time = QTime::fromString(QString::fromStdString(text), QStringLiteral("hh:mm:ss"));
    return time.isValid() ? time : QTime(0, 0);
}

// Clearing a box moves its index to -1 and the first item added moves it to 0, and both moves emit
// currentIndexChanged. Callers therefore hold showing_ up around this call and choose the wanted
// entry afterwards.
void SetItems(QComboBox* box, const std::vector<std::string>& names) {
    box->clear();
    for (const std::string& name : names)
        box->addItem(Q(name));
}

}  // namespace

// Qt calls stepBy for the arrows, the wheel and the up and down keys, but not for setValue or
// typed digits. That lets onStep report steps apart from typing. The base call comes first so that
// value() is already the new number, held within the range.
void StepSpinBox::stepBy(int steps) {
    QSpinBox::stepBy(steps);
    if (onStep) onStep(value());
}

// In an item view the drag events arrive at the viewport, so it must accept drops as well as the
// list itself. DropOnly keeps rows from being dragged out or reordered with the mouse.
FileDropList::FileDropList(QWidget* parent) : QListWidget(parent) {
    setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DropOnly);
    viewport()->setAcceptDrops(true);
}

// Accepts the drag only if at least one local file is in it, the same test that dropEvent makes,
// so the cursor shows in advance whether the drop will be taken.
void FileDropList::dragEnterEvent(QDragEnterEvent* event) {
    if (!LocalFiles(event->mimeData()).empty())
        event->acceptProposedAction();
    else
        event->ignore();
}

// Repeats the test for each move, since the base class would otherwise judge by the MIME types of
// its own model and could refuse the files.
void FileDropList::dragMoveEvent(QDragMoveEvent* event) {
    if (!LocalFiles(event->mimeData()).empty())
        event->acceptProposedAction();
    else
        event->ignore();
}

// The base class is not called, so the drop itself inserts no rows. The files go to onFiles, and
// the rows appear when ShowView rebuilds the list from the view.
void FileDropList::dropEvent(QDropEvent* event) {
    const auto files = LocalFiles(event->mimeData());
    if (files.empty()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    if (onFiles) onFiles(files);
}

// frame_ starts with an empty host because the real callbacks need `this` and base_; it is
// replaced once the host is filled. The callbacks capture `this`, so the form must outlive their
// use. After that the order is fixed: build the widgets, bind the messages, connect, fill the
// style lists, show.
TframFile::TframFile(kav::win::Prompter& prompter, MediaFrameWiring wiring, QWidget* parent)
    : QWidget(parent), prompter_(prompter), wiring_(std::move(wiring)), frame_(MediaFrameHost{}) {
    base_ = new kav::editors::framebase::TframMain(wiring_.base, this);
    MediaFrameHost host;
    // A reportChange given in the wiring takes the place of the base frame's own report; the two
    // are not both called.
    host.updateareaproper = [this](bool changebk, bool changefile) {
        if (wiring_.reportChange)
            wiring_.reportChange(changebk, changefile);
        else
            base_->frame().updateareaproper(changebk, changefile);
    };
    // Without an owner window the change is dropped. The record lives on this stack frame and
    // travels as a pointer, so the receiver has to read it during the call and must not keep the
    // address.
    host.updateareastunt = [this](const TAreaEffectRec& rec) {
        const kav::win::WindowHandle owner = wiring_.base.ownerWindow ? wiring_.base.ownerWindow() : 0;
        if (owner == 0) return;
        kav::foundation::TAreaStuntMsg msg{rec.area, rec.speed, rec.stunt, rec.direction};
        kav::win::SendMessage(owner, kav::foundation::kMsgAreaEffectChanged, 0,
                              reinterpret_cast<kav::win::LParam>(&msg));
    };
    host.projectFileName = wiring_.projectFileName;
    host.confirmSameSettings = [this] {
        return prompter_.Ask({_("Set current attributes to similar files?"), _("Prompt"),
                              kav::win::PromptButtons::OkCancel, kav::win::PromptIcon::Information}) ==
               kav::win::PromptResult::Ok;
    };
    // A chooseFiles function set on the form replaces the dialog, and the filter and index are
    // then ignored. Otherwise the index counts from 1: index 2 preselects titles[1]. An index
    // outside the list gives an empty title, and a cancelled dialog gives an empty file list.
    host.chooseFiles = [this](const std::string& filter, int index) {
        if (chooseFiles) return chooseFiles();
        const QStringList titles = Q(QtDialogFilter(filter)).split(QStringLiteral(";;"));
        QString selected = titles.value(index - 1);
        const QStringList names =
            QFileDialog::getOpenFileNames(window(), QString(), QString(), titles.join(";;"), &selected);
        std::vector<std::filesystem::path> files;
        for (const QString& name : names)
            files.emplace_back(name.toStdString());
        return files;
    };
    // Cancelling returns nullopt rather than an empty name, so the caller can tell "no choice"
    // from a chosen file.
    host.choosePicture = [this]() -> std::optional<std::string> {
        const QString file = QFileDialog::getOpenFileName(
            this, QString(), kav::editors::framebase::DialogStartFolder("Clock"),
            Q(QtDialogFilter(_("Picture Files") + "| *.png;*.bmp;*.jpg;*.jpeg")));
        if (file.isEmpty()) return std::nullopt;
        return file.toStdString();
    };
    host.showMessage = [this](const std::string& text) {
        prompter_.Ask({text, _("Prompt"), kav::win::PromptButtons::Ok, kav::win::PromptIcon::Information});
    };
    // Differs from showMessage only in its icon, a warning in place of information.
    host.showFailure = [this](const std::string& text) {
        prompter_.Ask({text, _("Prompt"), kav::win::PromptButtons::Ok, kav::win::PromptIcon::Warning});
    };
    host.importProgress = [this](int done, int total) { ImportProgress(done, total); };
    host.preview = wiring_.preview;
    host.openStreamDialog = [this](const StreamDialogRequest& request) { OpenStreamDialog(request); };
    host.openStereoDialog = [this](const T3DinforMsg& info) { OpenStereoDialog(info); };
    host.maxTexture = wiring_.maxTexture;
    host.probe = wiring_.probe;
    host.translate = [](const std::string& text) { return _(text.c_str()); };
    // From here on frame_ works with the real callbacks. Anything done to the first, empty-hosted
    // MediaFrame would be lost, so no call to frame_ may be placed above this line.
    frame_ = MediaFrame(std::move(host));

    setObjectName("framFile");
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(base_);
    // The controls go into the layout that base_ offers, so they appear inside the common frame,
    // although `this` is passed as their parent.
    auto* layout = base_->Body();
    auto* tools = new QHBoxLayout;
    sbtnAdd = ToolButton(this, tools, "sbtnAdd", "Add Files");
    sbtnvstream = ToolButton(this, tools, "sbtnvstream", "Streaming media");
    sbtnUp = ToolButton(this, tools, "sbtnUp", "Move up");
    sbtnDown = ToolButton(this, tools, "sbtnDown", "Move down");
    sbtnDel = ToolButton(this, tools, "sbtnDel", "Delete");
    SbtnSamest = ToolButton(this, tools, "SbtnSamest", "All Bellow with the Same Mode");
    Sbtnstop = ToolButton(this, tools, "Sbtnstop", "Stop");
    Sbtnpause = ToolButton(this, tools, "Sbtnpause", "Pause");
    tools->addStretch(1);
    layout->addLayout(tools);
    lstboxPicText = new FileDropList(this);
    lstboxPicText->setObjectName("lstboxPicText");
    lstboxPicText->setStyleSheet(QStringLiteral("QListWidget::item:selected { background: #3399FF; }"));
    // QListWidget emits itemEntered without a pressed button only when mouse tracking is on; the
    // path tooltip set up in Connect depends on it.
    lstboxPicText->setMouseTracking(true);
    layout->addWidget(lstboxPicText, 1);

    textTools = new QWidget(this);
    auto* textRow = new QHBoxLayout(textTools);
    textRow->setContentsMargins(0, 0, 0, 0);
    // A checkable button flips its own state on a click before the handler runs. ShowView then
    // sets it again from the view, so what stays visible is what frame_ holds.
    auto toggle = [&](const char* name, const char* text) {
        auto* button = new QToolButton(textTools);
        button->setObjectName(name);
        button->setText(QString::fromUtf8(text));
        button->setCheckable(true);
        textRow->addWidget(button);
        return button;
    };
    Txt_sbtnB = toggle("Txt_sbtnB", "B");
    Txt_sbtnI = toggle("Txt_sbtnI", "I");
    Txt_sbtnU = toggle("Txt_sbtnU", "U");
    Txt_btnleft = toggle("Txt_btnleft", "|<");
    Txt_btnCenter = toggle("Txt_btnCenter", "|");
    Txt_btnRight = toggle("Txt_btnRight", ">|");
    sbtnTextfontname = Combo(textTools, "sbtnTextfontname", QFontDatabase::families());
    textRow->addWidget(sbtnTextfontname, 1);
    sbtnTextfontsize = new QLineEdit(textTools);
    sbtnTextfontsize->setObjectName("sbtnTextfontsize");
    sbtnTextfontsize->setMaxLength(4);
    sbtnTextfontsize->setFixedWidth(40);
    textRow->addWidget(sbtnTextfontsize);
    sbtnTextcolor = new QPushButton(textTools);
    sbtnTextcolor->setObjectName("sbtnTextcolor");
    sbtnTextcolor->setFixedSize(20, 20);
    textRow->addWidget(sbtnTextcolor);
    layout->addWidget(textTools);

    pages = new QStackedWidget(this);
    pages->setObjectName("pages");
    // `pages` has to be assigned before this call, because BuildPages adds to the member and uses
    // its argument only as a parent.
    BuildPages(pages);
    layout->addWidget(pages);

    chk_filebksetup = Check(this, "chk_filebksetup", N_("Background Setup"));
    layout->addWidget(chk_filebksetup);
    backgroundBlock = new QWidget(this);
    auto* bk = new QFormLayout(backgroundBlock);
    // The entry order matters: ShowView treats index 1, "Picture Background", as the mode that
    // needs the picture controls.
    ComboBox_backmode = KeyedCombo(backgroundBlock, QStringLiteral("ComboBox_backmode"),
                                   {"Pure Background", "Picture Background"});
    bk->addRow(ComboBox_backmode);
    sbtnBackColor = new QPushButton(backgroundBlock);
    sbtnBackColor->setObjectName("sbtnBackColor");
    bk->addRow(Caption(nullptr, "Color Selected"), sbtnBackColor);
    cmbbkpicShowMode = EffectCombo(backgroundBlock, "cmbbkpicShowMode", 3);
    bk->addRow(Caption(nullptr, "Show Type"), cmbbkpicShowMode);
    btnSelBackPic = Keyed(new QPushButton(backgroundBlock), "Picture Select");
    btnSelBackPic->setObjectName("btnSelBackPic");
    bk->addRow(btnSelBackPic);
    layout->addWidget(backgroundBlock);

    Panel3 = new QWidget(this);
    Panel3->setObjectName("Panel3");
    BuildVideoPanel(Panel3);
    layout->addWidget(Panel3);

    namespace md = kav::editors::mediadialogs;
    // With wParam 0, lParam is the address of a record, whose fields are copied into a
    // MediaUrlResult before frame_ is called. With another wParam both values are passed on as
    // plain numbers and the result is null. This arrives as a message and not through Act, so
    // ShowView is called here.
    window_.Bind(md::kMsgMediaUrlResult, [this](kav::win::WParam wParam, kav::win::LParam lParam) {
        const auto* rec = wParam == 0 ? reinterpret_cast<const md::TMediaUrlRec*>(lParam) : nullptr;
        MediaUrlResult result;
        if (rec) {
            result.editMode = rec->editMode;
            result.width = rec->width;
            result.height = rec->height;
            result.durationFromStream = rec->durationFromStream != 0;
            result.duration = md::RecText(rec->duration);
            result.name = md::RecText(rec->name);
            result.url = md::RecText(rec->url);
        }
        frame_.OnMediaUrlResult(static_cast<int32_t>(wParam), static_cast<int32_t>(lParam),
                                rec ? &result : nullptr);
        ShowView();
        return kav::win::LResult{0};
    });
    // A null lParam is ignored. The settings go straight to frame_ with no redraw here.
    window_.Bind(md::kMsgStereo3dSet, [this](kav::win::WParam, kav::win::LParam lParam) {
        if (const auto* info = reinterpret_cast<const T3DinforMsg*>(lParam)) frame_.OnStereo3d(*info);
        return kav::win::LResult{0};
    });

    // Connecting dereferences the widgets, so it follows all the building. The signals that
    // addstuntlist and ShowView raise below already reach the handlers and are stopped in Act by
    // showing_.
    Connect();
    ConnectVideo();
    addstuntlist();
    ShowView();
}

// Child widgets are deleted by the QWidget base destructor, which runs after frame_ and the other
// members are gone. A signal sent by a child at that point must not reach a lambda that captured
// `this`, so the links are dealt with here, while the members still exist.
TframFile::~TframFile() {
    kav::editors::framebase::DisconnectPartsFrom(*this);
}

// Creates all the blank pages first, so that each block below can fetch its page by its MediaPage
// value whatever the order of the blocks. The enum value is the stack index, here and in ShowView,
// so a new page needs both the enum and kPageCount changed together.
void TframFile::BuildPages(QWidget* parent) {
    for (int i = 0; i < kPageCount; ++i) {
        auto* page = new QWidget(parent);
        pages->addWidget(page);
    }
    {
        auto* row = new QVBoxLayout(pages->widget(static_cast<int>(MediaPage::Empty)));
        auto* label = Caption(pages->widget(0), "Please Add Files......");
        label->setObjectName("lblempty");
        row->addWidget(label);
    }
    {
        QWidget* page = pages->widget(static_cast<int>(MediaPage::Picture));
        auto* form = new QFormLayout(page);
        // Pictures get all three effects, while the GIF, video and stream boxes stop at two. That
        // is why ShowView and ShowVideoView limit the index for those boxes.
        cbEffection = EffectCombo(page, "cbEffection", 3);
        form->addRow(Caption(nullptr, "Display Effect"), cbEffection);
        // Starts empty: addstuntlist fills the style boxes, and ShowView fills the direction box
        // because its entries depend on the current item.
        cbStut = Combo(page, "cbStut");
        form->addRow(Caption(nullptr, "Display stunts"), cbStut);
        CbDirect = Combo(page, "CbDirect");
        form->addRow(Caption(nullptr, "Direction"), CbDirect);
        cbpicspeed = Combo(page, "cbpicspeed", Numbers(1, 16));
        form->addRow(Caption(nullptr, "Run Speed"), cbpicspeed);
        // The caption gives the unit as half a second, so the starting value 10 reads as 5 seconds
        // and the upper limit 5000 as 2500 seconds.
        SpEdtDelay = Spin(page, "SpEdtDelay", 1, 5000, 10);
        form->addRow(Caption(nullptr, "Hold time(0.5s)"), SpEdtDelay);
        chk_bmpupdate = Check(page, "chk_bmpupdate", N_("Auto update"));
        form->addRow(chk_bmpupdate);
    }
    {
        QWidget* page = pages->widget(static_cast<int>(MediaPage::Text));
        auto* form = new QFormLayout(page);
        cbtextStut = Combo(page, "cbtextStut");
        form->addRow(Caption(nullptr, "Display stunts"), cbtextStut);
        CbtextDirect = Combo(page, "CbtextDirect");
        form->addRow(Caption(nullptr, "Direction"), CbtextDirect);
        // Two boxes share the speed row, with 16 and 6 entries. ShowView makes one of them visible
        // according to continuousSpeed, and both report to SpeedChange.
        cbtextspeed = Combo(page, "cbtextspeed", Numbers(1, 16));
        cbtextspeed_conu = Combo(page, "cbtextspeed_conu", Numbers(1, 6));
        auto* speeds = new QHBoxLayout;
        speeds->addWidget(cbtextspeed);
        speeds->addWidget(cbtextspeed_conu);
        form->addRow(Caption(nullptr, "Run Speed"), speeds);
        SpEdttextdelay = Spin(page, "SpEdttextdelay", 1, 5000, 10);
        form->addRow(Caption(nullptr, "Hold time(0.5s)"), SpEdttextdelay);
        chk_txtupdate = Check(page, "chk_txtupdate", N_("Auto update"));
        form->addRow(chk_txtupdate);
    }
    {
        QWidget* page = pages->widget(static_cast<int>(MediaPage::Gif));
        auto* form = new QFormLayout(page);
        cbgifeffect = EffectCombo(page, "cbgifeffect", 2);
        form->addRow(Caption(nullptr, "Display Effect"), cbgifeffect);
        // "Auto" takes index 0, so here the index equals the number shown: "1" is at index 1 and
        // "10" at index 10. In the other speed boxes index 0 stands for "1".
        cbgifspeed = KeyedCombo(page, QStringLiteral("cbgifspeed"), {"Auto"});
        cbgifspeed->addItems(Numbers(1, 10));
        form->addRow(Caption(nullptr, "Run Speed"), cbgifspeed);
        SpgifEdtDelay = Spin(page, "SpgifEdtDelay", 1, 5000, 10);
        form->addRow(Caption(nullptr, "Hold time(0.5s)"), SpgifEdtDelay);
        lblgifsize = new QLabel(page);
        lblgifsize->setObjectName("lblgifsize");
        form->addRow(Caption(nullptr, "Resolution"), lblgifsize);
        lblgifcount = new QLabel(page);
        lblgifcount->setObjectName("lblgifcount");
        form->addRow(Caption(nullptr, "Frames"), lblgifcount);
    }
    {
        QWidget* page = pages->widget(static_cast<int>(MediaPage::Video));
        auto* form = new QFormLayout(page);
        cbEffection_video = EffectCombo(page, "cbEffection_video", 2);
        form->addRow(Caption(nullptr, "Display Effect"), cbEffection_video);
        // The name suggests the opposite of its sense: checked means that the enter style is used,
        // and ShowVideoView then enables the style and speed boxes.
        Chb_NoEffect = Check(page, "Chb_NoEffect", N_("Enter style"));
        cbvideoStut = Combo(page, "cbvideoStut");
        form->addRow(Chb_NoEffect, cbvideoStut);
        CbVideoDirect = Combo(page, "CbVideoDirect");
        form->addRow(Caption(nullptr, "Direction"), CbVideoDirect);
        cbvideo_speed = Combo(page, "cbvideo_speed", Numbers(1, 5));
        form->addRow(Caption(nullptr, "Run Speed"), cbvideo_speed);
        Edit2 = ReadOnly(page, "Edit2");
        form->addRow(Caption(nullptr, "Duration"), Edit2);
        Edit3 = ReadOnly(page, "Edit3");
        form->addRow(Caption(nullptr, "Resolution"), Edit3);
        chb_loopmedia = Check(page, "chb_loopmedia", N_("Loop Play"));
        form->addRow(chb_loopmedia);
        btnvideo3D = new QPushButton(QStringLiteral("3D"), page);
        btnvideo3D->setObjectName("btnvideo3D");
        form->addRow(btnvideo3D);
    }
    {
        QWidget* page = pages->widget(static_cast<int>(MediaPage::Stream));
        auto* form = new QFormLayout(page);
        edtName = new QLineEdit(page);
        edtName->setObjectName("edtName");
        form->addRow(Caption(nullptr, "Media Name"), edtName);
        cbmediaurleffect = EffectCombo(page, "cbmediaurleffect", 2);
        form->addRow(Caption(nullptr, "Display Effect"), cbmediaurleffect);
        dtp_durationurl = new QTimeEdit(page);
        dtp_durationurl->setObjectName("dtp_durationurl");
        // Under a right-to-left layout Qt lays a time edit's sections out in reverse; times read
        // left to right in every language. Set before the format is parsed.
        dtp_durationurl->setLayoutDirection(Qt::LeftToRight);
        dtp_durationurl->setDisplayFormat(QStringLiteral("HH:mm:ss"));
        kav::common::TakeTypedDigits(dtp_durationurl);
        form->addRow(Caption(nullptr, "Duration"), dtp_durationurl);
        Edit7 = ReadOnly(page, "Edit7");
        form->addRow(Caption(nullptr, "Resolution"), Edit7);
        // The third number is the starting value, so the volume stands at full until ShowVideoView
        // writes the real one.
        Edt_mediaurlvolue = Spin(page, "Edt_mediaurlvolue", 0, 100, 100);
        TkBar_Volumemediaurl = new QSlider(Qt::Horizontal, page);
        TkBar_Volumemediaurl->setObjectName("TkBar_Volumemediaurl");
        TkBar_Volumemediaurl->setRange(0, 100);
        auto* volume = new QHBoxLayout;
        volume->addWidget(Edt_mediaurlvolue);
        volume->addWidget(TkBar_Volumemediaurl, 1);
        form->addRow(Caption(nullptr, "Volume"), volume);
    }
    {
        QWidget* page = pages->widget(static_cast<int>(MediaPage::Browser));
        auto* row = new QVBoxLayout(page);
        lblbrowser = new QLabel(page);
        lblbrowser->setObjectName("lblbrowser");
        row->addWidget(lblbrowser);
    }
}

// Holds the controls below the page stack that belong to video playback. It is a separate panel,
// shown by videoPanel and not by the page index.
void TframFile::BuildVideoPanel(QWidget* parent) {
    auto* form = new QFormLayout(parent);
    TkBar_Video = new QSlider(Qt::Horizontal, parent);
    TkBar_Video->setObjectName("TkBar_Video");
    // The place in the video is kept on a fixed scale of 0 to 100, whatever its length, so the
    // range need not change from one file to the next.
    TkBar_Video->setRange(0, 100);
    Edit11 = ReadOnly(parent, "Edit11");
    Image2 = new QToolButton(parent);
    Image2->setObjectName("Image2");
    auto* position = new QHBoxLayout;
    position->addWidget(TkBar_Video, 1);
    position->addWidget(Edit11);
    position->addWidget(Image2);
    form->addRow(position);
    Edt_volue = Spin(parent, "Edt_volue", 0, 100, 100);
    TkBar_Volume = new QSlider(Qt::Horizontal, parent);
    TkBar_Volume->setObjectName("TkBar_Volume");
    TkBar_Volume->setRange(0, 100);
    auto* volume = new QHBoxLayout;
    volume->addWidget(Edt_volue);
    volume->addWidget(TkBar_Volume, 1);
    form->addRow(Caption(nullptr, "Volume"), volume);
    Chb_timerange = Check(parent, "Chb_timerange", N_("Time Cut"));
    dtp_starttime = new QTimeEdit(parent);
    dtp_starttime->setObjectName("dtp_starttime");
    dtp_endtime = new QTimeEdit(parent);
    dtp_endtime->setObjectName("dtp_endtime");
    for (QTimeEdit* edit : {dtp_starttime, dtp_endtime}) {
        edit->setLayoutDirection(Qt::LeftToRight);  // not mirrored, like every time edit
        edit->setDisplayFormat(QStringLiteral("H:mm:ss"));
        kav::common::TakeTypedDigits(edit);
    }
    auto* times = new QHBoxLayout;
    times->addWidget(dtp_starttime);
    times->addWidget(dtp_endtime);
    form->addRow(Chb_timerange, times);
    Chb_videocrop = Check(parent, "Chb_videocrop", N_("Picture Cut"));
    auto* crop = new QHBoxLayout;
    // valueChanged of these boxes is left unconnected. Changes leave them in two ways only, both
    // set up in ConnectVideo: onStep for a step and Enter for typed text.
    auto cropEdit = [&](const char* name) {
        auto* spin = new StepSpinBox(parent);
        spin->setObjectName(name);
        spin->setRange(0, 9999);  // at most 4 digits
        spin->setKeyboardTracking(false);
        crop->addWidget(spin);
        return spin;
    };
    edt_x = cropEdit("edt_x");
    edt_y = cropEdit("edt_y");
    edt_w = cropEdit("edt_w");
    edt_h = cropEdit("edt_h");
    form->addRow(Chb_videocrop, crop);
    // With keyboard tracking off, valueChanged waits until the typing is finished. Otherwise part
    // of a number could be applied as a speed, and the ShowView that follows would rewrite the box
    // between two digits.
    UpDown2 = Spin(parent, "UpDown2", kMinSpeedPercent, kMaxSpeedPercent, kNormalSpeedPercent);
    UpDown2->setSingleStep(kSpeedStep);
    UpDown2->setKeyboardTracking(false);
    Edit5 = ReadOnly(parent, "Edit5");
    Image3 = new QToolButton(parent);
    Image3->setObjectName("Image3");
    Image3->setText(QStringLiteral("1x"));
    auto* speed = new QHBoxLayout;
    speed->addWidget(UpDown2);
    speed->addWidget(Edit5);
    speed->addWidget(Image3);
    form->addRow(Caption(nullptr, "Speed"), speed);
}

// The gate between widget signals and frame_. Signals raised while a Show method writes to the
// widgets are dropped; without this, each setValue or setCurrentIndex could feed back into frame_
// and start another redraw. showing_ is down while the action runs, so an action may open a dialog
// whose result redraws the form, and ShowView still follows at the end.
void TframFile::Act(const std::function<void()>& action) {
    if (showing_) return;
    action();
    ShowView();
}

void TframFile::Connect() {
    lstboxPicText->onFiles = [this](const std::vector<std::filesystem::path>& files) {
        Act([&] { frame_.DropFiles(files); });
    };
    // Row -1 is reported when the list loses its current row, for instance on clear, and is no
    // choice by the user.
    connect(lstboxPicText, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0) Act([&] { frame_.lstboxPicTextClick(row); });
    });
    connect(lstboxPicText, &QListWidget::itemDoubleClicked, this,
            [this] { Act([&] { frame_.EditStream(); }); });
    // The tooltip belongs to the list as a whole, so it is set again for each row entered. With no
    // area, a row beyond the container or an element of another type the path stays empty, which
    // clears the previous row's text. Row numbers are used directly as indexes into ElementList.
    connect(lstboxPicText, &QListWidget::itemEntered, this, [this](QListWidgetItem* item) {
        const int row = lstboxPicText->row(item);
        const auto* area = frame_.Area();
        std::string path;
        if (area && row >= 0 && row < static_cast<int>(area->ElementList.size()))
            if (auto* media =
                    dynamic_cast<const kav::model::TMPicText*>(area->ElementList[row].element.get()))
                path = media->FRealFileName;
        lstboxPicText->setToolTip(Q(path));
    });
    // Takes a pointer to a MediaFrame method, so a button without arguments needs one line: the
    // click runs that method through Act and the form is redrawn.
    auto command = [this](QToolButton* button, void (MediaFrame::*call)()) {
        connect(button, &QToolButton::clicked, this, [this, call] { Act([&] { (frame_.*call)(); }); });
    };
    command(sbtnAdd, &MediaFrame::addfile_thread);
    command(sbtnvstream, &MediaFrame::sbtnvstreamClick);
    command(sbtnUp, &MediaFrame::sbtnUpClick);
    command(sbtnDown, &MediaFrame::sbtnDownClick);
    command(sbtnDel, &MediaFrame::sbtnDelClick);
    command(SbtnSamest, &MediaFrame::SbtnSamestClick);
    command(Sbtnstop, &MediaFrame::SbtnstopClick);
    command(Sbtnpause, &MediaFrame::SbtnpauseClick);
    // The same pattern for combos. Index -1 means that nothing is chosen, as after a clear, and
    // must not reach frame_ as a value.
    auto onIndex = [this](QComboBox* box, void (MediaFrame::*call)(int)) {
        connect(box, &QComboBox::currentIndexChanged, this, [this, call](int index) {
            if (index >= 0) Act([&] { (frame_.*call)(index); });
        });
    };
    // The three style boxes share one handler, and only the index is passed, not which box sent
    // it. This works because a user can reach the box of the visible page only. The direction and
    // speed boxes below follow the same scheme.
    for (QComboBox* box : {cbStut, cbtextStut, cbvideoStut})
        onIndex(box, &MediaFrame::StuntChange);
    for (QComboBox* box : {CbDirect, CbtextDirect, CbVideoDirect})
        onIndex(box, &MediaFrame::DirectionChange);
    for (QComboBox* box : {cbpicspeed, cbtextspeed, cbtextspeed_conu, cbvideo_speed})
        onIndex(box, &MediaFrame::SpeedChange);
    onIndex(cbEffection, &MediaFrame::EffectChange);
    onIndex(cbgifeffect, &MediaFrame::GifEffectChange);
    onIndex(cbgifspeed, &MediaFrame::GifSpeedChange);
    onIndex(ComboBox_backmode, &MediaFrame::BkShowModeChange);
    onIndex(cmbbkpicShowMode, &MediaFrame::BkPicShowModeChange);
    // Keyboard tracking is left on here, so typing 25 into an emptied box reports 2 and then 25.
    for (QSpinBox* spin : {SpEdtDelay, SpEdttextdelay, SpgifEdtDelay})
        connect(spin, &QSpinBox::valueChanged, this,
                [this](int value) { Act([&] { frame_.DelayChange(value); }); });
    for (QCheckBox* box : {chk_bmpupdate, chk_txtupdate})
        connect(box, &QCheckBox::toggled, this,
                [this](bool on) { Act([&] { frame_.AutoUpdateChange(on); }); });
    for (QToolButton* button : {Txt_sbtnB, Txt_sbtnI, Txt_sbtnU})
        connect(button, &QToolButton::clicked, this, [this] {
            Act([&] {
                frame_.TextStyleChange(Txt_sbtnB->isChecked(), Txt_sbtnI->isChecked(),
                                       Txt_sbtnU->isChecked());
            });
        });
    // The position in the array is the alignment value: 0 left, 1 centre, 2 right, as ShowView
    // reads it. The buttons form no exclusive group; after centre is pressed, ShowView compares
    // align with each number and leaves only that one down.
    const std::array<QToolButton*, 3> aligns{Txt_btnleft, Txt_btnCenter, Txt_btnRight};
    for (int i = 0; i < 3; ++i)
        connect(aligns[static_cast<size_t>(i)], &QToolButton::clicked, this,
                [this, i] { Act([&] { frame_.AlignChange(i); }); });
    // Sends family, size and colour together, reading the first two from the widgets. A size typed
    // but not yet confirmed with Enter therefore goes along when the family or the colour changes.
    // The colour comes from the caller, since the button only paints it.
    auto fontChange = [this](int32_t colour) {
        Act([&] {
            frame_.FontChange(sbtnTextfontname->currentText().toStdString(),
                              sbtnTextfontsize->text().toStdString(), colour);
        });
    };
    connect(sbtnTextfontname, &QComboBox::currentIndexChanged, this,
            [this, fontChange] { fontChange(frame_.View().fontColor); });
    connect(sbtnTextfontsize, &QLineEdit::returnPressed, this,
            [this, fontChange] { fontChange(frame_.View().fontColor); });
    // A cancelled colour dialog returns an invalid colour, and nothing is changed then. The view
    // stores colours in BGR order, hence the conversion on the way in and on the way out.
    connect(sbtnTextcolor, &QPushButton::clicked, this, [this, fontChange] {
        const QColor colour = QColorDialog::getColor(FromBgr(frame_.View().fontColor), this);
        if (colour.isValid()) fontChange(ToBgr(colour));
    });
    connect(chk_filebksetup, &QCheckBox::toggled, this,
            [this](bool on) { Act([&] { frame_.BackgroundCheck(on); }); });
    connect(btnSelBackPic, &QPushButton::clicked, this, [this] { Act([&] { frame_.BkPicButton(); }); });
    // The dialog runs before Act is entered, so cancelling it causes neither a call to frame_ nor
    // a redraw.
    connect(sbtnBackColor, &QPushButton::clicked, this, [this] {
        const QColor colour = QColorDialog::getColor(FromBgr(frame_.View().bkColor), this);
        if (colour.isValid()) Act([&] { frame_.BkColorChange(ToBgr(colour)); });
    });
}

void TframFile::ConnectVideo() {
    auto onIndex = [this](QComboBox* box, void (MediaFrame::*call)(int)) {
        connect(box, &QComboBox::currentIndexChanged, this, [this, call](int index) {
            if (index >= 0) Act([&] { (frame_.*call)(index); });
        });
    };
    // The video and stream pages share one effect, so both boxes report to the same method, and
    // ShowVideoView writes the same value to both.
    onIndex(cbEffection_video, &MediaFrame::VideoEffectChange);
    onIndex(cbmediaurleffect, &MediaFrame::VideoEffectChange);
    connect(Chb_NoEffect, &QCheckBox::toggled, this,
            [this](bool on) { Act([&] { frame_.UseEffectChange(on); }); });
    connect(chb_loopmedia, &QCheckBox::toggled, this,
            [this](bool on) { Act([&] { frame_.LoopChange(on); }); });
    connect(btnvideo3D, &QPushButton::clicked, this, [this] { Act([&] { frame_.btnvideo3DClick(); }); });
    // The spin box reports each change of its value, while the slider reports once when the handle
    // is let go, so a drag does not redraw the form at each point it passes.
    for (QSpinBox* spin : {Edt_volue, Edt_mediaurlvolue})
        connect(spin, &QSpinBox::valueChanged, this,
                [this](int value) { Act([&] { frame_.VolumeChange(value); }); });
    for (QSlider* bar : {TkBar_Volume, TkBar_Volumemediaurl})
        connect(bar, &QSlider::sliderReleased, this,
                [this, bar] { Act([&] { frame_.VolumeChange(bar->value()); }); });
    // Sends both times along with the switch, so that turning the cut on starts from what the two
    // edits show at that moment.
    connect(Chb_timerange, &QCheckBox::toggled, this, [this](bool on) {
        Act([&] { frame_.TimeCutClick(on, Seconds(dtp_starttime->time()), Seconds(dtp_endtime->time())); });
    });
    // editingFinished comes with Enter or when the edit loses focus, so a half-typed time is
    // neither applied nor overwritten by a redraw.
    connect(dtp_starttime, &QTimeEdit::editingFinished, this,
            [this] { Act([&] { frame_.StartTimeChange(Seconds(dtp_starttime->time())); }); });
    connect(dtp_endtime, &QTimeEdit::editingFinished, this,
            [this] { Act([&] { frame_.EndTimeChange(Seconds(dtp_endtime->time())); }); });
    connect(Chb_videocrop, &QCheckBox::toggled, this,
            [this](bool on) { Act([&] { frame_.CropClick(on); }); });
    const std::array<std::pair<StepSpinBox*, CropEdge>, 4> edges{{{edt_x, CropEdge::Left},
                                                                  {edt_y, CropEdge::Top},
                                                                  {edt_w, CropEdge::Width},
                                                                  {edt_h, CropEdge::Height}}};
    // The init captures `spin = spin` and `edge = edge` copy the pair into the lambdas, since
    // structured bindings could not be captured directly before C++20. The copies also stay valid
    // after the local array is gone.
    for (const auto& [spin, edge] : edges) {
        // The up-down steps; typing counts only with Enter.
        spin->onStep = [this, edge = edge](int value) { Act([&] { frame_.CropUpDown(edge, value); }); };
        // QSpinBox owns an inner line edit, and findChild fetches it to get at its returnPressed.
        // The text goes to frame_ unparsed, without any prefix or suffix, so the reading of it is
        // done in CropEnterKey.
        connect(spin->findChild<QLineEdit*>(), &QLineEdit::returnPressed, this,
                [this, spin = spin, edge = edge] {
                    Act([&] { frame_.CropEnterKey(edge, spin->cleanText().toStdString()); });
                });
    }
    connect(UpDown2, &QSpinBox::valueChanged, this,
            [this](int value) { Act([&] { frame_.SpeedUpDown(value); }); });
    connect(Image3, &QToolButton::clicked, this, [this] { Act([&] { frame_.NormalSpeedClick(); }); });
    connect(Image2, &QToolButton::clicked, this, [this] { Act([&] { frame_.ToggleTimeShown(); }); });
    // Press and release are told separately, and only the release carries a position: dragging
    // from 20 to 60 calls PositionPressed and then PositionReleased(60), with no seek for the
    // points between.
    connect(TkBar_Video, &QSlider::sliderPressed, this, [this] { Act([&] { frame_.PositionPressed(); }); });
    connect(TkBar_Video, &QSlider::sliderReleased, this,
            [this] { Act([&] { frame_.PositionReleased(TkBar_Video->value()); }); });
    // textEdited comes from the user's typing only, not from setText, so the redraw does not raise
    // it.
    connect(edtName, &QLineEdit::textEdited, this,
            [this](const QString& text) { Act([&] { frame_.MediaNameChange(text.toStdString()); }); });
    // timeChanged also fires when ShowVideoView sets the time; showing_ is what keeps that from
    // coming back as an edit.
    connect(dtp_durationurl, &QTimeEdit::timeChanged, this,
            [this](const QTime& time) { Act([&] { frame_.UrlDurationChange(Seconds(time)); }); });
}

// Filling the boxes resets their selection to the first entry, so a ShowView must follow, as in
// the constructor and in translate. The flag is lowered outright at the end and not restored, so
// this must not be called from inside a Show method.
void TframFile::addstuntlist() {
    showing_ = true;
    SetItems(cbStut, frame_.PictureStunts());
    SetItems(cbvideoStut, frame_.VideoStunts());
    SetItems(cbtextStut, frame_.TextStunts());
    kav::editors::celltable::AdjustComboDrop(cbStut);
    showing_ = false;
}

// ShowView comes last for two reasons: addstuntlist has just reset the style selection, and texts
// such as the direction names and the "Progress" or "Rest" caption are written only there.
void TframFile::translate(int32_t n) {
    base_->translate(n);
    kav::editors::framebase::RetranslateKeys(this);
    addstuntlist();
    ShowView();
}

// Switches the form to another area. A null area is allowed and is treated as the picture and text
// kind; base_ and frame_ both receive the null and the same kind.
void TframFile::addcontent(kav::model::TElementContainer* area, std::string parentPlay, int32_t childIndex,
                           int32_t index) {
    const MediaAreaKind kind = area ? MediaAreaKindOf(area->ElementType()) : MediaAreaKind::PicAndText;
    base_->addcontent(area, std::string(MediaAreaType(kind)), std::move(parentPlay), childIndex, index);
    frame_.addcontent(area, kind);
    ShowView();
}

void TframFile::OnPreviewProgress(int64_t position, int64_t duration) {
    frame_.OnPreviewProgress(position, duration);
    // Only the place: a time cut or picture cut being typed meanwhile stays as typed.
    ShowProgress();
}

// The progress dialog is made on the first call and destroyed once `done` reaches `total`. For
// three files, 1 of 3 creates it and 3 of 3 removes it. An import must therefore end with such a
// call, or the dialog stays; a total of 0 closes it at once.
void TframFile::ImportProgress(int done, int total) {
    if (!progress_) {
        // QString() as the button text leaves the dialog without a cancel button, so the import
        // cannot be stopped from here.
        progress_ = std::make_unique<QProgressDialog>(Q(_("Add Files")), QString(), 0, total, this);
        progress_->setWindowModality(Qt::WindowModal);
        // Imports expected to take less than 300 ms show no dialog, which avoids a brief flash.
        progress_->setMinimumDuration(300);
    }
    progress_->setMaximum(total);
    progress_->setValue(done);
    if (done >= total) {
        progress_.reset();
        return;
    }
    // The import runs on the GUI thread, so without this the dialog would not be painted until the
    // end. Window modality keeps the user from editing this window while events are handled.
    QApplication::processEvents();
}

// The value returned by exec is not used. The dialog gets this form's handle, and its answer is
// expected as the kMsgMediaUrlResult message bound in the constructor, so the form has to stay
// alive while the dialog runs. Without a languageId function the language is 0.
void TframFile::OpenStreamDialog(const StreamDialogRequest& request) {
    kav::editors::mediadialogs::MediaUrlDialog logic(wiring_.streamProbe);
    logic.ed_apphn = Handle();
    logic.ed_editmode = request.editMode;
    logic.ed_language_id = wiring_.languageId ? wiring_.languageId() : 0;
    logic.ed_element_index = request.elementIndex;
    logic.ed_Name = request.name;
    logic.ed_urlName = request.url;
    logic.ed_length = request.length;
    kav::editors::mediadialogs::TFrm_editmeidaurl dialog(prompter_, std::move(logic), window());
    if (QWidget* main = window()) {
        // The size must be settled before centring, or width() and height() would give the default
        // size. For a main window at x 100 and 1000 wide, a dialog 400 wide is placed at 100 + 600
        // / 2 = 400.
        dialog.adjustSize();
        dialog.move(main->x() + (main->width() - dialog.width()) / 2,
                    main->y() + (main->height() - dialog.height()) / 2);
    }
    dialog.exec();
}

// The dialog starts from a copy of the settings. As with the stream dialog, the handle is the way
// back, here for kMsgStereo3dSet.
void TframFile::OpenStereoDialog(const T3DinforMsg& info) {
    kav::editors::mediadialogs::StereoDialog logic;
    logic.vhandle = Handle();
    logic.settings = info;
    kav::editors::mediadialogs::TFrmStereoscopic dialog(logic, this);
    dialog.exec();
}

// Writes the whole view to the widgets, hidden pages included, so no page shows old values when it
// comes up. Values are shared between pages and may lie outside a hidden box's list: speed 12
// leaves the GIF box, with indexes 0 to 10, without a selection. The stored value is unaffected,
// because showing_ blocks the signal.
void TframFile::ShowView() {
    const MediaFrameView& v = frame_.View();
    showing_ = true;
    // The list is rebuilt on each redraw, so row numbers match the positions in v.names. Pointers
    // to list items must not be kept across a call.
    lstboxPicText->clear();
    for (const std::string& name : v.names)
        lstboxPicText->addItem(Q(name));
    // A selected value of -1 leaves the list with no current row; the background controls below
    // are hidden in that case.
    lstboxPicText->setCurrentRow(v.selected);
    lstboxPicText->setEnabled(v.listEnabled);
    sbtnvstream->setVisible(v.streamButton);
    sbtnUp->setEnabled(v.upEnabled);
    sbtnDown->setEnabled(v.downEnabled);
    sbtnDel->setEnabled(v.deleteEnabled);
    SbtnSamest->setEnabled(v.sameEnabled);
    Sbtnstop->setVisible(v.stopPause);
    Sbtnpause->setVisible(v.stopPause);
    pages->setCurrentIndex(static_cast<int>(v.page));
    textTools->setVisible(v.textTools);
    // The enter style and direction of the page shown.
    QComboBox* stunt = v.page == MediaPage::Text    ? cbtextStut
                       : v.page == MediaPage::Video ? cbvideoStut
                                                    : cbStut;
    QComboBox* direction = v.page == MediaPage::Text    ? CbtextDirect
                           : v.page == MediaPage::Video ? CbVideoDirect
                                                        : CbDirect;
    stunt->setCurrentIndex(v.stunt);
    // The available directions depend on the chosen style, so the list is refilled each time. The
    // index is set after the fill, because the fill resets it.
    SetItems(direction, v.directions);
    direction->setCurrentIndex(v.direction);
    direction->setEnabled(v.directionEnabled);
    cbEffection->setCurrentIndex(v.effect);
    cbEffection->setEnabled(v.effectEnabled);
    cbpicspeed->setCurrentIndex(v.speed);
    SpEdtDelay->setValue(v.interval);
    chk_bmpupdate->setChecked(v.autoUpdate);
    // Exactly one of the two text speed boxes is visible, and only that one gets the index. The
    // shorter box has six entries, so a value meant for the longer one might not fit.
    cbtextspeed->setVisible(!v.continuousSpeed);
    cbtextspeed_conu->setVisible(v.continuousSpeed);
    (v.continuousSpeed ? cbtextspeed_conu : cbtextspeed)->setCurrentIndex(v.speed);
    SpEdttextdelay->setValue(v.interval);
    SpEdttextdelay->setEnabled(v.holdEnabled);
    chk_txtupdate->setChecked(v.autoUpdate);
    Txt_sbtnB->setChecked(v.bold);
    Txt_sbtnI->setChecked(v.italic);
    Txt_sbtnU->setChecked(v.underline);
    Txt_btnleft->setChecked(v.align == 0);
    Txt_btnCenter->setChecked(v.align == 1);
    Txt_btnRight->setChecked(v.align == 2);
    // The family shown may not be installed ("Tahoma", the stand-in for a missing font, on most Linux
    // systems): the box still names it, rather than keeping the family it showed before, which the
    // next change of size or colour would copy into the item.
    if (sbtnTextfontname->findText(Q(v.fontName)) < 0) sbtnTextfontname->addItem(Q(v.fontName));
    // On a combo that is not editable, setCurrentText only selects an entry that exists, so the
    // missing family has to be added first.
    sbtnTextfontname->setCurrentText(Q(v.fontName));
    sbtnTextfontsize->setText(QString::number(v.fontSize));
    PaintBgr(sbtnTextcolor, v.fontColor);
    // The box has two entries, so effect 2, "Cut", is shown as index 1, "Aspect". This changes
    // only what is shown and not the stored effect.
    cbgifeffect->setCurrentIndex(std::min(v.effect, 1));
    cbgifspeed->setCurrentIndex(v.speed);
    cbgifspeed->setEnabled(v.gifSpeedEnabled);
    SpgifEdtDelay->setValue(v.interval);
    SpgifEdtDelay->setEnabled(v.holdEnabled);
    lblgifsize->setText(Q(v.gifSize));
    lblgifcount->setText(QString::number(v.gifCount));
    lblbrowser->setText(QStringLiteral("%1, %2, %3 x %4").arg(v.iex).arg(v.iey).arg(v.iew).arg(v.ieh));
    const bool selected = v.selected >= 0;
    chk_filebksetup->setVisible(selected);
    chk_filebksetup->setChecked(v.background);
    backgroundBlock->setVisible(selected);
    backgroundBlock->setEnabled(v.bkEnabled);
    ComboBox_backmode->setCurrentIndex(v.bkShowMode);
    cmbbkpicShowMode->setCurrentIndex(v.bkPicShowMode);
    cmbbkpicShowMode->setVisible(v.bkShowMode == 1);
    btnSelBackPic->setVisible(v.bkShowMode == 1);
    PaintBgr(sbtnBackColor, v.bkColor);
    showing_ = false;
    // Called after showing_ is lowered, because ShowVideoView raises and lowers the flag itself.
    // If it were called in the middle of the writes above, the rest of them would run unguarded.
    ShowVideoView();
}

// The second half of the redraw, for the values shared by the video panel and the video and stream
// pages. It lowers showing_ at the end whatever it was before, so it must not be nested in another
// guarded block.
void TframFile::ShowVideoView() {
    const MediaFrameView& view = frame_.View();
    const VideoView& v = view.video;
    showing_ = true;
    Panel3->setVisible(view.videoPanel);
    cbEffection_video->setCurrentIndex(std::min(v.effect, 1));
    Chb_NoEffect->setChecked(v.useEffect);
    cbvideoStut->setEnabled(v.useEffect);
    cbvideo_speed->setEnabled(v.useEffect);
    // Limits the index to the five entries of the box: a stored 9 is shown as index 4, which reads
    // "5".
    cbvideo_speed->setCurrentIndex(std::clamp(v.speed, 0, 4));
    Edit2->setText(Q(v.duration));
    Edit3->setText(Q(v.resolution));
    chb_loopmedia->setChecked(v.loop);
    // ShowProgress restores the flag it finds, so showing_ is still up for the writes that follow.
    ShowProgress();
    Image2->setText(Q(_(v.elapsed ? "Progress" : N_("Rest"))));
    Edt_volue->setValue(v.volume);
    TkBar_Volume->setValue(v.volume);
    Chb_timerange->setChecked(v.timeCut);
    dtp_starttime->setEnabled(v.timeCut);
    dtp_endtime->setEnabled(v.timeCut);
    dtp_starttime->setTime(TimeOf(v.start));
    dtp_endtime->setTime(TimeOf(v.end));
    Chb_videocrop->setChecked(v.crop);
    // setValue does not go through stepBy, so writing the rectangle here does not fire onStep.
    const std::array<std::pair<StepSpinBox*, int>, 4> crop{
        {{edt_x, v.cropRect.x}, {edt_y, v.cropRect.y}, {edt_w, v.cropRect.w}, {edt_h, v.cropRect.h}}};
    for (const auto& [spin, value] : crop) {
        spin->setValue(value);
        spin->setEnabled(v.crop);
    }
    UpDown2->setValue(v.speedPercent);
    Edit5->setText(Q(v.speedLabel));
    // setText moves the cursor to the end. Since each typed letter causes a redraw, writing the
    // same text again would throw the cursor out of the middle of the name.
    if (edtName->text() != Q(v.mediaName)) edtName->setText(Q(v.mediaName));
    cbmediaurleffect->setCurrentIndex(std::min(v.effect, 1));
    dtp_durationurl->setTime(TimeOf(v.urlDuration));
    dtp_durationurl->setEnabled(v.urlDurationEnabled);
    Edit7->setText(Q(v.resolution));
    Edt_mediaurlvolue->setValue(v.volume);
    showing_ = false;
}

// Called both from inside ShowVideoView and directly from OnPreviewProgress. Saving the old flag
// serves both: the outer guard stays up in the first case, and input is let through again in the
// second.
void TframFile::ShowProgress() {
    const VideoView& v = frame_.View().video;
    const bool nested = showing_;
    showing_ = true;
    TkBar_Video->setValue(v.position);
    Edit11->setText(Q(v.time));
    showing_ = nested;
}

}  // namespace kav::editors::mediaframe
