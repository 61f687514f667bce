#include "config/windows/scanpage/scan_page.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "config/api/library_state.h"
#include "config/windows/debugconsole/debug_console_form.h"
#include "config/windows/screensend/send_save_controls.h"
#include "platform/win/gettext.h"
#include "platform/win/qt_text.h"

namespace kav::cfgwin {
namespace {

using win::Tr;

}  // namespace

Tfrm_Scan_Mode::Tfrm_Scan_Mode(const TConfigPageContext& context, QWidget* parent)
    : TConfigPage(parent), context_(context), presenter_(context.state) {
    lbl_Screen = MakeBoldLabel(this);
    settings = new QFormLayout;
    lst_ScanList = new QListWidget(this);
    QHBoxLayout* buttons = MakeSendSaveControls(this, btn_Send, btn_Save, lbl_Status, [this](bool save) {
        presenter_.Send(context_.host.ReportWindow(), save);
    });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lbl_Screen);
    layout->addLayout(settings);
    layout->addWidget(new QLabel(Tr("Scan mode list"), this));
    layout->addWidget(lst_ScanList, 1);
    layout->addLayout(buttons);
    layout->addWidget(lbl_Status);

    connect(lst_ScanList, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!filling_) presenter_.SelectScan(row);
    });
    api::LibraryState& state = context_.state;
    InstallDebugConsoleShortcut(lst_ScanList, [&state] {
        return TDebugConsoleContext{*state.guard, *state.link, *state.worker};
    });
}

void Tfrm_Scan_Mode::InitFrameInfo(int screenIndex) {
    filling_ = true;
    const TScanPageView view = presenter_.Fill(screenIndex);
    lbl_Screen->setText(
        Tr("Scan configuration") + " - " +
        QString::fromStdString(win::_("Screen %d")).replace("%d", QString::number(screenIndex + 1)));
    while (settings->rowCount() > 0)
        settings->removeRow(0);
    for (const auto& [caption, value] : view.settings)
        settings->addRow(QString::fromStdString(caption), new QLabel(QString::fromStdString(value), this));
    lst_ScanList->clear();
    for (const std::string& name : view.scans)
        lst_ScanList->addItem(QString::fromStdString(name));
    lst_ScanList->setCurrentRow(view.selected);
    btn_Send->setEnabled(!view.scans.empty());
    btn_Save->setEnabled(!view.scans.empty());
    filling_ = false;
}

void Tfrm_Scan_Mode::OnSendStatus(win::LParam id) {
    if (const auto text = presenter_.TakeStatus(id)) lbl_Status->setText(QString::fromStdString(*text));
}

std::unique_ptr<TConfigPage> MakeScanModePage(const TConfigPageContext& context, QWidget* parent) {
    return std::make_unique<Tfrm_Scan_Mode>(context, parent);
}

}  // namespace kav::cfgwin
