#pragma once
// The speed list: an element's speed setting turned into the step of the scrolling and page layers.
// Sections "TextArea" (page-wise text and pictures) and "ScrollTextArea" (continuous scrolling), each
// with a left-right list "LRSpeed_List" and an up-down list "UDSpeed_List".
#include <string_view>
#include <vector>

namespace kav::foundation {

class SpeedList {
  public:
    // Parses the JSON text of the list. Throws std::runtime_error when a section or list is missing
    // or holds no values.
    static SpeedList Parse(std::string_view json);

    // The "Value" at `index` of the chosen list; an index outside the list gives its nearest end,
    // so a damaged speed setting plays at the slowest or fastest speed instead of failing.
    int Value(bool scrolling, bool vertical, int index) const;

  private:
    std::vector<int> pageAcross_, pageUpDown_, scrollAcross_, scrollUpDown_;
};

// Parses the built-in "speedlist" resource into the shared list once. Throws ResourceNotFound
// when the resource is missing.
void LoadSpeedList();

// The value of the shared list (loaded on first use when LoadSpeedList was not called).
int GetScrollSpeedValue(bool scrolling, bool vertical, int index);

}  // namespace kav::foundation
