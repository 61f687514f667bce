#pragma once
// A font setting of an element: face name, size in points, style flags and colour (blue-green-red),
// turned into a QFont sized as the screen's 96 dots per inch make it and drawn without smoothing.
#include <QFont>
#include <cstdint>
#include <string>

namespace kav::model {

struct ElementFont {
    std::string name = "宋体";
    int32_t size = 10;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    int32_t color = 0xFFFFFF;

    QFont ToQFont() const;
    friend bool operator==(const ElementFont&, const ElementFont&) = default;
};

}  // namespace kav::model
