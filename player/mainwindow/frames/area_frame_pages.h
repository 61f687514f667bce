#pragma once
// The makers of the kinds' property frames; each lives in its own file beside this one and joins the
// main window through one line of the table in area_frame_table.cpp.
#include "player/mainwindow/frames/area_frame_page.h"

namespace kav::mainwindow {

std::unique_ptr<AreaFramePage> MakeTextFramePage(const AreaFrameHost& host, QWidget* page);
std::unique_ptr<AreaFramePage> MakeCellFramePage(const AreaFrameHost& host, QWidget* page);
std::unique_ptr<AreaFramePage> MakeDatabaseFramePage(const AreaFrameHost& host, QWidget* page);
std::unique_ptr<AreaFramePage> MakeClockFramePage(const AreaFrameHost& host, QWidget* page);
std::unique_ptr<AreaFramePage> MakeTimerFramePage(const AreaFrameHost& host, QWidget* page);
std::unique_ptr<AreaFramePage> MakeSensorFramePage(const AreaFrameHost& host, QWidget* page);
std::unique_ptr<AreaFramePage> MakeWeatherFramePage(const AreaFrameHost& host, QWidget* page);
std::unique_ptr<AreaFramePage> MakeArtTextFramePage(const AreaFrameHost& host, QWidget* page);
std::unique_ptr<AreaFramePage> MakeCopyAreaFramePage(const AreaFrameHost& host, QWidget* page);
std::unique_ptr<AreaFramePage> MakeCaptureFramePage(const AreaFrameHost& host, QWidget* page);
std::unique_ptr<AreaFramePage> MakeSingleLineFramePage(const AreaFrameHost& host, QWidget* page);
std::unique_ptr<AreaFramePage> MakeVerticalLineFramePage(const AreaFrameHost& host, QWidget* page);
std::unique_ptr<AreaFramePage> MakeFlashTextFramePage(const AreaFrameHost& host, QWidget* page);
std::unique_ptr<AreaFramePage> MakeMediaFramePage(const AreaFrameHost& host, QWidget* page);

}  // namespace kav::mainwindow
