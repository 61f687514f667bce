#pragma once
// What the link operations read of the controller catalog. Reading an attribute adds its default to
// the in-memory node, so every look-up holds the catalog's lock.
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>

#include <pugixml.hpp>

namespace kav::link {

struct TControllerEntry {
    int64_t ControllerClass = 0;
    std::string Name;  // "Controller_Name", empty when missing
    int64_t VSM = 0;
    int64_t ProtocolSeries = 1;
    int64_t FunctionSeries = 2;
    int64_t SupportROM = 0;
    uint32_t RomParasAddr = 0xF0000000;  // "ROMParas_Addr": where the ROM record lies
    int64_t LatticeECP5U = 0;
    int64_t PortCount = 4;
    bool QIVEnable = false;
};

class TControllerLookup {
  public:
    // `list` is the catalog's "Class_List" node; `mutex` guards the catalog document.
    TControllerLookup(pugi::xml_node list, std::mutex& mutex) : list_(list), mutex_(&mutex) {}
    // The library's catalog (opened at library start).
    static TControllerLookup Library();

    // The entry of a controller type; nothing when the catalog does not know it.
    std::optional<TControllerEntry> Find(uint16_t type) const;
    // A private copy of the catalog entry of a type (its attributes readable without the lock); a
    // null node when the catalog does not know it. The node lives as long as `owner`.
    pugi::xml_node CopyEntry(uint16_t type, pugi::xml_document& owner) const;

  private:
    pugi::xml_node list_;
    std::mutex* mutex_;
};

}  // namespace kav::link
