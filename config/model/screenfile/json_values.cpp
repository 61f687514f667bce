/*
 * Looks up one member of a JSON object and converts whatever kind it holds to the integer,
 * Boolean, text or array the caller wants. The accessors share Find, so a missing member and an
 * argument that is not an object are treated alike. JsonInt turns unusable values into 0, while
 * JsonIntInRange throws on them; both parse strings with IntegerText.
 */
#include "config/model/screenfile/json_values.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

namespace kav::cfg {

namespace {

// The result points into `object`, so it is usable only while `object` lives unchanged. A member
// holding null is found, and is therefore converted instead of giving way to the default.
const ConfigJson* Find(const ConfigJson& object, std::string_view key) {
    if (!object.is_object()) return nullptr;
    const auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

std::int64_t IntegerText(const std::string& text) {
    std::string_view s = text;
    // std::from_chars accepts a minus sign but no plus sign: "+12" gives 12.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    std::int64_t value = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // The whole text must be consumed: "12a", " 12", an empty text and a number too large for 64
    // bits give 0.
    if (ec != std::errc{} || end != s.data() + s.size() || s.empty()) return 0;
    return value;
}

}  // namespace

std::int64_t JsonInt(const ConfigJson& object, std::string_view key, std::int64_t def) {
    const ConfigJson* v = Find(object, key);
    if (v == nullptr) return def;
    // is_number_integer is true for unsigned numbers too, so this test has to come first.
    if (v->is_number_unsigned()) return static_cast<std::int64_t>(v->get<std::uint64_t>());
    if (v->is_number_integer()) return v->get<std::int64_t>();
    if (v->is_number_float()) {
        const double d = v->get<double>();
        // The limit lies just below 2^63 (about 9.22e18), beyond which llround has no
        // representable result. Halves round away from zero: 2.5 gives 3, -2.5 gives -3.
        if (!std::isfinite(d) || std::fabs(d) > 9.2e18) return 0;
        return std::llround(d);
    }
    if (v->is_boolean()) return v->get<bool>() ? 1 : 0;
    if (v->is_string()) return IntegerText(v->get_ref<const std::string&>());
    return 0;
}

std::int64_t JsonIntInRange(const ConfigJson& object, std::string_view key, std::int64_t def,
                            std::int64_t min, std::int64_t max, std::string_view what) {
    const ConfigJson* v = Find(object, key);
    if (v == nullptr) return def;
    // Throws, but is declared to return a value so that callers can write `return refuse(...)`.
    const auto refuse = [&](const std::string& shown) -> std::int64_t {
        throw std::runtime_error(std::string(what) + ": \"" + std::string(key) + "\" is " + shown +
                                 ", outside " + std::to_string(min) + ".." + std::to_string(max));
    };
    std::int64_t value = 0;
    if (v->is_number_unsigned()) {
        const std::uint64_t u = v->get<std::uint64_t>();
        // Compared while still unsigned: after the cast a larger value would be negative and could
        // pass a range with a negative minimum.
        if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
            return refuse(v->dump());
        value = static_cast<std::int64_t>(u);
    } else if (v->is_number_integer()) {
        value = v->get<std::int64_t>();
    } else if (v->is_number_float()) {
        const double d = v->get<double>();
        // 5.0 is taken as 5, but 5.5 is refused, not rounded as in JsonInt.
        if (!std::isfinite(d) || d != std::floor(d) || std::fabs(d) > 9.2e18) return refuse(v->dump());
        value = static_cast<std::int64_t>(d);
    } else if (v->is_boolean()) {
        value = v->get<bool>() ? 1 : 0;
    } else if (v->is_string()) {
        const std::string& text = v->get_ref<const std::string&>();
        // IntegerText gives 0 for failure as well as for zero, so only the exact text "0" is
        // accepted with that result.
        if (text != "0" && IntegerText(text) == 0) return refuse(v->dump());
        value = IntegerText(text);
    } else {
        return refuse(v->dump());
    }
    if (value < min || value > max) return refuse(std::to_string(value));
    return value;
}

bool JsonBool(const ConfigJson& object, std::string_view key, bool def) {
    const ConfigJson* v = Find(object, key);
    if (v == nullptr) return def;
    if (v->is_boolean()) return v->get<bool>();
    if (v->is_number()) return v->get<double>() != 0.0;
    if (v->is_string()) return !v->get_ref<const std::string&>().empty();
    if (v->is_null()) return false;
    return true;
}

std::string JsonText(const ConfigJson& object, std::string_view key, std::string_view def) {
    const ConfigJson* v = Find(object, key);
    if (v == nullptr) return std::string(def);
    if (v->is_string()) return v->get<std::string>();
    return v->dump();
}

const ConfigJson& JsonArray(const ConfigJson& object, std::string_view key) {
    // Static, because the function returns a reference that must outlive the call.
    static const ConfigJson kEmpty = ConfigJson::array();
    const ConfigJson* v = Find(object, key);
    return v != nullptr && v->is_array() ? *v : kEmpty;
}

}  // namespace kav::cfg
