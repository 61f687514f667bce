#pragma once
// A presentation shown page by page in a borderless window over one screen's desktop rectangle.
#include <QRect>
#include <QWidget>
#include <filesystem>
#include <memory>

#include "helperlibs/sildor/presentation_pages.h"

namespace kav::sildor {

class PresentationShow {
  public:
    PresentationShow();
    ~PresentationShow();
    PresentationShow(const PresentationShow&) = delete;
    PresentationShow& operator=(const PresentationShow&) = delete;

    // Opens `file` and shows its first page over `screen`. The page count, or 0 when the file cannot
    // be shown (what was shown before stays closed).
    int Open(const std::filesystem::path& file, QRect screen,
             const kav::foundation::OfficeConversion& converter);
    // Moves to the previous, next or given page (1-based, held inside the presentation); the page
    // shown afterwards, or 0 when nothing is open.
    int Previous();
    int Next();
    int GoTo(int page);
    void Close();

    bool isOpen() const { return window_ != nullptr; }
    int currentPage() const { return isOpen() ? current_ + 1 : 0; }
    const std::string& error() const { return pages_.error(); }
    // The window (null when closed), for the tests.
    QWidget* window() const { return window_.get(); }

  private:
    int Show(int index);

    // GUI thread only.
    PresentationPages pages_;
    std::unique_ptr<QWidget> window_;
    int current_ = 0;
};

}  // namespace kav::sildor
