#pragma once
// TXMLParase: the request codec of the flash-text preview. It reads the calls a movie makes back to
// its host (an "invoke" element with a function name and typed arguments) and writes calls to a movie
// in the same form. Texts are XML-escaped on the way out.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace kav::editors::flashtext {

// One argument of a call to a movie: integer, real, boolean, 8-bit text; UTF-16 text is not encoded.
using FlashArgument = std::variant<int64_t, double, bool, std::string, std::u16string>;

class TXMLParase {
  public:
    // Parses `xml`; Valid() is false when it is no "invoke" element.
    explicit TXMLParase(std::string_view xml);

    bool Valid() const { return valid_; }
    // The "name" attribute of the invoke element.
    const std::string& FunctionName() const { return functionName_; }
    int Count() const { return static_cast<int>(arguments_.size()); }
    // Argument `i` when its element is "string", "number" or "boolean"; else "", 0 or false.
    std::string GetString(int i) const;
    double GetNumber(int i) const;
    bool GetBoolean(int i) const;

    // <invoke name="NAME" returntype="xml"><arguments>...</arguments></invoke>; arguments of a kind
    // that is not encoded are left out.
    static std::string EncodeData(std::string_view name, std::span<const FlashArgument> args);
    // One value: <number>, <true/>, <false/> or <string>; "" for a kind that is not encoded.
    static std::string EncodeData(const FlashArgument& arg);
    // <array> with a <property id="i"> per encoded argument (i counts skipped ones too).
    static std::string EncodeArgs(std::span<const FlashArgument> args);

  private:
    struct Argument {
        std::string element;
        std::string text;
    };
    const Argument* At(int i, std::string_view element) const;

    bool valid_ = false;
    std::string functionName_;
    std::vector<Argument> arguments_;
};

}  // namespace kav::editors::flashtext
