#pragma once
// What the presentation window does: the operator picks a screen and a presentation file, which is
// shown over that screen's desktop rectangle; the pages are stepped through from the window.
#include <cstdint>
#include <string>
#include <vector>

#include "player/dialogs/presentation/presentation_calls.h"

namespace kav::dialogs {

struct PresentationScreen {
    std::string name;
    int32_t left = 0;
    int32_t top = 0;
    int32_t width = 0;
    int32_t height = 0;
};

class PresentationPresenter {
  public:
    PresentationPresenter(PresentationCalls calls, std::vector<PresentationScreen> screens);
    // Closes what is still shown.
    ~PresentationPresenter();
    PresentationPresenter(const PresentationPresenter&) = delete;
    PresentationPresenter& operator=(const PresentationPresenter&) = delete;

    const std::vector<PresentationScreen>& screens() const { return screens_; }
    int selectedScreen() const { return selected_; }
    void SelectScreen(int index);

    // Shows `file` over the selected screen; false when it cannot be shown or no file is named
    // (status() says which).
    bool Open(const std::string& file);
    void Previous();
    void Next();
    void GoTo(int32_t page);
    void Close();

    bool isOpen() const { return pageCount_ > 0; }
    int32_t page() const { return page_; }
    int32_t pageCount() const { return pageCount_; }
    // "Page 2 of 5", "No presentation open" or why the last file could not be shown.
    const std::string& status() const { return status_; }

  private:
    void Stepped(int32_t page);

    // GUI thread only.
    PresentationCalls calls_;
    std::vector<PresentationScreen> screens_;
    int selected_ = 0;
    int32_t page_ = 0;
    int32_t pageCount_ = 0;
    std::string status_;
};

}  // namespace kav::dialogs
