/*
 * Lets a test run the firmware update without hardware and compare the exact sequence of steps it
 * took. The test fills the scripting fields, runs the update against the port, then reads the
 * logs. Each override that stands for device traffic builds one line of text, passes it to Record
 * and, if accepted, fills its output from the scripted fields. The remaining overrides answer or
 * store directly and leave no line in ops. The wording of the lines is therefore a contract:
 * refuse, Writes and the tests' expectations match against it as plain text.
 */
#pragma once
// A port that records every device operation of the firmware update as one line and answers as the
// test scripts it: every operation succeeds unless its line starts with one of the `refuse` prefixes.
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "config/link/videoproc/tasks/fwupdate/firmware_update_port.h"

namespace kav::vp::testing {

class RecordingPort : public QIVFirmwareUpdatePort {
  public:
    int32_t protocol = 2;
    QIVFirmwareTimings timings;
    // FindModel returns this for whatever type it is asked about; reset it to nullopt to play an
    // unknown model.
    std::optional<QIVFirmwareModel> model = QIVFirmwareModel{};
    QIVFirmwarePartVersion device;                     // what device n answers to the identify
    // A card missing here fails IdentifyCard, yet the attempt is still logged.
    std::map<uint16_t, QIVFirmwarePartVersion> cards;  // sending cards that answer
    // A missing pair does not fail ReadPartVersion: it returns true and leaves the caller's record
    // as it was.
    std::map<std::pair<uint16_t, uint8_t>, QIVFirmwarePartVersion> partVersions;  // (address, code)
    std::vector<uint8_t> lcdMark;
    // The match is purely textual, so "restart" also refuses "restart card ..." and "mark" also
    // refuses "mark length ...". An empty string refuses every recorded operation.
    std::vector<std::string> refuse;

    // Refused operations are listed too, because Record logs before it decides.
    std::vector<std::string> ops;    // device operations in order
    std::vector<std::string> texts;  // status texts in order
    std::vector<std::string> warnings;
    cfg::TSendResult result = cfg::seOK;
    bool messageExistCleared = false;

    // Only the operations that change the device (control frames, flash writes and marks, restarts).
    std::vector<std::string> Writes() const {
        std::vector<std::string> out;
        for (const auto& op : ops) {
            // rfind with position 0 tests for a prefix, so "read flash ..." is dropped while
            // "flash ..." stays. A new operation counts as a write unless its line starts with one
            // of these four words.
            if (op.rfind("read", 0) != 0 && op.rfind("identify", 0) != 0 && op.rfind("select", 0) != 0 &&
                op.rfind("wait", 0) != 0) {
                out.push_back(op);
            }
        }
        return out;
    }

    int32_t Protocol() const override { return protocol; }
    QIVFirmwareTimings Timings() const override { return timings; }
    void SetResult(cfg::TSendResult r) override { result = r; }
    void ClearMessageExist() override { messageExistCleared = true; }
    void Say(const std::string& text, bool shown) override {
        texts.push_back(shown ? "[shown] " + text : text);
    }
    void Warn(const std::string& text) override { warnings.push_back(text); }

    bool Identify(uint8_t n, bool dated, const std::string&, QIVFirmwarePartVersion& out) override {
        if (!Record("identify " + Hex(n) + (dated ? " dated" : ""))) return false;
        out = device;
        return true;
    }
    bool IdentifyCard(uint16_t card, const std::string&, QIVFirmwarePartVersion& out) override {
        const auto it = cards.find(card);
        // Record must stay on the left of the ||, or an absent card would leave no trace in ops.
        if (!Record("identify card " + Hex(card)) || it == cards.end()) return false;
        out = it->second;
        return true;
    }
    std::optional<QIVFirmwareModel> FindModel(uint16_t) override { return model; }
    bool SelectCascade(uint16_t type, uint8_t n, const std::string&) override {
        return Record("select " + Hex(type) + " " + Hex(n));
    }
    bool ReadPartVersion(uint16_t address, uint8_t code, bool dated, const std::string&,
                         QIVFirmwarePartVersion& out) override {
        if (!Record("read version " + Hex(address) + " " + Hex(code) + (dated ? " dated" : ""))) return false;
        const auto it = partVersions.find({address, code});
        if (it != partVersions.end()) out = it->second;
        return true;
    }
    bool ReadFlash(uint16_t address, uint32_t flash, uint32_t length, std::vector<uint8_t>& out) override {
        if (!Record("read flash " + Hex(address) + " " + Hex(flash) + " " + std::to_string(length)))
            return false;
        // The scripted bytes are returned whole, whatever length was requested; the length only
        // appears in the line.
        out = lcdMark;
        return true;
    }
    bool WriteFlash(uint16_t address, std::span<const uint8_t> data, uint32_t sectors, uint32_t erase,
                    uint32_t write, uint32_t chunk, const std::string&, const std::string&) override {
        // Addresses and commands are in hex, sizes and counts in decimal, for example "flash F101
        // len 4096 sectors 1 erase 20 write 2 chunk 256". Only the size of the data is kept, so
        // its contents cannot be compared.
        return Record("flash " + Hex(address) + " len " + std::to_string(data.size()) + " sectors " +
                      std::to_string(sectors) + " erase " + Hex(erase) + " write " + Hex(write) + " chunk " +
                      std::to_string(chunk));
    }
    bool WriteFlashMark(uint16_t address, uint32_t signal, const std::string&) override {
        return Record("mark " + Hex(address) + " " + Hex(signal));
    }
    bool WriteFlashMarkLength(uint16_t address, uint32_t signal, uint32_t length,
                              const std::string&) override {
        return Record("mark length " + Hex(address) + " " + Hex(signal) + " " + std::to_string(length));
    }
    bool WriteTxcFirmware(uint16_t card, std::span<const uint8_t> image, uint8_t app, uint16_t type,
                          const std::string&, const std::string&) override {
        return Record("txc " + Hex(card) + " len " + std::to_string(image.size()) + " app " +
                      std::to_string(app) + " type " + Hex(type));
    }
    bool SendControlChecked(uint8_t n, uint8_t b0, uint8_t b1, uint8_t b2, uint8_t kind) override {
        return Record("ctl " + Hex(n) + " " + Hex(b0) + " " + Hex(b1) + " " + Hex(b2) + " " + Hex(kind));
    }
    bool SendControl(uint16_t address, uint8_t b0, uint8_t b1, uint8_t b2, uint8_t b3) override {
        return Record("take " + Hex(address) + " " + Hex(b0) + " " + Hex(b1) + " " + Hex(b2) + " " + Hex(b3));
    }
    bool RestartDevice(uint8_t n, uint8_t code, uint32_t waitMs, const std::string&) override {
        return Record("restart " + Hex(n) + " " + Hex(code) + " " + std::to_string(waitMs));
    }
    bool RestartCard(uint16_t card, uint32_t waitMs, const std::string&) override {
        return Record("restart card " + Hex(card) + " " + std::to_string(waitMs));
    }
    bool WaitStatusBit(const std::string&, uint8_t n, unsigned bit, uint32_t, int32_t) override {
        // Returns at once; the two unnamed numbers are not logged.
        return Record("wait " + Hex(n) + " bit " + std::to_string(bit));
    }

  private:
    // Upper case without a 0x prefix, at least two digits: 5 gives "05", 0x100 gives "100".
    static std::string Hex(uint32_t v) {
        char text[16];
        std::snprintf(text, sizeof text, v > 0xFF ? "%X" : "%02X", v);
        return text;
    }
    bool Record(std::string op) {
        ops.push_back(op);
        for (const auto& prefix : refuse) {
            if (op.rfind(prefix, 0) == 0) return false;
        }
        return true;
    }
};

}  // namespace kav::vp::testing
