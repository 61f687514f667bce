/*
 * Runs what the operator enters in the debug console. RunDebugRequest takes the worker's job and
 * clears the message flag, then SendDebugCommands addresses the packet and picks the path by
 * command: one raw exchange with or without data, or a list of reads that each go to a dump file.
 * A closing status text is posted unless a step has already left a message. DumpMemoryToFile
 * stands apart and writes one memory range as text.
 */
#include "config/link/debugsend/debug_sender.h"

#include <fstream>

#include "config/link/commands/exchange.h"
#include "config/link/guard/link_messages.h"
#include "config/link/search/device_search.h"
#include "config/link/worker/worker_request.h"
#include "config/model/common/shared_data.h"
#include "config/model/common/traffic_log.h"
#include "platform/win/gettext.h"
#include "platform/win/prompt.h"

namespace kav::link {
namespace {

// The box, then the console's data field takes the focus for the operator to type the data. The
// request's final report shows the box's text as its status, not what the request before it left.
bool RefuseEmpty(TCommandCall& call) {
    const std::string text = win::_(kEmptyDebugDataText);
    // Without a prompter no box is shown, but the window message and the status are still set.
    if (auto* prompter = call.guard.prompter()) prompter->Warn(text);
    call.guard.SendToWindow(call.wnd, WM_DEBUG_DATA_EMPTY);
    call.status.bMessageExist = true;
    call.status.szMessagestr = text;
    return false;
}

// One read of a list entry; the bytes go to the entry's dump file.
bool ReadListEntry(TCommandCall& call, uint16_t src, uint8_t code, const TDebugListEntry& entry,
                   const std::filesystem::path& folder) {
    std::vector<uint8_t> bytes;
    bool ok = false;
    switch (code) {
        case DebugReadRamList:
            ok = ReadMemoryBlock(call, src, entry.address, entry.length, bytes);
            break;
        case DebugReadFlashList:
            ok = ReadFlashBlock(call, src, entry.address, entry.length, bytes, false);
            break;
        // For the register list the entry's address is the register number, cut to 8 bits, and its
        // length is not used. The dump then holds a single byte.
        default: {
            uint8_t value = 0;
            ok = ReadStatusRegister(call, src, static_cast<uint8_t>(entry.address), value);
            bytes = {value};
        }
    }
    if (!ok) return false;
    // A dump that cannot be written counts as a failed entry; the exception must not leave the
    // request.
    try {
        cfg::SaveHexDump(bytes, folder / entry.addressText);
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

}  // namespace

bool SendDebugCommands(TCommandCall& call, const std::string& label, const TDebugConsoleFields& fields,
                       const std::filesystem::path& debugFolder) {
    call.packet.SetController_Class(fields.controllerClass);
    // DebugDestination is given the packet's old destination, so this must run before src is taken
    // from the packet below.
    call.packet.SetDst_addr(DebugDestination(fields, call.packet.Dst_addr()));
    // The reply of a broadcast comes from whichever card answers: its source is not checked.
    const uint16_t src = call.packet.Dst_addr();
    // The source goes unchecked only when the addressing is not Single and the class is 1; with
    // another class it is checked whatever the addressing.
    const bool checkSrc = fields.addressing == TDebugAddressing::Single || fields.controllerClass != 1;
    bool result = false;
    switch (fields.command) {
        case 0x60:
        case 0x61:
        case 0x70:
        case 0x71:
        case 0x72:
        case 0xA0:
        case 0xA1: {
            // No parsed value means there is nothing to send, so the request ends before any
            // exchange. A raw command gets one attempt, so the operator's input is not repeated on
            // failure.
            const auto bytes = ParseDebugBytes(fields.data);
            if (!bytes) return RefuseEmpty(call);
            TPhy1Packet reply;
            result = detail::Exchange(call, src, fields.command, *bytes, reply,
                                      {.checkSrc = checkSrc, .attempts = 1});
            break;
        }
        case 0x82:
        case 0x84: {
            // These commands carry no data, so the data field is not parsed and may be empty.
            TPhy1Packet reply;
            result =
                detail::Exchange(call, src, fields.command, {}, reply, {.checkSrc = checkSrc, .attempts = 1});
            break;
        }
        case DebugReadRamList:
        case DebugReadFlashList:
        case DebugRegisterList: {
            const auto entries = ParseDebugList(fields.data);
            if (entries.empty()) return RefuseEmpty(call);
            // The first failed entry ends the list; dumps of the entries before it stay on disk.
            for (const TDebugListEntry& entry : entries) {
                result = ReadListEntry(call, src, fields.command, entry, debugFolder);
                if (!result) break;
            }
            break;
        }
        default:
            break;
    }
    // Relies on RunDebugRequest having cleared the flag, or a message from an earlier request
    // would suppress this one. The text does not depend on result; success is told by the return
    // value.
    if (!call.status.bMessageExist) {
        call.status.bMessageExist = true;
        PostStatusText(call, label + win::_(" complete!"));
    }
    return result;
}

bool DumpMemoryToFile(TCommandCall& call, const std::filesystem::path& file, uint32_t unitSize,
                      uint32_t address, uint32_t count) {
    std::vector<uint8_t> bytes;
    const bool ok = ReadMemoryBlock(call, call.packet.Dst_addr(), address, count, bytes);
    // The error is not looked at: if the folder is missing, opening the file fails and the stream
    // test at the end returns false.
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    // Opened even when the read failed, so an older dump is emptied and cannot be taken for the
    // new one.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (ok) out << DumpUnitsText(bytes, unitSize);
    return ok && static_cast<bool>(out);
}

bool RunDebugRequest(TWorkerJob& job) {
    const auto* args = job.request.ArgsAs<TDebugRequest>();
    auto call = job.Call();
    call.status.bMessageExist = false;
    bool result = false;
    // Without debug arguments nothing is sent: the completion text is posted and the result stays
    // false.
    if (args != nullptr) {
        const auto folder = cfg::SharedData().Paths.ProgramFolder / "Debug";
        result = SendDebugCommands(call, job.request.MessageStr, args->Fields, folder);
    } else {
        call.status.bMessageExist = true;
        PostStatusText(call, job.request.MessageStr + win::_(" complete!"));
    }
    return result;
}

}  // namespace kav::link
