/*
 * Keeps the state of one presentation and turns the window's requests into library calls.
 * pageCount_ above 0 means open; Open sets it, and the page steps pass the page number returned by
 * the library to Stepped, which updates the page and the status text or drops back to the closed
 * state. Any library function may be unbound, so each is tested before it is called.
 */
#include "player/dialogs/presentation/presentation_presenter.h"

#include <algorithm>
#include <utility>

#include "platform/win/gettext.h"

namespace kav::dialogs {

using kav::win::_;

namespace {

// `text` with "%1" and "%2" replaced by the two numbers.
std::string WithNumbers(std::string text, int32_t first, int32_t second) {
    // The marks are looked up by name, so a translation may put them in either order; a missing
    // mark is skipped. With 2 and 5, "Page %1 of %2" becomes "Page 2 of 5".
    for (const auto& [mark, value] : {std::pair{"%1", first}, std::pair{"%2", second}}) {
        const size_t at = text.find(mark);
        if (at != std::string::npos) text.replace(at, 2, std::to_string(value));
    }
    return text;
}

}  // namespace

PresentationPresenter::PresentationPresenter(PresentationCalls calls, std::vector<PresentationScreen> screens)
    : calls_(std::move(calls)), screens_(std::move(screens)), status_(_("No presentation open")) {}

PresentationPresenter::~PresentationPresenter() {
    Close();
}

void PresentationPresenter::SelectScreen(int index) {
    // An index outside the list, such as the -1 of an empty combo box, leaves the choice as it
    // was. A presentation already open stays where it is; the new choice counts from the next
    // Open.
    if (index >= 0 && index < static_cast<int>(screens_.size())) selected_ = index;
}

bool PresentationPresenter::Open(const std::string& file) {
    // The old presentation goes first, so it is closed even when the new file is then refused.
    Close();
    if (file.find_first_not_of(" \t") == std::string::npos) {
        status_ = _("Choose a presentation file first.");
        return false;
    }
    if (screens_.empty() || !calls_.OpenPPT) {
        status_ = _("The presentation could not be played.");
        return false;
    }
    // The index is valid: the list is not empty here, and selected_ is either 0 or a value
    // SelectScreen has checked.
    const PresentationScreen& screen = screens_[static_cast<size_t>(selected_)];
    const int32_t pages = calls_.OpenPPT(file.c_str(), screen.left, screen.top, screen.width, screen.height);
    if (pages <= 0) {
        status_ = _("The presentation could not be played.");
        return false;
    }
    // Must be set before Stepped, which writes the count into the status text.
    pageCount_ = pages;
    Stepped(1);
    return true;
}

void PresentationPresenter::Stepped(int32_t page) {
    if (page <= 0) {
        // The library has nothing open any more.
        pageCount_ = 0;
        page_ = 0;
        status_ = _("No presentation open");
        return;
    }
    page_ = page;
    status_ = WithNumbers(_("Page %1 of %2"), page_, pageCount_);
}

void PresentationPresenter::Previous() {
    if (isOpen() && calls_.Prevsilder) Stepped(calls_.Prevsilder());
}

void PresentationPresenter::Next() {
    if (isOpen() && calls_.Nextsilder) Stepped(calls_.Nextsilder());
}

void PresentationPresenter::GoTo(int32_t page) {
    // std::clamp needs its low bound not above the high one; isOpen() guarantees that pageCount_
    // is at least 1.
    if (isOpen() && calls_.gotosilder) Stepped(calls_.gotosilder(std::clamp(page, 1, pageCount_)));
}

void PresentationPresenter::Close() {
    // Besides keeping ClosePPT to one call per opened presentation, this return leaves the message
    // of a failed Open in place when Close is called later.
    if (!isOpen()) return;
    if (calls_.ClosePPT) calls_.ClosePPT();
    pageCount_ = 0;
    page_ = 0;
    status_ = _("No presentation open");
}

}  // namespace kav::dialogs
