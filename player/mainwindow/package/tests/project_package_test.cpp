#include "player/mainwindow/package/project_package.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <cstdio>
#include <cstring>
#include <map>

#include "player/mainwindow/project/project_file.h"
#include "player/mainwindow/project/project_text.h"
#include "testing/forked_child.h"
#include "testing/temp_program_folder.h"

namespace kav::mainwindow {
namespace {

namespace fs = std::filesystem;
using kav::model::Json;
using kav::testing::ReadFileText;
using kav::testing::TempDir;
using kav::testing::WriteFileText;

constexpr const char* kProid = "{6D3A0C51-7E42-4B8E-9F1A-2C5D8E7B4A10}";

std::vector<std::string> References(Json document) {
    std::vector<std::string> out;
    ForEachFileReference(document, [&out](Json& value) { out.push_back(value.get<std::string>()); });
    return out;
}

Json WithoutReferences(Json document) {
    ForEachFileReference(document, [](Json& value) { value = "*"; });
    return document;
}

std::map<std::string, std::string> FolderFiles(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& item : fs::directory_iterator(folder))
        files[item.path().filename().string()] = ReadFileText(item.path());
    return files;
}

// A project with one area of every kind, each naming a media file (two files share a name in
// different folders; one is named relative to the project's folder), a background picture and music.
class PackageRoundTrip : public ::testing::Test {
  protected:
    PackageRoundTrip() {
        const fs::path media = source / "media";
        fs::create_directories(media / "other");
        fs::create_directories(side);
        WriteFileText(side / "{11111111-2222-3333-4444-555555555555}.orvf", "<html>side text</html>");
        WriteFileText(side / "{AAAAAAAA-2222-3333-4444-555555555555}.ppic", std::string("\x89PNG\0\x01", 6));
        Json areas = Json::array();
        int n = 0;
        for (const char* kind : {"arttext", "cell", "copy", "database", "datetime", "flashtext", "picture",
                                 "sensor", "singletext", "text", "timer", "video", "videocard", "weather"}) {
            const std::string name = std::string(kind) + ".bin";
            WriteFileText(media / name, std::string(kind) + std::string(1, '\0') + std::to_string(n++));
            Json element = {{"Element_Name", kind},
                            {"Element_RealName", (media / name).string()},
                            {"Element_BkPicName", ""}};
            if (std::string(kind) == "datetime")
                element["Element_BkPicName"] = (media / "clockface.png").string();
            areas.push_back(
                {{"ElementC_Type", kind}, {"ElementC_Name", kind}, {"ElementC_ElementList", {element}}});
        }
        WriteFileText(media / "clockface.png", "clock face");
        WriteFileText(media / "other" / "picture.bin", "same name, other folder");
        areas[6]["ElementC_ElementList"].push_back(
            {{"Element_RealName", (media / "other" / "picture.bin").string()}, {"Element_BkPicName", ""}});
        WriteFileText(source / "relative.png", "relative background");
        areas[6]["ElementC_ElementList"][0]["Element_BkPicName"] = "relative.png";
        // An element that names one of the side files.
        areas[9]["ElementC_ElementList"].push_back(
            {{"Element_RealName", (side / "{11111111-2222-3333-4444-555555555555}.orvf").string()}});
        WriteFileText(media / "music.mp3", "music");
        WriteFileText(media / "back.jpg", "background");
        Json program = {{"Pro_Name", "one"},
                        {"Pro_PlayBackPicFileName", (media / "back.jpg").string()},
                        {"Pro_BackMusicList", {{{"BackMusicFilename", (media / "music.mp3").string()}}}}};
        document = {{"ProgramVersion", 2},
                    {"ScreenCount", 1},
                    {"Proid", kProid},
                    {"Screen", {{{"playlist", {program}}, {"elementlist", areas}}}}};
    }

    TempDir source;
    TempDir target;
    fs::path side = source / "Project" / kProid;
    Json document;
};

TEST_F(PackageRoundTrip, ImportIntoFreshFolderGivesTheSameProject) {
    const fs::path package = source / "out.pkgqy";
    const PackageResult exported = ExportProjectPackage(document, source.path(), side, package);
    ASSERT_TRUE(exported.ok) << exported.message;
    EXPECT_TRUE(exported.missing.empty());
    const std::string bytes = ReadFileText(package);
    EXPECT_EQ(bytes.substr(bytes.size() - kPackageTrailer.size()), kPackageTrailer);

    int lastProgress = -1;
    const PackageResult imported =
        ImportProjectPackage(package, target / "Project", {}, [&](int p) { lastProgress = p; });
    ASSERT_TRUE(imported.ok) << imported.message;
    EXPECT_EQ(lastProgress, 100);
    EXPECT_EQ(imported.file, target / "Project" / kProid / "backup.qy");
    modifypropath(imported.file, imported.file.parent_path());
    const std::optional<Json> back = ReadProjectFile(imported.file);
    ASSERT_TRUE(back.has_value());

    EXPECT_EQ(WithoutReferences(*back), WithoutReferences(document));
    const auto before = References(document);
    const auto after = References(*back);
    ASSERT_EQ(before.size(), after.size());
    for (size_t i = 0; i < before.size(); ++i) {
        const fs::path original =
            fs::path(before[i]).is_relative() ? source / before[i] : fs::path(before[i]);
        EXPECT_EQ(fs::path(after[i]).parent_path(), target / "Project" / kProid) << after[i];
        EXPECT_EQ(ReadFileText(after[i]), ReadFileText(original)) << before[i] << " -> " << after[i];
    }
    // Files of the same name from two folders stay apart.
    EXPECT_NE(after[after.size() - 1], after[after.size() - 2]);
    // Every side file arrives byte-equal.
    const auto sideBefore = FolderFiles(side);
    auto sideAfter = FolderFiles(target / "Project" / kProid);
    for (const auto& [name, content] : sideBefore)
        EXPECT_EQ(sideAfter[name], content) << name;
}

TEST_F(PackageRoundTrip, ExportNamesMissingFilesAndStillWrites) {
    document["Screen"][0]["elementlist"][0]["ElementC_ElementList"][0]["Element_RealName"] =
        "/nowhere/gone.png";
    const PackageResult exported = ExportProjectPackage(document, source.path(), side, source / "p.pkgqy");
    ASSERT_TRUE(exported.ok) << exported.message;
    EXPECT_EQ(exported.missing, std::vector<std::string>{"/nowhere/gone.png"});
}

TEST_F(PackageRoundTrip, ImportOverAnExistingProjectKeepsTheOldFolder) {
    const fs::path package = source / "out.pkgqy";
    ASSERT_TRUE(ExportProjectPackage(document, source.path(), side, package).ok);
    const fs::path existing = target / "Project" / kProid;
    fs::create_directories(existing);
    WriteFileText(existing / "mine.txt", "old work");
    ASSERT_TRUE(ImportProjectPackage(package, target / "Project").ok);
    EXPECT_EQ(ReadFileText(target / "Project" / (std::string(kProid) + ".bak") / "mine.txt"), "old work");
    EXPECT_FALSE(fs::exists(existing / "mine.txt"));
}

TEST_F(PackageRoundTrip, ProjectIdMustBeAGuid) {
    document["Proid"] = "../../evil";
    const fs::path package = source / "out.pkgqy";
    ASSERT_TRUE(ExportProjectPackage(document, source.path(), side, package).ok);
    const PackageResult imported = ImportProjectPackage(package, target / "Project");
    EXPECT_FALSE(imported.ok);
    EXPECT_NE(imported.message.find("GUID"), std::string::npos) << imported.message;
    EXPECT_TRUE(fs::is_empty(target / "Project"));
    EXPECT_EQ(std::distance(fs::directory_iterator(target.path()), fs::directory_iterator()), 1);
}

TEST_F(PackageRoundTrip, CancelledExportLeavesNoFile) {
    std::stop_source stop;
    stop.request_stop();
    const PackageResult exported =
        ExportProjectPackage(document, source.path(), side, source / "c.pkgqy", stop.get_token());
    EXPECT_TRUE(exported.cancelled);
    EXPECT_FALSE(fs::exists(source / "c.pkgqy"));
    EXPECT_FALSE(fs::exists(source / ".c.pkgqy.part"));
}

// --- hostile packages, written byte by byte

struct Member {
    std::string name{};
    std::string data{};
    char type = '0';
    std::string link{};
    std::uint64_t claimedSize = 0;  // 0: the data's size
    std::uint64_t sparseSize = 0;   // type 'S': the size the holes unpack to
};

std::string TarHeader(const Member& m) {
    std::string h(512, '\0');
    std::memcpy(h.data(), m.name.data(), std::min<size_t>(m.name.size(), 100));
    std::memcpy(h.data() + 100, "0000644", 7);
    std::memcpy(h.data() + 108, "0000000", 7);
    std::memcpy(h.data() + 116, "0000000", 7);
    char size[13];
    std::snprintf(size, sizeof size, "%011llo",
                  static_cast<unsigned long long>(m.claimedSize != 0 ? m.claimedSize : m.data.size()));
    std::memcpy(h.data() + 124, size, 11);
    std::memcpy(h.data() + 136, "00000000000", 11);
    std::memset(h.data() + 148, ' ', 8);
    h[156] = m.type;
    std::memcpy(h.data() + 157, m.link.data(), std::min<size_t>(m.link.size(), 100));
    std::memcpy(h.data() + 257,
                "ustar\0"
                "00",
                8);
    if (m.type == 'S') {  // old GNU sparse: one run of the data at offset 0, then holes
        std::memcpy(h.data() + 257, "ustar  ", 8);
        std::snprintf(size, sizeof size, "%011llo", static_cast<unsigned long long>(0));
        std::memcpy(h.data() + 386, size, 11);
        std::snprintf(size, sizeof size, "%011llo", static_cast<unsigned long long>(m.data.size()));
        std::memcpy(h.data() + 398, size, 11);
        std::snprintf(size, sizeof size, "%011llo", static_cast<unsigned long long>(m.sparseSize));
        std::memcpy(h.data() + 483, size, 11);
    }
    unsigned sum = 0;
    for (const unsigned char c : h)
        sum += c;
    char check[8];
    std::snprintf(check, sizeof check, "%06o", sum);
    std::memcpy(h.data() + 148, check, 7);
    return h;
}

std::string HostilePackage(const std::vector<Member>& members) {
    std::string out;
    for (const Member& m : members) {
        out += TarHeader(m);
        out += m.data;
        out.append((512 - m.data.size() % 512) % 512, '\0');
    }
    out.append(1024, '\0');
    return out + std::string(kPackageTrailer);
}

TEST(HostilePackage, IsRefusedAndWritesNothing) {
    const std::string project = std::string("{\"ScreenCount\":0,\"Proid\":\"") + kProid + "\"}";
    const Member good{"backup.qy", project};
    struct Case {
        const char* label;
        std::vector<Member> members;
        const char* message;
    } cases[] = {
        {"parent folder", {good, {"../escaped.txt", "x"}}, "leads outside"},
        {"nested parent", {good, {"a/../../escaped.txt", "x"}}, "leads outside"},
        {"absolute path", {good, {"/tmp/kav-absolute-escape.txt", "x"}}, "leads outside"},
        {"symbolic link", {{"link", "", '2', "/etc/passwd"}, good}, "link"},
        {"hard link", {good, {"hard", "", '1', "backup.qy"}}, "link"},
        {"4 GB size claim", {good, {"big.bin", "", '0', "", 4ull << 30}}, "larger than"},
        {"1 GiB size claim", {good, {"big.bin", "", '0', "", 1ull << 30}}, "larger than"},
        {"1 GiB sparse file", {good, {"holes.bin", "x", 'S', "", 0, 1ull << 30}}, "sparse"},
        {"no project", {{"other.txt", "x"}}, "no project"},
        {"same name twice", {good, good}, "twice"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        const fs::path package = dir / "hostile.pkgqy";
        WriteFileText(package, HostilePackage(c.members));
        const PackageResult result = ImportProjectPackage(package, dir / "root" / "Project");
        EXPECT_FALSE(result.ok) << c.label;
        EXPECT_NE(result.message.find(c.message), std::string::npos) << c.label << ": " << result.message;
        EXPECT_TRUE(fs::is_empty(dir / "root" / "Project")) << c.label;
        EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 2) << c.label;
        EXPECT_FALSE(fs::exists(dir / "escaped.txt")) << c.label;
        EXPECT_FALSE(fs::exists(dir / "root" / "escaped.txt")) << c.label;
        EXPECT_FALSE(fs::exists("/tmp/kav-absolute-escape.txt")) << c.label;
    }
}

TEST(HostilePackage, FileWithoutTrailerIsNotAPackage) {
    TempDir dir;
    WriteFileText(dir / "plain.pkgqy", "just some bytes");
    const PackageResult result = ImportProjectPackage(dir / "plain.pkgqy", dir / "Project");
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.message.find("Not a program package"), std::string::npos) << result.message;
}

// An import over an existing project is killed after each of its steps in turn (each file unpacked,
// the staging done, the folders swapped) until one runs to its end: the start that follows always
// finds the old project or the new one whole, and nothing of the import left over.
TEST(ImportKilled, AtAnyStepTheNextStartFindsTheOldOrTheNewProjectWhole) {
    const std::string project = std::string("{\"ScreenCount\":0,\"Proid\":\"") + kProid + "\"}";
    const std::map<std::string, std::string> fresh{
        {"backup.qy", project}, {"picture.png", std::string(70000, 'p')}, {"side.orvf", "<html/>"}};
    const std::map<std::string, std::string> old{{"backup.qy", "old project"}, {"mine.txt", "old work"}};
    std::vector<Member> members;
    for (const auto& [name, text] : fresh)
        members.push_back({name, text});
    for (int stopAt = 0;; ++stopAt) {
        ASSERT_LT(stopAt, 30) << "the import never got to its end";
        TempDir dir;
        const fs::path root = dir / "Project";
        const fs::path package = dir / "in.pkgqy";
        WriteFileText(package, HostilePackage(members));
        fs::create_directories(root / kProid);
        for (const auto& [name, text] : old)
            WriteFileText(root / kProid / name, text);

        const auto end = kav::testing::RunForked([&] {
            int steps = 0;
            const PackageResult result = ImportProjectPackage(package, root, {}, {}, [&](std::string_view) {
                if (steps++ == stopAt) ::raise(SIGKILL);
            });
            return result.ok ? 0 : 1;
        });
        ASSERT_TRUE((end.signaled && end.signal == SIGKILL) || (end.exited && end.code == 0))
            << "step " << stopAt;
        RecoverInterruptedImports(root);
        const auto now = FolderFiles(root / kProid);
        EXPECT_TRUE(now == old || now == fresh) << "killed after step " << stopAt;
        std::vector<std::string> names;
        for (const auto& item : fs::directory_iterator(root))
            names.push_back(item.path().filename().string());
        EXPECT_LE(names.size(), 2u) << "step " << stopAt << ": " << ::testing::PrintToString(names);
        if (end.exited) {
            EXPECT_EQ(now, fresh);
            EXPECT_EQ(FolderFiles(root / (std::string(kProid) + ".bak")), old);
            EXPECT_GE(stopAt, 5) << "fewer steps than files to unpack";
            break;
        }
    }
}

TEST(ImportDebris, StagingFoldersOfKilledImportsAreRemoved) {
    TempDir dir;
    const fs::path root = dir / "Project";
    const std::string staging = ".{0D4C2B1A-1111-4222-8333-944445555666}.part";
    fs::create_directories(root / staging);
    WriteFileText(root / staging / "big.bin", std::string(4096, 'x'));
    fs::create_directories(root / kProid);
    fs::create_directories(root / ".not-a-guid.part");
    WriteFileText(root / (std::string(kProid) + ".part"), "kept");
    EXPECT_EQ(RemoveImportDebris(root), 1);
    EXPECT_FALSE(fs::exists(root / staging));
    EXPECT_TRUE(fs::exists(root / kProid));
    EXPECT_TRUE(fs::exists(root / ".not-a-guid.part"));
    EXPECT_TRUE(fs::exists(root / (std::string(kProid) + ".part")));
    EXPECT_EQ(RemoveImportDebris(dir / "missing"), 0);
}

TEST(MemberName, OnlyBareNamesAreSafe) {
    for (const char* bad : {"", ".", "..", "../x", "a/b", "/abs", "a\\b", "x\ny"})
        EXPECT_FALSE(IsSafeMemberName(bad)) << bad;
    for (const char* good :
         {"backup.qy", "{11111111-2222-3333-4444-555555555555}.orvf", "..hidden", "a b.png"})
        EXPECT_TRUE(IsSafeMemberName(good)) << good;
}

}  // namespace
}  // namespace kav::mainwindow
