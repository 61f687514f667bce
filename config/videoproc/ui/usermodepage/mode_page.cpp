/*
 * Builds the mode page as nested tabs of checkable buttons and mirrors a presenter that holds the
 * state. Clicks and menu items call the presenter and then ShowView, which rewrites the controls
 * from the presenter's view; the periodic sync, console reports and showing the page end in the
 * same redraw. Captions are registered with texts_ during construction and translated again on
 * show. ShowView dereferences the controls and sheets, so the constructor has to create them
 * before its closing load and redraw.
 */
#include "config/videoproc/ui/usermodepage/mode_page.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "common/menubutton/menu_button.h"
#include "config/videoproc/ui/widgets/page_sync.h"

namespace kav::vp {
namespace {

// One sub-tab of the fixed modes. The group selects the slot in fixedModeButtons and fixedSheets_,
// the title is the caption to translate, and the name stays untranslated because it is part of
// object names such as rztb_Mode_Fixed_Field_2.
struct Arrangement {
    TFixedModeGroup group;
    const char* title;
    const char* name;  // of the sheet and its buttons
};
// The sub-tabs in their order.
constexpr std::array<Arrangement, 3> kArrangements = {{
    {TFixedModeGroup::Vertical, "Vertical splicing", "Vertical"},
    {TFixedModeGroup::Horizontal, "Horizontal splicing", "Horizontal"},
    {TFixedModeGroup::Field, "Field splicing", "Field"},
}};

// Turns the group into an index of arrays with three entries, so a new group needs larger arrays
// as well.
std::size_t Slot(TFixedModeGroup group) {
    return static_cast<std::size_t>(group);
}

}  // namespace

TQIVModePage::TQIVModePage(TQIVUserModeEnvironment env, std::function<bool()> enabled, QWidget* parent)
    : QWidget(parent), presenter_(std::move(env)), enabled_(std::move(enabled)) {
    setObjectName(QStringLiteral("rztbsht_Mode"));
    auto* column = new QVBoxLayout(this);
    rzpnl_Mode_Current = new QWidget(this);
    rzpnl_Mode_Current->setObjectName(QStringLiteral("rzpnl_Mode_Current"));
    auto* current = new QHBoxLayout(rzpnl_Mode_Current);
    current->setContentsMargins(0, 0, 0, 0);
    auto* currentLabel = new QLabel(rzpnl_Mode_Current);
    texts_.Add(win::N_("Current mode"), [currentLabel](const QString& t) { currentLabel->setText(t); });
    edt_Mode_Current = new QLineEdit(rzpnl_Mode_Current);
    edt_Mode_Current->setObjectName(QStringLiteral("edt_Mode_Current"));
    edt_Mode_Current->setReadOnly(true);
    current->addWidget(currentLabel);
    current->addWidget(edt_Mode_Current, 1);
    column->addWidget(rzpnl_Mode_Current);

    rzpgcntrl_Mode = new QTabWidget(this);
    rzpgcntrl_Mode->setObjectName(QStringLiteral("rzpgcntrl_Mode"));
    column->addWidget(rzpgcntrl_Mode, 1);

    fixedTab_ = new QWidget(rzpgcntrl_Mode);
    fixedTab_->setObjectName(QStringLiteral("rztbsht_Mode_Fixed"));
    auto* fixedColumn = new QVBoxLayout(fixedTab_);
    rzpgcntrl_Mode_Fixed = new QTabWidget(fixedTab_);
    rzpgcntrl_Mode_Fixed->setObjectName(QStringLiteral("rzpgcntrl_Mode_Fixed"));
    fixedColumn->addWidget(rzpgcntrl_Mode_Fixed);
    for (const Arrangement& a : kArrangements) {
        auto* sheet = new QWidget(rzpgcntrl_Mode_Fixed);
        sheet->setObjectName(QStringLiteral("rztbsht_Mode_Fixed_") + QString::fromLatin1(a.name));
        auto* grid = new QGridLayout(sheet);
        auto& buttons = fixedModeButtons[Slot(a.group)];
        for (int k = 1; k <= 5; ++k) {
            auto* button = new QPushButton(sheet);
            button->setCheckable(true);
            const QString suffix = k <= 4 ? QString::number(k) : QStringLiteral("Other");
            button->setObjectName(
                QStringLiteral("rztb_Mode_Fixed_%1_%2").arg(QString::fromLatin1(a.name), suffix));
            // Modes count from 1 and slots from 0: "Fixed mode 2" sits at index 1, the numbering
            // ShowView compares with fixedPressed.
            buttons[static_cast<std::size_t>(k - 1)] = button;
            // The fifth is pressed when the device is in no fixed mode, so that no visible one is down.
            if (k == 5) {
                button->hide();
                // Leaves out layout, caption and click handler, so the hidden button changes its
                // state through ShowView alone.
                continue;
            }
            // Two buttons per row: k = 3 lands in row 1, column 0.
            grid->addWidget(button, (k - 1) / 2, (k - 1) % 2);
            texts_.Add(win::N_("Fixed mode"),
                       [button, k](const QString& t) { button->setText(t + QStringLiteral(" %1").arg(k)); });
            // Uses clicked rather than toggled, because setChecked in ShowView would raise toggled
            // and send the mode again. The redraw afterwards also undoes the toggle Qt has already
            // made when the presenter refuses the request.
            connect(button, &QPushButton::clicked, this, [this, button, k] {
                presenter_.ChooseFixedMode(k, button->text().toStdString());
                ShowView();
            });
        }
        // The empty third row takes the spare height and keeps the buttons at the top.
        grid->setRowStretch(2, 1);
        const int index = rzpgcntrl_Mode_Fixed->addTab(sheet, QString());
        texts_.Add(a.title, [this, index](const QString& t) { rzpgcntrl_Mode_Fixed->setTabText(index, t); });
        fixedSheets_[Slot(a.group)] = sheet;
    }
    const int fixedIndex = rzpgcntrl_Mode->addTab(fixedTab_, QString());
    // The captured index stays valid when ShowView hides the tab, since setTabVisible does not
    // renumber tabs.
    texts_.Add(win::N_("Fixed mode"),
               [this, fixedIndex](const QString& t) { rzpgcntrl_Mode->setTabText(fixedIndex, t); });

    userTab_ = new QWidget(rzpgcntrl_Mode);
    userTab_->setObjectName(QStringLiteral("rztbsht_Mode_User"));
    auto* userColumn = new QVBoxLayout(userTab_);
    auto* grid = new QGridLayout;
    const std::array<std::pair<const char*, TQIVUserModeAction>, 4> items = {{
        {win::N_("Save user mode"), TQIVUserModeAction::Save},
        {win::N_("Read user mode"), TQIVUserModeAction::Read},
        {win::N_("Clear user mode"), TQIVUserModeAction::Clear},
        {win::N_("Setup user mode"), TQIVUserModeAction::Setup},
    }};
    for (int i = 0; i < 8; ++i) {
        auto* button = new kav::common::MenuButton(userTab_);
        button->setObjectName(QStringLiteral("rztb_Mode_User_%1").arg(i + 1));
        button->setCheckable(true);
        texts_.Add(win::N_("User mode"),
                   [button, i](const QString& t) { button->setText(t + QStringLiteral(" %1").arg(i + 1)); });
        // advpmn_Mode_User: the menu acts on the mode whose button opened it.
        auto* menu = new QMenu(button);
        menu->setObjectName(QStringLiteral("advpmn_Mode_User"));
        // The signal comes before an item can be triggered, so RunUserMode finds the right mode
        // already chosen. The eight menus share one presenter, and without this step an item would
        // act on the mode chosen last.
        connect(menu, &QMenu::aboutToShow, this, [this, i] { presenter_.ChooseUserMode(i); });
        for (const auto& [text, action] : items) {
            QAction* item = menu->addAction(QString());
            texts_.Add(text, [item](const QString& t) { item->setText(t); });
            // The action is captured by value, as the items array ends with the constructor.
            connect(item, &QAction::triggered, this, [this, action] {
                presenter_.RunUserMode(action);
                ShowView();
            });
        }
        button->setMenu(menu);
        grid->addWidget(button, i / 2, i % 2);
        userModeButtons[static_cast<std::size_t>(i)] = button;
    }
    userColumn->addLayout(grid);
    lst_Mode_User = new QListWidget(userTab_);
    lst_Mode_User->setObjectName(QStringLiteral("lst_Mode_User"));
    userColumn->addWidget(lst_Mode_User, 1);
    const int userIndex = rzpgcntrl_Mode->addTab(userTab_, QString());
    texts_.Add(win::N_("User mode"),
               [this, userIndex](const QString& t) { rzpgcntrl_Mode->setTabText(userIndex, t); });

    new TQIVPageSync(this, [this] { Sync(); });
    presenter_.LoadFromDevice();
    // Draws regardless of what the load returned, so the controls do not keep their Qt defaults
    // when the view has not changed.
    ShowView();
}

void TQIVModePage::OnConsoleReport(const link::TStatusReport& report) {
    presenter_.HandleReport(report);
    ShowView();
}

void TQIVModePage::ShowView() {
    filling_ = true;
    const TQIVUserModeView& v = presenter_.view();
    rzpnl_Mode_Current->setVisible(v.currentVisible);
    edt_Mode_Current->setText(QString::fromStdString(v.currentMode));
    // Without fixed modes the page holds the user modes alone.
    rzpgcntrl_Mode->tabBar()->setVisible(v.tabsVisible);
    rzpgcntrl_Mode->setTabVisible(rzpgcntrl_Mode->indexOf(fixedTab_), v.tabsVisible);
    // A view may name the fixed tab while tabs are hidden; the user tab is then taken, because the
    // fixed one cannot be shown.
    rzpgcntrl_Mode->setCurrentWidget(v.tab == TQIVModeTab::Fixed && v.tabsVisible ? fixedTab_ : userTab_);
    rzpgcntrl_Mode_Fixed->setCurrentWidget(fixedSheets_[Slot(v.fixedGroup)]);
    for (std::size_t g = 0; g < fixedModeButtons.size(); ++g) {
        for (std::size_t k = 0; k < fixedModeButtons[g].size(); ++k) {
            // The buttons are not exclusive by themselves, so the others are released here. With
            // group Field and fixedPressed 1, just the second Field button goes down; -1 matches
            // no index and releases them all.
            fixedModeButtons[g][k]->setChecked(g == Slot(v.fixedGroup) &&
                                               static_cast<int>(k) == v.fixedPressed);
            if (k < 4) fixedModeButtons[g][k]->setEnabled(v.fixedModes);
        }
    }
    for (std::size_t i = 0; i < userModeButtons.size(); ++i)
        userModeButtons[i]->setChecked(static_cast<int>(i) == v.userPressed);
    // The list is rebuilt on each redraw; without clearing, the lines would pile up.
    lst_Mode_User->clear();
    for (const std::string& line : v.modeList)
        lst_Mode_User->addItem(QString::fromStdString(line));
    filling_ = false;
}

void TQIVModePage::Sync() {
    // An empty function counts as enabled. Disabling does not stop the load below, so a greyed
    // page still follows the device.
    const bool on = enabled_ ? enabled_() : true;
    edt_Mode_Current->setEnabled(on);
    rzpgcntrl_Mode->setEnabled(on);
    // Redraws on a change only: ShowView selects the view's tab, so an unconditional redraw would
    // pull the user back from a tab opened by hand.
    if (presenter_.LoadFromDevice()) ShowView();
}

void TQIVModePage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    texts_.Translate();
    presenter_.LoadFromDevice();
    // Unlike Sync, showing the page redraws even without a change, which brings back the view's
    // tab and pressed buttons.
    ShowView();
}

}  // namespace kav::vp
