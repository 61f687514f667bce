/*
 * Builds the widgets of the scan page and keeps them in step with the presenter, which holds the
 * choices and works on the screen's data. Showing a screen asks the presenter for a view and draws
 * it whole; a choice in the class box or the list goes to the presenter first and is then drawn
 * again from a fresh view. The drawing itself changes those same widgets, so a shared flag tells
 * the page's own changes from the user's. Saving as a scan mode and the send reports end in the
 * status line.
 */
#include "config/windows/scanpage/scan_page.h"

#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "config/api/library_state.h"
#include "config/windows/debugconsole/debug_console_form.h"
#include "config/windows/scanpage/save_scan_dialog.h"
#include "config/windows/screensend/send_save_controls.h"
#include "platform/win/gettext.h"
#include "platform/win/qt_text.h"

namespace kav::cfgwin {
namespace {

using win::Tr;

// Rebuilds the form from nothing on each call. removeRow also deletes the labels of the row, so
// repeated redraws do not pile up old widgets under `owner`.
void FillForm(QFormLayout* form, const TCaptionValues& rows, QWidget* owner) {
    while (form->rowCount() > 0)
        form->removeRow(0);
    for (const auto& [caption, value] : rows)
        form->addRow(QString::fromStdString(caption), new QLabel(QString::fromStdString(value), owner));
}

// Keeps `child` as large as the widget it watches.
class FitToParent : public QObject {
  public:
    FitToParent(QWidget* child, QObject* owner) : QObject(owner), child_(child) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The cast holds because the filter is installed on a widget. rect() starts at 0,0, which
        // fits a child placed in the watched widget's own coordinates.
        if (event->type() == QEvent::Resize) child_->setGeometry(static_cast<QWidget*>(watched)->rect());
        // False lets the event go on to the watched widget, which still has to handle its own
        // resize.
        return false;
    }

  private:
    QWidget* child_;  // UI thread only
};

}  // namespace

Tfrm_Scan_Mode::Tfrm_Scan_Mode(const TConfigPageContext& context, QWidget* parent)
    : TConfigPage(parent), context_(context), presenter_(context.state) {
    lbl_Screen = MakeBoldLabel(this);
    settings = new QFormLayout;
    cbb_ScanClass = new QComboBox(this);
    // The items follow kScanClasses one for one, so the box's index can be passed as a class
    // position; index 3 is class 8 and reads "1/8".
    for (const std::uint32_t scanClass : kScanClasses)
        cbb_ScanClass->addItem(scanClass == 0   ? Tr("Other")
                               : scanClass == 1 ? Tr("Static")
                                                : QStringLiteral("1/%1").arg(scanClass));
    lst_ScanList = new QListWidget(this);
    // Inside the empty list, over its whole inside, so that it takes no room of the page; clicks go
    // through to the list.
    lbl_ScanSource = new QLabel(lst_ScanList->viewport());
    lbl_ScanSource->setObjectName("lbl_ScanSource");
    lbl_ScanSource->setWordWrap(true);
    lbl_ScanSource->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lbl_ScanSource->setMargin(6);
    lbl_ScanSource->setAttribute(Qt::WA_TransparentForMouseEvents);
    lbl_ScanSource->hide();
    // The list owns the filter, so the filter goes when the list does.
    lst_ScanList->viewport()->installEventFilter(new FitToParent(lbl_ScanSource, lst_ScanList));
    auto* setsBox = new QGroupBox(Tr("The scan mode sets"), this);
    scanSets = new QFormLayout(setsBox);
    btn_SaveAsScan = new QPushButton(Tr("Save as scan mode"), this);
    QHBoxLayout* buttons = MakeSendSaveControls(this, btn_Send, btn_Save, lbl_Status, [this](bool save) {
        presenter_.Send(context_.host.ReportWindow(), save);
    });
    buttons->insertWidget(0, btn_SaveAsScan);

    auto* classRow = new QHBoxLayout;
    classRow->addWidget(new QLabel(Tr("Scan"), this));
    classRow->addWidget(cbb_ScanClass);
    classRow->addStretch(1);
    auto* lists = new QHBoxLayout;
    lists->addWidget(lst_ScanList, 1);
    lists->addWidget(setsBox, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lbl_Screen);
    layout->addLayout(settings);
    layout->addWidget(new QLabel(Tr("Scan mode list"), this));
    layout->addLayout(classRow);
    layout->addLayout(lists, 1);
    layout->addLayout(buttons);
    layout->addWidget(lbl_Status);

    // Without the check on `filling_`, setCurrentIndex in Show would come back here as a choice,
    // and SelectClass would reset the screen to the first scan of the class.
    connect(cbb_ScanClass, &QComboBox::currentIndexChanged, this, [this](int position) {
        if (filling_) return;
        presenter_.SelectClass(position);
        // Redrawn even when the class is refused: the box then falls back to the class the screen
        // still has.
        Show(presenter_.Fill(presenter_.Screen()));
    });
    // clear and setCurrentRow in Show also raise this signal; `filling_` keeps them from applying
    // a scan or starting a redraw within a redraw.
    connect(lst_ScanList, &QListWidget::currentRowChanged, this, [this](int row) {
        if (filling_) return;
        presenter_.SelectScan(row);
        Show(presenter_.Fill(presenter_.Screen()));
    });
    connect(btn_SaveAsScan, &QPushButton::clicked, this, [this] { SaveAsScanMode(); });
    api::LibraryState& state = context_.state;
    InstallDebugConsoleShortcut(lst_ScanList, [&state] {
        return TDebugConsoleContext{*state.guard, *state.link, *state.worker};
    });
}

void Tfrm_Scan_Mode::Show(const TScanPageView& view) {
    filling_ = true;
    FillForm(settings, view.settings, this);
    cbb_ScanClass->setCurrentIndex(view.scanClass);
    lst_ScanList->clear();
    for (const std::string& name : view.scans)
        lst_ScanList->addItem(QString::fromStdString(name));
    // Must follow the filling of the list, since a row can only be chosen once it exists; -1
    // leaves no row chosen.
    lst_ScanList->setCurrentRow(view.selected);
    FillForm(scanSets, view.selectedSets, this);
    if (view.emptyClassSource) {
        // The texts go in through one arg call, so a "%1" inside a folder name is not taken for a
        // placeholder.
        lbl_ScanSource->setText(
            Tr("No scan mode of this class is stored yet. The list is read, when the program starts, from "
               "the files %1_0.sc, %1_1.sc, ... of the folder %2; \"%3\" brings in the scan modes of a "
               "parameters file (.rsc) at once.")
                .arg(QString::fromStdString(view.emptyClassSource->classPrefix),
                     QString::fromStdString(view.emptyClassSource->folder.string()),
                     Tr("Open parameters file")));
    }
    lbl_ScanSource->setVisible(view.emptyClassSource.has_value());
    const bool scan = view.selected >= 0;
    btn_Send->setEnabled(scan);
    btn_Save->setEnabled(scan);
    btn_SaveAsScan->setEnabled(scan);
    // Needs only a screen, not a scan, so that the user can leave a class that has no scans.
    cbb_ScanClass->setEnabled(presenter_.Screen() >= 0);
    filling_ = false;
}

// Makes the screen the presenter's current one, which the later redraws rely on. The index is
// 0-based and the title counts from 1: index 0 reads "Screen 1".
void Tfrm_Scan_Mode::InitFrameInfo(int screenIndex) {
    const TScanPageView view = presenter_.Fill(screenIndex);
    lbl_Screen->setText(
        Tr("Scan configuration") + " - " +
        QString::fromStdString(win::_("Screen %d")).replace("%d", QString::number(screenIndex + 1)));
    Show(view);
}

void Tfrm_Scan_Mode::SaveAsScanMode() {
    win::Prompter* prompter = context_.state.environment.prompter.get();
    if (prompter == nullptr) return;
    std::string name = presenter_.ProposedScanName();
    // `name` goes in as the proposal and comes back as what the user typed.
    if (!ShowSaveScanDialog(name, *prompter, this)) return;
    if (presenter_.SaveAsScanMode(name) == TSaveScanResult::Saved)
        ShowStatusLine(lbl_Status, Tr("Save as scan mode") + Tr(" successfully!"));
    Show(presenter_.Fill(presenter_.Screen()));
}

void Tfrm_Scan_Mode::OnSendStatus(win::LParam id) {
    if (const auto text = presenter_.TakeStatus(id))
        ShowStatusLine(lbl_Status, QString::fromStdString(*text));
}

std::unique_ptr<TConfigPage> MakeScanModePage(const TConfigPageContext& context, QWidget* parent) {
    return std::make_unique<Tfrm_Scan_Mode>(context, parent);
}

}  // namespace kav::cfgwin
