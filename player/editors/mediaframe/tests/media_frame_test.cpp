/*
 * Drives a MediaFrame through its public handlers, with a host whose callbacks record into the
 * fixture and a preview that logs its calls as strings. Apart from the style-list test, a test
 * builds an area with Area(), binds it with addcontent, and fills it through addfile_thread,
 * DropFiles or the stream dialog. Results are then read from three sides: frame.View() for what is
 * shown, Item() for what the element stores, and preview_ or reports_ for what was sent out. The
 * host reads chosen_, project_ and onStreamDialog_ when it is called, so a test steers the next
 * step by setting them first.
 */
#include "player/editors/mediaframe/media_frame.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "player/editors/mediaframe/tests/media_fixtures.h"
#include "player/foundation/shared/transition_list.h"
#include "player/layers/gif/tests/gif_fixture.h"
#include "player/model/core/element_container.h"
#include "player/model/picture/picture_element.h"
#include "testing/temp_program_folder.h"

namespace kav::editors::mediaframe {
namespace {

namespace fs = std::filesystem;
using kav::model::TMPicText;

// The canvas's previews as the frame drives them.
class RecordingPreview : public MediaPreview {
  public:
    // Ends both kinds of playback at once, so g_ffplayxrun and g_gifrun both answer false until
    // the next play call.
    void clearpreview_play() override {
        calls.push_back("clear");
        videoRuns = false;
        gifRuns = false;
    }
    // Leaves both run flags alone: a still picture counts neither as a running video nor as a
    // running GIF.
    void picplay(const TPreviewpicinfo& info) override {
        calls.push_back("pic");
        pic = info;
    }
    void gifplay(const sgifInfo& info) override {
        calls.push_back("gif");
        gif = info;
        gifRuns = true;
    }
    void gifstop() override {
        calls.push_back("gifstop");
        gifRuns = false;
    }
    // Arguments become part of the log entry, so one string comparison checks both the call and
    // its value, such as "gifAR 1".
    void gifAR(int32_t mode) override { calls.push_back("gifAR " + std::to_string(mode)); }
    void gifspeed(int32_t index) override { calls.push_back("gifspeed " + std::to_string(index)); }
    bool g_gifrun() const override { return gifRuns; }
    // Returns true without opening anything; from here g_ffplayxrun answers true until ffmpegstop
    // or clearpreview_play.
    bool ffmpegplay(const TPreviewvideoinfo& info) override {
        calls.push_back("play");
        video = info;
        videoRuns = true;
        return true;
    }
    bool ffmpegplayurl(const TPreviewvideoinfo& info) override {
        calls.push_back("playurl");
        video = info;
        videoRuns = true;
        return true;
    }
    void ffmpegstop() override {
        calls.push_back("stop");
        videoRuns = false;
    }
    // videoRuns stays set, so a paused video still counts as running.
    void ffmpegpause() override { calls.push_back("pause"); }
    void ffmpegvolume(int32_t percent) override { calls.push_back("volume " + std::to_string(percent)); }
    void ffmpegloop(bool loop) override { calls.push_back(loop ? "loop 1" : "loop 0"); }
    void ffmpegAR(int32_t mode) override { calls.push_back("AR " + std::to_string(mode)); }
    // std::to_string turns the bool into 1 or 0, which gives entries like "range 1 00:01:00
    // 00:04:00".
    void ffmpegrange(bool use, const std::string& start, const std::string& end) override {
        calls.push_back("range " + std::to_string(use) + " " + start + " " + end);
    }
    void ffmpegcrop(bool use, int32_t x, int32_t y, int32_t w, int32_t h) override {
        calls.push_back("crop " + std::to_string(use) + " " + std::to_string(x) + " " + std::to_string(y) +
                        " " + std::to_string(w) + " " + std::to_string(h));
    }
    void ffmpegseek(int64_t position) override { calls.push_back("seek " + std::to_string(position)); }
    void ffmpegspeed(int32_t percent) override { calls.push_back("speed " + std::to_string(percent)); }
    void ffmpeg3Dupdate(const T3DinforMsg& info) override {
        calls.push_back("3d " + std::to_string(info.output3d));
    }
    bool g_ffplayxrun() const override { return videoRuns; }
    void set_g_ffplayTrackChanging(bool on) override { calls.push_back(on ? "track 1" : "track 0"); }

    // Calls in the order they came. Tests mostly look at back(), so an extra preview call after
    // the expected one makes them fail.
    std::vector<std::string> calls;
    TPreviewpicinfo pic;
    sgifInfo gif;
    TPreviewvideoinfo video;
    bool videoRuns = false;
    bool gifRuns = false;
};

// What the host callbacks were given, in order of arrival. Messages and failures are kept apart so
// that a test can require a warning not to come as an ordinary message.
struct Reports {
    std::vector<std::pair<bool, bool>> properties;
    std::vector<TAreaEffectRec> effects;
    std::vector<std::string> messages;
    std::vector<std::string> failures;  // the warnings
};

class MediaFrameTest : public ::testing::Test {
  protected:
    // The transition list is shared by the whole program and has to be loaded before a frame is
    // asked for its style lists. The picture kind is registered with the factory that Area() later
    // hands to its containers.
    MediaFrameTest() {
        kav::foundation::LoadTransitionList();
        kav::model::RegisterPictureKind(factory_);
        files_ = testing::WriteMediaFixtures(sources_.path());
    }

    // The callbacks capture the fixture and read its members when called, not when the host is
    // built. The fixture must therefore outlive the frame, which holds because the frames are
    // locals of the test bodies.
    MediaFrameHost Host() {
        MediaFrameHost host;
        host.updateareaproper = [this](bool bk, bool file) { reports_.properties.emplace_back(bk, file); };
        host.updateareastunt = [this](const TAreaEffectRec& rec) { reports_.effects.push_back(rec); };
        host.projectFileName = [this] { return project_; };
        host.confirmSameSettings = [] { return true; };
        // Takes the place of the file dialog: notes the filter it was offered and answers with
        // chosen_. The list is not emptied afterwards, so a second import needs a new one.
        host.chooseFiles = [this](const std::string& filter, int index) {
            lastFilter_ = filter;
            lastFilterIndex_ = index;
            return chosen_;
        };
        host.showMessage = [this](const std::string& text) { reports_.messages.push_back(text); };
        host.showFailure = [this](const std::string& text) { reports_.failures.push_back(text); };
        host.preview = [this] { return &preview_; };
        // The request is stored before the handler runs, and the handler may call OnMediaUrlResult
        // at once. The frame then gets its result while it is still inside openStreamDialog.
        host.openStreamDialog = [this](const StreamDialogRequest& request) {
            streamRequests_.push_back(request);
            if (onStreamDialog_) onStreamDialog_();
        };
        return host;
    }

    // The area sits at 10, 20, and the preview checks build on that: with the default width of
    // 128, its right edge is 10 + 128 = 138.
    std::unique_ptr<kav::model::TElementContainer> Area(MediaAreaKind kind, int w = 128, int h = 64) {
        auto area = std::make_unique<kav::model::TElementContainer>(
            std::string(MediaAreaType(kind)), 3, 0, "Program1", "{prog}", "Area1", 10, 20, w, h, factory_);
        return area;
    }

    // Gives the stored element itself, so later changes by the frame show through the reference
    // until the item is deleted. A row out of range or an element of another class throws, which
    // fails the test at that point.
    static TMPicText& Item(kav::model::TElementContainer& area, size_t i) {
        return dynamic_cast<TMPicText&>(*area.ElementList.at(i).element);
    }

    // Declared first, so the program folder is in place before the other members are built and
    // goes away after them.
    kav::testing::TempProgramFolder home_;
    kav::testing::TempDir sources_;
    kav::model::ElementFactory factory_;
    testing::MediaFixtures files_;
    RecordingPreview preview_;
    Reports reports_;
    std::string project_;
    std::vector<fs::path> chosen_;
    std::string lastFilter_;
    int lastFilterIndex_ = 0;
    std::vector<StreamDialogRequest> streamRequests_;
    // When unset, the stream dialog returns without delivering a result.
    std::function<void()> onStreamDialog_;
};

// Files that cannot be added are named after the import, each with its reason, as a warning; the
// files that can be are added all the same.
TEST_F(MediaFrameTest, FilesNotAddedAreNamedWithTheirReasons) {
    auto area = Area(MediaAreaKind::PicAndText);
    MediaFrame frame(Host());
    frame.addcontent(area.get(), MediaAreaKind::PicAndText);
    // The stream is a temporary that closes at the end of its statement, so the bytes are on disk
    // before the path is returned.
    const auto write = [&](const char* name, const std::string& bytes) {
        const fs::path file = sources_ / name;
        std::ofstream(file, std::ios::binary) << bytes;
        return file;
    };
    std::string noise;
    // Repeatable bytes without a picture signature: the first is 13, the second (7919 + 13) & 0xFF
    // = 252, whereas a JPEG starts with 255, 216.
    for (int i = 0; i < 4096; ++i)
        noise += static_cast<char>((i * 7919 + 13) & 0xFF);
    // One file for each reason. The initialisers write the files while the array is built, except
    // gone.png, which is named but never created.
    const struct {
        fs::path file;
        std::string reason;
    } cases[] = {
        {write("empty.png", ""), "the file is empty"},
        {write("noise.jpg", noise), "the file is not a picture that can be read"},
        {write("words.mp4", "Not a video at all, only words.\n"),
         "the file is not a video that can be played"},
        {write("sheet.xyz", "a,b\n"), "this kind of file cannot be added to this area"},
        {sources_ / "gone.png", "the file does not exist"},
    };
    // The good file comes first and the five bad ones follow, so the failures must neither undo
    // nor block its import.
    chosen_ = {files_.png};
    std::string expected = "File add failed:";
    for (const auto& c : cases) {
        chosen_.push_back(c.file);
        // The expected text has one line per refused file, in the order chosen, all within a
        // single warning.
        expected += "\n" + c.file.string() + ": " + c.reason;
    }
    frame.addfile_thread();
    EXPECT_EQ(frame.View().names, std::vector<std::string>{"photo.png"});
    EXPECT_TRUE(reports_.messages.empty());
    ASSERT_EQ(reports_.failures.size(), 1U);
    EXPECT_EQ(reports_.failures[0], expected);
}

TEST_F(MediaFrameTest, EnterStyleListsPerPage) {
    MediaFrame frame(Host());
    const size_t n = kav::foundation::SharedTransitionList().transitions.size();
    // The sizes below are offsets from this count: 29 styles for text, 25 for video and 24 for
    // pictures. Stopping here makes a changed list show up as such and not as three odd sizes.
    ASSERT_EQ(n, 28U);
    EXPECT_EQ(frame.TextStunts().size(), n + 1);
    EXPECT_EQ(frame.VideoStunts().size(), n - 3);
    EXPECT_EQ(frame.PictureStunts().size(), n - 4);
    EXPECT_EQ(frame.PictureStunts().front(), "Random");
    // The same number, 19, is expected as the enter effect of a freshly imported picture in the
    // next test.
    EXPECT_EQ(frame.PictureStunts()[19], "Direct show");
}

TEST_F(MediaFrameTest, DialogImportAfterSelectedRowThenDeleteEverything) {
    auto area = Area(MediaAreaKind::PicAndText);
    MediaFrame frame(Host());
    frame.addcontent(area.get(), MediaAreaKind::PicAndText);
    EXPECT_EQ(frame.View().page, MediaPage::Empty);
    EXPECT_FALSE(frame.View().streamButton);

    chosen_ = {files_.png, files_.txt};
    // The checks that follow rely on the import being finished when this returns.
    frame.addfile_thread();
    EXPECT_EQ(lastFilterIndex_, 5);
    EXPECT_EQ(lastFilter_, OpenDialogFilter(MediaAreaKind::PicAndText, {}));
    ASSERT_EQ(frame.View().names, (std::vector<std::string>{"photo.png", "notes.txt"}));
    // Appending with no row selected selects row 0: a picture, previewed with its enter effect.
    EXPECT_EQ(frame.View().selected, 0);
    EXPECT_EQ(frame.View().page, MediaPage::Picture);
    EXPECT_EQ(preview_.calls.back(), "pic");
    EXPECT_EQ(preview_.pic.FAreaid, 2);
    EXPECT_EQ(preview_.pic.frunstunt, 19);
    EXPECT_EQ(preview_.pic.frunspeed, 16);
    EXPECT_EQ(preview_.pic.frunintervel, 10000);

    // Two files after the selected row: in reverse order, and the row after the old one selected.
    const fs::path second = sources_ / "second.png";
    fs::copy_file(files_.png, second);
    // The result is as if each accepted file went in directly below row 0: second.png takes row 1,
    // then anim.gif takes row 1 and pushes it to row 2, which leaves notes.txt at row 3. The
    // unknown kind takes no row.
    chosen_ = {second, files_.gif, sources_ / "unknown.xyz"};
    frame.addfile_thread();
    EXPECT_EQ(frame.View().names,
              (std::vector<std::string>{"photo.png", "anim.gif", "second.png", "notes.txt"}));
    EXPECT_EQ(frame.View().selected, 1);
    EXPECT_EQ(frame.View().page, MediaPage::Gif);
    EXPECT_EQ(preview_.calls.back(), "gif");
    EXPECT_EQ(preview_.gif.x, 10);
    // cx is the right edge and not the width: 10 + 128.
    EXPECT_EQ(preview_.gif.cx, 138);
    EXPECT_TRUE(reports_.messages.empty());
    ASSERT_EQ(reports_.failures.size(), 1U);
    EXPECT_EQ(reports_.failures[0], "File add failed:\n" + (sources_ / "unknown.xyz").string() +
                                        ": this kind of file cannot be added to this area");

    // The caches go with their items while the project has no file; deleting all shows the empty page
    // with one area-properties message with both flags clear.
    const fs::path firstCache = Item(*area, 0).CacheFile();
    // Without this check, a cache that was never written would pass for one that was deleted.
    ASSERT_TRUE(fs::exists(firstCache));
    // Deletion works on the selected row, and the import left row 1 selected, so row 0 has to be
    // picked first.
    frame.lstboxPicTextClick(0);
    frame.sbtnDelClick();
    EXPECT_FALSE(fs::exists(firstCache));
    while (!area->ElementList.empty()) {
        // Cleared before every deletion, so after the loop the list holds just what the last one
        // reported.
        reports_.properties.clear();
        frame.sbtnDelClick();
    }
    EXPECT_EQ(frame.View().page, MediaPage::Empty);
    EXPECT_EQ(reports_.properties, (std::vector<std::pair<bool, bool>>{{false, false}}));
    EXPECT_TRUE(frame.View().names.empty());
}

// A bitmap header announcing 10000 x 10000 pixels, and 23 kilobytes of GIF whose frames would decode
// to over a thousand million pixels: neither is added, and the message says how large beside each
// name.
TEST_F(MediaFrameTest, FilesRefusedForTheirSizeAreNamedWithTheReason) {
    const fs::path huge = sources_ / "huge.bmp";
    {
        std::string bmp = "BM";
        // Appends the number with its lowest byte first, as bitmap headers need it: 10000 is
        // 0x2710 and becomes 10 27 00 00.
        const auto put32 = [&bmp](uint32_t v) {
            for (int i = 0; i < 4; ++i)
                bmp.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
        };
        // The file header is 2 + 3 * 4 = 14 bytes: signature, file size, a reserved field and the
        // offset of the pixels. The 40-byte info header follows, so the pixels start at 54.
        put32(54 + 64);
        put32(0);
        put32(54);
        put32(40);
        put32(10000);
        put32(10000);
        // One plane and 24 bits per pixel, as two 16-bit numbers. The length is given because the
        // literal contains zero bytes and would otherwise end after the first byte.
        bmp += std::string("\x01\x00\x18\x00", 4);
        for (int i = 0; i < 6; ++i)
            put32(0);
        // Just 64 bytes of pixels, where the announced size would need 10000 * 10000 * 3 =
        // 300,000,000.
        bmp += std::string(64, '\x7f');
        std::ofstream(huge, std::ios::binary) << bmp;
    }
    const fs::path bomb = sources_ / "bomb.gif";
    // 1024 * 1024 * 1000 = 1,048,576,000 pixels, slightly over the limit; 953 such frames would
    // still fit below 1,000,000,000.
    const QByteArray gif = kav::layers::testing::MakeSparseGif(1024, 1024, 1000);
    std::ofstream(bomb, std::ios::binary).write(gif.constData(), gif.size());

    auto area = Area(MediaAreaKind::PicAndText);
    MediaFrame frame(Host());
    frame.addcontent(area.get(), MediaAreaKind::PicAndText);
    chosen_ = {huge, bomb, files_.png};
    frame.addfile_thread();
    EXPECT_EQ(frame.View().names, std::vector<std::string>{"photo.png"});
    ASSERT_EQ(reports_.failures.size(), 1U);
    // The picture has 100,000,000 pixels against the 8192 * 4096 = 33,554,432 allowed. The whole
    // text is compared, so wording, digit grouping and the order of the files all count.
    EXPECT_EQ(reports_.failures[0],
              "File add failed:\n" + huge.string() +
                  ": the picture is too large: 10000 x 10000 pixels; pictures of at most 33 million pixels "
                  "(8192 x 4096) are read\n" +
                  bomb.string() +
                  ": The GIF animation is too large: 1,000 frames of 1024 x 1024 pixels are 1,048,576,000 "
                  "pixels; at most 1,000,000,000 pixels in all are played.");
}

TEST_F(MediaFrameTest, DeleteKeepsCacheOfASavedProject) {
    auto area = Area(MediaAreaKind::Picture);
    MediaFrame frame(Host());
    frame.addcontent(area.get(), MediaAreaKind::Picture);
    chosen_ = {files_.png};
    frame.addfile_thread();
    const fs::path cache = Item(*area, 0).CacheFile();
    // Set after the import, so the frame has to ask the host for the name at the time of deletion.
    // With no name, the same step removes the cache, as the dialog import test shows.
    project_ = "/some/project.lsprj";
    frame.sbtnDelClick();
    EXPECT_TRUE(area->ElementList.empty());
    EXPECT_TRUE(fs::exists(cache));
}

TEST_F(MediaFrameTest, DroppedFilesAppendAndSelectTheFirst) {
    auto area = Area(MediaAreaKind::Video);
    MediaFrame frame(Host());
    frame.addcontent(area.get(), MediaAreaKind::Video);
    EXPECT_TRUE(frame.View().streamButton);
    // A video area takes no pictures, so of the two files only the video becomes an item.
    frame.DropFiles({files_.png, files_.video});
    ASSERT_EQ(area->ElementList.size(), 1U);
    EXPECT_EQ(Item(*area, 0).FFileStyle, kav::model::kPicVideo);
    EXPECT_EQ(Item(*area, 0).Stunt(), 0);  // dropped items keep the initial enter style
    EXPECT_EQ(frame.View().selected, 0);
    EXPECT_EQ(frame.View().page, MediaPage::Video);
    EXPECT_EQ(preview_.calls.back(), "play");
    EXPECT_EQ(preview_.video.FFileName, files_.video.string());
    EXPECT_EQ(preview_.video.fvideowidth, 64);
    EXPECT_EQ(frame.View().video.resolution, "64X48");
    // The left edge can go up to the video's width less 16: 64 - 16 = 48.
    EXPECT_EQ(frame.View().video.cropRanges.leftMax, 48);
    EXPECT_EQ(frame.View().video.start, "00:00:00");
}

TEST_F(MediaFrameTest, SameModeCopiesOnlyIntoLaterRowsOfTheSameStyle) {
    auto area = Area(MediaAreaKind::PicAndText);
    MediaFrame frame(Host());
    frame.addcontent(area.get(), MediaAreaKind::PicAndText);
    const fs::path p2 = sources_ / "p2.png";
    fs::copy_file(files_.png, p2);
    // Rows 0 and 2 are pictures and row 1 is text, so a copy from row 0 has to pass over a row of
    // another style.
    chosen_ = {files_.png, files_.txt, p2};
    frame.addfile_thread();
    frame.lstboxPicTextClick(2);
    EXPECT_FALSE(frame.View().sameEnabled);  // the last row
    frame.lstboxPicTextClick(0);
    EXPECT_TRUE(frame.View().sameEnabled);
    frame.SpeedChange(7);
    frame.DelayChange(33);
    frame.SbtnSamestClick();
    EXPECT_EQ(Item(*area, 2).Speed(), 7);
    EXPECT_EQ(Item(*area, 2).Interval(), 33);
    EXPECT_NE(Item(*area, 1).Interval(), 33);  // a text file
    ASSERT_FALSE(reports_.effects.empty());
    // The area message uses another scale than the item: a Speed() of 7 is reported as 11.
    EXPECT_EQ(reports_.effects.back().speed, 11);

    // Moving the first row down moves its element too and keeps it selected.
    frame.sbtnDownClick();
    EXPECT_EQ(frame.View().names, (std::vector<std::string>{"notes.txt", "photo.png", "p2.png"}));
    EXPECT_EQ(frame.View().selected, 1);
    EXPECT_EQ(area->Selectindex(), 1);
    // The names in the view and the elements in the area are separate lists, so the move is
    // checked in both.
    EXPECT_EQ(fs::path(Item(*area, 0).FRealFileName).filename(), "notes.txt");
    EXPECT_TRUE(frame.View().upEnabled);
    frame.sbtnUpClick();
    frame.sbtnUpClick();  // already first: nothing
    EXPECT_EQ(frame.View().selected, 0);
    EXPECT_FALSE(frame.View().upEnabled);
    EXPECT_EQ(fs::path(Item(*area, 0).FRealFileName).filename(), "photo.png");
}

TEST_F(MediaFrameTest, TextItemSettings) {
    auto area = Area(MediaAreaKind::PicAndText);
    MediaFrame frame(Host());
    frame.addcontent(area.get(), MediaAreaKind::PicAndText);
    chosen_ = {files_.txt};
    frame.addfile_thread();
    TMPicText& text = Item(*area, 0);
    EXPECT_EQ(frame.View().page, MediaPage::Text);
    EXPECT_TRUE(frame.View().textTools);
    EXPECT_EQ(frame.View().fontName, "Tahoma");  // 宋体 is not installed here
    const fs::path cache = text.CacheFile();
    // Moving between two page styles keeps the cache; 24 to 25 rebuilds it.
    fs::remove(cache);
    // The file was just removed by hand, so its presence shows whether a style change rebuilt it:
    // still missing after 3 and 24, back after 25.
    frame.StuntChange(3);
    frame.StuntChange(24);
    EXPECT_FALSE(fs::exists(cache));
    EXPECT_FALSE(frame.View().continuousSpeed);
    EXPECT_TRUE(frame.View().holdEnabled);
    // A continuous style swaps the two controls, since speed applies and hold time does not, and
    // the item's speed is at most 5 afterwards.
    frame.StuntChange(25);
    EXPECT_TRUE(fs::exists(cache));
    EXPECT_TRUE(frame.View().continuousSpeed);
    EXPECT_FALSE(frame.View().holdEnabled);
    EXPECT_LE(text.Speed(), 5);
    // A font size above 200 becomes 8.
    frame.FontChange("Tahoma", "201", 0xFF00);
    EXPECT_EQ(text.FTxt_Fontsize, 8);
    EXPECT_EQ(text.FTxt_FontColor, 0xFF00);
    frame.AlignChange(2);
    EXPECT_EQ(text.FTxt_Aligment, 2);
}

TEST_F(MediaFrameTest, StreamAddedAndCancelledDisappears) {
    auto area = Area(MediaAreaKind::Video);
    MediaFrame frame(Host());
    frame.addcontent(area.get(), MediaAreaKind::Video);
    // The first argument is 1 for cancel and 0 for confirm; the second matches the editMode of the
    // request. A cancelled dialog passes no result.
    onStreamDialog_ = [&] { frame.OnMediaUrlResult(1, 0, nullptr); };
    frame.sbtnvstreamClick();
    ASSERT_EQ(streamRequests_.size(), 1U);
    EXPECT_EQ(streamRequests_[0].editMode, 0);
    EXPECT_EQ(streamRequests_[0].name, "Streaming media1");
    EXPECT_EQ(streamRequests_[0].length, "00:00:30");
    EXPECT_TRUE(area->ElementList.empty());
    EXPECT_TRUE(frame.View().names.empty());

    // Added and confirmed: the item takes the dialog's result; a blank name comes back.
    onStreamDialog_ = [&] {
        // The result lives only as long as this handler, yet the item is checked after it has
        // returned, so the frame has to take the values during the call.
        MediaUrlResult result{0, 640, 360, false, "00:00:30", "Camera", "rtsp://10.0.0.5/live"};
        frame.OnMediaUrlResult(0, 0, &result);
    };
    frame.sbtnvstreamClick();
    ASSERT_EQ(area->ElementList.size(), 1U);
    TMPicText& stream = Item(*area, 0);
    EXPECT_EQ(stream.FFileStyle, kav::model::kPicStreamUrl);
    EXPECT_EQ(stream.FRealFileName, "rtsp://10.0.0.5/live");
    EXPECT_EQ(frame.View().page, MediaPage::Stream);
    EXPECT_TRUE(frame.View().video.urlDurationEnabled);  // not read from the stream
    EXPECT_EQ(frame.View().names, std::vector<std::string>{"Camera"});
    EXPECT_EQ(preview_.calls.back(), "playurl");
    // A name of blanks alone falls back to the default, here without the number that a new
    // stream's suggested name carries.
    frame.MediaNameChange("   ");
    EXPECT_EQ(stream.FileName(), "Streaming media");
    EXPECT_EQ(frame.View().names, std::vector<std::string>{"Streaming media"});
    // Editing and cancelling leaves the item.
    onStreamDialog_ = [&] { frame.OnMediaUrlResult(1, 1, nullptr); };
    // Cancelling removes an item only when it was being added; here the same answer comes with
    // edit mode 1 and the stream stays.
    frame.EditStream();
    EXPECT_EQ(streamRequests_.back().editMode, 1);
    EXPECT_EQ(area->ElementList.size(), 1U);
}

TEST_F(MediaFrameTest, VideoOptionsReachTheItemAndThePreview) {
    auto area = Area(MediaAreaKind::Video);
    MediaFrameHost host = Host();
    // A 1920 x 1080 video of four minutes.
    host.probe = [](const fs::path&, int32_t, int32_t, kav::foundation::Out_mediaInfo& info) {
        // These values replace those of the real 64 x 48 file. The duration is in microseconds:
        // 240,000,000 is 240 seconds, shown as 00:04:00.
        info.width = 1920;
        info.height = 1080;
        info.duration = 240'000'000;
        QImage frame(1920, 1080, QImage::Format_RGB32);
        frame.fill(Qt::blue);
        return frame;
    };
    MediaFrame frame(std::move(host));
    frame.addcontent(area.get(), MediaAreaKind::Video);
    frame.DropFiles({files_.video});
    TMPicText& video = Item(*area, 0);
    EXPECT_EQ(frame.View().video.duration, "00:04:00");
    EXPECT_EQ(frame.View().video.end, "00:04:00");

    // Cropping starts at the top left corner with half of each side: 960 x 540 out of 1920 x 1080.
    frame.CropClick(true);
    EXPECT_EQ(frame.View().video.cropRect, (CropRect{0, 0, 960, 540}));
    EXPECT_EQ(frame.View().video.cropRanges.leftMax, 1904);
    EXPECT_EQ(preview_.calls.back(), "crop 1 0 0 960 540");
    // A left edge of 1000 with a width of 960 would reach 1960, beyond the 1920 of the video, so
    // it is held at 1920 - 960 = 960.
    frame.CropUpDown(CropEdge::Left, 1000);
    EXPECT_EQ(video.FFileCrop_x, 960);
    frame.CropEnterKey(CropEdge::Width, "10");
    EXPECT_EQ(frame.View().video.cropRect.w, 960);  // 1920 - 960, shown but not stored
    EXPECT_EQ(video.FFileCrop_w, 960);
    frame.CropEnterKey(CropEdge::Height, "10");
    EXPECT_EQ(video.FFileCrop_h, 10);

    frame.TimeCutClick(true, 0, 240);
    EXPECT_TRUE(video.Fvideorange);
    // 300 seconds lie beyond the 240 of the video, so the start stays where it was and is not
    // moved to the end. The end likewise stays at four minutes.
    frame.StartTimeChange(300);
    EXPECT_EQ(video.FVideostart, "00:00:00");
    frame.EndTimeChange(300);
    EXPECT_EQ(video.FVideoend, "00:04:00");
    frame.StartTimeChange(60);
    EXPECT_EQ(video.FVideostart, "00:01:00");
    EXPECT_EQ(preview_.calls.back(), "range 1 00:01:00 00:04:00");

    frame.VolumeChange(0);
    EXPECT_EQ(video.FVloumn, 0);
    EXPECT_TRUE(frame.View().video.muted);
    EXPECT_EQ(preview_.calls.back(), "volume 0");
    frame.LoopChange(false);
    EXPECT_FALSE(video.FLoopPlayback);
    // The speed is a percentage and the label a factor: 75 reads "0.75x", and 100 reads "1x"
    // without decimals.
    frame.SpeedUpDown(75);
    EXPECT_EQ(frame.View().video.speedLabel, "0.75x");
    EXPECT_EQ(preview_.calls.back(), "speed 75");
    frame.NormalSpeedClick();
    EXPECT_EQ(frame.View().video.speedLabel, "1x");

    frame.PositionPressed();
    frame.OnPreviewProgress(120'000'000, 240'000'000);
    EXPECT_EQ(frame.View().video.position, 0);  // not while dragged
    // The slider runs in percent of the duration: 25 percent of 240,000,000 is 60,000,000. The
    // seek is looked up second from the end because the frame makes one more preview call after
    // it.
    frame.PositionReleased(25);
    EXPECT_EQ(preview_.calls[preview_.calls.size() - 2], "seek 60000000");
    frame.OnPreviewProgress(120'000'000, 240'000'000);
    EXPECT_EQ(frame.View().video.position, 50);
    EXPECT_EQ(frame.View().video.time, "00:02:00");
    // Switches from elapsed to remaining time: 240 - 180 seconds leave one minute.
    frame.ToggleTimeShown();
    frame.OnPreviewProgress(180'000'000, 240'000'000);
    EXPECT_EQ(frame.View().video.time, "00:01:00");

    frame.OnStereo3d(T3DinforMsg{true, true, 1, 12});
    EXPECT_TRUE(video.Fstereo3d);
    EXPECT_EQ(video.Fstereo3doutput, 12);
    EXPECT_EQ(preview_.calls.back(), "3d 12");

    frame.sbtnDelClick();
    // Counted over the whole test, so it also shows that none of the crop, range, volume or speed
    // changes stopped the video.
    EXPECT_EQ(std::count(preview_.calls.begin(), preview_.calls.end(), "stop"), 1);
}

TEST_F(MediaFrameTest, GifCacheComesBackOnSelection) {
    auto area = Area(MediaAreaKind::PicAndText);
    MediaFrame frame(Host());
    frame.addcontent(area.get(), MediaAreaKind::PicAndText);
    chosen_ = {files_.gif, files_.png};
    frame.addfile_thread();
    TMPicText& gif = Item(*area, 0);
    const fs::path cache = gif.CacheFile();
    fs::remove(cache);
    // With the file and the frame count both gone, the item looks as if it had never been
    // unpacked, and selecting it has to restore both.
    gif.FGifCount = 0;
    // Goes to the other row first, because row 0 is already selected after the import and the
    // return to it should be a real change of selection.
    frame.lstboxPicTextClick(1);
    frame.lstboxPicTextClick(0);
    EXPECT_TRUE(fs::exists(cache));
    EXPECT_EQ(gif.FGifCount, 1);
    EXPECT_EQ(frame.View().gifSize, "1X1");
    EXPECT_FALSE(frame.View().gifSpeedEnabled);  // one frame: the hold time counts
    EXPECT_TRUE(frame.View().holdEnabled);
    frame.GifEffectChange(1);
    EXPECT_EQ(gif.FEffection, 1);
    EXPECT_EQ(preview_.calls.back(), "gifAR 1");
}

TEST_F(MediaFrameTest, AnimatedGifPlaysAtAutoSpeed) {
    // The 1 x 1 GIF of the fixtures with its frame twice.
    std::string bytes;
    {
        std::ifstream in(files_.gif, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    // The first 19 bytes are the 13 of signature and screen description plus a colour table of two
    // entries; the last byte is the trailer. Leaving out both makes 19 + 1 = 20 bytes less than
    // the file.
    const std::string frame = bytes.substr(19, bytes.size() - 20);  // extension and image, no trailer
    const fs::path animated = sources_ / "two.gif";
    std::ofstream(animated, std::ios::binary) << bytes.substr(0, 19) + frame + frame + ";";
    auto area = Area(MediaAreaKind::PicAndText);
    MediaFrame mediaFrame(Host());
    mediaFrame.addcontent(area.get(), MediaAreaKind::PicAndText);
    chosen_ = {animated};
    mediaFrame.addfile_thread();
    TMPicText& gif = Item(*area, 0);
    EXPECT_EQ(gif.FGifCount, 2);
    EXPECT_EQ(gif.Speed(), 0);  // "Auto"
    // With more than one frame the controls are the reverse of the single-frame case: the GIF
    // speed counts and the hold time does not.
    EXPECT_TRUE(mediaFrame.View().gifSpeedEnabled);
    EXPECT_FALSE(mediaFrame.View().holdEnabled);
    mediaFrame.GifSpeedChange(3);
    EXPECT_EQ(preview_.calls.back(), "gifspeed 3");
}

}  // namespace
}  // namespace kav::editors::mediaframe
