/*
 * Shows one page of a presentation at a time in a borderless label that stays on top. Open loads
 * the pages, builds the window and shows the first page; the navigation methods all go through
 * Show, which limits the index and swaps the picture. The window doubles as the open state:
 * without it, Show does nothing and returns 0.
 */
#include "helperlibs/sildor/presentation_show.h"

#include <QLabel>
#include <QPixmap>
#include <algorithm>

namespace kav::sildor {

PresentationShow::PresentationShow() = default;

PresentationShow::~PresentationShow() {
    Close();
}

int PresentationShow::Open(const std::filesystem::path& file, QRect screen,
                           const kav::foundation::OfficeConversion& converter) {
    Close();
    if (screen.width() <= 0 || screen.height() <= 0) return 0;
    if (!pages_.Open(file, converter)) return 0;
    auto label = std::make_unique<QLabel>();
    label->setObjectName(QStringLiteral("PresentationWindow"));
    label->setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool);
    label->setStyleSheet(QStringLiteral("background: black"));
    label->setGeometry(screen);
    // The window must be stored before Show runs, since Show returns early without one. Its
    // geometry is already set, so the first page is drawn at the right size before the window
    // appears.
    window_ = std::move(label);
    Show(0);
    window_->show();
    window_->raise();
    return pages_.PageCount();
}

int PresentationShow::Show(int index) {
    if (!window_) return 0;
    // Open creates a window only for a document with pages, so the upper limit is never below 0.
    // In a five-page file GoTo(99) asks for index 98, gets 4 and returns 5.
    current_ = std::clamp(index, 0, pages_.PageCount() - 1);
    // The cast holds because Open is the only place that fills window_, and it stores a QLabel.
    static_cast<QLabel*>(window_.get())
        ->setPixmap(QPixmap::fromImage(pages_.Render(current_, window_->size())));
    return current_ + 1;
}

int PresentationShow::Previous() {
    return Show(current_ - 1);
}

int PresentationShow::Next() {
    return Show(current_ + 1);
}

int PresentationShow::GoTo(int page) {
    return Show(page - 1);
}

void PresentationShow::Close() {
    // Only the window goes; pages_ keeps its document until the next Open replaces it.
    window_.reset();
    current_ = 0;
}

}  // namespace kav::sildor
