/*
 * Shows one card's offsets as a one-column table and passes user actions to the presenter, which
 * holds the cell texts and the rules. Text typed into the table reaches the presenter only through
 * ReadGrid, and the presenter's state reaches the widgets only through FillGrid. Handlers that
 * depend on typed text therefore read the grid first, call the presenter, and, where it may have
 * changed rows, mode or values, fill the grid again.
 */
#include "config/windows/outputoffset/output_offset_form.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

#include "config/windows/outputoffset/digit_cell_delegate.h"
#include "platform/win/gettext.h"
#include "platform/win/qt_text.h"

namespace kav::cfgwin {
namespace {

using win::Tr;

}  // namespace

Tfm_DataOffset::Tfm_DataOffset(const cfg::TScreen& m_Screen, const cfg::ScanJson& m_ScanObj, cfg::TRxc& m_Rxc,
                               win::Prompter& prompter, QWidget* parent)
    : QDialog(parent), presenter_(m_Screen, m_ScanObj, m_Rxc, prompter) {
    advstrngrd_DataOffset = new QTableWidget(this);
    advstrngrd_DataOffset->setColumnCount(1);
    advstrngrd_DataOffset->horizontalHeader()->setStretchLastSection(true);
    // The table does not take ownership of its delegate, so the delegate gets the table as parent
    // and dies with it.
    advstrngrd_DataOffset->setItemDelegate(new TDigitCellDelegate(
        &TOutputOffsetPresenter::AcceptsKey,
        [this](const std::string& text, const std::string& before) {
            return presenter_.AfterKey(text, before);
        },
        advstrngrd_DataOffset));
    // Leaving the grid (focus from the grid or its cell editor to another control) checks it.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        // The cell editor is a descendant of the table, so moving between the table and its editor
        // does not count as leaving.
        const auto inGrid = [this](QWidget* w) {
            return w != nullptr && (w == advstrngrd_DataOffset || advstrngrd_DataOffset->isAncestorOf(w));
        };
        // A null new widget means the application lost focus, which must not raise a message. OK
        // is left out because btn_OKClick checks the rows itself, and the user would otherwise be
        // told twice.
        if (!filling_ && isVisible() && inGrid(old) && now != nullptr && !inGrid(now) && now != btn_OK) {
            // CheckRows looks at the presenter's cells, so the typed text has to be copied there
            // first.
            ReadGrid();
            presenter_.CheckRows();
        }
    });
    radbtn_LineEditing = new QRadioButton(this);
    radbtn_ChEditing = new QRadioButton(this);
    btn_Reset = new QPushButton(this);
    btn_OK = new QPushButton(this);
    lbl_Info = new QLabel(this);
    img_Info = new QLabel(this);
    img_Info->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(16, 16));

    auto* modes = new QHBoxLayout;
    modes->addWidget(radbtn_LineEditing);
    modes->addWidget(radbtn_ChEditing);
    auto* info = new QHBoxLayout;
    info->addWidget(img_Info);
    info->addWidget(lbl_Info, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btn_Reset);
    buttons->addWidget(btn_OK);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(modes);
    layout->addWidget(advstrngrd_DataOffset, 1);
    layout->addLayout(info);
    layout->addLayout(buttons);
    resize(320, 480);

    // clicked, unlike toggled, is not emitted by setChecked, so FillGrid can set the buttons
    // without starting a mode change.
    connect(radbtn_LineEditing, &QRadioButton::clicked, this, [this] { radbtn_LineEditingClick(true); });
    connect(radbtn_ChEditing, &QRadioButton::clicked, this, [this] { radbtn_LineEditingClick(false); });
    connect(btn_Reset, &QPushButton::clicked, this, [this] {
        presenter_.Reset();
        FillGrid();
    });
    connect(btn_OK, &QPushButton::clicked, this, [this] { btn_OKClick(); });
    Translate();
}

void Tfm_DataOffset::showEvent(QShowEvent* event) {
    // Translated at every show.
    Translate();
    // Show computes the rows and reloads the card's offsets, so it must precede FillGrid; cell
    // texts from an earlier showing that were not saved are dropped.
    presenter_.Show();
    FillGrid();
    QDialog::showEvent(event);
}

void Tfm_DataOffset::Translate() {
    setWindowTitle(Tr("Output offset"));
    radbtn_LineEditing->setText(Tr("According to line editing"));
    radbtn_ChEditing->setText(Tr("According to group editing"));
    btn_Reset->setText(Tr("Reset"));
    btn_OK->setText(Tr("OK"));
    lbl_Info->setText(Tr("In the data group, the maximum number of rows is 384 rows."));
}

// Redraws everything that depends on the mode: radio buttons, the row limit hint, row names and
// values. filling_ is set for the duration so that a focus change meanwhile does not trigger the
// leave check.
void Tfm_DataOffset::FillGrid() {
    filling_ = true;
    const QSignalBlocker line(radbtn_LineEditing);
    const QSignalBlocker group(radbtn_ChEditing);
    radbtn_LineEditing->setChecked(!presenter_.GroupEditing());
    radbtn_ChEditing->setChecked(presenter_.GroupEditing());
    lbl_Info->setVisible(!presenter_.GroupEditing());
    // isVisibleTo tells whether the label would show once the dialog does; isVisible would still
    // be false here during the first showEvent.
    img_Info->setVisible(lbl_Info->isVisibleTo(this));
    advstrngrd_DataOffset->setHorizontalHeaderLabels({Tr("Offset")});
    const auto& names = presenter_.RowNames();
    advstrngrd_DataOffset->setRowCount(static_cast<int>(names.size()));
    QStringList labels;
    for (std::size_t i = 0; i < names.size(); ++i) {
        labels << QString::fromStdString(names[i]);
        // The table owns its items, and setItem deletes the one it replaces.
        advstrngrd_DataOffset->setItem(static_cast<int>(i), 0,
                                       new QTableWidgetItem(QString::fromStdString(presenter_.Cells()[i])));
    }
    advstrngrd_DataOffset->setVerticalHeaderLabels(labels);
    filling_ = false;
}

void Tfm_DataOffset::ReadGrid() {
    auto& cells = presenter_.Cells();
    for (int r = 0; r < advstrngrd_DataOffset->rowCount() && r < static_cast<int>(cells.size()); ++r) {
        const QTableWidgetItem* item = advstrngrd_DataOffset->item(r, 0);
        // A row without an item is read as empty text, which the presenter's check rejects.
        cells[static_cast<std::size_t>(r)] = item != nullptr ? item->text().toStdString() : std::string();
    }
}

// A refused switch keeps the cells, so reading the grid first preserves what was typed, and
// FillGrid sets the radio buttons back to the mode still in force. An accepted switch reloads the
// cells from the card instead.
void Tfm_DataOffset::radbtn_LineEditingClick(bool line) {
    ReadGrid();
    if (line)
        presenter_.ChooseLineEditing();
    else
        presenter_.ChooseGroupEditing();
    FillGrid();
}

void Tfm_DataOffset::btn_OKClick() {
    ReadGrid();
    if (presenter_.Ok()) accept();
    // Ok may have changed the cells: after a cancelled confirmation they are all "0".
    FillGrid();
}

}  // namespace kav::cfgwin
