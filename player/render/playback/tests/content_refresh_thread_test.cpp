/*
 * Runs the refresh thread against a small program built in a temporary folder and checks which
 * files it renders, when, and under what name. The fixture adds areas and media elements, and its
 * hooks note each writer call with the manual clock's time. A test starts the thread, spins until
 * the first load or enough passes are done, and calls FreeAndWait before it reads the results. The
 * hooks and the test share the recorded lists, so both sides take mutex_.
 */
#include "player/render/playback/content_refresh_thread.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/win/guid.h"
#include "player/model/picture/picture_element.h"
#include "testing/temp_program_folder.h"

namespace kav::render::playback {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using kav::model::TMPicText;

class ContentRefreshTest : public ::testing::Test {
  protected:
    ContentRefreshTest() : program_("P", kav::model::kNormalProgram) {
        factory_.Register("picture", [] { return std::make_unique<TMPicText>(); });
        kav::testing::WriteFileText(home_ / "notes.txt", "one\ntwo\n");
    }

    // The list size before the insertion becomes the area's number, so the first area is 0. The
    // list owns the area through a unique_ptr, so the returned reference stays valid when later
    // areas are added.
    kav::model::TElementContainer& AddArea(const std::string& type) {
        const int n = static_cast<int>(program_.fPlayAreaList.size());
        program_.fPlayAreaList.push_back(std::make_unique<kav::model::TElementContainer>(
            type, n, n, "P", "P", "area", 0, 0, 64, 32, factory_));
        return *program_.fPlayAreaList.back();
    }

    // Every element points at the same notes.txt, so only the style and the auto-update flag
    // decide whether it is collected. The cast result is used unchecked because the factory makes
    // a TMPicText for "picture".
    TMPicText& AddMedia(kav::model::TElementContainer& area, int style, bool autoUpdate) {
        auto* e = dynamic_cast<TMPicText*>(area.AddItem("m", "picture", "", kav::win::NewGuidText()));
        e->FFileStyle = style;
        e->FFile_AutoUpdate = autoUpdate;
        e->FRealFileName = (home_ / "notes.txt").string();
        return *e;
    }

    // Real text writer; each call noted with the clock's time.
    ContentRefreshHooks Hooks() {
        ContentRefreshHooks hooks;
        PackWriters real = DefaultPackWriters();
        // The real writers are captured by value because the local variable is gone once Hooks()
        // returns. The inner block releases the mutex before the real write, so a test polling
        // Passes() is not held up by file work.
        hooks.writers.textFile = [this, real](const fs::path& f, kav::foundation::Out_txtfileInfo& i) {
            {
                std::lock_guard lock(mutex_);
                passes_.push_back(clock_.Steady());
                files_.push_back(i.outfile.filename().string());
            }
            return real.textFile(f, i);
        };
        // Writes no file and reports 7 pages, a count a test can recognise later. It leaves
        // passes_ alone, so Passes() counts text renders and not documents.
        hooks.writers.document = [this](const fs::path&, kav::foundation::Out_docfileInfo& i) {
            std::lock_guard lock(mutex_);
            files_.push_back(i.outfile.filename().string());
            i.pagecount = 7;
            return true;
        };
        hooks.isLocked = [this](const fs::path&) { return locked_.load(); };
        hooks.log = [this](const std::string& line) {
            std::lock_guard lock(mutex_);
            log_.push_back(line);
        };
        return hooks;
    }

    size_t Passes() {
        std::lock_guard lock(mutex_);
        return passes_.size();
    }

    // The tests create the thread as a local variable, so it is destroyed before these members,
    // which its hooks reach through the captured this.
    kav::testing::TempProgramFolder home_;
    kav::model::ElementFactory factory_;
    kav::model::TPlayD3DBillList program_;
    kav::win::ManualClock clock_;
    kav::controllers::PlayStopFlags flags_{1};
    std::mutex mutex_;
    std::vector<std::chrono::steady_clock::time_point> passes_;
    std::vector<std::string> files_;
    std::vector<std::string> log_;
    std::atomic<bool> locked_{false};
};

TEST_F(ContentRefreshTest, CollectsAutoUpdatedTextAndDocumentsOfMediaAreas) {
    auto& media = AddArea("picandtext");
    AddMedia(media, kav::model::kPicTextFile, true);
    AddMedia(media, kav::model::kPicTextFile, false);
    AddMedia(media, kav::model::kPicPicture, true);
    AddMedia(media, kav::model::kPicRtf, true);
    AddMedia(AddArea("video"), kav::model::kPicTextFile, true);
    AddMedia(AddArea("picture"), kav::model::kPicTextFile, true);
    // Each pair is the element's index, then its area's index. In area 0, element 1 has
    // auto-update off and element 2 is a plain picture, which leaves 0 and 3. Area 1 is a video
    // area and is skipped, so the last entry is element 0 of area 2.
    EXPECT_EQ(collectautofiles(program_), (std::vector<tAutoUpdate_File>{{0, 0}, {3, 0}, {0, 2}}));
}

TEST_F(ContentRefreshTest, NothingToRefreshEndsAtOnceWithTheFirstLoadSet) {
    AddMedia(AddArea("picandtext"), kav::model::kPicPicture, true);
    D3DRender_AutoUpdate_File thread(program_, 0, Hooks(), flags_, clock_);
    thread.Start();
    // The flag must be set even when there is no file to refresh, or this loop would not end.
    while (!thread.f_firstload())
        std::this_thread::yield();
    thread.FreeAndWait();
    EXPECT_EQ(Passes(), 0u);
}

TEST_F(ContentRefreshTest, RendersAgainAfter333WaitsOf15Milliseconds) {
    auto& text = AddMedia(AddArea("picandtext"), kav::model::kPicTextFile, true);
    auto& doc = AddMedia(AddArea("picture"), kav::model::kPicRtf, true);
    D3DRender_AutoUpdate_File thread(program_, 0, Hooks(), flags_, clock_);
    thread.Start();
    // One text file means one entry for each pass, so two entries mark the start of the second
    // pass.
    while (Passes() < 2)
        std::this_thread::yield();
    thread.FreeAndWait();
    EXPECT_TRUE(thread.f_firstload());
    std::lock_guard lock(mutex_);
    // 333 waits of 15 ms make 4995 ms. The exact comparison works because the times come from the
    // manual clock and not from real time.
    EXPECT_EQ(passes_[1] - passes_[0], 333 * 15ms);
    // The text sits in area 0 and the document in area 1, so the text is written first in the
    // pass.
    EXPECT_EQ(files_[0], text.Uniqulid() + ".tpic");
    EXPECT_EQ(files_[1], doc.Uniqulid() + ".wpic");
    EXPECT_GE(text.FDocCount, 1);
    EXPECT_EQ(doc.FDocCount, 7);
    EXPECT_TRUE(fs::exists(home_ / "caches" / (text.Uniqulid() + ".tpic")));
}

TEST_F(ContentRefreshTest, OpenTextFilesAndLockedDocumentsWaitForTheNextPass) {
    auto& text = AddMedia(AddArea("picandtext"), kav::model::kPicTextFile, true);
    AddMedia(AddArea("picandtext"), kav::model::kPicRtf, true);
    text.FFile_Open = true;
    locked_ = true;
    D3DRender_AutoUpdate_File thread(program_, 0, Hooks(), flags_, clock_);
    thread.Start();
    while (!thread.f_firstload())
        std::this_thread::yield();
    thread.FreeAndWait();
    std::lock_guard lock(mutex_);
    // Checks files_ and not passes_, because files_ also records calls of the document writer.
    EXPECT_TRUE(files_.empty());
    ASSERT_FALSE(log_.empty());
    // The text area comes first in the program, so its message is the first one logged.
    EXPECT_EQ(log_[0], "txt file opened!");
}

TEST_F(ContentRefreshTest, RaisedStopFlagStopsThePass) {
    AddMedia(AddArea("picandtext"), kav::model::kPicTextFile, true);
    // Raised before Start(), so the first pass already finds it up. The first load is still
    // reported, which lets a waiter go on.
    flags_.Set(0, true);
    D3DRender_AutoUpdate_File thread(program_, 0, Hooks(), flags_, clock_);
    thread.Start();
    while (!thread.f_firstload())
        std::this_thread::yield();
    thread.FreeAndWait();
    EXPECT_EQ(Passes(), 0u);
}

}  // namespace
}  // namespace kav::render::playback
