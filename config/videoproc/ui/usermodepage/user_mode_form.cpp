/*
 * Builds the mode-setting dialog and carries events between its widgets and the presenter. A click
 * on a fixed-mode button or a user-mode menu item runs one presenter request, after which ShowView
 * copies the presenter's view back into the widgets. Replies come in as messages to window_, whose
 * handle the constructor hands to the presenter. OnStatus fetches the report behind the message,
 * gives it first to the presenter and then to forward_, and redraws.
 */
#include "config/videoproc/ui/usermodepage/user_mode_form.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "common/menubutton/menu_button.h"
#include "config/link/guard/link_guard.h"
#include "platform/win/qt_text.h"

namespace kav::vp {

namespace {

using win::Tr;

constexpr std::array<const char*, 3> kArrangements = {"Vertical splicing", "Horizontal splicing",
                                                      "Field splicing"};
// Used in object names only, so these stay untranslated. The order must match kArrangements and
// the first index of fixedModeButtons, since one loop index serves all three.
constexpr std::array<const char*, 3> kArrangementNames = {"Vertical", "Horizontal", "Field"};

}  // namespace

TFQIV_UserMode::TFQIV_UserMode(TQIVUserModeEnvironment env,
                               std::function<void(const link::TStatusReport&)> forward, QWidget* parent)
    : QDialog(parent), guard_(env.guard), presenter_(std::move(env), 0), forward_(std::move(forward)) {
    // window_ is declared after presenter_ and so is constructed later; its handle can only be
    // passed on here, in the constructor body.
    presenter_.SetWindow(window_.handle());
    setObjectName("FQIV_UserMode");
    setWindowTitle(Tr("Mode setting"));
    auto* column = new QVBoxLayout(this);
    auto* tabs = new QTabWidget(this);
    tabs->setObjectName("rzpgcntrl_Mode");
    column->addWidget(tabs);

    auto* fixed = new QTabWidget(tabs);
    fixed->setObjectName("rztbsht_Mode_Fixed");
    for (std::size_t a = 0; a < kArrangements.size(); ++a) {
        auto* sheet = new QWidget(fixed);
        auto* row = new QHBoxLayout(sheet);
        for (int k = 1; k <= 4; ++k) {
            const QString caption = Tr("Fixed mode") + QString(" %1").arg(k);
            auto* button = new QPushButton(caption, sheet);
            button->setObjectName(QString("rztb_Mode_Fixed_%1_%2").arg(kArrangementNames[a]).arg(k));
            button->setCheckable(true);
            row->addWidget(button);
            fixedModeButtons[a][static_cast<std::size_t>(k - 1)] = button;
            // k and caption are captured by value because both are gone once the loop has moved
            // on. The presenter takes k as 1 to 4, while the button array above is indexed from 0.
            connect(button, &QPushButton::clicked, this, [this, k, caption] {
                presenter_.ChooseFixedMode(k, caption.toStdString());
                ShowView();
            });
        }
        fixed->addTab(sheet, Tr(kArrangements[a]));
    }
    tabs->addTab(fixed, Tr("Fixed mode"));

    auto* user = new QWidget(tabs);
    user->setObjectName("rztbsht_Mode_User");
    auto* userColumn = new QVBoxLayout(user);
    auto* grid = new QGridLayout;
    const std::array<std::pair<const char*, TQIVUserModeAction>, 4> items = {{
        {win::N_("Save user mode"), TQIVUserModeAction::Save},
        {win::N_("Read user mode"), TQIVUserModeAction::Read},
        {win::N_("Clear user mode"), TQIVUserModeAction::Clear},
        {win::N_("Setup user mode"), TQIVUserModeAction::Setup},
    }};
    for (int i = 0; i < 8; ++i) {
        auto* button = new kav::common::MenuButton(user);
        button->setObjectName(QString("rztb_Mode_User_%1").arg(i + 1));
        button->setText(Tr("User mode") + QString(" %1").arg(i + 1));
        // advpmn_Mode_User: the menu acts on the mode whose button opened it.
        auto* menu = new QMenu(button);
        menu->setObjectName("advpmn_Mode_User");
        // aboutToShow fires before an entry can be triggered, so the presenter already knows the
        // mode number when RunUserMode runs. The actions themselves carry no number.
        connect(menu, &QMenu::aboutToShow, this, [this, i] { presenter_.ChooseUserMode(i); });
        for (const auto& [text, action] : items) {
            connect(menu->addAction(Tr(text)), &QAction::triggered, this, [this, action] {
                presenter_.RunUserMode(action);
                ShowView();
            });
        }
        button->setMenu(menu);
        // Two rows of four: i = 5 ("User mode 6") lands in row 1, column 1.
        grid->addWidget(button, i / 4, i % 4);
        userModeButtons[static_cast<std::size_t>(i)] = button;
    }
    userColumn->addLayout(grid);
    lst_Mode_User = new QListWidget(user);
    lst_Mode_User->setObjectName("lst_Mode_User");
    userColumn->addWidget(lst_Mode_User, 1);
    tabs->addTab(user, Tr("User mode"));

    rzstspn_CommunicationInfo = new QLabel(this);
    rzstspn_CommunicationInfo->setObjectName("rzstspn_CommunicationInfo");
    column->addWidget(rzstspn_CommunicationInfo);

    window_.Bind(link::WM_SEND_STATUS, [this](win::WParam, win::LParam id) {
        OnStatus(id);
        return win::LResult{0};
    });
}

// The message carries only an id; the guard exchanges it for the report. An id without a report
// ends here, with neither a redraw nor a call to forward_, which may itself be empty.
void TFQIV_UserMode::OnStatus(win::LParam id) {
    const auto report = guard_.TakeReport(id);
    if (!report) return;
    presenter_.HandleReport(*report);
    if (forward_) forward_(*report);
    ShowView();
}

// Rebuilds the list from scratch, so repeated calls do not duplicate lines. The buttons are
// checkable and toggle themselves on a click; setting each one from fixedPressed undoes that
// toggle when the presenter refused the request.
void TFQIV_UserMode::ShowView() {
    const TQIVUserModeView& v = presenter_.view();
    lst_Mode_User->clear();
    for (const std::string& line : v.modeList)
        lst_Mode_User->addItem(QString::fromStdString(line));
    for (auto& arrangement : fixedModeButtons) {
        for (std::size_t k = 0; k < arrangement.size(); ++k)
            arrangement[k]->setChecked(static_cast<int>(k) == v.fixedPressed);
    }
    rzstspn_CommunicationInfo->setText(QString::fromStdString(v.statusText));
}

// The dialog lives on the stack and exec() returns only when it is closed, so forward and whatever
// env refers to must stay valid until then. ShowView runs first so that the widgets show the
// presenter's state on opening.
void ShowQIVUserModeDialog(TQIVUserModeEnvironment env,
                           std::function<void(const link::TStatusReport&)> forward, QWidget* parent) {
    TFQIV_UserMode dialog(std::move(env), std::move(forward), parent);
    dialog.ShowView();
    dialog.exec();
}

}  // namespace kav::vp
