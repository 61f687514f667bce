/*
 * Ties register indexes of the device to fields of TQIV_para and converts values in both
 * directions. Two tables, one for protocols 1 and 2 and one for protocol 3, are built once from
 * shared group helpers; each entry holds a field pointer, an access right and a coding.
 * StoreQIVRegister takes a device value into the record, and QIVRegisterWriteValue does the
 * reverse for request lists. Protocol 0 has a separate table with codings of its own and is only
 * read back. EDID and crop items have their own store functions, which use the field groups
 * directly.
 */
#include "config/link/videoproc/protocol/commands/register_maps.h"

#include <array>

#include "config/link/videoproc/protocol/commands/para_fields.h"

namespace kav::vp {

using cfg::TQIV_para;

namespace {

using Table = std::array<QIVRegister, 256>;  // by index; an entry without a field is absent
using WordField = std::uint16_t TQIV_para::*;

// A one-shot register has no field, so its coding has to mark it as present. Entries that no
// builder call has set have three null pointers and count as absent.
bool Present(const QIVRegister& r) {
    return r.word != nullptr || r.signedWord != nullptr || r.flag != nullptr ||
           r.coding == QIVRegisterCoding::kOneShot;
}

// Collects a table; each helper sets one index.
class TableBuilder {
  public:
    // Replaces the whole entry, so when two calls name the same index the later one wins without
    // notice.
    TableBuilder& Word(int index, WordField field, QIVRegisterAccess access = QIVRegisterAccess::kReadWrite) {
        At(index) = {
            static_cast<std::uint8_t>(index), access, QIVRegisterCoding::kWord, field, nullptr, nullptr};
        return *this;
    }
    // Sets the word pointer alone, so the coding must be one that works on a word, such as
    // kLowByte or kHotSpare. StoreQIVRegister follows the pointer that the coding implies without
    // testing it for null.
    TableBuilder& Coded(int index, WordField field, QIVRegisterCoding coding) {
        At(index) = {
            static_cast<std::uint8_t>(index), QIVRegisterAccess::kReadWrite, coding, field, nullptr, nullptr};
        return *this;
    }
    TableBuilder& Signed(int index, std::int16_t TQIV_para::*field) {
        At(index) = {static_cast<std::uint8_t>(index),
                     QIVRegisterAccess::kReadWrite,
                     QIVRegisterCoding::kSigned,
                     nullptr,
                     field,
                     nullptr};
        return *this;
    }
    TableBuilder& Flag(int index, bool TQIV_para::*field) {
        At(index) = {static_cast<std::uint8_t>(index),
                     QIVRegisterAccess::kReadWrite,
                     QIVRegisterCoding::kFlag,
                     nullptr,
                     nullptr,
                     field};
        return *this;
    }
    // Has no field to load or save: a write sends 1, and a value read back is refused.
    TableBuilder& OneShot(int index) {
        At(index) = {static_cast<std::uint8_t>(index),
                     QIVRegisterAccess::kWriteOnly,
                     QIVRegisterCoding::kOneShot,
                     nullptr,
                     nullptr,
                     nullptr};
        return *this;
    }
    // Consecutive word fields from `first`.
    TableBuilder& Run(int first, std::initializer_list<WordField> fields,
                      QIVRegisterAccess access = QIVRegisterAccess::kReadWrite) {
        // Each field takes the next index: Run(1, {a, b, c}) sets 1, 2 and 3. Inserting a field in
        // the middle of a list would shift all those after it.
        for (WordField field : fields)
            Word(first++, field, access);
        return *this;
    }
    Table Take() { return table_; }

  private:
    // at() throws for an index outside 0..255, so a wrong start number fails while the table is
    // being built.
    QIVRegister& At(int index) { return table_.at(static_cast<std::size_t>(index)); }
    Table table_{};
};

// Fields shared by both generations at the same offsets from a group's first index.
void AddWindows(TableBuilder& b, std::array<int, 4> firsts) {
    // Each window takes six indexes, so starts must be at least 6 apart or a group would overwrite
    // the end of the one before. Starts 19, 25, 31, 37 fill 19..42 without gaps; 20, 28, 36, 44
    // leave two indexes free between windows.
    for (int n = 1; n <= kQIVWindowCount; ++n) {
        const auto& w = QIVWindow(n);
        b.Run(firsts[n - 1], {w.type, w.source, w.w, w.h, w.x, w.y});
    }
}

void AddOutputs(TableBuilder& b, std::array<int, 4> firsts) {
    // Four indexes per output: a start of 96 covers 96..99, and the next group at 102 leaves 100
    // and 101 to others.
    for (int k = 1; k <= kQIVOutputCount; ++k) {
        const auto& o = QIVOutput(k);
        b.Run(firsts[k - 1], {o.x, o.y, o.w, o.h});
    }
}

void AddCrops(TableBuilder& b, int first, int stride) {
    // The stride is the distance between sources and must be at least 4. From 120 with stride 4
    // the seven sources fill 120..147; from 128 with stride 6 the last one takes 164..167.
    for (int s = 0; s < kQIVCropSourceCount; ++s) {
        const auto& c = QIVSourceCrop(s);
        b.Run(first + stride * s, {c.x, c.y, c.w, c.h});
    }
}

void AddEdids(TableBuilder& b, int first) {
    // Six inputs of three values take 18 indexes, so a start of 148 ends at 165, just before the
    // run at 166.
    for (int t = 0; t < kQIVEdidInputCount; ++t) {
        const auto& e = QIVInputEdid(t);
        b.Run(first + 3 * t, {e.w, e.h, e.rate});
    }
}

void AddSourceInfo(TableBuilder& b, int first) {
    // Detected values come from the device, so the entries are read-only: they can be stored into
    // the record, but QIVRegisterWriteValue yields nothing for them.
    for (int n = 1; n <= kQIVWindowCount; ++n) {
        const auto& i = QIVWindowSourceInfo(n);
        b.Run(first + 3 * (n - 1), {i.w, i.h, i.rate}, QIVRegisterAccess::kReadOnly);
    }
}

// Indexes not named here, such as 4, 16 and 17, stay absent and are skipped in both directions.
Table BuildGeneration12() {
    TableBuilder b;
    b.Run(1, {&TQIV_para::LED_W, &TQIV_para::LED_H, &TQIV_para::LED_Freq});
    b.Word(5, &TQIV_para::DeviceMode);
    b.Run(6, {&TQIV_para::Brightness, &TQIV_para::Contrast, &TQIV_para::Saturation, &TQIV_para::Dycontrast,
              &TQIV_para::ColorTemp_Type, &TQIV_para::ColorTemp_R, &TQIV_para::ColorTemp_G,
              &TQIV_para::ColorTemp_B});
    b.Flag(14, &TQIV_para::Out_Switch);
    b.Word(15, &TQIV_para::Sharpness);
    b.Word(18, &TQIV_para::Usermode);
    AddWindows(b, {19, 25, 31, 37});
    b.Word(47, &TQIV_para::Cut_Switch);
    b.Run(49, {&TQIV_para::Cut_X, &TQIV_para::Cut_Y, &TQIV_para::Cut_W, &TQIV_para::Cut_H});
    // Hot spares are plain words in this table, without the shift by one that the generation 3
    // table applies. The run covers 57..62 and ends right before the flag at 63.
    b.Run(57, {&TQIV_para::Win1_HotSpare, &TQIV_para::Win2_HotSpare, &TQIV_para::Win3_HotSpare,
               &TQIV_para::Win4_HotSpare, &TQIV_para::Static_Frame, &TQIV_para::Select_Window});
    b.Flag(63, &TQIV_para::FastCut_Switch);
    b.Word(64, &TQIV_para::FastCut_Source);
    b.OneShot(65).OneShot(69).OneShot(72);
    b.Signed(67, &TQIV_para::VGA_X).Signed(68, &TQIV_para::VGA_Y);
    b.Word(73, &TQIV_para::Language);
    AddSourceInfo(b, 77);
    b.Flag(89, &TQIV_para::Audio_Status);
    b.Run(90, {&TQIV_para::Audio_Volume, &TQIV_para::Audio_Volume_H, &TQIV_para::Audio_Volume_L});
    AddOutputs(b, {96, 102, 108, 114});
    AddCrops(b, 120, 4);
    AddEdids(b, 148);
    b.Run(166, {&TQIV_para::Switch_Effect, &TQIV_para::PreMonitor_Reso});
    b.Word(169, &TQIV_para::MCURAM_ReadWrite);
    return b.Take();
}

Table BuildGeneration3() {
    TableBuilder b;
    b.Run(1, {&TQIV_para::Switch_Effect, &TQIV_para::PreMonitor_Reso});
    b.Word(4, &TQIV_para::MCURAM_ReadWrite);
    b.Run(6, {&TQIV_para::Brightness, &TQIV_para::Contrast, &TQIV_para::Saturation, &TQIV_para::Dycontrast,
              &TQIV_para::ColorTemp_Type, &TQIV_para::ColorTemp_R, &TQIV_para::ColorTemp_G,
              &TQIV_para::ColorTemp_B, &TQIV_para::Sharpness});
    AddWindows(b, {20, 28, 36, 44});
    b.Coded(54, &TQIV_para::Usermode, QIVRegisterCoding::kLowByte);
    // Windows 1..4 take 55..58. The coding converts between the record's numbers and the device's,
    // which are one lower.
    for (int n = 1; n <= kQIVWindowCount; ++n)
        b.Coded(54 + n, QIVHotSpare(n), QIVRegisterCoding::kHotSpare);
    b.Word(59, &TQIV_para::Static_Frame);
    b.Flag(60, &TQIV_para::Out_Switch);
    b.Word(61, &TQIV_para::Select_Window);
    b.Flag(62, &TQIV_para::FastCut_Switch);
    b.Word(63, &TQIV_para::FastCut_Source);
    b.OneShot(64).OneShot(65).OneShot(73).OneShot(74);
    b.Word(66, &TQIV_para::Language);
    b.Coded(67, &TQIV_para::USBDisk, QIVRegisterCoding::kLowByte);
    b.Signed(71, &TQIV_para::VGA_X).Signed(72, &TQIV_para::VGA_Y);
    AddSourceInfo(b, 78);
    b.Flag(93, &TQIV_para::Audio_Status);
    b.Run(94, {&TQIV_para::Audio_Volume, &TQIV_para::Audio_Volume_H, &TQIV_para::Audio_Volume_L});
    b.Run(100, {&TQIV_para::DeviceMode, &TQIV_para::LED_W, &TQIV_para::LED_H});
    AddOutputs(b, {103, 109, 115, 121});
    // Falls in the gap between output 1 (103..106) and output 2 (from 109), so it does not
    // overwrite an output field.
    b.Word(107, &TQIV_para::LED_Freq);
    b.Word(127, &TQIV_para::Cut_Switch);
    AddCrops(b, 128, 6);
    AddEdids(b, 170);
    return b.Take();
}

// The tables are built on first use and then live until the program ends, so the pointers
// FindQIVRegister hands out stay valid. Initialisation of local statics is thread-safe in C++.
const Table& TableOf(QIVRegisterMap map) {
    static const Table kGeneration12 = BuildGeneration12();
    static const Table kGeneration3 = BuildGeneration3();
    return map == QIVRegisterMap::kGeneration3 ? kGeneration3 : kGeneration12;
}

// Generation 0: read-back only, with its own codings.
enum class Gen0Coding : std::uint8_t { kWord, kSigned, kNonZero, kIsOne, kSources, kSelectWindow };

// The default, a word coding with a null pointer, stands for an index without a field and is
// ignored on store. The signed and flag codings need their pointer set, since the store does not
// test it. The sources and select-window codings use no pointer, because the store names their
// fields itself.
struct Gen0Register {
    Gen0Coding coding = Gen0Coding::kWord;
    WordField word = nullptr;
    std::int16_t TQIV_para::*signedWord = nullptr;
    bool TQIV_para::*flag = nullptr;
};

std::array<Gen0Register, 256> BuildGeneration0() {
    std::array<Gen0Register, 256> t{};
    auto run = [&t](int first, std::initializer_list<WordField> fields) {
        // Sets just the pointer, as the default coding is already a plain word. The first run
        // covers 0..8.
        for (WordField f : fields)
            t.at(static_cast<std::size_t>(first++)).word = f;
    };
    run(0, {&TQIV_para::Win1_W, &TQIV_para::Win1_H, &TQIV_para::Win1_X, &TQIV_para::Win1_Y,
            &TQIV_para::ResoOut_Ord, &TQIV_para::Brightness, &TQIV_para::Contrast, &TQIV_para::Saturation,
            &TQIV_para::Dycontrast});
    t[13] = {Gen0Coding::kNonZero, nullptr, nullptr, &TQIV_para::Out_Switch};
    run(14, {&TQIV_para::ResoOut_L, &TQIV_para::ResoOut_V, &TQIV_para::ResoOut_Freq});
    t[17] = {Gen0Coding::kNonZero, nullptr, nullptr, &TQIV_para::ResoOut_Mode};
    run(18, {&TQIV_para::Win2_Type, &TQIV_para::Win2_W, &TQIV_para::Win2_H, &TQIV_para::Win2_X,
             &TQIV_para::Win2_Y, &TQIV_para::Cut_Switch, &TQIV_para::Cut_X, &TQIV_para::Cut_Y,
             &TQIV_para::Cut_W, &TQIV_para::Cut_H});
    t[29] = {Gen0Coding::kIsOne, nullptr, nullptr, &TQIV_para::Audio_Status};
    // Fifteen words at 30..44. The colour temperature order is R, B, G, then type, whereas the
    // other tables have type, R, G, B; putting it into their order would swap green and blue.
    run(30, {&TQIV_para::Audio_Volume, &TQIV_para::Audio_Volume_H, &TQIV_para::Audio_Volume_L,
             &TQIV_para::Graphic_Switch, &TQIV_para::Graphic_BackColor, &TQIV_para::ColorTemp_R,
             &TQIV_para::ColorTemp_B, &TQIV_para::ColorTemp_G, &TQIV_para::ColorTemp_Type, &TQIV_para::LED_W,
             &TQIV_para::LED_H, &TQIV_para::LED_Freq, &TQIV_para::Win1_HotSpare, &TQIV_para::Testpattern,
             &TQIV_para::Switch_Effect});
    t[46] = {Gen0Coding::kSigned, nullptr, &TQIV_para::VGA_X, nullptr};
    t[47] = {Gen0Coding::kSigned, nullptr, &TQIV_para::VGA_Y, nullptr};
    run(52, {&TQIV_para::Language});
    // These two entries need only a coding: one value fills two fields, and the other must be
    // translated.
    t[53].coding = Gen0Coding::kSources;
    t[54].coding = Gen0Coding::kSelectWindow;
    run(55, {&TQIV_para::Win1_Source_W, &TQIV_para::Win1_Source_H, &TQIV_para::Win1_Source_Freq,
             &TQIV_para::Win2_Source_W, &TQIV_para::Win2_Source_H, &TQIV_para::Win2_Source_Freq,
             &TQIV_para::ResoIn_DVI_Ord, &TQIV_para::DVI1_EDID_W, &TQIV_para::DVI1_EDID_H,
             &TQIV_para::DVI1_EDID_Freq, &TQIV_para::ResoIn_HDMI_Ord, &TQIV_para::HDMI1_EDID_W,
             &TQIV_para::HDMI1_EDID_H, &TQIV_para::HDMI1_EDID_Freq});
    return t;
}

// Adds nothing for an absent or read-only index, so a list can hold fewer triples than the indexes
// asked for.
void AppendItem(QIVRegisterMap map, std::uint8_t index, const TQIV_para& para, QIVBytes& list) {
    if (auto value = QIVRegisterWriteValue(map, index, para)) AppendParamTriple(list, index, *value);
}

}  // namespace

// Protocol 0 gives none just like an unknown number, so callers must handle it first, as
// StoreQIVParaItems does.
std::optional<QIVRegisterMap> QIVRegisterMapFor(int protocol) {
    if (protocol == 1 || protocol == 2) return QIVRegisterMap::kGeneration12;
    if (protocol == 3) return QIVRegisterMap::kGeneration3;
    return std::nullopt;
}

const QIVRegister* FindQIVRegister(QIVRegisterMap map, std::uint8_t index) {
    // An 8-bit index cannot leave the 256 entries, so no range test is needed.
    const QIVRegister& r = TableOf(map)[index];
    return Present(r) ? &r : nullptr;
}

bool StoreQIVRegister(QIVRegisterMap map, std::uint8_t index, std::uint16_t value, TQIV_para& para) {
    const QIVRegister* r = FindQIVRegister(map, index);
    // Returns false with the record unchanged for an absent or write-only register.
    if (r == nullptr || r->access == QIVRegisterAccess::kWriteOnly) return false;
    switch (r->coding) {
        case QIVRegisterCoding::kWord:
        // A low-byte register is stored whole; the cut to 8 bits happens when the value is written
        // back.
        case QIVRegisterCoding::kLowByte:
            para.*(r->word) = value;
            return true;
        case QIVRegisterCoding::kSigned:
            para.*(r->signedWord) = static_cast<std::int16_t>(value);
            return true;
        case QIVRegisterCoding::kFlag:
            // Anything but 0 or 1 is refused and the flag keeps its old state.
            if (value > 1) return false;
            para.*(r->flag) = value == 1;
            return true;
        case QIVRegisterCoding::kHotSpare:
            // The device's 255 becomes 0 in the record and other values move up by one, so 0
            // becomes 1 and 3 becomes 4. QIVRegisterWriteValue undoes this and must be changed
            // together with it.
            para.*(r->word) = value == 255 ? 0 : static_cast<std::uint16_t>(value + 1);
            return true;
        case QIVRegisterCoding::kOneShot:
            return false;
    }
    return false;
}

std::optional<std::uint16_t> QIVRegisterWriteValue(QIVRegisterMap map, std::uint8_t index,
                                                   const TQIV_para& para) {
    const QIVRegister* r = FindQIVRegister(map, index);
    if (r == nullptr || r->access == QIVRegisterAccess::kReadOnly) return std::nullopt;
    switch (r->coding) {
        case QIVRegisterCoding::kWord:
            return para.*(r->word);
        case QIVRegisterCoding::kLowByte:
            // A field of 0x0105 goes out as 5.
            return static_cast<std::uint16_t>(para.*(r->word) & 0xFF);
        case QIVRegisterCoding::kSigned:
            // Negative values travel as two's complement: -1 goes out as 65535, and the cast in
            // StoreQIVRegister restores it.
            return static_cast<std::uint16_t>(para.*(r->signedWord));
        case QIVRegisterCoding::kFlag:
            return para.*(r->flag) ? 1 : 0;
        case QIVRegisterCoding::kHotSpare: {
            const std::uint16_t spare = para.*(r->word);
            // Inverse of the store: 0 goes out as 255 and 4 as 3. Testing for 0 first keeps the
            // subtraction from going below zero.
            return spare == 0 ? 255 : static_cast<std::uint16_t>(spare - 1);
        }
        case QIVRegisterCoding::kOneShot:
            // The record plays no part; asking for the register is enough to send its 1.
            return 1;
    }
    return std::nullopt;
}

void StoreQIVParaItemProto0(std::uint8_t index, std::uint16_t value, TQIV_para& para) {
    static const std::array<Gen0Register, 256> kTable = BuildGeneration0();
    const Gen0Register& r = kTable[index];
    switch (r.coding) {
        case Gen0Coding::kWord:
            // The null test lets indexes without a field pass without effect.
            if (r.word != nullptr) para.*(r.word) = value;
            break;
        case Gen0Coding::kSigned:
            para.*(r.signedWord) = static_cast<std::int16_t>(value);
            break;
        case Gen0Coding::kNonZero:
            // Any non-zero value switches the flag on, whereas the kIsOne case below takes 2 as
            // off.
            para.*(r.flag) = value != 0;
            break;
        case Gen0Coding::kIsOne:
            para.*(r.flag) = value == 1;
            break;
        case Gen0Coding::kSources:
            // One value carries both sources, window 1 in the high byte: 0x0302 sets Win1_Source
            // to 3 and Win2_Source to 2.
            para.Win1_Source = static_cast<std::uint16_t>(value >> 8);
            para.Win2_Source = static_cast<std::uint16_t>(value & 0xFF);
            break;
        case Gen0Coding::kSelectWindow:
            // The device numbers the windows the other way round.
            if (value == 0) para.Select_Window = 1;
            // Values above 1 match neither test and leave the selected window as it was.
            if (value == 1) para.Select_Window = 0;
            break;
    }
}

// The result of the store is dropped, so absent registers and refused values are skipped silently.
void StoreQIVParaItemProto12(std::uint8_t index, std::uint16_t value, TQIV_para& para) {
    StoreQIVRegister(QIVRegisterMap::kGeneration12, index, value, para);
}

void StoreQIVParaItemProto3(std::uint8_t index, std::uint16_t value, TQIV_para& para) {
    StoreQIVRegister(QIVRegisterMap::kGeneration3, index, value, para);
}

void AppendQIVParaItemProto12(std::uint8_t index, const TQIV_para& para, QIVBytes& list) {
    AppendItem(QIVRegisterMap::kGeneration12, index, para, list);
}

void AppendQIVParaItemProto3(std::uint8_t index, const TQIV_para& para, QIVBytes& list) {
    AppendItem(QIVRegisterMap::kGeneration3, index, para, list);
}

void StoreQIVParaItems(int protocol, std::span<const QIVParamPair> pairs, TQIV_para& para) {
    // Has to come before the map lookup, which knows no map for protocol 0 and would end the
    // function without storing anything.
    if (protocol == 0) {
        for (const auto& p : pairs)
            StoreQIVParaItemProto0(p.index, p.value, para);
        return;
    }
    const auto map = QIVRegisterMapFor(protocol);
    if (!map) return;
    // Pairs are applied in order, so the last of several with the same index wins, and a refused
    // pair does not stop the rest.
    for (const auto& p : pairs)
        StoreQIVRegister(*map, p.index, p.value, para);
}

void StoreQIVEdidItem(std::uint8_t index, std::uint16_t value, TQIV_para& para) {
    // The 18 indexes 4..21 are six inputs of three values each. Index 12 gives offset 8: 8 / 3 = 2
    // selects HDMI1 and 8 % 3 = 2 its rate. The test also keeps the input number inside the table,
    // which would throw otherwise.
    if (index < 4 || index > 21) return;
    const int offset = index - 4;
    const auto& e = QIVInputEdid(offset / 3);
    const std::array<QIVWordField, 3> fields{e.w, e.h, e.rate};
    para.*(fields[static_cast<std::size_t>(offset % 3)]) = value;
}

void StoreQIVCropItem(const cfg::tag_QIVCropPara& crop, TQIV_para& para) {
    // An unknown source is ignored here, because QIVSourceCrop would throw for it.
    if (crop.Source >= kQIVCropSourceCount) return;
    const auto& c = QIVSourceCrop(crop.Source);
    para.*(c.w) = crop.Crop_W;
    para.*(c.h) = crop.Crop_H;
    para.*(c.x) = crop.Crop_X;
    para.*(c.y) = crop.Crop_Y;
}

}  // namespace kav::vp
