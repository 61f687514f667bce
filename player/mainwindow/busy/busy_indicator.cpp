/*
 * Brackets a long operation: a show disables windows, places the form and starts the animation
 * thread, and a hide undoes this, thread first. The free functions at the end forward to one
 * program-wide instance.
 */
#include "player/mainwindow/busy/busy_indicator.h"

#include <QApplication>
#include <algorithm>

namespace kav::mainwindow {

BusyIndicator::BusyIndicator(BusyIndicatorConfig config)
    : config_(std::move(config)),
      frames_(std::make_shared<const std::vector<QByteArray>>(std::move(config_.frames))),
      form_(std::make_unique<TFrmwait>()) {
    config_.frames.clear();
    if (!config_.clock) config_.clock = &kav::win::SystemClock();
    form_->hide();
}

BusyIndicator::~BusyIndicator() {
    HideBusyWait();
}

void BusyIndicator::ShowBusyWait(QWidget* parent, kav::win::WindowHandle messageWindow, int32_t opcode,
                                 int32_t opcode2) {
    // A show while shown (callers do not nest) adds newly opened windows to the list, so that the one
    // hide re-enables everything.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        // Skipping disabled windows keeps those the program had disabled itself off the list, and
        // a second show adds no duplicates.
        if (window == form_.get() || !window->isVisible() || !window->isEnabled()) continue;
        window->setEnabled(false);
        disabled_.emplace_back(window);
    }
    form_->fparenthandle = parent;
    form_->fmessagehandle = messageWindow;
    form_->fopcode = opcode;
    form_->fopcode2 = opcode2;
    form_->PlaceOverParent();
    form_->show();
    // A show while the thread runs leaves it with the settings it was started with.
    if (!thread_) {
        WaitThreadSettings settings;
        settings.f_showrect = QRect(form_->pos(), form_->size());
        if (parent) {
            QWidget* window = parent->window();
            // A top-level parent counts with its frame; a child is mapped to screen coordinates,
            // so one at (10, 20) in a client area starting at (100, 100) gives (110, 120).
            settings.f_showrect = parent == window ? window->frameGeometry()
                                                   : QRect(parent->mapToGlobal(QPoint(0, 0)), parent->size());
        }
        settings.f_messagehandle = messageWindow;
        settings.opcode = opcode;
        settings.opcode2 = opcode2;
        settings.circleTimers = config_.settings ? config_.settings->CircleTimers : 500;
        thread_ = std::make_unique<TWaitForm>(*form_, settings, frames_, *config_.clock);
    }
}

void BusyIndicator::HideBusyWait() {
    if (thread_) {
        // The thread holds a reference to the form, so it ends before the form is hidden or
        // destroyed.
        thread_->Terminate();
        thread_.reset();
    }
    for (auto& window : disabled_) {
        // The QPointer is null when the window was deleted during the operation.
        if (window) window->setEnabled(true);
    }
    disabled_.clear();
    form_->hide();
}

namespace {

std::unique_ptr<BusyIndicator>& ProgramIndicator() {
    static std::unique_ptr<BusyIndicator> indicator;
    return indicator;
}

}  // namespace

void createwaitform(BusyIndicatorConfig config) {
    // A second call keeps the existing indicator and ignores its config.
    if (!ProgramIndicator()) ProgramIndicator() = std::make_unique<BusyIndicator>(std::move(config));
}

void freewaitform() {
    ProgramIndicator().reset();
}

BusyIndicator* WaitForm() {
    return ProgramIndicator().get();
}

void ShowBusyWait(QWidget* parent, kav::win::WindowHandle messageWindow, int32_t opcode, int32_t opcode2) {
    if (auto* indicator = WaitForm()) indicator->ShowBusyWait(parent, messageWindow, opcode, opcode2);
}

void HideBusyWait() {
    if (auto* indicator = WaitForm()) indicator->HideBusyWait();
}

}  // namespace kav::mainwindow
