/*
 * Keeps one table of the libraries and gives it out by reference, whole for walking in loading
 * order or one row at a time through `FileOf`. `FileOf` uses the enumerator's value as the row
 * index, so the rows must stand in the order of `Library`.
 */
#include "player/foundation/binding/library_chain.h"

namespace kav::foundation {

const std::array<LibraryFile, kLibraryCount>& LibraryFiles() {
    // Built on the first call, which the language makes safe across threads. A row too few would
    // still compile and leave a last row with an empty file name.
    static const std::array<LibraryFile, kLibraryCount> files = {{
        {Library::Tunora, "Tunora", "libtunora.so", "load internal QYCONFIGDLL ok", {}},
        {Library::Grebix,
         "Grebix",
         "lib/libgrebix.so",
         "load internal QYCAPDLL ok",
         {"Capture_start", "Capture_end", "Capture_start_init", "Capture_start_stream",
          "Capture_start_reset"}},
        {Library::Probix,
         "Probix",
         "lib/libprobix.so",
         "load internal DLL_PANETTO ok",
         {"createtestwindow", "freetestwindow", "showlinemode", "showcolormode", "showcolorspeed",
          "showGradientmode"}},
        {Library::Lomara, "Lomara", "lib/liblomara.so", "load internal DLL_TEXTURERES ok", {}},
        {Library::Weather, "Weather", "lib/libweather.so", "load internal DLL_WEATHERRES ok", {}},
        {Library::Fexoli, "Fexoli", "lib/libfexoli.so", "load internal DLL_FEXOLIRES ok", {}},
        {Library::Blinto, "Blinto", "lib/libblinto.so", "load internal DLL_BLINTORES ok", {}},
        {Library::Sildor,
         "Sildor",
         "lib/libsildor.so",
         "load internal DLL_PPTVIEW ok",
         {"OpenPPT", "ClosePPT", "Prevsilder", "Nextsilder", "gotosilder", "Shutdown"}},
        {Library::Environment,
         "Environment",
         "lib/libenvironment.so",
         "load internal DLL_SYSPROBE ok",
         {"showenviform"}},
        {Library::Mirvan, "Mirvan", "lib/libmirvan.so", "load internal DLL_MIRVAN ok", {"showcapform"}},
    }};
    return files;
}

const LibraryFile& FileOf(Library library) {
    // `Library::Sildor` has the value 7 and so picks the eighth row.
    return LibraryFiles()[static_cast<std::size_t>(library)];
}

}  // namespace kav::foundation
