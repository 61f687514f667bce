/*
 * Holds the texts of the editor's operation guide and shows them in a read-only table.
 * ConnectionHelpRows translates and joins the texts, and FillHelpGrid puts them into the grid and
 * sets the row heights. The constructor only lays out an empty table; showEvent fills it, so each
 * showing picks up the language then in force. Texts and kRowHeights are matched by index, so a
 * row added or moved needs its height changed along with it.
 */
#include "config/windows/connectionhelp/connection_help.h"

#include <algorithm>
#include <initializer_list>

#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

#include "platform/win/gettext.h"

namespace kav::cfgwin {
namespace {

// Each piece translated on its own, joined without separators.
std::string Join(std::initializer_list<const char*> pieces) {
    std::string text;
    // The pieces come in marked with N_, which leaves them untranslated; the lookup happens here,
    // in the current language.
    for (const char* piece : pieces)
        text += win::_(piece);
    return text;
}

// Widths of the blank first column, the operation and the description. They add up to 658, leaving
// 42 of the window's 700 for the margins and the scroll bar.
constexpr int kColumnWidths[] = {35, 152, 471};
// Least heights, one for each row of ConnectionHelpRows in its order; 115 belongs to the long
// "Quick routing" text.
constexpr int kRowHeights[] = {22, 115, 41, 56, 54, 44, 48};

}  // namespace

std::vector<THelpRow> ConnectionHelpRows() {
    // Adjacent literals inside one N_ or _ call form a single piece, so "selected quick " and
    // "routing mode." are looked up as one text. Changing even a space in a piece changes the key
    // its translation is found by. The "\r\n" stays outside the lookups and puts the note on a
    // line of its own.
    return {
        {win::_("Operation"), win::_("Description"), false},
        {win::_("Quick routing"),
         Join(
             {win::N_(
                  "On the right side of the receiver card connection interface, first select <Send card> and "
                  "<Network port>,"),
              win::N_("select a <Quick routing> mode at the top right of the interface,"),
              win::N_("then move the mouse to the receiver card connection form,"),
              win::N_("the mouse style changes to the pattern style with the <Quick routing> mode selected."),
              win::N_("At the beginning of the receiver card,"),
              win::N_("press the left mouse button and drag,"),
              win::N_("the software will automatically set the receiver card number according to the "
                      "selected quick "
                      "routing mode.")}) +
             "\r\n" +
             Join({win::N_("Note:"), win::N_("When using the quick routing mode,"),
                   win::N_("if other receiver cards with the current screen are already set as the current "
                           "network "
                           "port,"),
                   win::N_("it will be restored to the reset state.")}),
         false},
        {win::_(
             "Note: The last two connection methods of <Quick routing> are often used in ultra-long folding "
             "screens."),
         "", true},
        {win::_("Manual routing"),
         Join(
             {win::N_("Select a receiver card in the receiver card connection form,"),
              win::N_("the number of the current receiver card can be set,"),
              win::N_(
                  "you can also use the up, down, left, and right buttons of the keyboard to quickly set the "
                  "number "
                  "of the selected receiver card."),
              win::N_("Manual routing can continue to set the receiver card number based on the <Quick "
                      "routing> has "
                      "been "
                      "set.")}),
         false},
        {win::_("Empty card settings"),
         Join({win::N_(
                   "The <Empty card> check box can set or cancel the empty card status flag of the current "
                   "receiver "
                   "card."),
               win::N_("When set to empty card,"), win::N_("if the card has been previously numbered,"),
               win::N_("then the number is cancelled,"),
               win::N_("the number of the receiver card is automatically aligned with the number.")}),
         false},
        {win::_("Right click to cancel the number"),
         Join({win::N_("Move the mouse to the receiver card position of the already set number,"),
               win::N_("right click,"), win::N_("you can cancel the number of the current receiver card,"),
               win::N_("at the same time, the number of the receiver card after the number will also be "
                       "canceled.")}),
         false},
        {win::_("Undo, redo"),
         win::_(
             "The functions of the horizontal and vertical number of the receiver card, quick routing, "
             "manual "
             "routing, empty card settings, the right click to cancel the number, and the like are undo and "
             "redo."),
         false},
    };
}

Tfm_Connection_Hep::Tfm_Connection_Hep(QWidget* parent) : QDialog(parent) {
    advgrd_Help = new QTableWidget(this);
    advgrd_Help->setColumnCount(3);
    advgrd_Help->horizontalHeader()->hide();
    advgrd_Help->verticalHeader()->hide();
    advgrd_Help->setSelectionBehavior(QAbstractItemView::SelectRows);
    advgrd_Help->setEditTriggers(QAbstractItemView::NoEditTriggers);
    advgrd_Help->setWordWrap(true);
    advgrd_Help->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Interactive sections keep the heights FillHelpGrid sets; in ResizeToContents mode
    // setRowHeight would have no effect.
    advgrd_Help->verticalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    // The widths must be set before any row is measured, since they decide where the text wraps.
    for (int column = 0; column < 3; ++column)
        advgrd_Help->setColumnWidth(column, kColumnWidths[column]);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(advgrd_Help);
    resize(700, 420);
}

void Tfm_Connection_Hep::showEvent(QShowEvent* event) {
    TranslateForm();
    FillHelpGrid();
    QDialog::showEvent(event);
}

void Tfm_Connection_Hep::TranslateForm() {
    setWindowTitle(QString::fromStdString(win::_("Operation guide")));
}

void Tfm_Connection_Hep::FillHelpGrid() {
    const std::vector<THelpRow> help = ConnectionHelpRows();
    // Spans would survive a refill, so old ones are removed first. setRowCount sets the size
    // instead of adding rows, and setItem replaces the earlier cell, so a second showing still has
    // seven rows.
    advgrd_Help->clearSpans();
    advgrd_Help->setRowCount(static_cast<int>(help.size()));
    for (int row = 0; row < static_cast<int>(help.size()); ++row) {
        const THelpRow& item = help[static_cast<std::size_t>(row)];
        advgrd_Help->setItem(row, 0, new QTableWidgetItem());
        advgrd_Help->setItem(row, 1, new QTableWidgetItem(QString::fromStdString(item.operation)));
        advgrd_Help->setItem(row, 2, new QTableWidgetItem(QString::fromStdString(item.description)));
        // The note's text in column 1 is stretched over column 2, whose own text is empty.
        if (item.spansBoth) advgrd_Help->setSpan(row, 1, 1, 2);
    }
    // The rows keep their usual heights, and grow where the wrapped text of the window's language needs
    // more, as the cells elide what they cannot hold.
    for (int row = 0; row < advgrd_Help->rowCount(); ++row) {
        // The needed height is measured first and then raised to the row's minimum: in row 1, a
        // need of 90 becomes 115 and a need of 140 stays 140.
        advgrd_Help->resizeRowToContents(row);
        if (row < static_cast<int>(std::size(kRowHeights)))
            advgrd_Help->setRowHeight(row, std::max(advgrd_Help->rowHeight(row), kRowHeights[row]));
    }
}

void ShowConnectionHelp(QWidget* parent) {
    Tfm_Connection_Hep help(parent);
    // The parent may be a widget inside a window, so the icon is taken from its top-level window.
    if (parent != nullptr) help.setWindowIcon(parent->window()->windowIcon());
    help.exec();
}

}  // namespace kav::cfgwin
