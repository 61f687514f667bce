/*
 * Copies a screen's state and derives from it the maximum card load, the recommended OE minimum
 * and the driver chip's register model. Loads are taken from the non-empty cards, with
 * DoorSpanWidth applied along the route, and the maximum width feeds CalcOEMin. The register model
 * is chosen by the three chip ids through the chip catalog and built by a process-wide factory
 * that has to be registered beforehand. Copying depends on order: chip and scan settings first,
 * then the model, then the display parameters.
 */
#include "config/model/screen/screen.h"

#include <algorithm>
#include <mutex>

#include "config/model/catalogs/chip_catalog.h"
#include "config/model/catalogs/library_catalogs.h"
#include "config/model/catalogs/xml_attr.h"
#include "config/model/common/shared_data.h"
#include "config/model/common/text_convert.h"
#include "config/model/scan/scan_library.h"
#include "config/model/screen/display_timing.h"
#include "config/model/screen/register_model_factory.h"
#include "config/model/screen/rxc_doors.h"

namespace kav::cfg {
namespace {

// Load (door-split along the route, plain across it) at and above which the shift clock must be 6.
constexpr std::uint32_t kShiftClockGuardLoad = 224;
constexpr std::uint32_t kNoCardLoad = 128;

bool IsHorizontalRoute(std::uint32_t route) {
    return route == 0 || route == 1;
}
bool IsVerticalRoute(std::uint32_t route) {
    return route == 2 || route == 3;
}

// The chip's register-model mode and channel count from the chip catalog; a chip without an entry
// counts as mode 0 with 32 channels.
struct ChipRegisterInfo {
    int mode = 0;
    std::uint32_t maxChnCount = 32;
    pugi::xml_node node;
};

// The catalog is read under its lock. The returned node is a pugixml handle, not a copy, so it is
// valid only while the document behind it stays loaded.
ChipRegisterInfo LookUpChip(std::uint32_t id, std::uint32_t sub, std::uint32_t ord) {
    auto& catalogs = LibraryCatalogs();
    std::lock_guard lock(catalogs.mutex);
    const TChipMatch match = FindChipType(catalogs.chips.list, id, sub, ord);
    if (!match.chip) return {};
    return {static_cast<int>(ReadXmlIntAttr(match.chip, "Pwm_Mode", 0)),
            static_cast<std::uint32_t>(ReadXmlIntAttr(match.chip, "Max_ChnCount", 32)), match.chip};
}

}  // namespace

TScreen::TScreen()
    : Guid(NewPlainGuid()),
      FDPara(std::make_unique<TRxc_DPARA>()),
      Fdef_Rxc_ChMux(std::make_unique<TRxc_ChMux>()) {
    FMfcs.Add(std::make_unique<TMfc>());
    RecommendOEMin();
}

TScreen::~TScreen() = default;

// Looks up Fold_Num step by step: ScanList, the module type's part, the list named after Scan,
// entry Conf_Num, first MPARA record. A missing step leaves 1, so a value is calculated even
// without a loaded library. OE_Min_Min is not touched.
void TScreen::RecommendOEMin() {
    std::int64_t foldNum = 1;  // when the library has no scan at Conf_Num
    const auto& library = SharedData().ScanLibrary;
    const int part = ScanLibraryPartOfModuleType(ModuleType);
    if (part >= 0 && library.is_object() && library.contains("ScanList")) {
        const auto& parts = library["ScanList"];
        if (parts.is_array() && parts.size() > static_cast<std::size_t>(part)) {
            const auto& list = parts[static_cast<std::size_t>(part)].value(
                std::string(ScanClassListName(Scan)), ScanJson::array());
            if (list.is_array() && Conf_Num < list.size()) {
                const auto& scan = list[Conf_Num];
                if (scan.contains("MPARA") && scan["MPARA"].is_array() && !scan["MPARA"].empty()) {
                    const auto& fold = scan["MPARA"][0].value("Fold_Num", ScanJson());
                    if (fold.is_number()) foldNum = fold.get<std::int64_t>();
                }
            }
        }
    }
    const auto oe = CalcOEMin(GetMaxWidth(), FDPara->OE_Min_Mode, foldNum, *FDPara);
    FDPara->OE_Min = static_cast<std::uint16_t>(oe.oeMin);
    FDPara->OE_Min_Max = static_cast<std::uint16_t>(oe.upper);
}

std::uint32_t TScreen::GetMaxWidth() {
    return MaxCardLoad(IsHorizontalRoute(RouteSeq), &TRxc::Width);
}

std::uint32_t TScreen::GetMaxHeight() {
    return MaxCardLoad(IsVerticalRoute(RouteSeq), &TRxc::Height);
}

// The size argument selects TRxc::Width or TRxc::Height. Along the route a card counts with its
// door span, across it with the plain size: a 256 wide card split into two doors of 128 counts 128
// on a horizontal route. A route outside 0 to 3 returns 0 before the clock is looked at.
std::uint32_t TScreen::MaxCardLoad(bool alongRoute, std::uint32_t TRxc::*size) {
    if (!IsHorizontalRoute(RouteSeq) && !IsVerticalRoute(RouteSeq)) return 0;
    bool any = false;
    std::uint32_t result = 0;
    for (const auto& card : FRxcs) {
        if (card->Empty) continue;
        any = true;
        const std::uint32_t load = alongRoute ? DoorSpanWidth(*card, (*card).*size) : (*card).*size;
        result = std::max(result, load);
    }
    if (!any) result = kNoCardLoad;
    // Measuring can therefore change FDPara, which is why the callers are not const. A load of 256
    // with Freq 4 sets Freq to 6, split as 3 and 3; a load of 223 leaves it alone. The _HR clock
    // fields are not changed.
    if (alongRoute && result >= kShiftClockGuardLoad && FDPara->Freq < 6) {
        FDPara->Freq = 6;
        FDPara->Freq_L = 3;
        FDPara->Freq_H = 3;
    }
    return result;
}

bool TScreen::GetSliptState() const {
    if (FRxcs.Count() == 0) return false;
    const TRxc* chosen = nullptr;
    if (IsHorizontalRoute(RouteSeq) || IsVerticalRoute(RouteSeq)) {
        std::uint32_t greatest = 0;
        for (const auto& card : FRxcs) {
            if (card->Empty) continue;
            const std::uint32_t load = IsHorizontalRoute(RouteSeq) ? DoorSpanWidth(*card, card->Width)
                                                                   : DoorSpanWidth(*card, card->Height);
            if (chosen == nullptr || load > greatest) {
                chosen = card.get();
                greatest = load;
            }
        }
    }
    // Reached with an unknown route or when all cards are empty; the first card then answers, even
    // if it is empty.
    if (chosen == nullptr) chosen = &FRxcs.Get(0);
    return chosen->DoorNum != 0;
}

std::uint32_t TScreen::RealRxcCount() const {
    std::uint32_t sum = 0;
    for (const auto& info : FTxcInfos)
        sum += info->RealRxcCount();
    return sum;
}

std::int32_t TScreen::ScreenRxcCount() const {
    return static_cast<std::int32_t>(
        std::count_if(FRxcs.begin(), FRxcs.end(), [](const auto& card) { return card->CopyScreenOrd == 0; }));
}

// Reads the chip ids, so they must be set before the call. Without a factory, or with a mode
// outside 1 to 19, the present model stays.
void TScreen::GiveRegisterModel() {
    const ChipRegisterInfo chip = LookUpChip(Chip_ID, Chip_ID_Sub, Chip_ID_Ord);
    const RegisterModelFactory* factory = GetRegisterModelFactory();
    if (factory == nullptr || chip.mode < 1 || chip.mode > 19) return;
    if (chip.mode == 17) {
        // An existing mode 17 model is kept as it is, while the other modes are rebuilt on every
        // call.
        if (FDPara->Pwm_HR && factory->ModeOf(*FDPara->Pwm_HR) == 17) return;
        FDPara->Free_PWM();
        auto model = factory->Create(17, *this, chip.maxChnCount, chip.node, *FDPara);
        if (model && factory->SilanFileName(*model).empty())
            factory->SetSilanFileName(*model, "Silan_" + Guid);
        FDPara->Pwm_HR = std::move(model);
        return;
    }
    auto model = factory->Create(chip.mode, *this, chip.maxChnCount, chip.node, *FDPara);
    FDPara->Pwm_HR = std::move(model);
}

void TScreen::Assign(const TPersistent& Source) {
    const auto& s = AssignSource<TScreen>(Source, *this);
    if (&s == this) return;

    X = s.X;
    Y = s.Y;
    ModuleType = s.ModuleType;
    Scan_Mode = s.Scan_Mode;
    Scan = s.Scan;
    Conf_Num = s.Conf_Num;
    Decode = s.Decode;
    RouteSeq = s.RouteSeq;
    Chip_ID = s.Chip_ID;
    Chip_ID_Sub = s.Chip_ID_Sub;
    Chip_ID_Ord = s.Chip_ID_Ord;
    DA = s.DA;
    OE = s.OE;
    Red_MUX = s.Red_MUX;
    Green_MUX = s.Green_MUX;
    Blue_MUX = s.Blue_MUX;

    // Has to follow the chip ids and precede FDPara->Assign: that call copies register values only
    // into a model that already exists, so in reverse order the new model would miss the source's
    // values.
    GiveRegisterModel();
    FDPara->Assign(*s.FDPara);

    Connect = s.Connect;
    ConnectStanded_Ad = s.ConnectStanded_Ad;
    Sort = s.Sort;
    ColCount = s.ColCount;
    RowCount = s.RowCount;
    CopyScreenEnable = s.CopyScreenEnable;
    CopyScreenCount = s.CopyScreenCount;
    def_ChEx_Controller = s.def_ChEx_Controller;
    def_OutputCount = s.def_OutputCount;
    def_DataGroupCount = s.def_DataGroupCount;
    def_DoorNum = s.def_DoorNum;

    FDefDoors.AssignCopies(s.FDefDoors);
    def_Rxc_ChMuxGUI = s.def_Rxc_ChMuxGUI;
    def_GroupReverseOrd = s.def_GroupReverseOrd;
    Fdef_Rxc_ChMux->Assign(*s.Fdef_Rxc_ChMux);

    // Includes the copy-screen cards. Guid is left out of the whole copy, so the target keeps its
    // own.
    FRxcs.AssignCopies(s.FRxcs);
    FMfcs.AssignCopies(s.FMfcs);
    FTxcInfos.AssignCopies(s.FTxcInfos);
}

namespace {
// Not owned: the registered factory must outlive its use here. While it is null, GiveRegisterModel
// leaves FDPara as it is.
const RegisterModelFactory* gRegisterModelFactory = nullptr;
}

void SetRegisterModelFactory(const RegisterModelFactory* factory) {
    gRegisterModelFactory = factory;
}
const RegisterModelFactory* GetRegisterModelFactory() {
    return gRegisterModelFactory;
}

}  // namespace kav::cfg
