#pragma once
// Opening the XML catalogs: the built-in resources of type "file" and the factory firmware list read
// from a firmware package.
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string_view>

#include <pugixml.hpp>

namespace kav::cfg {

// An unreadable resource or file, or malformed XML.
class TCatalogError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// An open catalog: the document (owned) and its list node. The list node stays valid while the
// catalog lives; moving the catalog keeps it valid.
struct TCatalog {
    std::unique_ptr<pugi::xml_document> document;
    pugi::xml_node list;

    explicit operator bool() const { return document != nullptr; }
};

// Parses catalog text; `list` is the child element `listName` of the root element `rootName` (the
// root itself when listName is empty), a null node when absent. Throws TCatalogError when the text
// is not well-formed XML.
TCatalog LoadCatalogText(std::string_view text, std::string_view rootName, std::string_view listName);

// The built-in catalogs. Throw TCatalogError when the resource is missing or malformed.
TCatalog LoadControllerList();   // list node "Class_List"
TCatalog LoadChipTypeList();     // list node "Series_List"
TCatalog LoadHighRefreshList();  // list node "HighRefreshList"
TCatalog LoadGammaList();        // list node = the root element

// The factory firmware list of a receiving-card firmware package: root "Root_Fcg", list node
// "Factory_List". Throws TCatalogError when the file cannot be read or is malformed.
TCatalog LoadFcgFile(const std::filesystem::path& path);

}  // namespace kav::cfg
