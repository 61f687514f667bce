#pragma once
// Building blocks of parameter access (command 0xB0): writes of one parameter, of a triple list and
// of the LED-screen, window, crop and EDID blocks; reads of a parameter range, a sub-block and a
// mode block; and the queries that turn them into records. Each block is one exchange with the device
// at `addr` (the reply's expected source); the caller has addressed the frame (TQIVCall::AddressDevice).
// `prefix` is the block's progress text, already translated.
#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "config/link/videoproc/protocol/commands/param_triples.h"
#include "config/link/videoproc/protocol/exchange/qiv_call.h"
#include "config/model/qiv/qiv_para.h"
#include "config/model/qiv/qiv_records.h"

namespace kav::vp {

// sub, index, value; status 0.
bool WriteQIVParameter(TQIVCall& call, std::uint16_t addr, const std::string& prefix, std::uint8_t sub,
                       std::uint8_t index, std::uint16_t value);
// sub, flags (bits 6 and 7 from the two flags), the triple list. Accepted with status 0; the status
// byte is handed back, and triples the device answers with go into `params`.
bool WriteQIVParameterList(TQIVCall& call, std::uint16_t addr, const std::string& prefix, std::uint8_t sub,
                           std::uint8_t flags, bool flagBit6, std::span<const std::uint8_t> list,
                           std::uint8_t& statusByte, cfg::tag_QIVParameters& params, bool flagBit7);
// sub, then the bytes; status 0.
bool WriteQIVSubBlock(TQIVCall& call, std::uint16_t addr, const std::string& prefix, std::uint8_t sub,
                      std::span<const std::uint8_t> bytes);
// The 39-byte LED-screen block of the record; pause QIVFrameGap.
bool WriteQIVLedScreen(TQIVCall& call, std::uint16_t addr, const std::string& prefix, std::uint8_t sub,
                       const cfg::TQIV_para& para);
// sub, window number, four words; pause QIVFrameGap.
bool WriteQIVWindow(TQIVCall& call, std::uint16_t addr, const std::string& prefix, std::uint8_t sub,
                    std::uint8_t number, std::array<std::uint16_t, 4> words);
// sub, source, four words; pause 50 ms.
bool WriteQIVCrop(TQIVCall& call, std::uint16_t addr, const std::string& prefix, std::uint8_t sub,
                  std::uint8_t source, std::array<std::uint16_t, 4> words);
// sub, four words; pause QIVFrameGap.
bool WriteQIVEdid(TQIVCall& call, std::uint16_t addr, const std::string& prefix, std::uint8_t sub,
                  std::array<std::uint16_t, 4> words);
// sub, four words; pause 50 ms (the four-value register write).
bool WriteQIVWordGroup(TQIVCall& call, std::uint16_t addr, const std::string& prefix, std::uint8_t sub,
                       std::array<std::uint16_t, 4> words);
// sub, value; pause 50 ms.
bool WriteQIVTestPattern(TQIVCall& call, std::uint16_t addr, const std::string& prefix, std::uint8_t sub,
                         std::uint16_t value);
// The one byte; pause 50 ms.
bool SendQIVVgaCommand(TQIVCall& call, std::uint16_t addr, const std::string& prefix, std::uint8_t code);

// Reads without texts. The bytes are set only when the reply echoes the request.
// True after a good exchange, whether or not the reply echoed sub.
bool ReadQIVSubBlock(TQIVCall& call, std::uint16_t addr, std::uint8_t sub, QIVBytes& bytes);
// True only when the reply holds count x 3 + 2 bytes and echoes sub and first.
bool ReadQIVParameterRange(TQIVCall& call, std::uint16_t addr, std::uint8_t sub, std::uint8_t first,
                           std::uint8_t count, QIVBytes& bytes);
// True after a good exchange; the bytes only when the reply echoes sub, mode and 1.
bool ReadQIVModeBlock(TQIVCall& call, std::uint16_t addr, std::uint8_t sub, std::uint8_t mode,
                      QIVBytes& bytes);

// "Query %s parameters": `count` parameters from `first` into `out`.
bool QueryQIVParameters(TQIVCall& call, std::uint16_t addr, std::uint8_t first, std::uint8_t count,
                        cfg::tag_QIVParameters& out);
// "Query %s crop parameters": the crop rectangle of each source.
bool QueryQIVCrop(TQIVCall& call, std::uint16_t addr, cfg::tag_QIVCropParas& out);
// The parameters user mode `mode` holds (sub-command 0x56).
bool QueryQIVUserMode(TQIVCall& call, const std::string& prefix, std::uint16_t addr, std::uint8_t sub,
                      std::uint8_t mode, cfg::tag_UserParameters& out);

// The pairs as a record's parameter list.
void FillQIVParaList(std::span<const QIVParamPair> pairs, std::uint8_t& count,
                     std::vector<cfg::tag_QIVonePara>& list);

}  // namespace kav::vp
