/*
 * Lets the user type the output channel map of one receiving card into a one-column table. At show
 * time the card is copied, the presenter fills its table from the copy, and the rows are mirrored
 * into the widget. OK carries the cell texts back to the presenter, has them checked and writes
 * the map alone to the real card. The owner reads the apply-to-all choice from the dialog
 * afterwards.
 */
#include "config/windows/rxcconnection/output_swap_dialog.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "config/windows/outputoffset/digit_cell_delegate.h"
#include "platform/win/gettext.h"

namespace kav::cfgwin {
namespace {

QString Tr(const char* text) {
    return QString::fromStdString(win::_(text));
}

}  // namespace

Tfm_Rxc_ChMux::Tfm_Rxc_ChMux(const cfg::TScreen& m_Screen, cfg::TRxc& m_Rxc, win::Prompter& prompter,
                             QWidget* parent)
    : QDialog(parent), screen_(m_Screen), card_(m_Rxc), table_(prompter) {
    advstrngrd_ChMux = new QTableWidget(this);
    advstrngrd_ChMux->setColumnCount(1);
    advstrngrd_ChMux->horizontalHeader()->setStretchLastSection(true);
    advstrngrd_ChMux->setItemDelegate(new TDigitCellDelegate(
        &TChannelMappingPresenter::AcceptsKey,
        [this](const std::string& text, const std::string& before) { return table_.AfterKey(text, before); },
        advstrngrd_ChMux));
    chk_ApplyAll = new QCheckBox(this);
    btn_OK = new QPushButton(this);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(chk_ApplyAll);
    bottom->addStretch();
    bottom->addWidget(btn_OK);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(advstrngrd_ChMux, 1);
    layout->addLayout(bottom);
    resize(300, 520);
    connect(btn_OK, &QPushButton::clicked, this, [this] { btn_OKClick(); });
}

void Tfm_Rxc_ChMux::showEvent(QShowEvent* event) {
    setWindowTitle(Tr("Output swap"));
    chk_ApplyAll->setText(Tr("Apply to all receiver card"));
    btn_OK->setText(Tr("OK"));
    copy_.Assign(card_);
    // Set on the copy, so the card keeps its own flag; OK brings back nothing but the map.
    copy_.Rxc_ChMuxGUI = false;  // the typed table
    table_.SetInput(&screen_, nullptr, &copy_);
    table_.Show();
    const auto& rows = table_.Table();
    advstrngrd_ChMux->setRowCount(static_cast<int>(rows.size()));
    advstrngrd_ChMux->setHorizontalHeaderLabels({Tr("Swap")});
    QStringList names;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        names << Tr("Output") + " " + QString::number(i + 1);
        advstrngrd_ChMux->setItem(static_cast<int>(i), 0,
                                  new QTableWidgetItem(QString::fromStdString(rows[i])));
    }
    advstrngrd_ChMux->setVerticalHeaderLabels(names);
    // Cleared at show time, so a dialog closed without OK can't report the choice of an earlier
    // OK.
    applyAll_ = false;
    QDialog::showEvent(event);
}

void Tfm_Rxc_ChMux::btn_OKClick() {
    auto& rows = table_.Table();
    // The presenter checks and converts its own table, not the widget, so the texts must be copied
    // over first. A cell without an item counts as empty text.
    for (int r = 0; r < advstrngrd_ChMux->rowCount() && r < static_cast<int>(rows.size()); ++r) {
        const QTableWidgetItem* item = advstrngrd_ChMux->item(r, 0);
        rows[static_cast<std::size_t>(r)] = item != nullptr ? item->text().toStdString() : std::string();
    }
    // A refused table leaves the dialog open with the cells as typed, and the card hasn't been
    // touched yet.
    if (!table_.CheckTable()) return;
    table_.TableToChMux();
    card_.Rxc_ChMux().Assign(table_.Work().Rxc_ChMux());
    applyAll_ = chk_ApplyAll->isChecked();
    accept();
}

}  // namespace kav::cfgwin
