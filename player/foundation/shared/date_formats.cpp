/*
 * Turns date and time text into a QDateTime using one set of formats shared by the whole program.
 * TextToDateTime trims the text, splits it at the first space and hands the pieces to ParseDate
 * and ParseTime, which cut them at the current separators and read plain digits. The helpers
 * report failure with an empty optional, and only TextToDateTime turns that into an exception.
 * Changing the shared formats affects every later conversion.
 */
#include "player/foundation/shared/date_formats.h"

#include <optional>
#include <stdexcept>
#include <vector>

namespace kav::foundation {
namespace {

std::optional<int> ParseNumber(std::string_view s) {
    // Nine digits at most keep the value below 1,000,000,000, so the int cannot overflow. Signs
    // and spaces are refused by the digit check.
    if (s.empty() || s.size() > 9) return std::nullopt;
    int v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + (c - '0');
    }
    return v;
}

std::vector<std::string_view> SplitAt(std::string_view s, char sep) {
    std::vector<std::string_view> parts;
    for (;;) {
        auto at = s.find(sep);
        // Empty parts are kept, so "2024--05" still gives three parts and fails later in
        // ParseNumber. The parts are views into the caller's text.
        parts.push_back(s.substr(0, at));
        if (at == std::string_view::npos) break;
        s.remove_prefix(at + 1);
    }
    return parts;
}

// Order of year, month and day in a date format, as the letters 'y', 'm', 'd'.
std::string DateOrder(std::string_view format) {
    std::string order;
    for (char c : format) {
        // Setting bit 0x20 lowers ASCII letters, and repeats are skipped, so "DD.MM.YYYY" gives
        // "dmy".
        char l = static_cast<char>(c | 0x20);
        if ((l == 'y' || l == 'm' || l == 'd') && order.find(l) == std::string::npos) order += l;
    }
    return order.size() == 3 ? order : "ymd";
}

std::optional<QDate> ParseDate(std::string_view text, const DateFormatSettings& f) {
    auto parts = SplitAt(text, f.DateSeparator);
    if (parts.size() != 3) return std::nullopt;
    std::string order = DateOrder(f.ShortDateFormat);
    int y = 0, m = 0, d = 0;
    for (size_t i = 0; i < 3; ++i) {
        auto v = ParseNumber(parts[i]);
        if (!v) return std::nullopt;
        (order[i] == 'y' ? y : order[i] == 'm' ? m : d) = *v;
    }
    QDate date(y, m, d);
    if (!date.isValid()) return std::nullopt;
    return date;
}

std::optional<QTime> ParseTime(std::string_view text, const DateFormatSettings& f) {
    int ms = 0;
    // When '.' separates the time parts it cannot also start a fraction, so no milliseconds are
    // looked for.
    auto dot = f.TimeSeparator == '.' ? std::string_view::npos : text.find('.');
    if (dot != std::string_view::npos) {
        auto frac = text.substr(dot + 1);
        auto v = ParseNumber(frac);
        if (!v || frac.size() > 3) return std::nullopt;
        ms = *v;
        // Pads the fraction to three digits: ".5" becomes 500 and ".25" becomes 250.
        for (size_t i = frac.size(); i < 3; ++i)
            ms *= 10;
        text = text.substr(0, dot);
    }
    auto parts = SplitAt(text, f.TimeSeparator);
    if (parts.size() < 2 || parts.size() > 3) return std::nullopt;
    // Seconds stay 0 when only hours and minutes are given.
    int values[3] = {0, 0, 0};
    for (size_t i = 0; i < parts.size(); ++i) {
        auto v = ParseNumber(parts[i]);
        if (!v) return std::nullopt;
        values[i] = *v;
    }
    QTime time(values[0], values[1], values[2], ms);
    if (!time.isValid()) return std::nullopt;
    return time;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && s.front() == ' ')
        s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ')
        s.remove_suffix(1);
    return s;
}

}  // namespace

DateFormatSettings& ProgramDateFormats() {
    static DateFormatSettings formats;
    return formats;
}

void SetStandardDateFormats() {
    auto& f = ProgramDateFormats();
    f.ShortDateFormat = "yyyy-mm-dd";
    f.LongDateFormat = "yyyy-mm-dd";
    f.ShortTimeFormat = "hh:nn:ss";
    f.LongTimeFormat = "hh:nn:ss";
    f.DateSeparator = '-';
    f.TimeSeparator = ':';
}

QDateTime TextToDateTime(std::string_view text) {
    const auto& f = ProgramDateFormats();
    std::string_view t = Trim(text);
    auto space = t.find(' ');
    std::string_view datePart = space == std::string_view::npos ? t : t.substr(0, space);
    std::string_view timePart =
        space == std::string_view::npos ? std::string_view{} : Trim(t.substr(space + 1));
    if (auto date = ParseDate(datePart, f)) {
        if (timePart.empty()) return QDateTime(*date, QTime(0, 0));
        if (auto time = ParseTime(timePart, f)) return QDateTime(*date, *time);
    } else if (timePart.empty()) {
        if (auto time = ParseTime(datePart, f)) return QDateTime(QDate(1899, 12, 30), *time);
    }
    throw std::invalid_argument("not a date and time text: \"" + std::string(text) + "\"");
}

}  // namespace kav::foundation
