#pragma once
// The program's area kinds, one line each. A kind lives in its own folder under player/kinds and
// states there its element kinds, the controllers that play its areas and its property frames
// (player/kinds/registry/area_kind.h); its line here joins it to the program. The Edit menu and the
// program tree's pop-up menu list the kinds' add-area items in this order, and the kinds' frames take
// the pages of the property-frame stack in this order. A kind with add-area buttons on the editing tool
// bar has a line in the tool bar's list too, which orders the buttons.
#include "player/kinds/arttext/arttext_area_kind.h"
#include "player/kinds/capture/capture_area_kind.h"
#include "player/kinds/cell/cell_area_kind.h"
#include "player/kinds/clock/clock_area_kind.h"
#include "player/kinds/copyarea/copyarea_area_kind.h"
#include "player/kinds/database/database_area_kind.h"
#include "player/kinds/flashtext/flashtext_area_kind.h"
#include "player/kinds/media/media_area_kind.h"
#include "player/kinds/registry/area_kind.h"
#include "player/kinds/sensor/sensor_area_kind.h"
#include "player/kinds/singleline/singleline_area_kind.h"
#include "player/kinds/text/text_area_kind.h"
#include "player/kinds/timer/timer_area_kind.h"
#include "player/kinds/vcd/vcd_area_kind.h"
#include "player/kinds/weather/weather_area_kind.h"

namespace kav::mainwindow {

// clang-format off
using ProgramAreaKinds = kav::kinds::AreaKindList<
    kav::kinds::MediaAreaKind,
    kav::kinds::TextAreaKind,
    kav::kinds::SingleLineAreaKind,
    kav::kinds::CellAreaKind,
    kav::kinds::ArtTextAreaKind,
    kav::kinds::ClockAreaKind,
    kav::kinds::TimerAreaKind,
    kav::kinds::CaptureAreaKind,
    kav::kinds::SensorAreaKind,
    kav::kinds::DatabaseAreaKind,
    kav::kinds::FlashTextAreaKind,
    kav::kinds::WeatherAreaKind,
    kav::kinds::CopyAreaKind,
    kav::kinds::VcdAreaKind
>;

// The kinds whose add-area buttons the editing tool bar shows, in the bar's order.
using ToolBarAreaKinds = kav::kinds::AreaKindList<
    kav::kinds::MediaAreaKind,
    kav::kinds::TextAreaKind,
    kav::kinds::SingleLineAreaKind,
    kav::kinds::ClockAreaKind,
    kav::kinds::TimerAreaKind,
    kav::kinds::ArtTextAreaKind
>;
// clang-format on

}  // namespace kav::mainwindow
