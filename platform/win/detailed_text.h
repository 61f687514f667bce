#pragma once
// A message kept as its catalog key and the details filled into its "%1", "%2" ..: shown to the user in
// the interface language, written to the log in English, so that a technician reading the log and an
// operator reading the box learn the same reason.
#include <string>
#include <vector>

namespace kav::win {

// `text` with its "%1", "%2" .. replaced by `details` in turn (a mark the text lacks is skipped).
std::string FillDetails(std::string text, const std::vector<std::string>& details);

struct DetailedText {
    const char* key = "";  // marked for the catalog with N_()
    std::vector<std::string> details;

    std::string Shown() const;    // translated
    std::string English() const;  // the key itself
};

}  // namespace kav::win
