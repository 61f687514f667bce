/*
 * Saves media elements to project text, reads them back into new elements and compares both the
 * text and the members. Exact key order, escaping and the values blanked in the compare form are
 * pinned, so a change to the saved format shows up here first. Further tests cover state outside
 * the JSON: the page counter, the copies of the cached pack kept with a project, and the type
 * strings known to the factory.
 */
#include <gtest/gtest.h>

#include "player/model/core/tests/object_keys.h"
#include "player/model/picture/picture_element.h"
#include "testing/temp_program_folder.h"

namespace kav::model {
namespace {

// The element id and the parent id differ in their first group, so a swap of the two would show in
// the expected text.
const char* kId = "{11111111-2222-3333-4444-555555555555}";
const char* kParent = "{AAAAAAAA-2222-3333-4444-555555555555}";

// The string starts out filled, so an empty result proves that SaveElement replaced the text and
// did not just leave it alone or append to it.
std::string Saved(TMPicText& element) {
    std::string text = "previous";
    element.SaveElement(text);
    return text;
}

// Reads into a new element, so a value that matches afterwards came from the text or from the
// defaults. The style needs a writer: other styles save an empty string, which is not valid JSON.
std::unique_ptr<TMPicText> ReadBack(TMPicText& element) {
    auto read = std::make_unique<TMPicText>();
    read->ReadElement(Json::parse(Saved(element)));
    return read;
}

TEST(PictureJson, StylesWithoutWriterSaveNothing) {
    // 10 sits in the gap between the picture styles 9 and 11, 12 is just past the highest known
    // style, and -1 is the value of a newly created element.
    for (int style : {-1, 10, 12, -7}) {
        TMPicText element;
        element.FFileStyle = style;
        EXPECT_EQ(Saved(element), "") << style;
    }
}

// Sets values unlike each other, such as crop 10, 20, 300 and 200, so that two keys bound to the
// wrong members cannot cancel out.
TEST(PictureJson, VideoKeepsItsSettings) {
    TMPicText element;
    element.SetUniqulid(kId);
    element.SetParentuniqulid(kParent);
    element.SetFileName("clip");
    element.FFileStyle = 0;
    element.FRealFileName = "/media/clip.mp4";
    element.FFileCrop = true;
    element.FFileCrop_x = 10;
    element.FFileCrop_y = 20;
    element.FFileCrop_w = 300;
    element.FFileCrop_h = 200;
    element.Fstereo3d = true;
    element.Fstereo3dinput = 2;
    element.Fstereo3doutput = 5;
    element.Fvideorange = true;
    element.FVideostart = "00:01:00";
    element.FVideoend = "00:02:30";
    element.FVloumn = 35;
    // Larger than 2^32 (4294967296), so a 32-bit step anywhere between member and text would
    // change the number.
    element.FFileDuartion = 12345678901LL;
    element.FBkPicName = "背景.png";
    const std::string text = Saved(element);
    // Searching backwards from position 0 can match only at the start, so a result of 0 means the
    // text begins with exactly these keys in this order. The last one also shows that a false
    // Truth value is written as 0.
    EXPECT_EQ(
        text.rfind(
            "{\"Element_uniquid\":\"{11111111-2222-3333-4444-555555555555}\",\"Element_Parent_Uniqulid\":"
            "\"{AAAAAAAA-2222-3333-4444-555555555555}\",\"Element_Name\":\"clip\",\"Element_RealName\":"
            "\"/media/clip.mp4\",\"Element_Style\":0,\"Element_BBkground\":0",
            0),
        0u)
        << text;
    EXPECT_NE(text.find("\"Element_BkPicName\":\"\\u80CC\\u666F.png\""), std::string::npos);
    EXPECT_NE(text.find("\"Element_VideoDuar\":12345678901,"), std::string::npos);
    auto read = ReadBack(element);
    // Saving the copy again compares the written keys in one step; the checks that follow name
    // single members, so a failure points to its field.
    EXPECT_EQ(Saved(*read), text);
    EXPECT_TRUE(read->FFileCrop);
    EXPECT_EQ(read->FFileCrop_w, 300);
    EXPECT_TRUE(read->Fstereo3d);
    EXPECT_EQ(read->Fstereo3doutput, 5);
    EXPECT_TRUE(read->Fvideorange);
    EXPECT_EQ(read->FVideoend, "00:02:30");
    EXPECT_EQ(read->FVloumn, 35);
    EXPECT_EQ(read->FFileDuartion, 12345678901LL);
    EXPECT_EQ(read->FBkPicName, "背景.png");
}

// The compare form blanks identity values so that they do not count as differences. Which ones are
// blanked depends on the style, as the table spells out.
TEST(PictureJson, CompareFormBlanksIdentityByStyle) {
    // The flags say what is kept, the reverse of the flags in ObjectText. Style 6 keeps its id but
    // loses its name, style 7 keeps both, and style 5 keeps its name although style 0 does not.
    // The parent is blank in each row, so it has no column.
    const struct {
        int style;
        bool idKept, nameKept;
    } cases[] = {{0, false, false}, {1, false, true}, {2, false, true}, {3, false, true}, {4, false, true},
                 {5, false, true},  {6, true, false}, {7, true, true},  {8, false, true}, {11, false, true}};
    for (const auto& c : cases) {
        TMPicText element;
        element.SetUniqulid(kId);
        element.SetParentuniqulid(kParent);
        element.SetFileName("name");
        element.FFileStyle = c.style;
        std::string text;
        element.SaveElement_compare(text);
        const Json json = Json::parse(text);
        // A blanked value is expected as an empty string under its usual key.
        EXPECT_EQ(json["Element_uniquid"], c.idKept ? kId : "") << c.style;
        EXPECT_EQ(json["Element_Parent_Uniqulid"], "") << c.style;
        EXPECT_EQ(json["Element_Name"], c.nameKept ? "name" : "") << c.style;
    }
}

// Pins an asymmetry of the text-file style: three background values are written, but the reader
// does not take them back, while the font settings survive the round trip.
TEST(PictureJson, TextFileLosesItsBackgroundButKeepsItsFont) {
    TMPicText element;
    element.FFileStyle = 2;
    element.FBkColor = 0x123456;
    element.FBkPicShowMode = 2;
    element.FBkPicName = "/x/bg.png";
    element.FTxt_Bold = true;
    element.FTxt_Underline = true;
    element.FTxt_Aligment = 2;
    element.FTxt_Fontsize = 24;
    element.FTxt_FontColor = 0xFF00;
    element.FTxt_Fontname = "微软雅黑";
    element.SetStunt(4);
    const std::string text = Saved(element);
    // The font name is written as it is, the background under its Bg keys.
    EXPECT_NE(text.find("\"Element_Txt_Fontname\":\"微软雅黑\"}"), std::string::npos) << text;
    // The colour appears in decimal: 0x123456 is 1193046. The show mode 2 goes out under
    // Element_BgStyle.
    EXPECT_NE(
        text.find("\"Element_BgColor\":1193046,\"Element_BgStyle\":2,\"Element_BgFileName\":\"/x/bg.png\""),
        std::string::npos);
    auto read = ReadBack(element);
    // BackgroundFields looks for the Element_Bk keys and this text holds Element_Bg ones, so the
    // colour comes back as 0 instead of 1193046.
    EXPECT_EQ(read->FBkColor, 0);
    EXPECT_EQ(read->FBkPicShowMode, 0);
    EXPECT_EQ(read->FBkPicName, "");
    EXPECT_TRUE(read->FTxt_Bold);
    EXPECT_FALSE(read->FTxt_Italic);
    EXPECT_TRUE(read->FTxt_Underline);
    EXPECT_EQ(read->FTxt_Aligment, 2);
    EXPECT_EQ(read->FTxt_Fontsize, 24);
    EXPECT_EQ(read->FTxt_FontColor, 0xFF00);
    EXPECT_EQ(read->FTxt_Fontname, "微软雅黑");
    EXPECT_EQ(read->Stunt(), 4);
}

// Leaving letters unescaped must not extend to quotes: a bare quote would end the string early and
// the parse in ReadBack would fail.
TEST(PictureJson, FontNameWithAQuoteStaysValid) {
    TMPicText element;
    element.FFileStyle = 2;
    element.FTxt_Fontname = "Odd \"Font\"";
    EXPECT_EQ(ReadBack(element)->FTxt_Fontname, "Odd \"Font\"");
}

TEST(PictureJson, StreamUrlKeepsItsPlayTime) {
    TMPicText element;
    element.FFileStyle = 6;
    element.FURLDuartionbool = false;
    element.FURLDuartion = "01:02:03";
    element.FFileWidth = 1920;
    element.FFileHeight = 1080;
    const std::string text = Saved(element);
    // The comma belongs to the search text so that a longer number starting with 6 does not match.
    EXPECT_NE(text.find("\"Element_Style\":6,"), std::string::npos);
    auto read = ReadBack(element);
    EXPECT_FALSE(read->FURLDuartionbool);
    EXPECT_EQ(read->FURLDuartion, "01:02:03");
    // The members are shared with the video style, but here they travel under Element_Videowidth
    // and Element_Videoheight.
    EXPECT_EQ(read->FFileWidth, 1920);
    EXPECT_EQ(read->FFileHeight, 1080);
}

// The five numbers differ, so a mix-up between position, size and scale would be noticed.
TEST(PictureJson, WebPageKeepsItsViewAndScale) {
    TMPicText element;
    element.FFileStyle = 7;
    element.FIEX = 5;
    element.FIEY = 6;
    element.FIEW = 700;
    element.FIEH = 800;
    element.FIEScale = 150;
    auto read = ReadBack(element);
    EXPECT_EQ(read->FIEX, 5);
    EXPECT_EQ(read->FIEY, 6);
    EXPECT_EQ(read->FIEW, 700);
    EXPECT_EQ(read->FIEH, 800);
    EXPECT_EQ(read->FIEScale, 150);
}

// Covers a value outside the picture group too: the volume is not among its keys, so reading must
// leave the default of 100 in place.
TEST(PictureJson, PictureAndGifKeys) {
    TMPicText picture;
    picture.FFileStyle = 1;
    picture.FEffection = 3;
    picture.FFile_AutoUpdate = true;
    picture.SetInterval(25);
    auto read = ReadBack(picture);
    EXPECT_EQ(read->FEffection, 3);
    EXPECT_TRUE(read->FFile_AutoUpdate);
    EXPECT_EQ(read->Interval(), 25);
    // Keys that the picture writer does not write keep the new element's values.
    EXPECT_EQ(read->FVloumn, 100);

    TMPicText gif;
    gif.FFileStyle = 4;
    gif.FGifwidth = 64;
    gif.FGifheight = 32;
    gif.FGifCount = 12;
    gif.FGifDelay = 80;
    auto gifRead = ReadBack(gif);
    // The texts can match because no mask name is set; it is the one GIF key that the reader
    // skips.
    EXPECT_EQ(Saved(*gifRead), Saved(gif));
    EXPECT_EQ(gifRead->FGifCount, 12);
    EXPECT_EQ(gifRead->FGifDelay, 80);
}

// Guards the exact key sequence for each style that has a writer. A new key or style needs its
// entry here as well as in StyleFields.
TEST(PictureJson, EachWriterWritesItsKeysInOrder) {
    // The lists start with a space because they are appended to the five common key names below.
    const std::string video =
        " Element_BBkground Element_BkColor Element_BkAlpha Element_BkPicName Element_BkShowMode"
        " Element_BkPicShowMode Element_MaskName Element_Effection Element_Stunt"
        " Element_UseEffect Element_LoopPlayback Element_Direct Element_Speed Element_VideoWidth"
        " Element_VideoHeight Element_VideoDuar Element_VideoHasAudio Element_Vloumn"
        " Element_Videoaplha Element_Videorange Element_Videostart Element_Videoend"
        " Element_Videocrop Element_Videocropx Element_Videocropy Element_Videocropw"
        " Element_Videocroph Element_Video3d Element_Video3dswap Element_Video3d_in"
        " Element_Video3d_out";
    const std::string picture =
        " Element_BBkground Element_BkColor Element_BkAlpha Element_BkPicName Element_BkShowMode"
        " Element_BkPicShowMode Element_Effection Element_Stunt Element_Direct Element_MaskName"
        " Element_Speed Element_Interval Element_AutoUpdate";
    // Styles 0 and 5 share one list, and 1, 3, 8, 9 and 11 another, which repeats the grouping in
    // WriterOf.
    const struct {
        int style;
        std::string keys;
    } cases[] = {
        {0, video},
        {5, video},
        {4,
         " Element_BBkground Element_BkColor Element_BkAlpha Element_BkPicName Element_BkShowMode"
         " Element_BkPicShowMode Element_MaskName Element_Effection Element_Speed Element_GifWidth"
         " Element_GifHeight Element_GifCount Element_GifDelay Element_Interval"},
        {1, picture},
        {3, picture},
        {8, picture},
        {9, picture},
        {11, picture},
        {2,
         " Element_BgColor Element_BgStyle Element_BgFileName Element_Stunt Element_Speed"
         " Element_Interval Element_AutoUpdate Element_Txt_Bold Element_Txt_Italic"
         " Element_Txt_Underline Element_Txt_Aligment Element_Txt_Fontsize Element_Txt_FontColor"
         " Element_Txt_Fontname"},
        {7,
         " Element_BgColor Element_BgStyle Element_BgFileName Element_IEX Element_IEY Element_IEW"
         " Element_IEH Element_IEScale Element_Interval"},
        {6,
         " Element_BgColor Element_BgStyle Element_BgFileName Element_Effection Element_Vloumn"
         " Element_Videoaplha Element_Videowidth Element_Videoheight Element_DuartionBool"
         " Element_Duartion"},
    };
    for (const auto& c : cases) {
        TMPicText element;
        element.FFileStyle = c.style;
        // The whole sequence is compared as one string, so a missing, extra or moved key fails
        // alike.
        EXPECT_EQ(
            testing::ObjectKeys(Saved(element)),
            "Element_uniquid Element_Parent_Uniqulid Element_Name Element_RealName Element_Style" + c.keys)
            << c.style;
    }
}

TEST(PictureJson, KeysWrittenButNotReadBack) {
    // The GIF writer writes the mask name, which the reader does not take back.
    TMPicText gif;
    gif.FFileStyle = 4;
    gif.SetMaskfile("mask.png");
    EXPECT_NE(Saved(gif).find("\"Element_MaskName\":\"mask.png\""), std::string::npos);
    EXPECT_EQ(ReadBack(gif)->Maskfile(), "");

    // Style 5 is written by the video writer but reads only the common keys.
    TMPicText none;
    none.FFileStyle = 5;
    none.FRealFileName = "/media/none";
    none.FVloumn = 30;
    none.FFileWidth = 640;
    none.SetSpeed(7);
    const std::string text = Saved(none);
    EXPECT_NE(text.find("\"Element_Vloumn\":30,"), std::string::npos);
    auto read = ReadBack(none);
    EXPECT_EQ(read->FFileStyle, 5);
    EXPECT_EQ(read->FRealFileName, "/media/none");
    // Compared with a new element and not with a number, so the test still holds if the default
    // changes. The 30 set above is in the text but must not arrive here.
    EXPECT_EQ(read->FVloumn, TMPicText().FVloumn);
    EXPECT_EQ(read->FFileWidth, 0);
    EXPECT_EQ(read->Speed(), TMPicText().Speed());
}

// Setting the end flag leaves the page state alone; clearing it starts a new run at page 1 with
// the shown size back at 0 by 0.
TEST(PictureElement, PicEndFalseResetsThePageRun) {
    TMPicText element;
    element.PicCurFile = 4;
    element.FCurShowedBmpW = 10;
    element.FCurShowedBmpH = 20;
    element.SetPicEnd(true);
    EXPECT_EQ(element.PicCurFile, 4);
    element.SetPicEnd(false);
    EXPECT_FALSE(element.PicEnd());
    EXPECT_EQ(element.PicCurFile, 1);
    EXPECT_EQ(element.FCurShowedBmpW, 0);
    EXPECT_EQ(element.FCurShowedBmpH, 0);
}

// Follows one pack file between the cache and the project folder. The steps build on each other:
// the stored copy made first is the one restored later.
TEST(PictureSideFiles, SaveRestoreAndDelete) {
    kav::testing::TempProgramFolder home;
    TMPicText element;
    element.SetUniqulid(kId);
    // The style is set before the cache path is asked for, because the file type depends on it:
    // the stored copy here ends in .ppic, while an RTF element's cache file ends in .wpic.
    element.FFileStyle = 1;
    const std::string project = "{BBBBBBBB-2222-3333-4444-555555555555}";
    const auto cached = element.CacheFile();
    ASSERT_FALSE(cached.empty());
    // CacheFile gives a path and does not promise its folder, so the test creates it before
    // writing.
    std::filesystem::create_directories(cached.parent_path());
    kav::testing::WriteFileText(cached, "pack one");

    element.SaveElementres(project);
    // The stored copy lies in a folder named after the project id, under the element id as its
    // file name.
    const auto stored = home.path() / "Project" / project / (std::string(kId) + ".ppic");
    EXPECT_EQ(kav::testing::ReadFileText(stored), "pack one");

    // A different cached copy is replaced by the stored one.
    kav::testing::WriteFileText(cached, "pack two");
    element.ReadElementres(project);
    EXPECT_EQ(kav::testing::ReadFileText(cached), "pack one");

    // Without a cached copy nothing is restored.
    std::filesystem::remove(cached);
    element.ReadElementres(project);
    EXPECT_FALSE(std::filesystem::exists(cached));

    // Deleting with a project id keeps the cached copy; with an empty id it goes.
    kav::testing::WriteFileText(cached, "pack three");
    element.deleteElementres(project);
    EXPECT_TRUE(std::filesystem::exists(cached));
    element.deleteElementres("");
    EXPECT_FALSE(std::filesystem::exists(cached));
}

// One class serves three type strings, and the element reports the string it was created with.
TEST(PictureKind, RegistersItsThreeTypeStrings) {
    ElementFactory factory;
    RegisterPictureKind(factory);
    for (const char* type : {"picandtext", "picture", "video"}) {
        auto element = factory.Create(type);
        ASSERT_NE(element, nullptr) << type;
        EXPECT_EQ(element->EType(), type);
        auto* picture = dynamic_cast<TMPicText*>(element.get());
        ASSERT_NE(picture, nullptr);
        // -1 has no writer, so an element straight from the factory saves an empty text until it
        // gets a style.
        EXPECT_EQ(picture->FFileStyle, -1);
        EXPECT_EQ(picture->FileName(), "");
    }
}

}  // namespace
}  // namespace kav::model
