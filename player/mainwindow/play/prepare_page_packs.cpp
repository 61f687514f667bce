#include "player/mainwindow/play/prepare_page_packs.h"

#include <filesystem>
#include <system_error>

#include "player/foundation/pagepack/page_pack_reader.h"
#include "player/model/core/play_page.h"
#include "player/model/core/side_files.h"
#include "player/model/singleline/single_line_element.h"

namespace kav::mainwindow {

namespace fs = std::filesystem;

namespace {

// The run direction a single-line pack records in its head: the pack writer keeps it for the three
// horizontal styles (moving left, moving right, shown directly) and writes 0 for every other layout.
int32_t RecordedDirection(const kav::model::TMSingleLine& line) {
    const int32_t direction = line.Direction();
    return !line.Vertical() && direction >= 0 && direction <= 2 ? direction : 0;
}

// A single-line pack also records the run direction it was laid out for; a pack that fits the area
// but was made for another direction is removed, so the conversion below writes it again.
void DropPacksOfOtherDirection(const kav::model::TElementContainer& area) {
    for (const auto& entry : area.ElementList) {
        const auto* line = dynamic_cast<const kav::model::TMSingleLine*>(entry.element.get());
        if (!line) continue;
        fs::path target;
        try {
            target = kav::model::CacheSideFile(line->Uniqulid(), ".txspic");
        } catch (const kav::model::InvalidIdError&) {
            continue;
        }
        kav::foundation::TinerFile_head head;
        if (!kav::foundation::ReadPagePackInfo(target, head)) continue;
        if (!kav::render::PackIsCurrent(head, area.Width(), area.Height(), area.BorderWidth(), area.Rotate(),
                                        std::nullopt))
            continue;  // rebuilt by the conversion anyway
        if (head.effect != RecordedDirection(*line)) {
            std::error_code ec;
            fs::remove(target, ec);
        }
    }
}

}  // namespace

int PreparePagePacks(PlayScreenList& screens, const kav::render::PackWriters& writers) {
    int written = 0;
    for (int32_t i = 0; i < screens.Count(); ++i) {
        PlayScreen* screen = screens.Screen(i);
        if (!screen) continue;
        auto& programs = screen->fPlayBillList();
        for (const auto& program : programs) {
            if (!program) continue;
            for (const auto& area : program->fPlayAreaList) {
                // A vertical area's packs record no run direction.
                if (area && !area->ElementList.empty() && !area->KindTraits().verticalText)
                    DropPacksOfOtherDirection(*area);
            }
        }
        written += kav::render::Convert_playfile(programs, writers);
    }
    return written;
}

}  // namespace kav::mainwindow
