// "ScreenList.sc": the text reader, the whole configuration built from it, and the file written back.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <optional>
#include <string_view>

#include "common/passwords/password_seal.h"
#include "config/model/screenfile/screen_list_json.h"
#include "testing/temp_program_folder.h"

namespace {

// Member order matters: the folder must exist before the sealer is given a path in it, and env
// holds pointers to clock and sealer. A copied Context would still point into the old one, so a
// single static object is used in place.
struct Context {
    kav::testing::TempDir folder;
    kav::common::PasswordSealer sealer{folder / "key"};
    kav::win::ManualClock clock;
    kav::cfg::TScreenListEnv env;
    Context() {
        env.serialPorts = {"/dev/ttyS0", "/dev/ttyUSB0"};
        env.wiredAdapters = {{"eth0", "Wired 0"}};
        env.wirelessAdapters = {{"wlan0", "Wireless 0"}};
        env.clock = &clock;
        env.schedulesEnabled = true;
        env.sealer = &sealer;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Context context;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::optional<kav::cfg::ConfigJson> object = kav::cfg::ParseConfigJsonText(text);
    if (!object) return 0;
    kav::cfg::TScreenListModel model;
    try {
        // Text that parses as JSON may still be refused here by an exception; only a model that
        // was read completely goes on to be written.
        kav::cfg::ReadScreenListJson(&*object, context.env, model);
    } catch (const std::exception&) {
        return 0;  // refused: the loader keeps such a file aside
    }
    kav::cfg::ConfigJson written;
    kav::cfg::BuildScreenListJson(written, *model.tx, *model.qiv, *model.communication, context.env);
    // The text is dropped, since this step only exercises the writer on whatever the reader
    // accepted.
    kav::cfg::WriteConfigJsonText(written);
    return 0;
}
