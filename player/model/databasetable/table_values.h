#pragma once
// The values of the table's row store: what a result field becomes (by its class), how a text that
// spells exactly one value of the store's syntax becomes that value, and the text a cell shows.
#include <optional>
#include <string>

#include <QVariant>

#include <nlohmann/json.hpp>

namespace kav::model {

using RowValue = nlohmann::ordered_json;

// The value a text stands for when the whole text is one number (decimal with optional fraction and
// exponent, or hexadecimal after "$", "&" or "0x"), true, false or null in any case, or a quoted
// string (its inside); otherwise the text itself.
RowValue ValueOfText(const std::string& text);

// The stored value of one result field, or nothing (the cell stays empty) for a class the table
// does not show (truth values, binary data of other kinds ...). `fieldType` is the field's declared
// class; `value` its value in the current row.
std::optional<RowValue> FieldValue(QMetaType fieldType, const QVariant& value);

// What a cell shows of a value: integers in decimal, fractions in their shortest form with up to 15
// significant digits and the system's decimal separator, "true" and "false", null as empty.
std::string CellText(const RowValue& value);

}  // namespace kav::model
