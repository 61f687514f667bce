#pragma once
// Where the editors' open dialogs start: a folder the program keeps beside itself for the files an
// operator brings ("Documents" for texts, "Clock" for background pictures), when it is there.
#include <QString>

#include <string_view>

namespace kav::editors::framebase {

// The folder `name` in the program folder when it exists; empty (the dialog's own choice) otherwise.
QString DialogStartFolder(std::string_view name);

}  // namespace kav::editors::framebase
