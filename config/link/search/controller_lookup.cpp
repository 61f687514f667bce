/*
 * Turns a controller type into catalog data under the catalog's mutex, either as a plain
 * TControllerEntry or as a copied XML node. Both look-ups hand out nothing that still points into
 * the shared document, so callers can go on without the lock.
 */
#include "config/link/search/controller_lookup.h"

#include "config/model/catalogs/controller_catalog.h"
#include "config/model/catalogs/library_catalogs.h"
#include "config/model/catalogs/xml_attr.h"

namespace kav::link {

TControllerLookup TControllerLookup::Library() {
    auto& catalogs = cfg::LibraryCatalogs();
    // Both are only referred to, so the library's catalogs must outlive the look-up object.
    return TControllerLookup(catalogs.controllers.list, catalogs.mutex);
}

std::optional<TControllerEntry> TControllerLookup::Find(uint16_t type) const {
    std::lock_guard lock(*mutex_);
    const auto match = cfg::FindControllerByType(list_, type);
    if (!match.controller) return std::nullopt;
    const pugi::xml_node node = match.controller;
    // All fields are overwritten below, so for a missing attribute the defaults of the read
    // functions count, not the initialisers of TControllerEntry.
    TControllerEntry entry;
    entry.ControllerClass = match.controllerClass;
    entry.Name = cfg::ReadXmlTextAttr(node, "Controller_Name", "");
    entry.VSM = cfg::ReadControllerAttr(node, "VSM");
    entry.ProtocolSeries = cfg::ReadControllerAttr(node, "Protocol_Series");
    entry.FunctionSeries = cfg::ReadControllerAttr(node, "Function_Series");
    entry.SupportROM = cfg::ReadControllerAttr(node, "SupportROM");
    entry.RomParasAddr = static_cast<uint32_t>(cfg::ReadControllerAttr(node, "ROMParas_Addr"));
    entry.LatticeECP5U = cfg::ReadControllerAttr(node, "Lattice_ECP5U");
    entry.PortCount = cfg::ReadControllerAttr(node, "Port_Count");
    entry.QIVEnable = cfg::ReadXmlBoolAttr(node, "QIV_Enable", false);
    return entry;
}

pugi::xml_node TControllerLookup::CopyEntry(uint16_t type, pugi::xml_document& owner) const {
    std::lock_guard lock(*mutex_);
    const auto match = cfg::FindControllerByType(list_, type);
    if (!match.controller) return {};
    // The deep copy goes behind what owner already holds; a second call with the same owner adds
    // another node.
    return owner.append_copy(match.controller);
}

}  // namespace kav::link
