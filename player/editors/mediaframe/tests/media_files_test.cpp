/*
 * Checks the helpers that sort files into media kinds, map area type strings, build the open
 * dialog's filters and hold video sizes against a texture limit. The tests work on plain values,
 * and the files named in the tables are not created. OpenDialogFilter builds titles and patterns
 * separated by bars, and QtDialogFilter turns that string into the form Qt expects.
 */
#include "player/editors/mediaframe/media_files.h"

#include <gtest/gtest.h>

#include <utility>

namespace kav::editors::mediaframe {
namespace {

struct ExtensionCase {
    const char* file;
    MediaAreaKind area;
    MediaFileKind kind;
};

// Extensions match without regard to case, and a leading part such as .mp or .jp is enough. The
// area then narrows the result: anim.gif is a GIF for PicAndText but None for Picture.
TEST(MediaFiles, ExtensionTableByAreaKind) {
    const ExtensionCase cases[] = {
        {"clip.MP4", MediaAreaKind::PicAndText, MediaFileKind::Video},
        {"clip.mp", MediaAreaKind::PicAndText, MediaFileKind::Video},  // a leading part of ".mp4"
        {"photo.jp", MediaAreaKind::PicAndText, MediaFileKind::Picture},
        {"noextension", MediaAreaKind::PicAndText, MediaFileKind::None},
        {"noextension", MediaAreaKind::Video, MediaFileKind::None},
        {"anim.gif", MediaAreaKind::PicAndText, MediaFileKind::Gif},
        {"doc.rtf", MediaAreaKind::PicAndText, MediaFileKind::Rtf},
        {"notes.TXT", MediaAreaKind::PicAndText, MediaFileKind::Text},
        {"letter.docx", MediaAreaKind::PicAndText, MediaFileKind::Word},
        {"letter.doc", MediaAreaKind::PicAndText, MediaFileKind::Word},
        {"photo.png", MediaAreaKind::Picture, MediaFileKind::Picture},
        {"clip.webm", MediaAreaKind::Picture, MediaFileKind::None},
        {"anim.gif", MediaAreaKind::Picture, MediaFileKind::None},
        {"clip.mkv", MediaAreaKind::Video, MediaFileKind::Video},
        {"photo.png", MediaAreaKind::Video, MediaFileKind::None},
        {"sheet.xls", MediaAreaKind::PicAndText, MediaFileKind::None},
    };
    for (const ExtensionCase& c : cases)
        EXPECT_EQ(ClassifyFile(c.file, c.area), c.kind) << c.file << " in kind " << static_cast<int>(c.area);
}

// The media kind of an area follows its type string's media number: picture and video areas are
// told apart (their numbers lie the other way round from the kinds' own codes); every other area
// takes pictures and text.
TEST(MediaFiles, TheAreaKindFollowsTheTypeString) {
    // Type strings, unlike file extensions, must match in case: Video with a capital falls back to
    // PicAndText, as the empty string does.
    const std::pair<const char*, MediaAreaKind> cases[] = {
        {"picture", MediaAreaKind::Picture},       {"video", MediaAreaKind::Video},
        {"picandtext", MediaAreaKind::PicAndText}, {"Video", MediaAreaKind::PicAndText},
        {"text", MediaAreaKind::PicAndText},       {"", MediaAreaKind::PicAndText},
    };
    for (const auto& [type, kind] : cases)
        EXPECT_EQ(MediaAreaKindOf(type), kind) << '"' << type << '"';
    // MediaAreaType and MediaAreaKindOf must stay inverse to each other for these three kinds.
    for (const MediaAreaKind kind : {MediaAreaKind::PicAndText, MediaAreaKind::Video, MediaAreaKind::Picture})
        EXPECT_EQ(MediaAreaKindOf(MediaAreaType(kind)), kind);
}

TEST(MediaFiles, FilterStringsPerKind) {
    // The angle brackets mark what went through the translation: the titles alone, while the
    // extension lists in parentheses and the patterns stay outside.
    const auto tr = [](const std::string& text) { return "<" + text + ">"; };
    EXPECT_EQ(OpenDialogFilter(MediaAreaKind::Picture, tr),
              "<Picture Files>(bmp/jpg/jpeg/png)| *.bmp;*.jpg;*.jpeg;*.png");
    EXPECT_EQ(
        OpenDialogFilter(MediaAreaKind::Video, tr),
        "<Video Files>| *.avi;*.mpg;*.mpeg;*.asf;*.wmv;*.mov;*.rm;*.rmvb;*.m2v;*.m4v;*.divx;*.m2v;*.hlv;"
        "*.webm;*.dat;*.flv;*.vob;*.mp4;*.mkv;*.ts;*.trp");
    const std::string all = OpenDialogFilter(MediaAreaKind::PicAndText, tr);
    EXPECT_EQ(all.substr(0, all.find('|')), "<Video Files>");
    EXPECT_NE(all.find("|<Gif Files>(gif)| *.gif|"), std::string::npos);
    EXPECT_NE(all.find("|<Text Files>(doc/docx/rtf/txt)| *.doc;*.docx;*.rtf;*.txt|"), std::string::npos);
    EXPECT_NE(all.find("|<All Support Files>| *.bmp;*.jpg;*.jpeg;*.png;*.gif;*.doc;*.rtf;*.txt;*.avi;"),
              std::string::npos);
    // The index counts from 1: 5 is the last entry of the mixed filter, and the other two filters
    // have a single entry.
    EXPECT_EQ(OpenDialogFilterIndex(MediaAreaKind::PicAndText), 5);
    EXPECT_EQ(OpenDialogFilterIndex(MediaAreaKind::Video), 1);
    EXPECT_EQ(OpenDialogFilterIndex(MediaAreaKind::Picture), 1);
}

TEST(MediaFiles, QtFilterKeepsTitlesAndPatterns) {
    EXPECT_EQ(QtDialogFilter("Pictures(bmp)| *.bmp;*.png|Gif Files(gif)| *.gif"),
              "Pictures(bmp) (*.bmp *.png);;Gif Files(gif) (*.gif)");
    const std::string all = QtDialogFilter(OpenDialogFilter(MediaAreaKind::PicAndText, {}));
    // Five entries, the fifth being every supported file.
    EXPECT_EQ(std::count(all.begin(), all.end(), ';'), 8);
    EXPECT_NE(all.find("All Support Files (*.bmp *.jpg"), std::string::npos);
}

TEST(MediaFiles, VideoRefusedOnlyWhenBothSidesExceedTheTexture) {
    struct Case {
        int w, h;
        bool fits;
    };
    // A side equal to the limit still fits, so 2048 x 2048 passes and 2049 x 2049 does not; 4000 x
    // 1000 passes because its height is within 2048.
    for (const Case c : {Case{4000, 1000, true}, Case{1000, 4000, true}, Case{4000, 3000, false},
                         Case{2048, 2048, true}, Case{2049, 2049, false}})
        EXPECT_EQ(VideoFitsTextures(c.w, c.h, 2048, 2048), c.fits) << c.w << "x" << c.h;
}

}  // namespace
}  // namespace kav::editors::mediaframe
