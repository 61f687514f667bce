/*
 * Builds the relay window's buttons and turns each click into an output number and a direction for
 * the presenter, which does the work on the cards. Each click passes the handle of the window's
 * own message window, so the reports of its request come back there as WM_SEND_STATUS. The handler
 * hands the report's id to the presenter and shows the resulting line in the status bar. A click
 * therefore returns at once, and its outcome appears later.
 */
#include "config/windows/mfcmonitor/mfc_relay_form.h"
#include "config/windows/statuscolour/status_bar_colour.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

#include "config/link/guard/link_messages.h"
#include "platform/win/gettext.h"
#include "platform/win/qt_text.h"

namespace kav::cfgwin {
namespace {

using win::Tr;

}  // namespace

Tfm_Mfc_Relay::Tfm_Mfc_Relay(TLibraryAccess access, QWidget* parent)
    : QDialog(parent), presenter_(std::move(access)) {
    setWindowTitle(Tr("Relay control"));
    auto* group = new QGroupBox(Tr("Relay control"), this);
    auto* grid = new QGridLayout(group);
    // n is the output number from 1 and is captured by value, since the handlers outlive the loop.
    // Output 3 sits in grid row 2 and at array index 2.
    for (int n = 1; n <= 8; ++n) {
        auto* open = new QPushButton(Tr("Open"), group);
        auto* close = new QPushButton(Tr("Close"), group);
        open->setObjectName(QString("btn_IO%1_Open").arg(n));
        close->setObjectName(QString("btn_IO%1_Close").arg(n));
        btn_IO_Open[static_cast<std::size_t>(n - 1)] = open;
        btn_IO_Close[static_cast<std::size_t>(n - 1)] = close;
        grid->addWidget(new QLabel(QString::number(n), group), n - 1, 0);
        grid->addWidget(open, n - 1, 1);
        grid->addWidget(close, n - 1, 2);
        connect(open, &QPushButton::clicked, this,
                [this, n] { presenter_.Click(n, true, window_.handle()); });
        connect(close, &QPushButton::clicked, this,
                [this, n] { presenter_.Click(n, false, window_.handle()); });
    }
    btn_IOAll_Open = new QPushButton(Tr("All open"), group);
    btn_IOAll_Close = new QPushButton(Tr("All close"), group);
    grid->addWidget(btn_IOAll_Open, 8, 1);
    grid->addWidget(btn_IOAll_Close, 8, 2);
    // Output 0 stands for all eight, which the presenter turns into the mask 0xFF.
    connect(btn_IOAll_Open, &QPushButton::clicked, this,
            [this] { presenter_.Click(0, true, window_.handle()); });
    connect(btn_IOAll_Close, &QPushButton::clicked, this,
            [this] { presenter_.Click(0, false, window_.handle()); });
    statbr_Status = new QStatusBar(this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(statbr_Status);
    window_.Bind(link::WM_SEND_STATUS, [this](win::WParam, win::LParam id) {
        OnStatus(id);
        return win::LResult{0};
    });
}

void Tfm_Mfc_Relay::OnStatus(win::LParam id) {
    const auto line = presenter_.OnReport(id);
    // Without a line for this id, the bar keeps its last text and colour.
    if (!line) return;
    statbr_Status->showMessage(QString::fromStdString(line->text));
    ApplyStatusColor(statbr_Status, line->colour);
}

}  // namespace kav::cfgwin
