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

struct TSendSaveControls {
    QPushButton* send = nullptr;
    QPushButton* save = nullptr;
    QLabel* status = nullptr;
    QHBoxLayout* buttons = nullptr;  // the two buttons at the right, for the page's layout
};

// Makes the buttons and the status line on `page`; a click calls `onSend(save)`.
TSendSaveControls MakeSendSaveControls(QWidget* page, std::function<void(bool save)> onSend);

}  // namespace kav::cfgwin
