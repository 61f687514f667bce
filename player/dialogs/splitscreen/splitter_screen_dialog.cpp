/*
 * Builds the split-screen dialog and carries one table entry through it. Fill copies the selected
 * entry into `entry_` and shows it in the widgets; from then on the area list holds the operator's
 * edits. OK reads the list back into rows, checks them, converts them to edges and saves, and each
 * of these steps can stop the close with a message. The screen index has to be set before Fill,
 * because both the copy and the OK button's state depend on it.
 */
#include "player/dialogs/splitscreen/splitter_screen_dialog.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <exception>
#include <limits>

#include "platform/win/gettext.h"
#include "platform/win/qt_text.h"
#include "player/dialogs/formkit/form_kit.h"
#include "player/dialogs/splitscreen/split_area_check.h"
#include "player/dialogs/splitscreen/split_entry_save.h"

namespace kav::dialogs {
namespace {

using kav::win::Tr;

// Same order as the pointers in Fields: a column number indexes both, so a change to one needs the
// same change in the other. The titles are kept untranslated here and pass through Tr when they
// are shown.
constexpr std::array<const char*, TfrmSplitterScreen::kColumnCount> kColumnTitles = {
    "Source X",      "Source Y",      "Source Width",      "Source Height",
    "Destination X", "Destination Y", "Destination Width", "Destination Height"};

// The row's eight values in column order.
std::array<int32_t*, TfrmSplitterScreen::kColumnCount> Fields(SplitAreaRow& r) {
    // The pointers lead into `r` itself, so they are good only while that row lives, and writing
    // through them changes it.
    return {&r.sx, &r.sy, &r.sw, &r.sh, &r.dx, &r.dy, &r.dw, &r.dh};
}

}  // namespace

// `table_` and `prompter_` are kept as references, so the caller's table and prompter must outlive
// the dialog. The widgets are children of the dialog and are deleted with it. No entry is loaded
// here; that waits for Fill, once the caller has set the screen index.
TfrmSplitterScreen::TfrmSplitterScreen(std::vector<foundation::TScreenSplitShow>& table,
                                       std::filesystem::path file, win::Prompter& prompter, QWidget* parent)
    : QDialog(parent), table_(table), file_(std::move(file)), prompter_(prompter) {
    setObjectName("frmSplitterScreen");
    setWindowTitle(Tr("Splitter Screen"));
    setModal(true);
    resize(820, 360);

    lblScreenSize = new QLabel(this);
    lblScreenSize->setObjectName("lblScreenSize");
    chkSplitActive = new QCheckBox(Tr("Active"), this);
    chkSplitActive->setObjectName("chkSplitActive");
    spnSplitMode = new QSpinBox(this);
    spnSplitMode->setObjectName("spnSplitMode");
    // A plain number: whatever the file holds is shown and kept.
    spnSplitMode->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());

    tblAreas = new QTableWidget(0, kColumnCount, this);
    tblAreas->setObjectName("tblAreas");
    QStringList titles;
    for (const char* title : kColumnTitles)
        titles << Tr(title);
    tblAreas->setHorizontalHeaderLabels(titles);
    tblAreas->setSelectionBehavior(QAbstractItemView::SelectRows);
    tblAreas->setSelectionMode(QAbstractItemView::SingleSelection);
    // Columns as wide as their titles (the German and Russian ones are long), the rest to the last:
    // equal stretched columns cut the longer titles.
    tblAreas->horizontalHeader()->setStretchLastSection(true);
    FitTableToColumns(tblAreas);

    btnAdd = new QPushButton(Tr("Add"), this);
    btnAdd->setObjectName("btnAdd");
    btnDelete = new QPushButton(Tr("Delete"), this);
    btnDelete->setObjectName("btnDelete");
    btnOK = new QPushButton(Tr("OK"), this);
    btnOK->setObjectName("btnOK");
    // Enter then presses OK, unless the focused widget uses the key itself.
    btnOK->setDefault(true);
    btnCancel = new QPushButton(Tr("Cancel"), this);
    btnCancel->setObjectName("btnCancel");

    auto* fields = new QFormLayout;
    fields->addRow(Tr("Screen size"), lblScreenSize);
    fields->addRow(QString(), chkSplitActive);
    fields->addRow(Tr("Split mode"), spnSplitMode);
    auto* listButtons = new QHBoxLayout;
    listButtons->addWidget(btnAdd);
    listButtons->addWidget(btnDelete);
    listButtons->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    // The stretch of 1 gives the extra height of a resized dialog to the area list.
    layout->addWidget(tblAreas, 1);
    layout->addLayout(listButtons);
    layout->addLayout(buttons);

    connect(btnAdd, &QPushButton::clicked, this, [this] { btnAddClick(); });
    connect(btnDelete, &QPushButton::clicked, this, [this] { btnDeleteClick(); });
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { reject(); });
}

// False for a negative index, for one past the end and for any index into an empty table. Fill and
// btnOKClick ask this before they rely on the index.
bool TfrmSplitterScreen::HasEntry() const {
    return fsel_screenid >= 0 && static_cast<size_t>(fsel_screenid) < table_.size();
}

// Starts from the table again, so edits not yet saved are dropped. The number of rows is the
// smaller of `splitcount` and the areas present, with a negative count taken as 0: a count of 5
// with 3 areas shows 3 rows, and a count of -1 shows none.
void TfrmSplitterScreen::Fill() {
    entry_ = HasEntry() ? table_[static_cast<size_t>(fsel_screenid)] : foundation::TScreenSplitShow{};
    lblScreenSize->setText(QStringLiteral("%1 x %2").arg(entry_.screenw).arg(entry_.screenh));
    chkSplitActive->setChecked(entry_.splitactive);
    spnSplitMode->setValue(entry_.splitmode);
    // The table reader keeps `splitcount` and the areas in step; a table built elsewhere may not.
    const size_t count =
        std::min(static_cast<size_t>(std::max(entry_.splitcount, 0)), entry_.splitarea.size());
    // Going through zero rows removes the old cells before the new ones are made.
    tblAreas->setRowCount(0);
    tblAreas->setRowCount(static_cast<int>(count));
    for (size_t i = 0; i < count; ++i)
        SetRow(static_cast<int>(i), RowFromSplitsize(entry_.splitarea[i]));
    btnOK->setEnabled(HasEntry());
}

int TfrmSplitterScreen::ShowModal() {
    Fill();
    return exec();
}

void TfrmSplitterScreen::SetRow(int row, const SplitAreaRow& values) {
    // Fields hands out writable pointers, so it needs a copy it may point into rather than the
    // const argument.
    SplitAreaRow copy = values;
    const auto fields = Fields(copy);
    for (int column = 0; column < kColumnCount; ++column) {
        auto* item = new QTableWidgetItem;
        // Whole numbers, so the list edits them with a spin box.
        item->setData(Qt::EditRole, *fields[static_cast<size_t>(column)]);
        // The list takes ownership of the item and deletes the one that was in the cell before.
        tblAreas->setItem(row, column, item);
    }
}

// Stops at the first unreadable cell, going row by row from the left. A cell without an item
// counts as unreadable too, because `ok` then stays false. Only the number format is judged here;
// sizes and positions are left to CheckSplitAreas.
std::optional<std::vector<SplitAreaRow>> TfrmSplitterScreen::CurrentRows(QString* error) const {
    std::vector<SplitAreaRow> rows;
    for (int row = 0; row < tblAreas->rowCount(); ++row) {
        SplitAreaRow values;
        const auto fields = Fields(values);
        for (int column = 0; column < kColumnCount; ++column) {
            const QTableWidgetItem* item = tblAreas->item(row, column);
            bool ok = false;
            const int value = item ? item->data(Qt::EditRole).toInt(&ok) : 0;
            if (!ok) {
                if (error)
                    *error = Tr("Split area %1: %2 is not a whole number.")
                                 .arg(row + 1)
                                 .arg(Tr(kColumnTitles[static_cast<size_t>(column)]));
                return std::nullopt;
            }
            *fields[static_cast<size_t>(column)] = value;
        }
        rows.push_back(values);
    }
    return rows;
}

void TfrmSplitterScreen::btnAddClick() {
    // A new area shows the whole picture at its own size at the desktop's origin.
    const int row = tblAreas->rowCount();
    tblAreas->insertRow(row);
    // The size comes from the copied entry, so the new row passes the check as it stands when the
    // screen size is positive. For a picture of 640 x 480 it reads 0, 0, 640, 480 twice.
    SetRow(row, {0, 0, entry_.screenw, entry_.screenh, 0, 0, entry_.screenw, entry_.screenh});
    tblAreas->selectRow(row);
}

void TfrmSplitterScreen::btnDeleteClick() {
    // The current row is -1 when no cell is current, and the click then does nothing.
    const int row = tblAreas->currentRow();
    if (row >= 0) tblAreas->removeRow(row);
}

// The order matters: the cells must be readable before they can be checked, and the check must
// pass before SplitsizeFromRow adds positions and sizes in 32 bits. Each failure returns before
// `accept`, so the operator's entries stay in the widgets.
void TfrmSplitterScreen::btnOKClick() {
    // Fill disables the button when there is no entry, but this method is public and can be called
    // without it.
    if (!HasEntry()) return;
    const QString caption = Tr("Splitter Screen");
    QString error;
    const std::optional<std::vector<SplitAreaRow>> rows = CurrentRows(&error);
    if (!rows) {
        prompter_.Warn(error.toStdString(), caption.toStdString());
        return;
    }
    if (const auto problem = CheckSplitAreas(*rows, entry_.screenw, entry_.screenh)) {
        // Selecting the row first lets the operator see the faulty area behind the message.
        tblAreas->selectRow(problem->row);
        prompter_.Warn(SplitAreaProblemText(*problem, entry_.screenw, entry_.screenh).toStdString(),
                       caption.toStdString());
        return;
    }
    // Starting from the copy carries over the values the dialog does not edit, such as the screen
    // size.
    foundation::TScreenSplitShow entry = entry_;
    entry.splitactive = chkSplitActive->isChecked();
    entry.splitmode = spnSplitMode->value();
    entry.splitarea.clear();
    for (const SplitAreaRow& row : *rows)
        entry.splitarea.push_back(SplitsizeFromRow(row));
    // Recounted from the new list, so the count and the areas agree even if the loaded entry had
    // them apart.
    entry.splitcount = static_cast<int32_t>(entry.splitarea.size());
    // SaveSplitScreenEntry changes the table only after its file writes have returned, so after an
    // exception `table_` still holds the old entry and the operator can press OK again.
    try {
        SaveSplitScreenEntry(table_, fsel_screenid, entry, file_);
    } catch (const std::exception& e) {
        prompter_.Error(
            Tr("The split settings could not be saved: %1").arg(QString::fromUtf8(e.what())).toStdString(),
            caption.toStdString());
        return;
    }
    accept();
}

bool RunSplitterScreenDialog(QWidget* parent, int32_t fsel_screenid,
                             std::vector<foundation::TScreenSplitShow>& table,
                             const std::filesystem::path& file, win::Prompter& prompter) {
    // Tested before the dialog is built; otherwise an empty form with a disabled OK button would
    // appear.
    if (fsel_screenid < 0 || static_cast<size_t>(fsel_screenid) >= table.size()) return false;
    TfrmSplitterScreen dialog(table, file, prompter, parent);
    // Has to come before ShowModal, whose Fill reads the index.
    dialog.fsel_screenid = fsel_screenid;
    return dialog.ShowModal() == QDialog::Accepted;
}

}  // namespace kav::dialogs
