#pragma once
// One simulated controller card: its control registers, its memory and its flash (erased bytes read
// 0xFF), kept sparsely in 4 KB pages, and what it was asked to do.
#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <span>
#include <vector>

namespace kav::sim {

inline constexpr uint32_t kSimPageSize = 4096;

// A paged byte store; unwritten bytes read as `fill`.
class SimStore {
  public:
    explicit SimStore(uint8_t fill) : fill_(fill) {}
    std::vector<uint8_t> Read(uint32_t address, std::size_t length) const;
    void Write(uint32_t address, std::span<const uint8_t> bytes);
    // Sets `length` bytes from `address` back to the fill value.
    void Fill(uint32_t address, std::size_t length);

  private:
    uint8_t fill_;
    std::map<uint32_t, std::array<uint8_t, kSimPageSize>> pages_;
};

// Classes of controllers as frames name them.
inline constexpr uint8_t kClassSendCard = 0;
inline constexpr uint8_t kClassReceivingCard = 1;
inline constexpr uint8_t kClassMultiFunction = 3;
inline constexpr uint8_t kClassVideoProcessor = 8;

struct SimCard {
    SimCard(uint16_t address, uint8_t controllerClass) : address(address), controllerClass(controllerClass) {}

    uint16_t address;
    uint8_t controllerClass;
    std::array<uint8_t, 256> registers{};
    SimStore memory{0x00};
    SimStore flash{0xFF};
    // Erases as (address, size code), saved and reloaded block codes, restarts with their data.
    std::vector<std::pair<uint32_t, uint8_t>> erases;
    std::vector<uint8_t> savedBlocks;
    std::vector<uint8_t> reloadedBlocks;
    std::vector<std::vector<uint8_t>> restarts;
    // The version record the card gives to command 0x82 (the reply data after the status byte).
    std::vector<uint8_t> version;
    // The frame counters of the statistics command 0x85 (reply bytes 5-20): counting runs while
    // register 3 bit 0 is set, and a write that sets bit 1 clears them.
    std::array<uint32_t, 4> counters{};
    // Commands the card takes in without ever answering (a card that is broken for them).
    std::set<uint8_t> muted;
};

// A version record of a card: flags and firmware location, class, 16-bit type, hardware version,
// four firmware-version bytes, chip type and, when `mcuVersion` is not 0, the MCU byte at data byte 17.
std::vector<uint8_t> MakeSimVersion(uint8_t controllerClass, uint16_t type, uint8_t mcuVersion = 0);

}  // namespace kav::sim
