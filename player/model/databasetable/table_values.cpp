/*
 * Converts between database result fields, the JSON values of the row store and the text a cell
 * shows. FieldValue chooses by the field's declared class: dates, times, texts and integers are
 * first spelled as text and then read by ValueOfText, while floating-point fields are stored
 * directly as numbers. ValueOfText tries quotes, the words true, false and null, hexadecimal and
 * decimal in that order and falls back to the text itself. CellText goes the other way when a cell
 * is drawn. No state is kept between calls.
 */
#include "player/model/databasetable/table_values.h"

#include <cctype>
#include <charconv>
#include <cmath>

#include <QDateTime>
#include <QLocale>

namespace kav::model {

namespace {

// The cast matters: tolower is undefined for negative values, and the bytes of non-ASCII UTF-8
// text are negative where char is signed.
std::string Lower(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// An empty text counts as no match, so a bare "$" or "0x" does not become the number 0.
bool AllOf(std::string_view s, int (*pred)(int)) {
    if (s.empty()) return false;
    for (char c : s)
        if (!pred(static_cast<unsigned char>(c))) return false;
    return true;
}

std::optional<RowValue> HexValue(std::string_view digits) {
    // Sixteen hexadecimal digits are exactly 64 bits, so the conversion below cannot overflow and
    // its result needs no check.
    if (!AllOf(digits, isxdigit) || digits.size() > 16) return std::nullopt;
    uint64_t n = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), n, 16);
    if (n <= static_cast<uint64_t>(INT64_MAX)) return RowValue(static_cast<int64_t>(n));
    // Values above INT64_MAX become a double instead of wrapping to a negative number:
    // "$FFFFFFFFFFFFFFFF" is stored as about 1.8e19.
    return RowValue(static_cast<double>(n));
}

// A decimal number: [-]digits[.digits][(e|E)[+|-]digits].
std::optional<RowValue> DecimalValue(std::string_view s) {
    size_t i = 0;
    if (i < s.size() && s[i] == '-') ++i;
    const size_t intStart = i;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])))
        ++i;
    // At least one digit is needed before the point, so "-", ".5" and "+5" stay texts.
    if (i == intStart) return std::nullopt;
    bool integral = true;
    if (i < s.size() && s[i] == '.') {
        ++i;
        const size_t fracStart = i;
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])))
            ++i;
        if (i == fracStart) return std::nullopt;
        integral = false;
    }
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        const size_t expStart = i;
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])))
            ++i;
        if (i == expStart) return std::nullopt;
        // An exponent makes the value a double even when it is whole: "1e3" is stored as 1000.0,
        // which CellText shows as "1000".
        integral = false;
    }
    // Anything left over, a trailing blank or a unit as in "12 kg", means that the whole text is
    // not a number.
    if (i != s.size()) return std::nullopt;
    if (integral) {
        int64_t n = 0;
        const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), n);
        // A whole number too large for 64 bits fails here and falls through to the double:
        // 9223372036854775808 is stored as about 9.22e18.
        if (error == std::errc() && end == s.data() + s.size()) return RowValue(n);
    }
    double d = 0;
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), d);
    // A number outside the range of double, such as "1e999", is given back as no number and so
    // stays a text.
    if (error != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return RowValue(d);
}

}  // namespace

RowValue ValueOfText(const std::string& text) {
    const std::string_view s(text);
    // The size check keeps a lone quote from counting as both its opening and its closing one.
    if (s.size() >= 2 && (s.front() == '"' || s.front() == '\'') && s.back() == s.front()) {
        const std::string_view inside = s.substr(1, s.size() - 2);
        // The inside is not read any further, so "12" in quotes is stored as the text 12 and not
        // as a number. If the same quote also occurs inside, the text is kept whole, outer quotes
        // included.
        if (inside.find(s.front()) == std::string_view::npos) return RowValue(std::string(inside));
        return RowValue(text);
    }
    const std::string lower = Lower(text);
    if (lower == "true") return RowValue(true);
    if (lower == "false") return RowValue(false);
    if (lower == "null") return RowValue(nullptr);
    // A failed hexadecimal reading is no error but goes on to the next forms: "$5.00" fails at the
    // point and ends as text.
    if (!s.empty() && (s.front() == '$' || s.front() == '&'))
        if (auto v = HexValue(s.substr(1))) return *v;
    if (lower.rfind("0x", 0) == 0)
        if (auto v = HexValue(s.substr(2))) return *v;
    if (auto v = DecimalValue(s)) return *v;
    return RowValue(text);
}

std::optional<RowValue> FieldValue(QMetaType fieldType, const QVariant& value) {
    // Tested before the class, so a null of a class the table does not show is stored as null too,
    // not left out.
    if (value.isNull()) return RowValue(nullptr);
    const QLocale locale = QLocale::system();
    switch (fieldType.id()) {
        case QMetaType::QDate:
            return ValueOfText(locale.toString(value.toDate(), QLocale::ShortFormat).toStdString());
        case QMetaType::QTime:
            return ValueOfText(value.toTime().toString(QStringLiteral("HH:mm:ss")).toStdString());
        case QMetaType::QDateTime: {
            const QDateTime dt = value.toDateTime();
            QString text = locale.toString(dt.date(), QLocale::ShortFormat);
            // Midnight is taken as a date without a time, and the time part is dropped.
            if (dt.time() != QTime(0, 0))
                text += QLatin1Char(' ') + dt.time().toString(QStringLiteral("HH:mm:ss"));
            return ValueOfText(text.toStdString());
        }
        case QMetaType::QString:
        case QMetaType::QChar:
        case QMetaType::QByteArray:
            return ValueOfText(value.toString().toStdString());
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Long:
        case QMetaType::ULong:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::SChar:
        case QMetaType::UChar:
            // Going through text lets an unsigned value above INT64_MAX end as a double.
            return ValueOfText(value.toString().toStdString());
        case QMetaType::Double:
            return RowValue(value.toDouble());
        case QMetaType::Float:
            // Widening a float brings out its binary error: 0.1f becomes 0.10000000149. Rounding
            // to three decimals gives 0.1 again, and 1.23456 becomes 1.235.
            return RowValue(std::round(static_cast<double>(value.toFloat()) * 1000.0) / 1000.0);
        default:
            return std::nullopt;
    }
}

std::string CellText(const RowValue& value) {
    if (value.is_null()) return {};
    if (value.is_boolean()) return value.get<bool>() ? "true" : "false";
    if (value.is_number_integer()) return std::to_string(value.get<int64_t>());
    if (value.is_number_float()) {
        const double d = value.get<double>();
        // Whole doubles are shown without a decimal part, 12.0 as "12". The bound keeps the cast
        // within int64_t; larger values take the general form below.
        if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 1e15)
            return std::to_string(static_cast<int64_t>(d));
        QLocale locale = QLocale::system();
        // Without this option a system locale could group the digits, showing 1234.5 as "1,234.5".
        locale.setNumberOptions(QLocale::OmitGroupSeparator);
        return locale.toString(d, 'g', 15).toStdString();
    }
    if (value.is_string()) return value.get<std::string>();
    return value.dump();
}

}  // namespace kav::model
