// Command 0xB0, writing sub-commands, as the parameter setup, screen, window, crop, EDID and register
// write tasks use them: 0x31 one parameter or (flag bits 6 and 7) a triple list, 0x57 a triple list,
// 0x50 the LED-screen block, 0x51 a window block, 0x52 a crop block, 0x39 an EDID block kept in
// flash, 0x56 a user-mode query, and the generation-0 four-value writes (0x45, 0x50-0x53 with four
// words). Also the status query 0xA1 (always ready and finished), the control command 0xA0 and the
// generation-0 EDID write 0x86, the clock 0x87, the schedule write 0x88, and the flash and memory writes:
// 0x70 erases one, eight or sixteen 4096-byte sectors to 0xFF, 0x71 writes bytes to flash, 0x60 to memory
// (kept apart from the flash).
#include "sim/videoproc/sim_qiv_handlers.h"

namespace kav::sim {

namespace {

using Reply = std::optional<std::vector<std::uint8_t>>;

constexpr std::uint8_t kParameterAccess = 0xB0;
constexpr std::uint8_t kWrite = 0x31;
constexpr std::uint8_t kWriteList = 0x57;
constexpr std::uint8_t kLedBlock = 0x50;
constexpr std::uint8_t kWindowBlock = 0x51;
constexpr std::uint8_t kCropBlock = 0x52;
constexpr std::uint8_t kEdidBlock = 0x39;
constexpr std::uint8_t kUserMode = 0x56;
constexpr std::uint8_t kListFlags = 0xC0;
constexpr std::uint32_t kEdidFlash = 0xAA000;
constexpr std::uint8_t kUserModeIndex = 18;
// The block a generation-1/2 block write fills, by parameter index.
constexpr unsigned kLedW = 1, kLedH = 2, kDeviceMode = 5, kOut1X = 96, kWin1W = 21, kCutX = 49;
// Generation-0 four-value registers and the first index of the values they set.
constexpr std::uint8_t kGen0Led = 69, kGen0Win1 = 80, kGen0Win2 = 81, kGen0Crop = 82, kGen0Reso = 83;

constexpr std::uint32_t kSector = 4096;

std::optional<std::uint32_t> EraseSectors(std::uint32_t kind) {
    switch (kind) {
        case 1:
            return 1;
        case 2:
            return 8;
        case 4:
            return 16;
        default:
            return std::nullopt;
    }
}

// Address (32-bit), length (16-bit), two zero bytes, the bytes.
std::optional<std::pair<std::uint32_t, std::vector<std::uint8_t>>> WriteBlock(
    const std::vector<std::uint8_t>& data) {
    if (data.size() < 8) return std::nullopt;
    const std::uint16_t length = GetLe16At(data, 4);
    if (data.size() != 8u + length) return std::nullopt;
    return std::make_pair(GetLe32At(data, 0), std::vector<std::uint8_t>(data.begin() + 8, data.end()));
}

Reply Ok() {
    return std::vector<std::uint8_t>{0};
}
Reply Refused() {
    return std::vector<std::uint8_t>{1};
}

void StoreTriples(SimQIVDevice& device, const std::vector<std::uint8_t>& data, std::size_t from) {
    for (std::size_t at = from; at + 3 <= data.size(); at += 3)
        device.params[data[at]] = GetLe16At(data, at + 1);
}

// A generation-0 four-value write: sub is the register, then four words.
void StoreGen0Words(SimQIVDevice& device, const std::vector<std::uint8_t>& data) {
    std::uint16_t w[4];
    for (int i = 0; i < 4; ++i)
        w[i] = GetLe16At(data, 1 + 2 * static_cast<std::size_t>(i));
    auto set = [&](std::initializer_list<unsigned> indexes) {
        int i = 0;
        for (unsigned index : indexes)
            device.params[index] = w[i++];
    };
    switch (data[0]) {
        case kGen0Led:
            set({39, 40, 41});
            break;
        case kGen0Win1:
            set({0, 1, 2, 3});
            break;
        case kGen0Win2:
            set({19, 20, 21, 22});
            break;
        case kGen0Crop:
            set({26, 27, 24, 25});
            break;  // W, H, X, Y
        case kGen0Reso:
            set({14, 15, 16});
            break;
        default:
            break;
    }
}

// Sub-commands 0x50-0x52 carry either a generation-1/2 block or, nine bytes long, a generation-0
// four-value write.
bool IsGen0Words(const std::vector<std::uint8_t>& data) {
    return data.size() == 9;
}

}  // namespace

void RegisterSimQIVHandlers_device_writes(SimQIVHandlerTable& table) {
    table.Add(kParameterAccess, kWrite, [](SimQIVDevice& device, const SimQIVRequest& r) -> Reply {
        if (r.data.size() >= 2 && (r.data[1] & kListFlags) == kListFlags) {
            StoreTriples(device, r.data, 2);
            return std::vector<std::uint8_t>{0, kWrite};
        }
        if (r.data.size() < 4) return Refused();
        device.params[r.data[1]] = GetLe16At(r.data, 2);
        return Ok();
    });
    table.Add(kParameterAccess, kWriteList, [](SimQIVDevice& device, const SimQIVRequest& r) -> Reply {
        StoreTriples(device, r.data, 1);
        return Ok();
    });
    table.Add(kParameterAccess, kLedBlock, [](SimQIVDevice& device, const SimQIVRequest& r) -> Reply {
        if (IsGen0Words(r.data)) {
            StoreGen0Words(device, r.data);
            return Ok();
        }
        if (r.data.size() != 39) return Refused();
        device.params[kLedW] = GetLe16At(r.data, 1);
        device.params[kLedH] = GetLe16At(r.data, 3);
        device.params[kDeviceMode] = r.data[5];
        for (unsigned k = 0; k < 4; ++k) {
            for (unsigned i = 0; i < 4; ++i)
                device.params[kOut1X + 6 * k + i] = GetLe16At(r.data, 7 + 8 * k + 2 * i);
        }
        return Ok();
    });
    table.Add(kParameterAccess, kWindowBlock, [](SimQIVDevice& device, const SimQIVRequest& r) -> Reply {
        if (IsGen0Words(r.data)) {
            StoreGen0Words(device, r.data);
            return Ok();
        }
        if (r.data.size() != 10 || r.data[1] < 1 || r.data[1] > 4) return Refused();
        const unsigned first = kWin1W + 6 * (r.data[1] - 1u);
        for (unsigned i = 0; i < 4; ++i)
            device.params[first + i] = GetLe16At(r.data, 2 + 2 * i);
        return Ok();
    });
    table.Add(kParameterAccess, kCropBlock, [](SimQIVDevice& device, const SimQIVRequest& r) -> Reply {
        if (IsGen0Words(r.data)) {
            StoreGen0Words(device, r.data);
            return Ok();
        }
        if (r.data.size() != 10 || r.data[1] >= device.crops.size()) return Refused();
        SimQIVCrop& crop = device.crops[r.data[1]];
        crop.w = GetLe16At(r.data, 2);
        crop.h = GetLe16At(r.data, 4);
        crop.x = GetLe16At(r.data, 6);
        crop.y = GetLe16At(r.data, 8);
        device.params[kCutX] = crop.x;
        device.params[kCutX + 1] = crop.y;
        device.params[kCutX + 2] = crop.w;
        device.params[kCutX + 3] = crop.h;
        return Ok();
    });
    // Generation-0 four-value writes at the LED-screen and resolution registers.
    for (std::uint8_t reg : {kGen0Led, kGen0Reso}) {
        table.Add(kParameterAccess, reg, [](SimQIVDevice& device, const SimQIVRequest& r) -> Reply {
            if (!IsGen0Words(r.data)) return Refused();
            StoreGen0Words(device, r.data);
            return Ok();
        });
    }
    // The EDID settings live in flash: the 0xAA 0xAA mark, then W, H, rate of each input from word 4.
    table.Add(kParameterAccess, kEdidBlock, [](SimQIVDevice& device, const SimQIVRequest& r) -> Reply {
        if (r.data.size() != 9) return Refused();
        const std::uint16_t input = GetLe16At(r.data, 1);
        if (input > 5) return Refused();
        std::vector<std::uint8_t> bytes;
        for (int i = 0; i < 3; ++i)
            PutLe16(bytes, GetLe16At(r.data, 3 + 2 * static_cast<std::size_t>(i)));
        device.WriteFlash(kEdidFlash, {0xAA, 0xAA});
        device.WriteFlash(kEdidFlash + 2 * (4 + 3 * input), bytes);
        return Ok();
    });
    // A user mode holds parameters when bit 8 + mode of the user-mode word is set; it then answers
    // with the picture values.
    table.Add(kParameterAccess, kUserMode, [](SimQIVDevice& device, const SimQIVRequest& r) -> Reply {
        if (r.data.size() < 2) return Refused();
        const unsigned mode = r.data[1];
        std::vector<std::uint8_t> out = {0, kUserMode, r.data[1], 1};
        if (mode < 8 && (device.params[kUserModeIndex] >> (8 + mode)) & 1U) {
            for (std::uint8_t index : {6, 7, 8}) {
                out.push_back(index);
                PutLe16(out, device.params[index]);
            }
        }
        return out;
    });
    table.Add(0xA1, [](SimQIVDevice&, const SimQIVRequest&) -> Reply {
        return std::vector<std::uint8_t>{0, 0x09};  // ready (bit 0) and finished (bit 3)
    });
    table.Add(0xA0, [](SimQIVDevice&, const SimQIVRequest& r) -> Reply {
        return r.data.size() == 4 ? Ok() : Refused();
    });
    // Generation-0 EDID write: mask 0x81 the DVI input, 0x82 HDMI; its preset, W, H, rate.
    table.Add(0x86, [](SimQIVDevice& device, const SimQIVRequest& r) -> Reply {
        if (r.data.size() != 10) return Refused();
        const unsigned first = r.data[0] == 0x81 ? 61 : r.data[0] == 0x82 ? 65 : 0;
        if (first == 0) return Refused();
        device.params[first] = r.data[1];
        for (unsigned i = 0; i < 3; ++i)
            device.params[first + 1 + i] = GetLe16At(r.data, 2 + 2 * i);
        return Ok();
    });
    table.Add(0x70, [](SimQIVDevice& device, const SimQIVRequest& r) -> Reply {
        if (r.data.size() != 8) return std::vector<std::uint8_t>{1};
        const std::uint32_t address = GetLe32At(r.data, 0);
        const auto sectors = EraseSectors(GetLe32At(r.data, 4));
        if (!sectors || address % kSector != 0 || (address / kSector) % *sectors != 0) {
            return std::vector<std::uint8_t>{1};  // a large erase must start at its own alignment
        }
        const std::uint32_t end = address + *sectors * kSector;
        for (auto it = device.flash.lower_bound(address); it != device.flash.end() && it->first < end;) {
            it = device.flash.erase(it);
        }
        return std::vector<std::uint8_t>{0};
    });
    table.Add(0x71, [](SimQIVDevice& device, const SimQIVRequest& r) -> Reply {
        const auto block = WriteBlock(r.data);
        if (!block) return std::vector<std::uint8_t>{1};
        device.WriteFlash(block->first, block->second);
        return std::vector<std::uint8_t>{0};
    });
    table.Add(0x60, [](SimQIVDevice&, const SimQIVRequest& r) -> Reply {
        return std::vector<std::uint8_t>{static_cast<std::uint8_t>(WriteBlock(r.data) ? 0 : 1)};
    });
    // Command 0x87: the device clock, eight packed-BCD bytes.
    table.Add(0x87, [](SimQIVDevice&, const SimQIVRequest& r) -> Reply {
        return r.data.size() == 8 ? Ok() : Refused();
    });
    // Command 0x88: the schedule, as the task count, a 4-byte directory entry per task (number, length,
    // 16-bit offset counted from the count byte) and the tasks' bytes; it replaces the device's.
    table.Add(0x88, [](SimQIVDevice& device, const SimQIVRequest& r) -> Reply {
        if (r.data.empty()) return Refused();
        std::vector<SimQIVTask> tasks;
        for (std::size_t j = 0; j < r.data[0]; ++j) {
            const std::size_t dir = 1 + 4 * j;
            if (dir + 4 > r.data.size()) return Refused();
            const std::size_t length = r.data[dir + 1];
            const std::size_t offset = GetLe16At(r.data, dir + 2);
            if (offset + length > r.data.size()) return Refused();
            tasks.push_back(
                {r.data[dir],
                 std::vector<std::uint8_t>(r.data.begin() + static_cast<std::ptrdiff_t>(offset),
                                           r.data.begin() + static_cast<std::ptrdiff_t>(offset + length))});
        }
        device.schedule = std::move(tasks);
        return Ok();
    });
}

}  // namespace kav::sim
