// Feeds arbitrary bytes to the page pack reader as a file: it must refuse or read them without
// crashing or reading outside the file.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "player/foundation/pagepack/page_pack_reader.h"
#include "testing/temp_program_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const kav::testing::TempDir folder;
    static const std::filesystem::path path = folder / "input.pack";
    if (FILE* file = std::fopen(path.c_str(), "wb")) {
        if (size > 0) std::fwrite(data, 1, size, file);
        std::fclose(file);
    }
    try {
        if (auto reader = kav::foundation::PagePackReader::Open(path)) {
            for (int32_t page = 1; page <= reader->pageCount(); ++page) {
                const auto bytes = reader->ReadPage(page);
                if (bytes.size() > size) std::abort();
            }
        }
    } catch (const kav::foundation::PagePackError&) {
    }
    return 0;
}
