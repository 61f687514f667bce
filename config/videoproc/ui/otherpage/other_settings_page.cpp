/*
 * Builds the "Other setting" page in code and ties its controls to two presenters, other_ for the
 * device settings and logo_ for the boot logo. A user's change goes to a presenter, and ShowView
 * or ShowLogo then copies the presenter's state back into the controls. While they do so filling_
 * is set, so the lists' own change signals are not taken for user input. Captions are registered
 * in texts_ and filled in when the page is shown. Sync follows the connected device and what is
 * allowed at the moment.
 */
#include "config/videoproc/ui/otherpage/other_settings_page.h"

#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPixmap>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "common/menubutton/menu_button.h"
#include "config/model/common/shared_data.h"
#include "config/videoproc/ui/widgets/file_dialog_folder.h"
#include "config/videoproc/ui/widgets/page_sync.h"
#include "config/videoproc/ui/widgets/scrolling_body.h"

namespace kav::vp {
namespace {

// The largest preview the page has room for; ShowLogo clamps each model's logo size to these two
// values.
constexpr int kPreviewWidth = 240;
constexpr int kPreviewHeight = 120;

// Hands back the widget with its own type, so it can be created, named and assigned in one
// expression.
template <typename W>
W* Named(W* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

}  // namespace

// env is copied into each presenter because both need one. The controls are made first with empty
// texts, and the sync object comes last.
TQIVOtherPage::TQIVOtherPage(TQIVPageEnvironment env, std::function<TQIVOtherEnabled()> enabled,
                             QWidget* parent)
    : QWidget(parent), other_(env), logo_(env), enabled_(std::move(enabled)) {
    setObjectName(QStringLiteral("rztbsht_Other"));
    // The groups scroll when the console is lower than they are.
    QWidget* content = ScrollingBody(this);
    auto* root = new QVBoxLayout(content);

    grp_Other = Named(new QGroupBox(content), "grp_Other");
    texts_.Add(win::N_("Other setting"), [this](const QString& t) { grp_Other->setTitle(t); });
    auto* grid = new QGridLayout(grp_Other);
    struct ListRow {
        // Points at the page's own member, so the loop below can store the new list there.
        QComboBox** list;
        const char* name;
        std::span<const char* const> items;
        TQIVOtherSetting setting;
        const char* caption;
    };
    const ListRow lists[] = {
        {&cbb_Other_Language, "cbb_Other_Language", kQIVLanguageItems, TQIVOtherSetting::Language,
         "Language"},
        {&cbb_Other_SwitchEffect, "cbb_Other_SwitchEffect", kQIVSwitchEffectItems,
         TQIVOtherSetting::SwitchEffect, "Switch mode"},
        {&cbb_Other_PreMonitor, "cbb_Other_PreMonitor", kQIVPreMonitorItems, TQIVOtherSetting::PreMonitor,
         "Monitor output"},
        {&cbb_Other_DVIOutput, "cbb_Other_DVIOutput", kQIVSendCardTypeItems, TQIVOtherSetting::SendCardType,
         "Send card type"},
        {&cbb_Other_Output_Status, "cbb_Other_Output_Status", kQIVOutputStatusItems,
         TQIVOtherSetting::OutputStatus, "Output"},
    };
    for (const ListRow& row : lists) {
        *row.list = AddList(grp_Other, row.name, row.items, row.setting);
        // Comes after the assignment, because the row needs the finished control to find its
        // parent and to remember it beside its caption.
        AddRow(grid, row.caption, *row.list);
    }
    rzbtbtn_Other_Factory = AddButton(grp_Other, "rzbtbtn_Other_Factory", "Reset");
    connect(rzbtbtn_Other_Factory, &QPushButton::clicked, this,
            [this] { other_.Press(TQIVOtherSetting::FactoryReset); });
    AddRow(grid, "Factory settings", rzbtbtn_Other_Factory);
    btn_Other_Testpattern = Named(new kav::common::MenuButton(grp_Other), "btn_Other_Testpattern");
    btn_Other_Testpattern->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    texts_.Add(win::N_("Test pattern"), [this](const QString& t) { btn_Other_Testpattern->setText(t); });
    auto* patterns = Named(new QMenu(btn_Other_Testpattern), "advpmn_Other_Testpattern");
    for (std::size_t n = 0; n < kQIVTestPatternItems.size(); ++n) {
        // The action's place in the menu is also the pattern number sent, and ShowView hides
        // actions by the same index, so the order of kQIVTestPatternItems must be kept.
        QAction* item = patterns->addAction(
            QString(), this, [this, n] { other_.SendSet_Testpattern(0, static_cast<int>(n)); });
        texts_.Add(kQIVTestPatternItems[n], [item](const QString& t) { item->setText(t); });
    }
    btn_Other_Testpattern->setMenu(patterns);
    AddRow(grid, "Test pattern", btn_Other_Testpattern);
    root->addWidget(grp_Other);

    grp_LOGO = Named(new QGroupBox(content), "grp_LOGO");
    texts_.Add(win::N_("Boot LOGO"), [this](const QString& t) { grp_LOGO->setTitle(t); });
    auto* logo = new QVBoxLayout(grp_LOGO);
    cbb_Other_LOGOType = Named(new QComboBox(grp_LOGO), "cbb_Other_LOGOType");
    for (std::size_t i = 0; i < kQIVBootLogoTypeItems.size(); ++i) {
        // An empty item holds the place that setItemText fills later; its index is the logo type
        // stored in the record.
        cbb_Other_LOGOType->addItem(QString());
        texts_.Add(kQIVBootLogoTypeItems[i],
                   [this, i](const QString& t) { cbb_Other_LOGOType->setItemText(static_cast<int>(i), t); });
    }
    // Connected only after the items are in: the first item added to an empty list makes itself
    // current, and that must not reach the presenter as a choice.
    connect(cbb_Other_LOGOType, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (filling_) return;
        logo_.TypeChanged(index);
        ShowLogo();
    });
    logo->addWidget(cbb_Other_LOGOType);
    pnl_Other_LOGO_File = Named(new QWidget(grp_LOGO), "pnl_Other_LOGO_File");
    auto* file = new QHBoxLayout(pnl_Other_LOGO_File);
    file->setContentsMargins(0, 0, 0, 0);
    edt_Other_LOGO_File = Named(new QLineEdit(pnl_Other_LOGO_File), "edt_Other_LOGO_File");
    // The path can change only through the open dialog, whose result the presenter checks.
    edt_Other_LOGO_File->setReadOnly(true);
    file->addWidget(edt_Other_LOGO_File, 1);
    rzbtbtn_Other_LOGO_Open = AddButton(pnl_Other_LOGO_File, "rzbtbtn_Other_LOGO_Open", "Open file");
    connect(rzbtbtn_Other_LOGO_Open, &QPushButton::clicked, this, [this] { OpenLogoFile(); });
    file->addWidget(rzbtbtn_Other_LOGO_Open);
    logo->addWidget(pnl_Other_LOGO_File);
    lbl_Other_LOGO_Prompt = Named(new QLabel(grp_LOGO), "lbl_Other_LOGO_Prompt");
    logo->addWidget(lbl_Other_LOGO_Prompt);
    img_Other_LOGO = Named(new QLabel(grp_LOGO), "img_Other_LOGO");
    // A first size only; ShowLogo sets it again from the model's logo.
    img_Other_LOGO->setFixedSize(kPreviewWidth, kPreviewHeight);
    img_Other_LOGO->setAlignment(Qt::AlignCenter);
    img_Other_LOGO->setStyleSheet(QStringLiteral("background-color: black"));
    logo->addWidget(img_Other_LOGO, 0, Qt::AlignHCenter);
    rzbtbtn_Other_LOGO_Send = AddButton(grp_LOGO, "rzbtbtn_Other_LOGO_Send", "Send");
    connect(rzbtbtn_Other_LOGO_Send, &QPushButton::clicked, this, [this] { logo_.Send(); });
    logo->addWidget(rzbtbtn_Other_LOGO_Send);
    root->addWidget(grp_LOGO);

    // Takes up the spare height, so the groups stay together at the top.
    root->addStretch();

    // Sync uses nearly all the controls made above, so it is hooked up after they exist.
    new TQIVPageSync(this, [this] { Sync(); });
}

// Makes a list with one empty, translatable item per entry, so the item index is the value given
// to ChooseItem. The page's lists share this handler and differ only in the captured setting.
QComboBox* TQIVOtherPage::AddList(QWidget* parent, const char* name, std::span<const char* const> items,
                                  TQIVOtherSetting setting) {
    auto* list = Named(new QComboBox(parent), name);
    for (std::size_t i = 0; i < items.size(); ++i) {
        list->addItem(QString());
        texts_.Add(items[i], [list, i](const QString& t) { list->setItemText(static_cast<int>(i), t); });
    }
    // As with the logo type, connected after filling so that adding items does not count as a
    // choice.
    connect(list, &QComboBox::currentIndexChanged, this, [this, setting](int index) {
        if (filling_) return;
        other_.ChooseItem(setting, index);
        // Shows what the presenter now holds: if that is not the item picked, the list goes back,
        // and rows that depend on the choice follow.
        ShowView();
    });
    return list;
}

// Puts a caption and its control on a new grid row and remembers the pair, so that SetRowVisible
// can hide them together.
void TQIVOtherPage::AddRow(QGridLayout* grid, const char* caption, QWidget* control) {
    auto* label = new QLabel(control->parentWidget());
    texts_.Add(caption, [label](const QString& t) { label->setText(t); });
    // Read once, before anything is added: the label already raises the row count, and a second
    // call would put the control one row lower.
    const int r = grid->rowCount();
    grid->addWidget(label, r, 0);
    grid->addWidget(control, r, 1);
    rows_.emplace_back(control, label);
}

// Hiding the control alone would leave its caption standing. A control that was not added through
// AddRow is left as it is.
void TQIVOtherPage::SetRowVisible(QWidget* control, bool visible) {
    for (const auto& [c, label] : rows_) {
        if (c != control) continue;
        c->setVisible(visible);
        label->setVisible(visible);
    }
}

// Only makes and names the button; the caller connects its click.
QPushButton* TQIVOtherPage::AddButton(QWidget* parent, const char* name, const char* text) {
    auto* button = Named(new QPushButton(parent), name);
    texts_.Add(text, [button](const QString& t) { button->setText(t); });
    return button;
}

// Copies the presenter's values into the lists, then shows only what the model's shape allows.
// filling_ has to be set before the first setCurrentIndex, or each changed list would send its
// value back as a new choice.
void TQIVOtherPage::ShowView() {
    filling_ = true;
    const TQIVOtherView& v = other_.view();
    const std::pair<QComboBox*, int> lists[] = {{cbb_Other_Language, v.language},
                                                {cbb_Other_SwitchEffect, v.switchEffect},
                                                {cbb_Other_PreMonitor, v.preMonitor},
                                                {cbb_Other_DVIOutput, v.sendCardType},
                                                {cbb_Other_Output_Status, v.outputStatus}};
    for (const auto& [list, item] : lists)
        list->setCurrentIndex(item);
    const TQIVOtherShape& shape = v.shape;
    SetRowVisible(cbb_Other_Language, shape.language);
    SetRowVisible(cbb_Other_SwitchEffect, shape.switchEffect);
    SetRowVisible(cbb_Other_PreMonitor, shape.preMonitor);
    SetRowVisible(cbb_Other_DVIOutput, shape.sendCardType);
    grp_LOGO->setVisible(shape.logo);
    const QList<QAction*> patterns = btn_Other_Testpattern->menu()->actions();
    // testPatterns is the highest index shown, not a count: with 3, the actions 0 to 3 are
    // visible, four in all.
    for (int n = 0; n < patterns.size(); ++n)
        patterns[n]->setVisible(n <= shape.testPatterns);
    filling_ = false;
}

// Redraws the logo group from logo_.view(), with filling_ set because changing the type list would
// otherwise call TypeChanged, which drops the preview.
void TQIVOtherPage::ShowLogo() {
    filling_ = true;
    const TQIVBootLogoView& v = logo_.view();
    cbb_Other_LOGOType->setCurrentIndex(v.type);
    pnl_Other_LOGO_File->setVisible(v.fileVisible);
    edt_Other_LOGO_File->setText(QString::fromStdString(v.file));
    lbl_Other_LOGO_Prompt->setText(QString::fromStdString(v.prompt));
    // The model's logo at its preview scale, within the page's width.
    const int boxW = std::clamp(v.previewWidth, 1, kPreviewWidth);
    const int boxH = std::clamp(v.previewHeight, 1, kPreviewHeight);
    img_Other_LOGO->setFixedSize(boxW, boxH);
    // The converted logo, stretched to the smaller of the preview's and the logo's size.
    if (v.preview.isNull()) {
        // Without a picture only the label's black background is left.
        img_Other_LOGO->clear();
    } else {
        // A 480 x 240 logo in a 240 x 120 box is scaled down to fill it, while one 100 wide stays
        // 100 wide and is centred.
        const int w = std::min(boxW, v.preview.width());
        const int h = std::min(boxH, v.preview.height());
        img_Other_LOGO->setPixmap(QPixmap::fromImage(v.preview.scaled(w, h)));
    }
    filling_ = false;
}

void TQIVOtherPage::OpenLogoFile() {
    const QString folder =
        QString::fromStdString(ExistingFolderOr(cfg::SharedData().Paths.ProgramFolder / "Logo",
                                                cfg::SharedData().Paths.ProgramFolder)
                                   .string());
    // The dialog's patterns are parted by spaces; "*.bmp;*.png" would be one pattern that no file matches.
    const QString file = QFileDialog::getOpenFileName(this, QString(), folder,
                                                      QStringLiteral("Pictures (*.bmp *.jpg *.jpeg *.png)"));
    // An empty name means the dialog was cancelled, and the earlier choice stays.
    if (file.isEmpty()) return;
    logo_.FileChosen(file.toStdString());
    // Also needed when the file was refused, because the presenter may have emptied the path and
    // preview.
    ShowLogo();
}

// Runs while the page is in use: sets what is enabled, then reloads from the device, redrawing
// only where the state calls for it.
void TQIVOtherPage::Sync() {
    // Without a callback everything is enabled.
    const TQIVOtherEnabled allowed = enabled_ ? enabled_() : TQIVOtherEnabled{true, true, true};
    for (QWidget* w :
         std::initializer_list<QWidget*>{cbb_Other_Language, cbb_Other_SwitchEffect, cbb_Other_PreMonitor,
                                         cbb_Other_DVIOutput, rzbtbtn_Other_Factory, btn_Other_Testpattern})
        w->setEnabled(allowed.other);
    // The output list has a permission of its own, so it can stay usable while the other settings
    // are locked, or the reverse.
    cbb_Other_Output_Status->setEnabled(allowed.output);
    grp_LOGO->setEnabled(allowed.logo);
    if (other_.LoadFromDevice()) ShowView();
    // Another model connected: its logo size.
    const TQIVBootLogoView before = logo_.view();
    // before is a copy on purpose: view() returns a reference to the state overwritten here, and a
    // reference would always compare equal to itself.
    logo_.LoadFromDevice();
    // The prompt holds the pixel format and size, so it changes from, say, "Monochrome picture:
    // 128 x 64" to "Colour picture: 320 x 240" with another model.
    if (logo_.view().prompt != before.prompt) ShowLogo();
}

// On showing, everything is loaded and redrawn without looking at what changed, since the controls
// may be out of date or not yet filled.
void TQIVOtherPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    texts_.Translate();
    other_.LoadFromDevice();
    logo_.LoadFromDevice();
    ShowView();
    ShowLogo();
}

}  // namespace kav::vp
