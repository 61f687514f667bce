/*
 * Builds the modal dialog that edits a receiving card's output order and connects its widgets to
 * TChMuxPresenter, which holds the row texts and option states. A click or key goes to the
 * presenter first, and ShowRows or ShowChecks then copies the result back, so the grid is a view
 * and not the source of the data. The card is written only through the presenter's btn_OKClick;
 * closing the dialog otherwise leaves it as it was. ShowChMuxDialog runs the dialog and, if asked,
 * copies the finished order to the screen's other cards.
 */
#include "config/windows/channelmux/ch_mux_form.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

#include "platform/win/gettext.h"
#include "platform/win/qt_text.h"

namespace kav::cfgwin {
namespace {

using win::Tr;

}  // namespace

Tfm_Rxc_ChMux::Tfm_Rxc_ChMux(cfg::TScreen& screen, cfg::TRxc& rxc, win::Prompter& prompter, QWidget* parent)
    : QDialog(parent), m_Screen(screen), m_Rxc(rxc), presenter_(rxc, prompter) {
    setWindowTitle(Tr("Output swap"));
    advstrngrd_ChMux = new QTableWidget(this);
    advstrngrd_ChMux->setColumnCount(1);
    advstrngrd_ChMux->setHorizontalHeaderLabels({Tr("Offset")});
    advstrngrd_ChMux->horizontalHeader()->setStretchLastSection(true);
    // Cells have no editor of their own; typed text comes in through eventFilter, which applies
    // the presenter's key rules.
    advstrngrd_ChMux->setEditTriggers(QAbstractItemView::NoEditTriggers);
    advstrngrd_ChMux->installEventFilter(this);
    chk_Custom = new QCheckBox(Tr("Manually set"), this);
    chk_OddEven = new QCheckBox(Tr("Odd-even swap"), this);
    chk_ReverseOrder = new QCheckBox(Tr("Reverse order"), this);
    chk_ApplyAll = new QCheckBox(Tr("Apply to all receiver card"), this);
    btn_Reset = new QPushButton(Tr("Reset"), this);
    btn_OK = new QPushButton(Tr("OK"), this);

    auto* options = new QVBoxLayout;
    for (QWidget* w : {static_cast<QWidget*>(chk_Custom), static_cast<QWidget*>(chk_OddEven),
                       static_cast<QWidget*>(chk_ReverseOrder), static_cast<QWidget*>(chk_ApplyAll)})
        options->addWidget(w);
    options->addStretch();
    options->addWidget(btn_Reset);
    options->addWidget(btn_OK);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(advstrngrd_ChMux, 1);
    layout->addLayout(options);
    resize(420, 560);

    connect(chk_Custom, &QCheckBox::clicked, this, [this](bool on) { presenter_.chk_CustomClick(on); });
    connect(chk_OddEven, &QCheckBox::clicked, this, [this](bool on) {
        presenter_.chk_OddEvenClick(on);
        ShowRows();
    });
    connect(chk_ReverseOrder, &QCheckBox::clicked, this, [this](bool on) {
        presenter_.chk_ReverseOrderClick(on);
        ShowRows();
    });
    connect(chk_ApplyAll, &QCheckBox::clicked, this, [this](bool on) { presenter_.SetApplyAll(on); });
    // Reset also clears the option states, "Apply to all" included, so the boxes are refreshed
    // along with the rows.
    connect(btn_Reset, &QPushButton::clicked, this, [this] {
        presenter_.btn_ResetClick();
        ShowRows();
        ShowChecks();
    });
    connect(btn_OK, &QPushButton::clicked, this, [this] {
        // A bad row makes btn_OKClick return false, and the dialog then stays open for correction.
        if (presenter_.btn_OKClick()) accept();
    });
    FormShow();
}

void Tfm_Rxc_ChMux::FormShow() {
    presenter_.FormShow();
    // Count() is known only after the presenter's FormShow has read the card.
    advstrngrd_ChMux->setRowCount(presenter_.Count());
    QStringList titles;
    for (int r = 1; r <= presenter_.Count(); ++r)
        titles << QString::fromStdString(TChMuxPresenter::RowTitle(r));
    advstrngrd_ChMux->setVerticalHeaderLabels(titles);
    ShowRows();
    ShowChecks();
}

void Tfm_Rxc_ChMux::ShowRows() {
    for (int r = 1; r <= presenter_.Count(); ++r) {
        const QString text = QString::fromStdString(presenter_.Values()[static_cast<std::size_t>(r - 1)]);
        // Existing items are reused; a new one belongs to the table after setItem.
        if (QTableWidgetItem* item = advstrngrd_ChMux->item(r - 1, 0)) {
            item->setText(text);
        } else {
            auto* cell = new QTableWidgetItem(text);
            cell->setTextAlignment(Qt::AlignCenter);
            advstrngrd_ChMux->setItem(r - 1, 0, cell);
        }
    }
}

void Tfm_Rxc_ChMux::ShowChecks() {
    const QSignalBlocker a(chk_OddEven), b(chk_ReverseOrder), c(chk_Custom), d(chk_ApplyAll);
    chk_OddEven->setChecked(presenter_.OddEven());
    chk_ReverseOrder->setChecked(presenter_.ReverseOrder());
    chk_Custom->setChecked(presenter_.Custom());
    chk_ApplyAll->setChecked(presenter_.ApplyAll());
}

bool Tfm_Rxc_ChMux::eventFilter(QObject* watched, QEvent* event) {
    if (watched != advstrngrd_ChMux) return QDialog::eventFilter(watched, event);
    if (event->type() == QEvent::FocusOut) {
        // A bad row brings up a box here, yet returning false lets the grid handle the focus loss
        // as usual.
        presenter_.GridExit();
        return false;
    }
    if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    const int row = advstrngrd_ChMux->currentRow() + 1;
    const QString text = key->text();
    // isDigit also accepts digits of other scripts, so the bound of 128 keeps only 0 to 9, which
    // fit the char given to ApplyKey.
    const bool digit = text.size() == 1 && text.at(0).isDigit() && text.at(0).unicode() < 128;
    TChMuxKey kind = TChMuxKey::Other;
    if (digit) kind = TChMuxKey::Digit;
    if (key->key() == Qt::Key_Backspace) kind = TChMuxKey::Backspace;
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) kind = TChMuxKey::Enter;
    // Moving around the grid stays the grid's; typing needs "Manually set" and a row.
    if (kind == TChMuxKey::Other && text.isEmpty()) return false;
    if (!presenter_.Custom() || row < 1) return true;
    // KeyDown saves the text first, so KeyUp can restore it when the key empties the cell. In a
    // 16-row table, "2" followed by the key 1 becomes "21", and KeyUp lowers it to "16".
    presenter_.KeyDown(row);
    if (presenter_.KeyPress(row, kind))
        presenter_.ApplyKey(row, kind, digit ? static_cast<char>(text.at(0).unicode()) : '0');
    presenter_.KeyUp(row);
    ShowRows();
    // The key ends here, so Enter does not travel on to the dialog, where it could press a default
    // button.
    return true;
}

bool ShowChMuxDialog(cfg::TScreen& screen, cfg::TRxc& rxc, win::Prompter& prompter, QWidget* parent) {
    Tfm_Rxc_ChMux dialog(screen, rxc, prompter, parent);
    if (parent != nullptr) dialog.setWindowIcon(parent->windowIcon());
    const bool ok = dialog.exec() == QDialog::Accepted;
    // Cancel at the presenter's question also closes the dialog as accepted, but leaves
    // m_bApplyAll false, so nothing is copied.
    if (ok && dialog.presenter().m_bApplyAll) {
        for (int i = 0; i < screen.RxcCount(); ++i) {
            cfg::TRxc& card = screen.GetRxc(i);
            if (&card != &rxc) card.Rxc_ChMux().Assign(rxc.Rxc_ChMux());
        }
    }
    return ok;
}

}  // namespace kav::cfgwin
