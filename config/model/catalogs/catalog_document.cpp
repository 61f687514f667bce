/*
 * Turns XML text into an open catalog, whether the text comes from a built-in resource or from a
 * file on disk. The loaders differ only in where they get the text and which element names they
 * pass; parsing and picking the list node happen in LoadCatalogText. An unavailable source or
 * malformed XML ends in TCatalogError, while well-formed XML without the expected elements gives a
 * null list node.
 */
#include "config/model/catalogs/catalog_document.h"

#include <fstream>
#include <sstream>
#include <string>

#include "platform/win/resources.h"

namespace kav::cfg {

namespace {

constexpr std::string_view kResourceType = "file";

TCatalog LoadResourceCatalog(std::string_view name, std::string_view rootName, std::string_view listName) {
    auto text = win::LoadResourceText(name, kResourceType);
    if (!text) throw TCatalogError("catalog resource \"" + std::string(name) + "\" is missing");
    return LoadCatalogText(*text, rootName, listName);
}

}  // namespace

TCatalog LoadCatalogText(std::string_view text, std::string_view rootName, std::string_view listName) {
    TCatalog catalog;
    catalog.document = std::make_unique<pugi::xml_document>();
    // load_buffer parses a copy of the text, so the caller's buffer may be a temporary, as in
    // LoadFcgFile.
    auto result =
        catalog.document->load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!result) {
        throw TCatalogError("malformed catalog \"" + std::string(rootName) + "\": " + result.description() +
                            " at offset " + std::to_string(result.offset));
    }
    // A missing root gives a null node, and asking that for a child is again null, so no check is
    // needed between the steps.
    pugi::xml_node root = catalog.document->child(std::string(rootName).c_str());
    catalog.list = listName.empty() ? root : root.child(std::string(listName).c_str());
    return catalog;
}

TCatalog LoadControllerList() {
    return LoadResourceCatalog("ControllerList", "Root_Controller", "Class_List");
}

TCatalog LoadChipTypeList() {
    return LoadResourceCatalog("ChipTypeList", "Root_ChipType", "Series_List");
}

TCatalog LoadHighRefreshList() {
    return LoadResourceCatalog("HighRefreshList", "Root_HighRefresh", "HighRefreshList");
}

TCatalog LoadGammaList() {
    return LoadResourceCatalog("Gamma_List", "Root_Gamma", "");
}

TCatalog LoadFcgFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw TCatalogError("cannot read the firmware list \"" + path.string() + "\"");
    std::ostringstream text;
    text << in.rdbuf();
    return LoadCatalogText(text.str(), "Root_Fcg", "Factory_List");
}

}  // namespace kav::cfg
