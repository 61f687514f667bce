/*
 * Turns invoke XML into a function name with a flat list of element and text pairs, and turns
 * typed values back into XML. The constructor does all the parsing; the getters go through At,
 * which checks index and element name, and convert the stored text on demand. Both call encoders
 * build on the one that encodes a single value.
 */
#include "player/editors/flashtext/xml_request.h"

#include <QString>
#include <QXmlStreamReader>

#include <cstdio>

#include "player/controllers/flashtext/flash_text_request.h"

namespace kav::editors::flashtext {

TXMLParase::TXMLParase(std::string_view xml) {
    QXmlStreamReader reader(QByteArray(xml.data(), static_cast<qsizetype>(xml.size())));
    if (!reader.readNextStartElement() || reader.name() != QLatin1String("invoke")) return;
    functionName_ = reader.attributes().value(QLatin1String("name")).toString().toStdString();
    while (reader.readNextStartElement()) {
        // Other children of invoke are skipped whole, so their contents are not taken for
        // arguments.
        if (reader.name() != QLatin1String("arguments")) {
            reader.skipCurrentElement();
            continue;
        }
        while (reader.readNextStartElement()) {
            Argument argument;
            argument.element = reader.name().toString().toStdString();
            // Nested markup is folded into the text instead of raising a parse error, and the
            // reader ends on the closing tag, ready for the next sibling.
            argument.text = reader.readElementText(QXmlStreamReader::IncludeChildElements).toStdString();
            arguments_.push_back(std::move(argument));
        }
    }
    // An error can show up after arguments were already stored, as with an unclosed string
    // element, so the partial list is dropped. The function name stays set.
    valid_ = !reader.hasError();
    if (!valid_) arguments_.clear();
}

const TXMLParase::Argument* TXMLParase::At(int i, std::string_view element) const {
    if (i < 0 || i >= Count()) return nullptr;
    const Argument& argument = arguments_[static_cast<size_t>(i)];
    return argument.element == element ? &argument : nullptr;
}

std::string TXMLParase::GetString(int i) const {
    const Argument* argument = At(i, "string");
    return argument ? argument->text : std::string();
}

double TXMLParase::GetNumber(int i) const {
    const Argument* argument = At(i, "number");
    if (!argument) return 0;
    bool ok = false;
    const double value = QString::fromStdString(argument->text).toDouble(&ok);
    // Text that is no number reads as 0, the same as a missing argument.
    return ok ? value : 0;
}

bool TXMLParase::GetBoolean(int i) const {
    const Argument* argument = At(i, "boolean");
    // The match is exact: "1" or "True" reads as false.
    return argument && argument->text == "true";
}

std::string TXMLParase::EncodeData(const FlashArgument& arg) {
    if (const auto* value = std::get_if<int64_t>(&arg))
        return "<number>" + std::to_string(*value) + "</number>";
    if (const auto* value = std::get_if<double>(&arg)) {
        char fixed[64];
        // The format gives six decimals, so 1.5 becomes 1.500000.
        std::snprintf(fixed, sizeof fixed, "%f", *value);
        return std::string("<number>") + fixed + "</number>";
    }
    if (const auto* value = std::get_if<bool>(&arg)) return *value ? "<true/>" : "<false/>";
    if (const auto* value = std::get_if<std::string>(&arg))
        return "<string>" + kav::controllers::XmlEscape(*value) + "</string>";
    return {};
}

std::string TXMLParase::EncodeData(std::string_view name, std::span<const FlashArgument> args) {
    std::string out =
        "<invoke name=\"" + kav::controllers::XmlEscape(name) + "\" returntype=\"xml\"><arguments>";
    for (const FlashArgument& arg : args)
        out += EncodeData(arg);
    return out + "</arguments></invoke>";
}

std::string TXMLParase::EncodeArgs(std::span<const FlashArgument> args) {
    std::string out = "<array>";
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string value = EncodeData(args[i]);
        // A skipped value still uses up its index: 7, UTF-16 text and "a" give the ids 0 and 2.
        if (value.empty()) continue;
        out += "<property id=\"" + std::to_string(i) + "\">" + value + "</property>";
    }
    return out + "</array>";
}

}  // namespace kav::editors::flashtext
