/*
 * Builds a guide dialog from a table with three columns: number, topic and text. The constructor
 * sets up just the empty table; title and contents are written in showEvent, so they are
 * translated afresh whenever the dialog is shown. FillHelpGrid can therefore run many times on the
 * same table and has to leave the same layout each time.
 */
#include "config/windows/rxcconnection/connection_help_window.h"

#include <array>
#include <initializer_list>

#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

#include "platform/win/gettext.h"

namespace kav::cfgwin {
namespace {

// Pieces translated one by one and joined.
QString Joined(std::initializer_list<const char*> pieces) {
    // win::_ receives each piece exactly as written in the calls, so rewording, merging or
    // splitting pieces changes the strings that are looked up.
    QString text;
    for (const char* piece : pieces)
        text += QString::fromStdString(win::_(piece));
    return text;
}

}  // namespace

Tfm_Connection_Hep::Tfm_Connection_Hep(QWidget* parent) : QDialog(parent) {
    advgrd_Help = new QTableWidget(this);
    advgrd_Help->setColumnCount(3);
    // Row 0 of the table serves as the heading, so both built-in headers are hidden.
    advgrd_Help->horizontalHeader()->hide();
    advgrd_Help->verticalHeader()->hide();
    advgrd_Help->setSelectionBehavior(QAbstractItemView::SelectRows);
    advgrd_Help->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The rows have fixed heights and the columns fixed widths, so the long texts have to wrap.
    advgrd_Help->setWordWrap(true);
    advgrd_Help->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(advgrd_Help);
    // The fixed columns add up to 658 pixels and the rows to 380; the rest is left for the margins
    // and the scroll bar.
    resize(700, 420);
}

void Tfm_Connection_Hep::showEvent(QShowEvent* event) {
    setWindowTitle(QString::fromStdString(win::_("Operation guide")));
    FillHelpGrid();
    QDialog::showEvent(event);
}

void Tfm_Connection_Hep::FillHelpGrid() {
    // Removes the span set at the end of an earlier run before the cells are written again.
    advgrd_Help->clearSpans();
    advgrd_Help->setRowCount(7);
    constexpr std::array<int, 3> kWidths = {35, 152, 471};
    // Heights belong to the rows by index, so this array, `rows` and the literal 7 have to change
    // together; with too few values the array still compiles and the missing heights are 0.
    constexpr std::array<int, 7> kHeights = {22, 115, 41, 56, 54, 44, 48};
    for (int c = 0; c < 3; ++c)
        advgrd_Help->setColumnWidth(c, kWidths[static_cast<std::size_t>(c)]);
    for (int r = 0; r < 7; ++r)
        advgrd_Help->setRowHeight(r, kHeights[static_cast<std::size_t>(r)]);
    // One pair per table row, topic first, with the headings in row 0. It is not static, so the
    // texts are looked up on each fill.
    const std::array<std::pair<QString, QString>, 7> rows = {{
        {Joined({"Operation"}), Joined({"Description"})},
        {Joined({"Quick routing"}),
         Joined(
             {"On the right side of the receiver card connection interface, first select <Send card> and "
              "<Network "
              "port>,",
              "select a <Quick routing> mode at the top right of the interface,",
              "then move the mouse to the receiver card connection form,",
              "the mouse style changes to the pattern style with the <Quick routing> mode selected.",
              "At the beginning of the receiver card,", "press the left mouse button and drag,",
              "the software will automatically set the receiver card number according to the selected quick "
              "routing mode."}) +
             "\r\n" +
             Joined({"Note:", "When using the quick routing mode,",
                     "if other receiver cards with the current screen are already set as the current network "
                     "port,",
                     "it will be restored to the reset state."})},
        {Joined(
             {"Note: The last two connection methods of <Quick routing> are often used in ultra-long folding "
              "screens."}),
         QString()},
        {Joined({"Manual routing"}), Joined({"Select a receiver card in the receiver card connection form,",
                                             "the number of the current receiver card can be set,",
                                             "you can also use the up, down, left, and right buttons of the "
                                             "keyboard to quickly set the number of "
                                             "the selected receiver card.",
                                             "Manual routing can continue to set the receiver card number "
                                             "based on the <Quick routing> has been "
                                             "set."})},
        {Joined({"Empty card settings"}),
         Joined({"The <Empty card> check box can set or cancel the empty card status flag of the current "
                 "receiver "
                 "card.",
                 "When set to empty card,", "if the card has been previously numbered,",
                 "then the number is cancelled,",
                 "the number of the receiver card is automatically aligned with the number."})},
        {Joined({"Right click to cancel the number"}),
         Joined(
             {"Move the mouse to the receiver card position of the already set number,", "right click,",
              "you can cancel the number of the current receiver card,",
              "at the same time, the number of the receiver card after the number will also be canceled."})},
        {Joined({"Undo, redo"}),
         Joined(
             {"The functions of the horizontal and vertical number of the receiver card, quick routing, "
              "manual "
              "routing, empty card settings, the right click to cancel the number, and the like are undo and "
              "redo."})},
    }};
    // Row 0 gets no number, the others count from 1. The table owns its items, and setItem deletes
    // the one it replaces, so repeated fills do not pile up.
    for (int r = 0; r < 7; ++r) {
        advgrd_Help->setItem(r, 0, new QTableWidgetItem(r > 0 ? QString::number(r) : QString()));
        advgrd_Help->setItem(r, 1, new QTableWidgetItem(rows[static_cast<std::size_t>(r)].first));
        advgrd_Help->setItem(r, 2, new QTableWidgetItem(rows[static_cast<std::size_t>(r)].second));
    }
    // Row 2 is the note on the last two quick routing methods: its topic cell runs over the text
    // column, whose own item is empty. The index is fixed, so a row inserted above the note means
    // changing it here too.
    advgrd_Help->setSpan(2, 1, 1, 2);
}

}  // namespace kav::cfgwin
