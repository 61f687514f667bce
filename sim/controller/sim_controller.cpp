/*
 * Plays the cards behind a controller link: it takes one request frame, carries out the command on
 * the addressed cards and gives back the reply frames. Handle parses and logs the request, lets
 * CountCards or Targets decide who answers, runs Execute, then draws a fault and builds the reply.
 * The selected device is state that lasts between requests: a control write to a sending device
 * moves it, and card addresses are resolved against it. Settings, counters, the request log and
 * the random generator are guarded by mutex_.
 */
#include "sim/controller/sim_controller.h"

#include <algorithm>
#include <thread>

#include "config/link/frame/phy1_packet.h"

namespace kav::sim {
namespace {

constexpr uint16_t kSendDeviceBase = 0xF000;
constexpr uint16_t kVideoProcessorAddress = 0xF100;
constexpr uint16_t kMfcBase = 0x4000;
constexpr uint16_t kPortBlock = 0x1000;
// Card numbers within a port's block of 0x1000 addresses. A port of 4094 cards uses 0 to 0x0FFD,
// which leaves these two free for broadcasts.
constexpr uint16_t kAllCards = 0x0FFE;
constexpr uint16_t kAllCardsFast = 0x0FFF;
constexpr uint8_t kCountCards = 0x10;
constexpr uint8_t kReadVersion = 0x82;
constexpr uint8_t kAccepted = 0;
constexpr uint8_t kRefused = 1;

// The top byte is widened to unsigned before the shift, so a value of 0x80 or more does not go
// through a signed int. The caller must have checked that four bytes are there.
uint32_t Le32(std::span<const uint8_t> d) {
    return d[0] | (d[1] << 8) | (d[2] << 16) | (static_cast<uint32_t>(d[3]) << 24);
}
uint16_t Le16(std::span<const uint8_t> d) {
    return static_cast<uint16_t>(d[0] | (d[1] << 8));
}

// The reply goes back to the request's source and repeats its command. Source address, class and
// sequence number are parameters so that Handle can put the selected route or a fault into them.
std::vector<uint8_t> BuildReply(const link::TPhy1Packet& request, uint16_t src, uint8_t controllerClass,
                                std::span<const uint8_t> data, uint8_t seq) {
    link::TPhy1Packet reply;
    reply.SetDst_addr(request.Src_addr());
    reply.SetSrc_addr(src);
    reply.SetSeq_Num(seq);
    reply.SetController_Class(controllerClass);
    reply.SetCommand(request.Command());
    link::PackPhy1Frame(reply, data);
    const auto frame = reply.Frame();
    return {frame.begin(), frame.end()};
}

// A receiving card keeps the copy of its memory parameter area, saved by the blocks of that area,
// one byte into its flash parameter location.
constexpr std::array<uint8_t, 4> kParamAreaBlocks = {0, 1, 2, 9};  // MPARA, SPARA, DPARA, USER

// Whichever of the four blocks is saved, the whole area is copied from memory address 0. The byte
// at the flash location itself stays as it was, since the copy starts one byte later.
void SaveReceivingParamArea(SimCard& card, uint8_t block) {
    if (std::find(kParamAreaBlocks.begin(), kParamAreaBlocks.end(), block) == kParamAreaBlocks.end()) return;
    card.flash.Write(kSimReceivingParamFlash + 1, card.memory.Read(0, kSimReceivingParamAreaSize));
}

// The flash parameter location of a sending device of the type its version record reports; none for
// a type the simulator does not model.
std::optional<uint32_t> SendParamFlash(const SimCard& card) {
    if (card.version.size() < 4) return std::nullopt;
    // The type is stored low byte first at indexes 2 and 3 of the version record, as
    // MakeSimVersion lays it out.
    switch (card.version[2] | (card.version[3] << 8)) {
        case kSimSendCardType:
            return kSimSendCardParamFlash;
        case kSimSendCardMcuType:
            return kSimSendCardMcuParamFlash;
        default:
            return std::nullopt;
    }
}

// A sending device keeps the copy of its memory parameter area (frame rate, resolution, port areas)
// the same way, saved by block 0.
void SaveSendParamArea(SimCard& card, uint8_t block) {
    const std::optional<uint32_t> at = SendParamFlash(card);
    if (block != 0 || !at) return;
    card.flash.Write(*at + 1, card.memory.Read(0, kSimSendParamAreaSize));
}

// Cards of other classes accept a save but copy nothing to flash.
void SaveParamArea(SimCard& card, uint8_t block) {
    if (card.controllerClass == kClassReceivingCard) SaveReceivingParamArea(card, block);
    if (card.controllerClass == kClassSendCard) SaveSendParamArea(card, block);
}

}  // namespace

// Builds every card with its fixed address. Ports start at multiples of 0x1000 and multi-function
// cards lie 0x4000 higher, so card 5 of port 2 is 0x2005 in the receiving chain and 0x6005 in the
// multi-function chain. The addresses repeat for each sending device; the selected device decides
// which of them is meant.
SimController::SimController(const SimConfig& config) {
    for (std::size_t d = 0; d < config.sendDevices.size(); ++d) {
        Device device;
        device.card = std::make_unique<SimCard>(static_cast<uint16_t>(kSendDeviceBase + d), kClassSendCard);
        device.card->version = MakeSimVersion(kClassSendCard, config.sendDevices[d].controllerType);
        // A sending device's firmware-location bits name the brand of the receiving cards it drives;
        // the simulated cards are the system's own brand (0).
        device.card->version[0] = kSimOwnCardBrand;
        const auto& ports = config.sendDevices[d].ports;
        for (std::size_t p = 0; p < ports.size(); ++p) {
            Port port;
            port.startAddress = static_cast<uint16_t>(p * kPortBlock);
            for (uint16_t c = 0; c < ports[p].receivingCards; ++c) {
                port.receiving.push_back(std::make_unique<SimCard>(
                    static_cast<uint16_t>(port.startAddress + c), kClassReceivingCard));
                port.receiving.back()->version = MakeSimVersion(kClassReceivingCard, kSimReceivingCardType);
            }
            for (uint16_t c = 0; c < ports[p].multiFunctionCards; ++c) {
                port.multiFunction.push_back(std::make_unique<SimCard>(
                    static_cast<uint16_t>(kMfcBase + port.startAddress + c), kClassMultiFunction));
                port.multiFunction.back()->version =
                    MakeSimVersion(kClassMultiFunction, kSimMultiFunctionType);
            }
            device.ports.push_back(std::move(port));
        }
        // Has to come before the move below, which takes the card out of `device`.
        WriteInfoBlock(device, config.sendDevices[d]);
        devices_.push_back(std::move(device));
    }
    // Bit 3 lies outside the 0xF0 mask of a route selection, so selecting a device leaves the
    // cascade mark in place.
    if (config.cascade && !devices_.empty()) devices_[0].card->registers[1] |= 0x08;
    if (config.videoProcessor) {
        videoProcessor_ = std::make_unique<SimCard>(kVideoProcessorAddress, kClassVideoProcessor);
        videoProcessor_->version = MakeSimVersion(kClassVideoProcessor, kSimVideoProcessorType);
    }
}

// Builds the information block in one buffer and writes it at memory address 0 of the sending
// device, where an ordinary memory read (0x61) finds it. Cards on ports 0 and 2 give the flags
// 0x01 | 0x08 = 0x09. The block has places for four ports, and further ports are left out.
void SimController::WriteInfoBlock(Device& device, const SimSendDeviceConfig& config) {
    std::vector<uint8_t> block(kSimInfoBlockSize, 0);
    const auto put16 = [&](std::size_t at, uint32_t value) {
        block[at] = static_cast<uint8_t>(value);
        block[at + 1] = static_cast<uint8_t>(value >> 8);
    };
    // Card flags: ports 0 and 1 in bits 0 and 1, ports 2 and 3 in bits 3 and 4.
    constexpr uint8_t kPortFlag[] = {0x01, 0x02, 0x08, 0x10};
    constexpr std::size_t kReceivingAt[] = {100, 102, 108, 110};
    constexpr std::size_t kMultiFunctionAt[] = {104, 106, 112, 114};
    for (std::size_t p = 0; p < config.ports.size() && p < 4; ++p) {
        const SimPortConfig& port = config.ports[p];
        if (port.receivingCards == 0 && port.multiFunctionCards == 0) continue;
        block[kSimInfoCardFlags] |= kPortFlag[p];
        // Such a port shows its flag but leaves its counts at zero, so a reader learns that cards
        // are there without learning how many.
        if (!port.countedInInfo) continue;
        put16(kReceivingAt[p], port.receivingCards);
        block[kMultiFunctionAt[p]] = static_cast<uint8_t>(port.multiFunctionCards);
    }
    put16(116, config.inputWidth);
    put16(118, config.inputHeight);
    // The frame time is 32 bits wide and goes in as two halves, the low one at 120 and the high
    // one at 122.
    put16(120, config.inputFrameTime);
    put16(122, config.inputFrameTime >> 16);
    device.card->memory.Write(0, block);
}

// Answers a count only when it is sent to a broadcast number of a port that has cards. For 0x1FFE
// the port is 1 and the number 0x0FFE; 300 receiving cards give the count bytes 0x2C and 0x01. An
// empty result does not mean silence: Handle then treats the command like any other.
std::optional<std::vector<uint8_t>> SimController::CountCards(uint16_t dst) {
    if (selected_ >= devices_.size() || dst >= kMfcBase) return std::nullopt;
    Device& device = devices_[selected_];
    const std::size_t portIndex = dst / kPortBlock;
    const uint16_t number = static_cast<uint16_t>(dst % kPortBlock);
    if (portIndex >= device.ports.size() || (number != kAllCards && number != kAllCardsFast))
        return std::nullopt;
    const Port& port = device.ports[portIndex];
    if (port.receiving.empty() && port.multiFunction.empty()) return std::nullopt;
    // The count is answered by the port's last receiving card: a card that does not answer it is
    // handled as any other command.
    if (!port.receiving.empty() && port.receiving.back()->muted.contains(kCountCards)) return std::nullopt;
    const auto rxc = static_cast<uint16_t>(port.receiving.size());
    return std::vector<uint8_t>{kAccepted, static_cast<uint8_t>(rxc), static_cast<uint8_t>(rxc >> 8),
                                static_cast<uint8_t>(port.multiFunction.size())};
}

// Resolves an address to the cards that carry out the command, and sets `answering` to the one
// whose result becomes the reply. An address that matches nothing gives an empty list, for which
// Handle sends no reply.
std::vector<SimCard*> SimController::Targets(uint16_t dst, uint8_t command, std::span<const uint8_t> data,
                                             SimCard*& answering) {
    answering = nullptr;
    if (dst == kVideoProcessorAddress) {
        answering = videoProcessor_.get();
        return answering ? std::vector<SimCard*>{answering} : std::vector<SimCard*>{};
    }
    if (dst >= kSendDeviceBase && dst < kSendDeviceBase + 8) {
        // 0xF000 follows the selected route, while 0xF001 to 0xF007 name a device by its index
        // whatever is selected.
        const std::size_t index = dst == kSendDeviceBase ? selected_ : dst - kSendDeviceBase;
        if (index >= devices_.size()) return {};
        answering = devices_[index].card.get();
        return {answering};
    }
    if (selected_ >= devices_.size()) return {};
    Device& device = devices_[selected_];
    // Multi-function addresses run from 0x4000 to 0x7FFF. Taking the base off gives the same port
    // and number split as for receiving cards: 0x5003 becomes 0x1003, card 3 of port 1.
    const bool mfc = dst >= kMfcBase && dst < kMfcBase + 4 * kPortBlock;
    const uint16_t local = mfc ? static_cast<uint16_t>(dst - kMfcBase) : dst;
    const std::size_t portIndex = local / kPortBlock;
    if (portIndex >= device.ports.size()) return {};
    Port& port = device.ports[portIndex];
    const uint16_t number = static_cast<uint16_t>(local - port.startAddress);
    auto& chain = mfc ? port.multiFunction : port.receiving;
    if (!mfc && (number == kAllCards || number == kAllCardsFast)) {
        // A broadcast reaches every card of the port; the last card answers.
        std::vector<SimCard*> all;
        for (auto& card : port.receiving)
            all.push_back(card.get());
        if (!all.empty()) answering = all.back();
        return all;
    }
    if (number >= chain.size()) return {};
    // Parameter writes sent to the first multi-function card of a port travel along the port's chain
    // of them, and the last card answers; every other frame reaches the addressed card alone.
    const bool chainWrite =
        command == 0x60 || command == 0x81 || (command == 0xA0 && !data.empty() && data[0] == 1);
    if (mfc && number == 0 && chain.size() > 1 && chainWrite) {
        std::vector<SimCard*> all;
        for (auto& card : chain)
            all.push_back(card.get());
        answering = all.back();
        return all;
    }
    answering = chain[number].get();
    return {answering};
}

// Carries out one command on one card and gives the reply data, with the status byte first. A
// handler set for the command replaces the built-in behaviour completely, including its length
// checks and the records kept on the card. Data that is too short is refused before anything on
// the card changes.
std::vector<uint8_t> SimController::Execute(SimCard& card, uint8_t command, std::span<const uint8_t> data) {
    if (auto it = handlers_.find(command); it != handlers_.end()) return it->second(card, data);
    switch (command) {
        case 0xA0: {  // control write: register, mask, flag, value
            if (data.size() < 4) return {kRefused};
            uint8_t& reg = card.registers[data[0]];
            // Only the bits in the mask change: register 0xA5 with mask 0x0F and value 0x3C
            // becomes 0xA0 | 0x0C = 0xAC.
            reg = static_cast<uint8_t>((reg & ~data[1]) | (data[3] & data[1]));
            // Bit 1 must be set in both mask and value, so a write that merely carries the bit
            // outside its mask leaves the counters alone.
            if (data[0] == 3 && (data[1] & data[3] & 0x02) != 0) card.counters = {};
            // Register 1 written with exactly the mask 0xF0 selects the route: value 0x20 selects
            // device 2. An index without a device keeps the old route, though the register has
            // changed and the write is accepted.
            if (card.controllerClass == kClassSendCard && data[0] == 1 && data[1] == 0xF0) {
                const std::size_t index = (data[3] >> 4) & 0x07;
                if (index < devices_.size()) selected_ = index;
            }
            return {kAccepted};
        }
        case 0xA1:  // status read
            if (data.empty()) return {kRefused};
            // The register number is one byte and there are 256 registers, so it needs no range
            // check.
            return {kAccepted, card.registers[data[0]]};
        case 0x60:    // memory write
        case 0x71: {  // flash write
            // The header is eight bytes: address in 0 to 3, length in 4 and 5. A length that
            // differs from the bytes that follow refuses the whole write. Flash bytes are simply
            // replaced, without needing an erase first.
            if (data.size() < 8 || Le16(data.subspan(4)) != data.size() - 8) return {kRefused};
            (command == 0x60 ? card.memory : card.flash).Write(Le32(data), data.subspan(8));
            return {kAccepted};
        }
        case 0x61:    // memory read
        case 0x72: {  // flash read
            if (data.size() < 8) return {kRefused};
            const auto bytes =
                (command == 0x61 ? card.memory : card.flash).Read(Le32(data), Le16(data.subspan(4)));
            std::vector<uint8_t> reply{kAccepted};
            reply.insert(reply.end(), bytes.begin(), bytes.end());
            return reply;
        }
        case 0x70: {  // flash erase: address, size code
            if (data.size() < 5) return {kRefused};
            // The erase starts at the exact address given and is not rounded down to a sector
            // start.
            uint32_t size = 0;
            switch (data[4]) {
                case 1:
                    size = 4096;
                    break;
                case 2:
                    size = 32768;
                    break;
                case 4:
                    size = 65536;
                    break;
                default:
                    return {kRefused};
            }
            card.flash.Fill(Le32(data), size);
            card.erases.emplace_back(Le32(data), data[4]);
            return {kAccepted};
        }
        case 0x80:
        case 0x81:
            if (data.size() < 1) return {kRefused};
            (command == 0x80 ? card.reloadedBlocks : card.savedBlocks).push_back(data[0]);
            // Only a save copies the parameter area to flash; a reload is recorded and leaves
            // memory unchanged.
            if (command == 0x81) SaveParamArea(card, data[0]);
            return {kAccepted};
        case 0x84:
            card.restarts.emplace_back(data.begin(), data.end());
            return {kAccepted};
        case 0x85: {  // statistics: status, two bytes of address, two reserved, four counters
            std::vector<uint8_t> reply{kAccepted, static_cast<uint8_t>(card.address),
                                       static_cast<uint8_t>(card.address >> 8), 0, 0};
            // Each counter goes out low byte first, which makes the reply 5 + 16 = 21 bytes long.
            for (const uint32_t counter : card.counters)
                for (int shift = 0; shift < 32; shift += 8)
                    reply.push_back(static_cast<uint8_t>(counter >> shift));
            return reply;
        }
        case kReadVersion: {
            std::vector<uint8_t> reply{kAccepted};
            reply.insert(reply.end(), card.version.begin(), card.version.end());
            return reply;
        }
        default:
            return {kRefused};
    }
}

// Queued faults go first, then the standing fault, then chance. Neither of the first two draws a
// random number, so they do not advance the seeded sequence. With a drop rate of 0.1 and a corrupt
// rate of 0.2, a draw of 0.05 drops, 0.25 corrupts and 0.5 leaves the reply alone.
SimFault SimController::NextFault() {
    if (!queued_.empty()) {
        const SimFault fault = queued_.front();
        queued_.pop_front();
        return fault;
    }
    if (standing_ != SimFault::None) return standing_;
    std::uniform_real_distribution<double> draw(0.0, 1.0);
    const double x = draw(random_);
    if (x < dropRate_) return SimFault::Drop;
    if (x < dropRate_ + corruptRate_) return SimFault::Corrupt;
    return SimFault::None;
}

// Takes one request and gives the frames to send back in order; an empty list means no answer. The
// lock is held throughout, so requests are carried out one at a time.
std::vector<std::vector<uint8_t>> SimController::Handle(std::span<const uint8_t> frame) {
    std::lock_guard lock(mutex_);
    link::TPhy1Packet request;
    // A frame that does not parse is neither logged nor answered.
    if (request.Get_Phy1Packet(frame) != link::Phy1LoadResult::kOk) return {};
    SimRequest logged{request.Dst_addr(),
                      request.Controller_Class(),
                      request.Command(),
                      request.Seq_Num(),
                      {request.Data().begin(), request.Data().end()},
                      {}};
    if (clock_ != nullptr) logged.at = clock_->Steady();
    // Logged before the target is known, so requests to absent cards and those whose reply is
    // dropped are counted too.
    requests_.push_back(std::move(logged));

    SimCard* answering = nullptr;
    std::vector<uint8_t> data;
    uint16_t src = 0;
    uint8_t answeringClass = 0;
    if (auto counted = request.Command() == kCountCards ? CountCards(request.Dst_addr()) : std::nullopt) {
        // The port itself counts its cards.
        data = std::move(*counted);
        src = request.Dst_addr();
        answeringClass = kClassReceivingCard;
    } else {
        // The first device (on the PC's own cable) answers a version read sent to 0xF000, the start of
        // every search, and forgets the route selected before.
        if (request.Dst_addr() == kSendDeviceBase && request.Command() == kReadVersion) selected_ = 0;
        // Resolved after the route reset above, so that a search's version read reaches device 0.
        const auto targets = Targets(request.Dst_addr(), request.Command(), request.Data(), answering);
        if (targets.empty() || answering == nullptr) return {};
        // Checked before Execute, so a muted command changes nothing on any target. For a
        // broadcast, the muting of the last card decides.
        if (answering->muted.contains(request.Command())) return {};
        for (SimCard* card : targets) {
            auto result = Execute(*card, request.Command(), request.Data());
            // Every target carries out the command, but only the answering card's result is sent.
            if (card == answering) data = std::move(result);
        }
        // The selected sending device answers as 0xF000, whether it was reached at 0xF000 or at its own
        // address through the selected route.
        const bool viaRoute =
            request.Dst_addr() == kSendDeviceBase ||
            (request.Dst_addr() > kSendDeviceBase && request.Dst_addr() < kSendDeviceBase + 8 &&
             static_cast<std::size_t>(request.Dst_addr() - kSendDeviceBase) == selected_);
        // Uses the route as it stands after Execute, so a selection that has just been made
        // already counts. With device 1 selected, 0xF001 answers as 0xF000 and 0xF002 under its
        // own address.
        src = viaRoute ? kSendDeviceBase : answering->address;
        answeringClass = answering->controllerClass;
    }
    uint8_t seq = request.Seq_Num();
    // Drawn after the command has run: a dropped or refused reply still leaves its effect on the
    // card, as when an answer is lost on the way back. Requests that returned earlier without an
    // answer use up no queued fault.
    const SimFault fault = NextFault();
    switch (fault) {
        case SimFault::Drop:
            ++dropped_;
            return {};
        case SimFault::WrongSequence:
            seq = static_cast<uint8_t>(seq + 1);
            break;
        case SimFault::WrongSource:
            src = static_cast<uint16_t>(src + 1);
            break;
        case SimFault::Refuse:
            // The card has already carried out the command; only the reply says it was refused.
            data.assign(1, kRefused);
            break;
        case SimFault::NoData:
            data.clear();
            break;
        default:
            break;
    }
    auto reply = BuildReply(request, src, answeringClass, data, seq);
    // These faults change the finished frame. A wrong version or command flips the same bit in the
    // last byte as well, while Corrupt flips a single bit in the middle and leaves the last byte
    // as packed.
    if (fault == SimFault::WrongVersion) {
        reply[4] ^= 0x01;
        reply.back() ^= 0x01;
    } else if (fault == SimFault::WrongCommand) {
        reply[9] ^= 0x01;
        reply.back() ^= 0x01;
    } else if (fault == SimFault::Corrupt) {
        ++corrupted_;
        reply[reply.size() / 2] ^= 0x10;
    }
    if (fault == SimFault::StaleFirst) {
        // The reply with the previous sequence number goes out first, so the receiver has to pass
        // over it to reach the right one. For sequence 0 the stale one carries 255.
        return {BuildReply(request, src, answeringClass, data, static_cast<uint8_t>(seq - 1)), reply};
    }
    return {reply};
}

// Seeding again restarts the random sequence, so the same seed and the same order of draws repeat
// the same faults.
void SimController::SetRandomFaults(double dropRate, double corruptRate, uint32_t seed) {
    std::lock_guard lock(mutex_);
    dropRate_ = dropRate;
    corruptRate_ = corruptRate;
    random_.seed(seed);
}

// Each queued entry is used for one reply, ahead of the standing fault; a count of zero or less
// queues nothing.
void SimController::QueueFault(SimFault fault, int count) {
    std::lock_guard lock(mutex_);
    for (int i = 0; i < count; ++i)
        queued_.push_back(fault);
}

// Stays in force for all later replies until it is set back to None.
void SimController::SetStandingFault(SimFault fault) {
    std::lock_guard lock(mutex_);
    standing_ = fault;
}

void SimController::SetReplyDelay(std::chrono::milliseconds delay) {
    std::lock_guard lock(mutex_);
    delay_ = delay;
}

std::chrono::milliseconds SimController::ReplyDelay() const {
    std::lock_guard lock(mutex_);
    return delay_;
}

void SimController::SetRandomDelays(double rate, std::chrono::milliseconds shortest,
                                    std::chrono::milliseconds longest) {
    std::lock_guard lock(mutex_);
    delayRate_ = rate;
    shortestDelay_ = shortest;
    // The upper limit is raised to the lower one if needed, because the uniform distribution
    // requires an ordered range.
    longestDelay_ = std::max(shortest, longest);
}

// Adds a random extra to the fixed delay for a share of the replies: a delay of 5 ms with a range
// of 20 to 40 gives 25 to 45 ms. Once the rate is above zero, each call draws from the generator
// that NextFault uses too, so the calls also shift which replies get faults.
std::chrono::milliseconds SimController::NextReplyDelay() {
    std::lock_guard lock(mutex_);
    if (delayRate_ <= 0) return delay_;
    std::uniform_real_distribution<double> draw(0.0, 1.0);
    if (draw(random_) >= delayRate_) return delay_;
    std::uniform_int_distribution<int64_t> extra(shortestDelay_.count(), longestDelay_.count());
    return delay_ + std::chrono::milliseconds(extra(random_));
}

// Only the pointer is kept, so the clock must outlive its use here; null stops the time stamps.
void SimController::AttachClock(const win::Clock* clock) {
    std::lock_guard lock(mutex_);
    clock_ = clock;
}

// Replaces any earlier handler for the command. It runs inside Handle with mutex_ held, once for
// each target card. A card count (0x10) that CountCards answers does not reach it.
void SimController::SetCommandHandler(uint8_t command, SimCommandHandler handler) {
    std::lock_guard lock(mutex_);
    handlers_[command] = std::move(handler);
}

SimCard* SimController::SendDevice(std::size_t index) {
    return index < devices_.size() ? devices_[index].card.get() : nullptr;
}

// Gives null for any index out of range. The controller keeps ownership of the card.
SimCard* SimController::ReceivingCard(std::size_t device, std::size_t port, std::size_t card) {
    if (device >= devices_.size() || port >= devices_[device].ports.size()) return nullptr;
    auto& chain = devices_[device].ports[port].receiving;
    return card < chain.size() ? chain[card].get() : nullptr;
}

SimCard* SimController::MultiFunctionCard(std::size_t device, std::size_t port, std::size_t card) {
    if (device >= devices_.size() || port >= devices_[device].ports.size()) return nullptr;
    auto& chain = devices_[device].ports[port].multiFunction;
    return card < chain.size() ? chain[card].get() : nullptr;
}

// Null when the configuration has no video processor.
SimCard* SimController::VideoProcessor() {
    return videoProcessor_.get();
}

std::size_t SimController::SelectedDevice() const {
    std::lock_guard lock(mutex_);
    return selected_;
}

// Gives a copy, so the caller can go through it while further requests are being logged.
std::vector<SimRequest> SimController::Requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

std::size_t SimController::RequestCount() const {
    std::lock_guard lock(mutex_);
    return requests_.size();
}

// Takes the lock anew for each poll through RequestCount, so Handle can log requests in between.
// The count runs from the last ClearRequests.
bool SimController::WaitForRequests(std::size_t count, std::chrono::milliseconds limit) const {
    return kav::testing::WaitUntil([&] { return RequestCount() >= count; }, limit,
                                   std::chrono::milliseconds(1));
}

// The dropped and corrupted totals are kept and go on counting.
void SimController::ClearRequests() {
    std::lock_guard lock(mutex_);
    requests_.clear();
}

std::size_t SimController::DroppedCount() const {
    std::lock_guard lock(mutex_);
    return dropped_;
}

// Counts Corrupt faults alone; replies with a wrong sequence, source, version or command are not
// included.
std::size_t SimController::CorruptedCount() const {
    std::lock_guard lock(mutex_);
    return corrupted_;
}

}  // namespace kav::sim
