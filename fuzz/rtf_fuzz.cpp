// RTF files imported into text elements.
#include <cstddef>
#include <cstdint>

#include <QByteArray>

#include "fuzz/offscreen_gui.h"
#include "player/foundation/import/rtf_reader.h"
#include "player/foundation/richtext/rich_document.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    kav::fuzz::StartOffscreenGui(argc, argv);
    return 0;
}

// Each input is read into a new document, so nothing carries over from the one before. The result
// is not examined: a run fails by a crash, a sanitizer report or an escaping exception.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kav::foundation::RichDocument document;
    kav::foundation::ReadRtf(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)),
                             document);
    return 0;
}
