#pragma once
// The widgets a screen send page has around its own content: a bold title, and below it the "Send"
// and "Save" buttons (to the cards' memory, saved to their flash) and the status line.
#include <functional>

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace kav::cfgwin {

// A label in the page's bold font.
QLabel* MakeBoldLabel(QWidget* page);

// Makes the buttons and the status line on `page` into the page's members; a click calls
// `onSend(save)`. Gives the row of the two buttons, at its right, for the page's layout. The status
// line keeps the room of one line while it is empty, so that the first report does not move the page.
QHBoxLayout* MakeSendSaveControls(QWidget* page, QPushButton*& send, QPushButton*& save, QLabel*& status,
                                  std::function<void(bool save)> onSend);

// Shows `text` on a page's status line. When the page lies in a scroll box that shows only part of it,
// the box scrolls the line into view: the outcome of a send or a save is seen without scrolling.
void ShowStatusLine(QLabel* status, const QString& text);

}  // namespace kav::cfgwin
