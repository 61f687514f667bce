/*
 * Runs the import and the cache rebuild on real files and checks the elements, counts, progress
 * reports and cache files they leave. The fixture writes one file of each kind into a temporary
 * folder, and its Import wrapper hands the chosen files to RunAddfileThread with settings read
 * from the target area. The tests then read the elements back as TMPicText. The checks come
 * straight after the calls, so they need both functions to have finished their work when they
 * return.
 */
#include "player/editors/mediaframe/file_threads.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <map>
#include <optional>
#include <string>

#include "player/editors/mediaframe/tests/media_fixtures.h"
#include "player/editors/mediaframe/tests/tiny_video.h"
#include "player/layers/gif/tests/gif_fixture.h"
#include "player/model/core/app_context.h"
#include "player/model/core/element_container.h"
#include "player/model/picture/picture_element.h"
#include "testing/temp_program_folder.h"

namespace kav::editors::mediaframe {
namespace {

namespace fs = std::filesystem;
using kav::model::TMPicText;

class FileThreads : public ::testing::Test {
  protected:
    FileThreads() {
        kav::model::RegisterPictureKind(factory_);
        files_ = testing::WriteMediaFixtures(sources_.path());
    }

    std::unique_ptr<kav::model::TElementContainer> Area(MediaAreaKind kind) {
        return std::make_unique<kav::model::TElementContainer>(
            std::string(MediaAreaType(kind)), 1, 0, "Program1", "{prog}", "Area1", 0, 0, 128, 64, factory_);
    }

    // A wrong index throws from at() and an element of another class throws from the cast, so
    // neither gives an invalid reference.
    static TMPicText& Item(kav::model::TElementContainer& area, size_t i) {
        return dynamic_cast<TMPicText&>(*area.ElementList.at(i).element);
    }

    // Every file of the cache folder.
    static std::vector<fs::path> CacheFiles() {
        std::vector<fs::path> files;
        const fs::path folder = kav::model::CurrentAppContext().CacheFolderPath();
        if (!fs::exists(folder)) return files;
        for (const auto& entry : fs::directory_iterator(folder))
            files.push_back(entry.path());
        return files;
    }

    // Settings with width 0 are replaced as a whole by those of the area, so a test that passes
    // its own should start from ImportSettingsOf and keep the width non-zero. A start of -1
    // appends in the given order; a row number inserts after that row. The updated count is
    // dropped here.
    AddfileResult Import(kav::model::TElementContainer& area, MediaAreaKind kind,
                         const std::vector<fs::path>& files, int start = -1, ImportSettings settings = {}) {
        if (settings.width == 0) settings = ImportSettingsOf(area, kind);
        int count = static_cast<int>(area.ElementList.size());
        return RunAddfileThread(files, settings, count, area, start, "File", true, {});
    }

    kav::testing::TempProgramFolder home_;
    kav::testing::TempDir sources_;
    kav::model::ElementFactory factory_;
    testing::MediaFixtures files_;
};

TEST_F(FileThreads, FixtureSetGivesStylesAndCachesPerAreaKind) {
    struct Case {
        MediaAreaKind kind;
        std::map<std::string, int32_t> styles;  // file name -> file style of the accepted files
    };
    // The same five files go into each area. PicAndText takes all of them, with style 1 for the
    // picture, 4 for the GIF, 2 for plain text, 3 for RTF and 0 for the video; the other two areas
    // take one file each.
    const Case cases[] = {
        {MediaAreaKind::PicAndText,
         {{"photo.png", 1}, {"anim.gif", 4}, {"notes.txt", 2}, {"letter.rtf", 3}, {"clip.avi", 0}}},
        {MediaAreaKind::Video, {{"clip.avi", 0}}},
        {MediaAreaKind::Picture, {{"photo.png", 1}}},
    };
    const std::vector<fs::path> all = {files_.png, files_.gif, files_.txt, files_.rtf, files_.video};
    for (const Case& c : cases) {
        // The cases share one cache folder, so caches of the previous case would spoil the count
        // at the end of the loop.
        for (const fs::path& file : CacheFiles())
            fs::remove(file);
        auto area = Area(c.kind);
        const AddfileResult result = Import(*area, c.kind, all);
        ASSERT_EQ(area->ElementList.size(), c.styles.size()) << MediaAreaType(c.kind);
        EXPECT_EQ(result.added.size(), c.styles.size());
        for (size_t i = 0; i < area->ElementList.size(); ++i) {
            TMPicText& item = Item(*area, i);
            const std::string name = fs::path(item.FRealFileName).filename().string();
            ASSERT_TRUE(c.styles.count(name)) << name;
            EXPECT_EQ(item.FFileStyle, c.styles.at(name)) << name;
            EXPECT_EQ(item.EType(), "picandtext");
            EXPECT_EQ(item.FileName(), item.ElementName);
            EXPECT_FALSE(item.Fmd5str.empty());
            const fs::path cache = item.CacheFile();
            EXPECT_EQ(cache.filename().string(),
                      item.Uniqulid() + std::string(kav::model::PicCacheExtension(item.FFileStyle)));
            EXPECT_TRUE(fs::is_regular_file(cache)) << cache;
        }
        // Nothing but the elements' own caches is left in the cache folder.
        EXPECT_EQ(CacheFiles().size(), c.styles.size()) << MediaAreaType(c.kind);
    }
}

TEST_F(FileThreads, MediaFieldsOfTheImportedItems) {
    auto area = Area(MediaAreaKind::PicAndText);
    Import(*area, MediaAreaKind::PicAndText, {files_.video, files_.gif, files_.txt, files_.png});
    ASSERT_EQ(area->ElementList.size(), 4U);
    const TMPicText& video = Item(*area, 0);
    EXPECT_EQ(video.FFileWidth, 64);
    EXPECT_EQ(video.FFileHeight, 48);
    EXPECT_GT(video.FFileDuartion, 0);
    EXPECT_FALSE(video.FFileHasaudio);
    // A video's cache loads as a still picture in the video's own size and carries an alpha
    // channel.
    QImage first(QString::fromStdString(video.CacheFile().string()));
    EXPECT_EQ(first.size(), QSize(64, 48));
    EXPECT_TRUE(first.hasAlphaChannel());
    const TMPicText& gif = Item(*area, 1);
    EXPECT_EQ(gif.FGifwidth, 1);
    EXPECT_EQ(gif.FGifCount, 1);
    // A new text item: laid out centred in 宋体 10 red, entering with "Direct show".
    const TMPicText& text = Item(*area, 2);
    EXPECT_EQ(text.Stunt(), 19);
    EXPECT_EQ(text.FTxt_Aligment, 1);
    EXPECT_EQ(text.FTxt_Fontname, "宋体");
    EXPECT_EQ(text.FTxt_Fontsize, 10);
    // 255 is 0x0000FF; it means red because red sits in the lowest byte of the colour value.
    EXPECT_EQ(text.FTxt_FontColor, 255);
    EXPECT_FALSE(text.FTxt_single);
    EXPECT_GE(text.FDocCount, 1);
    EXPECT_EQ(Item(*area, 3).Stunt(), 19);
    EXPECT_EQ(video.Stunt(), 0);
}

// Each added file is stamped with its last-write time in UTC at two-second resolution, with the
// program's separators, whatever the machine's time zone: 22:13:21 UTC is stamped 22:13:20.
TEST_F(FileThreads, AddedFilesAreStampedWithTheirUtcWriteTimeToTwoSeconds) {
    // The first entry is the access time and the second the write time; the odd second makes the
    // rounding down to 20 visible.
    const timespec written[2] = {{1700000001, 0}, {1700000001, 0}};  // 2023-11-14 22:13:21 UTC
    ASSERT_EQ(::utimensat(AT_FDCWD, files_.png.c_str(), written, 0), 0);
    const char* zone = std::getenv("TZ");
    // Copied into a string because setenv may invalidate the pointer getenv returned.
    const std::optional<std::string> previous = zone ? std::optional<std::string>(zone) : std::nullopt;
    ::setenv("TZ", "JST-9", 1);
    ::tzset();
    // The import runs nine hours ahead of UTC, as POSIX writes zones east of Greenwich with a
    // minus sign. A stamp in local time would read 2023-11-15,07:13:20.
    auto area = Area(MediaAreaKind::Picture);
    Import(*area, MediaAreaKind::Picture, {files_.png});
    // The zone is put back before the assertions, since a failing ASSERT returns at once and would
    // leave later tests in the changed zone.
    if (previous)
        ::setenv("TZ", previous->c_str(), 1);
    else
        ::unsetenv("TZ");
    ::tzset();
    ASSERT_EQ(area->ElementList.size(), 1U);
    EXPECT_EQ(Item(*area, 0).Fmd5str, "2023-11-14,22:13:20");
}

TEST_F(FileThreads, FilesInsertedAfterRowTwoLandAtPositionThreeInTurn) {
    auto area = Area(MediaAreaKind::Picture);
    std::vector<fs::path> first;
    for (int i = 0; i < 4; ++i) {
        first.push_back(sources_ / ("p" + std::to_string(i) + ".png"));
        fs::copy_file(files_.png, first.back());
    }
    Import(*area, MediaAreaKind::Picture, first);
    std::vector<fs::path> inserted;
    for (const char* name : {"a.png", "b.png", "c.png"}) {
        inserted.push_back(sources_ / name);
        fs::copy_file(files_.png, inserted.back());
    }
    // Each file goes in directly after row 2, not after the file before it. From p0 p1 p2 p3 the
    // list becomes p0 p1 p2 a p3, then b lands before a and c before b, so the batch ends up
    // reversed.
    Import(*area, MediaAreaKind::Picture, inserted, 2);
    std::vector<std::string> order;
    for (size_t i = 0; i < area->ElementList.size(); ++i)
        order.push_back(fs::path(Item(*area, i).FRealFileName).filename().string());
    EXPECT_EQ(order,
              (std::vector<std::string>{"p0.png", "p1.png", "p2.png", "c.png", "b.png", "a.png", "p3.png"}));
}

TEST_F(FileThreads, VideoTextureCapRefusesOnlyBothSidesTooLarge) {
    const fs::path wide = sources_ / "wide.avi";
    const fs::path large = sources_ / "large.avi";
    ASSERT_TRUE(testing::WriteTinyVideo(wide, 4000, 1000, 1));
    ASSERT_TRUE(testing::WriteTinyVideo(large, 4000, 3000, 1));
    auto area = Area(MediaAreaKind::Video);
    // Starting from the area's own settings keeps the width non-zero, which Import needs to pass
    // the lowered cap on.
    ImportSettings settings = ImportSettingsOf(*area, MediaAreaKind::Video);
    settings.maxTextureWidth = 2048;
    settings.maxTextureHeight = 2048;
    const AddfileResult result = Import(*area, MediaAreaKind::Video, {wide, large}, -1, settings);
    EXPECT_EQ(result.added, std::vector<fs::path>{wide});
    ASSERT_EQ(area->ElementList.size(), 1U);
    EXPECT_EQ(Item(*area, 0).FFileWidth, 4000);
    EXPECT_EQ(CacheFiles().size(), 1U);  // the refused video leaves nothing behind
}

TEST_F(FileThreads, RefusedFilesLeaveNothing) {
    const fs::path word = sources_ / "letter.docx";
    const fs::path unknown = sources_ / "sheet.xls";
    const fs::path broken = sources_ / "broken.png";
    // Each file is refused for a different reason: the Word file because the converter is switched
    // off, the sheet because its extension belongs to no media kind, the picture because its
    // content does not decode.
    for (const fs::path& file : {word, unknown, broken})
        std::ofstream(file) << "not what it says";
    auto area = Area(MediaAreaKind::PicAndText);
    ImportSettings settings = ImportSettingsOf(*area, MediaAreaKind::PicAndText);
    settings.wordConverter = false;
    const AddfileResult result =
        Import(*area, MediaAreaKind::PicAndText, {word, unknown, broken}, -1, settings);
    EXPECT_TRUE(result.added.empty());
    EXPECT_TRUE(result.wordSeen);
    EXPECT_TRUE(area->ElementList.empty());
    EXPECT_TRUE(CacheFiles().empty());
}

// 23 kilobytes whose frames would decode to more than a thousand million pixels: not added, as the
// play would refuse it; an animation within the limits beside it is.
TEST_F(FileThreads, AGifPastThePlayLimitsIsNotAdded) {
    const fs::path bomb = sources_ / "bomb.gif";
    // 1024 x 1024 pixels in 1000 frames make 1,048,576,000, just over the thousand million.
    const QByteArray bytes = kav::layers::testing::MakeSparseGif(1024, 1024, 1000);
    std::ofstream(bomb, std::ios::binary).write(bytes.constData(), bytes.size());
    auto area = Area(MediaAreaKind::PicAndText);
    const AddfileResult result = Import(*area, MediaAreaKind::PicAndText, {bomb, files_.gif});
    EXPECT_EQ(result.added, std::vector<fs::path>{files_.gif});
    ASSERT_EQ(area->ElementList.size(), 1U);
    EXPECT_EQ(CacheFiles().size(), 1U);  // nothing left of the refused one
}

TEST_F(FileThreads, ProgressReachesTheTotal) {
    auto area = Area(MediaAreaKind::Picture);
    std::vector<std::pair<int, int>> reports;
    int count = 0;
    // Called directly because Import passes no progress callback and drops the count. The text
    // file is refused by a picture area but still counts as done, so the progress ends at 3 of 3
    // with two elements added. The same picture listed twice gives two elements.
    RunAddfileThread({files_.png, files_.txt, files_.png}, ImportSettingsOf(*area, MediaAreaKind::Picture),
                     count, *area, -1, "File", true,
                     [&](int done, int total) { reports.emplace_back(done, total); });
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.back(), std::make_pair(3, 3));
    EXPECT_EQ(area->ElementList.size(), 2U);
    EXPECT_EQ(count, 2);
}

TEST_F(FileThreads, CacheRebuildByFileStyle) {
    auto area = Area(MediaAreaKind::PicAndText);
    Import(*area, MediaAreaKind::PicAndText, {files_.gif, files_.video, files_.txt});
    ASSERT_EQ(area->ElementList.size(), 3U);
    // GIF and video caches are not rebuilt.
    for (size_t i : {0U, 1U}) {
        TMPicText& item = Item(*area, i);
        fs::remove(item.CacheFile());
        // RunChangefileThread is not told which element to rebuild; it takes the one selected in
        // the area, so the index has to be set before the call.
        area->SetSelectindex(static_cast<int32_t>(i));
        RunChangefileThread(*area);
        EXPECT_FALSE(fs::exists(item.CacheFile())) << i;
    }
    // A text item's pages follow its settings.
    TMPicText& text = Item(*area, 2);
    // With the old cache gone, a file found after the call must have been written by it.
    fs::remove(text.CacheFile());
    text.FTxt_Fontsize = 40;
    area->SetSelectindex(2);
    RunChangefileThread(*area);
    EXPECT_TRUE(fs::is_regular_file(text.CacheFile()));
    EXPECT_GE(text.FDocCount, 1);
    // An out-of-range selection rebuilds the first element (a GIF: nothing).
    area->SetSelectindex(9);
    RunChangefileThread(*area);
    EXPECT_FALSE(fs::exists(Item(*area, 0).CacheFile()));
}

}  // namespace
}  // namespace kav::editors::mediaframe
