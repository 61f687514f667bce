/*
 * Fills temporary folders with library doubles, runs ConfigLibraryBinding over them and checks
 * which libraries end up loaded. A table of cases removes or breaks single libraries and compares
 * the loaded set, the log, the entry points and the start-up answer with what the chain should
 * give. Separate tests cover the Tunora entry points and start calls, the unloading of one
 * library, and the order in which the program folder and the executable's folder are searched. The
 * folder must be filled before LoadInternalLibraries runs, as that call does the loading.
 */
#include <gtest/gtest.h>

#include "player/foundation/binding/config_library_binding.h"
#include "player/foundation/binding/tests/binding_fixture.h"

namespace kav::foundation {
namespace {

using testing_support::AllLibraries;
using testing_support::DoubleControl;
using testing_support::InstallLibraries;
using L = Library;

// One state of the library folder and its outcome. The missing files are left out, the broken ones
// are handed to InstallLibraries separately, and loaded is the exact set expected afterwards, so a
// library loaded beyond it fails the test too.
struct ChainCase {
    std::string name;
    std::set<Library> missing;
    std::set<Library> broken;
    std::set<Library> loaded;
    // Expected return value of LoadInternalLibraries. It can be true although the chain stopped
    // early: without Tunora nothing loads and start-up still goes on.
    bool startupContinues;
};

// GoogleTest finds this by argument lookup and prints the case name in failure messages instead of
// the raw bytes of the struct.
void PrintTo(const ChainCase& c, std::ostream* os) {
    *os << c.name;
}

// Works on a copy of the full set, and erasing a library that is not in it has no effect.
// AllBut({L::Mirvan}) is therefore each library except Mirvan.
std::set<Library> AllBut(std::initializer_list<Library> except) {
    std::set<Library> all = AllLibraries();
    for (Library library : except)
        all.erase(library);
    return all;
}

class LoadChainTest : public ::testing::TestWithParam<ChainCase> {};

TEST_P(LoadChainTest, LoadsTheLibrariesTheChainAllows) {
    const ChainCase& c = GetParam();
    kav::testing::TempDir folder;
    std::set<Library> present = AllLibraries();
    // Only missing libraries are taken out here. A broken one stays in present, so its case
    // differs from a file that is absent.
    for (Library library : c.missing)
        present.erase(library);
    InstallLibraries(folder.path(), present, c.broken);

    // The log, the handle and the host are declared outside the inner block because the binding's
    // callbacks and its host reference point at them; they must outlive the binding.
    std::vector<std::string> log;
    void* flashLibrary = nullptr;
    HostState host;
    {
        ConfigLibraryBinding binding(
            {folder.path(), 0, 0, [&](const std::string& line) { log.push_back(line); },
             [&](void* blinto) { flashLibrary = blinto; }},
            host);
        EXPECT_EQ(binding.LoadInternalLibraries(), c.startupContinues);

        // The expected log is built in LibraryFiles order with one line for each loaded library.
        // Comparing whole vectors also checks the order and catches extra lines: with Probix
        // missing, exactly the Tunora and Grebix lines may appear.
        std::vector<std::string> expectedLog;
        for (const LibraryFile& file : LibraryFiles()) {
            const bool expected = c.loaded.count(file.library) > 0;
            EXPECT_EQ(binding.IsLoaded(file.library), expected) << file.name;
            if (expected) expectedLog.emplace_back(file.loadedText);
            // An entry point must be found exactly when its library is loaded, so a library the
            // chain did not reach has to answer null for each of its names.
            for (std::string_view entry : file.entryPoints) {
                EXPECT_EQ(binding.HelperEntryPoint(file.library, entry) != nullptr, expected) << entry;
            }
        }
        EXPECT_EQ(log, expectedLog);
        EXPECT_EQ(binding.tunora().Send_Brightness != nullptr, c.loaded.count(L::Tunora) > 0);
        // The local handle starts as null. If the chain ends before Blinto and the callback does
        // not run, the binding's own handle must be null as well for this to hold.
        EXPECT_EQ(flashLibrary, binding.Handle(L::Blinto));
    }
}

// Tunora, Grebix and Probix each stop the chain when absent, yet start-up continues. Lomara,
// Weather and Fexoli can be absent without stopping it. A missing Blinto is the one case that
// returns false. The case names become test names, so they must be unique and contain only letters
// and digits.
INSTANTIATE_TEST_SUITE_P(
    All, LoadChainTest,
    ::testing::Values(ChainCase{"AllPresent", {}, {}, AllLibraries(), true},
                      ChainCase{"TunoraMissingLoadsNothing", {L::Tunora}, {}, {}, true},
                      ChainCase{"GrebixMissingStops", {L::Grebix}, {}, {L::Tunora}, true},
                      ChainCase{"BrokenGrebixStops", {}, {L::Grebix}, {L::Tunora}, true},
                      ChainCase{"ProbixMissingStops", {L::Probix}, {}, {L::Tunora, L::Grebix}, true},
                      ChainCase{"ResourceLibrariesMissingGoOn",
                                {L::Lomara, L::Weather, L::Fexoli},
                                {},
                                AllBut({L::Lomara, L::Weather, L::Fexoli}),
                                true},
                      ChainCase{"BlintoMissingEndsStartUp",
                                {L::Blinto},
                                {},
                                {L::Tunora, L::Grebix, L::Probix, L::Lomara, L::Weather, L::Fexoli},
                                false},
                      ChainCase{"SildorMissingLeavesEnvironmentAndMirvan",
                                {L::Sildor},
                                {},
                                AllBut({L::Sildor, L::Environment, L::Mirvan}),
                                true},
                      ChainCase{"EnvironmentMissingLeavesMirvan",
                                {L::Environment},
                                {},
                                AllBut({L::Environment, L::Mirvan}),
                                true},
                      ChainCase{"MirvanMissingEndsQuietly", {L::Mirvan}, {}, AllBut({L::Mirvan}), true}),
    [](const ::testing::TestParamInfo<ChainCase>& info) { return info.param.name; });

// The window value 4711 is followed from the options through the binding into the recorded SyncApp
// call, which must come before InitResource.
TEST(LoadChainTest, BindsEveryExportAndStartsTheLibraryWithTheHostsCallbacks) {
    kav::testing::TempDir folder;
    InstallLibraries(folder.path(), {L::Tunora});
    HostState host;
    ConfigLibraryBinding binding({folder.path(), 4711, 0, {}, {}}, host);
    binding.LoadInternalLibraries();
    ASSERT_TRUE(binding.IsLoaded(L::Tunora));

    const std::vector<std::string_view> names = TunoraEntryPointNames();
    // The fixed count makes a name added to or dropped from the list show up here.
    EXPECT_EQ(names.size(), 36u);
    for (std::string_view name : names) {
        // Comparing with a direct dlsym lookup proves that each slot holds the symbol of its own
        // name and not a neighbour's. The name is copied into a string because dlsym needs a
        // terminated text and a string_view need not have one.
        EXPECT_EQ(binding.tunora().Find(name), ::dlsym(binding.Handle(L::Tunora), std::string(name).c_str()))
            << name;
        // Needed besides the comparison above, which would also pass if both lookups gave null.
        EXPECT_NE(binding.tunora().Find(name), nullptr) << name;
    }
    DoubleControl control(binding.Handle(L::Tunora));
    EXPECT_EQ(control.TakeCalls(), (std::vector<std::string>{"SyncApp(4711)", "InitResource()"}));
    EXPECT_TRUE(control.UnusedCallbacksAreNull());
}

TEST(LoadChainTest, FreeingTheTestPatternLibraryUnloadsOnlyProbix) {
    kav::testing::TempDir folder;
    InstallLibraries(folder.path(), AllLibraries());
    HostState host;
    ConfigLibraryBinding binding({folder.path(), 0, 0, {}, {}}, host);
    ASSERT_TRUE(binding.LoadInternalLibraries());
    binding.FreeTestPatternLibrary();
    EXPECT_FALSE(binding.IsLoaded(L::Probix));
    // After the unload the lookup must give null, since an address kept from before would point
    // into unmapped code.
    EXPECT_EQ(binding.HelperEntryPoint(L::Probix, "createtestwindow"), nullptr);
    EXPECT_TRUE(binding.IsLoaded(L::Grebix));
    EXPECT_TRUE(binding.IsLoaded(L::Mirvan));
    binding.FreeTestPatternLibrary();  // a second time does nothing
    EXPECT_FALSE(binding.IsLoaded(L::Probix));
}

TEST(LoadChainTest, LibrariesBesideTheExecutableServeAProgramFolderWithoutThem) {
    kav::testing::TempDir programFolder;
    kav::testing::TempDir executableFolder;
    InstallLibraries(executableFolder.path(), AllLibraries());
    HostState host;
    BindingOptions options{programFolder.path(), 0, 0, {}, {}};
    // The five initialisers above do not reach this field, so the second search folder is set on
    // its own.
    options.executableFolder = executableFolder.path();
    ConfigLibraryBinding binding(options, host);
    EXPECT_TRUE(binding.LoadInternalLibraries());
    for (const LibraryFile& file : LibraryFiles())
        EXPECT_TRUE(binding.IsLoaded(file.library)) << file.name;
    EXPECT_NE(binding.tunora().InitResource, nullptr);
    EXPECT_NE(binding.HelperEntryPoint(L::Probix, "createtestwindow"), nullptr);
}

// Both folders hold a full set, so a successful load alone would not tell which one was used.
TEST(LoadChainTest, TheProgramFolderIsLookedAtFirst) {
    kav::testing::TempDir programFolder;
    kav::testing::TempDir executableFolder;
    InstallLibraries(programFolder.path(), AllLibraries());
    InstallLibraries(executableFolder.path(), AllLibraries());
    HostState host;
    BindingOptions options{programFolder.path(), 0, 0, {}, {}};
    options.executableFolder = executableFolder.path();
    ConfigLibraryBinding binding(options, host);
    ASSERT_TRUE(binding.LoadInternalLibraries());
    Dl_info info{};
    // dladdr maps the function's address back to the file it was loaded from and returns 0 when it
    // finds none, which is why the result is checked before info is read.
    ASSERT_NE(::dladdr(binding.HelperEntryPoint(L::Grebix, "Capture_start"), &info), 0);
    EXPECT_EQ(std::filesystem::path(info.dli_fname), programFolder.path() / "lib/libgrebix.so");
}

}  // namespace
}  // namespace kav::foundation
