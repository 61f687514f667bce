// The parameter-setting window's entry point, registered with the library's exports while the
// library loads.
#include "config/api/window_entries.h"
#include "config/windows/mainwindow/main_form.h"

namespace kav::cfgwin {
namespace {

[[maybe_unused]] const bool registered =
    api::RegisterWindow([](api::WindowEntries& e) { e.showConfigWindow = ShowConfigWindow; });

}  // namespace
}  // namespace kav::cfgwin
