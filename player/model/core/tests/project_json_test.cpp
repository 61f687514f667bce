/*
 * Pins the JSON form of programs, areas and elements and checks that reading it back loses
 * nothing. Golden strings fix key order and number format; round trips save an object, rebuild it
 * from the parsed text, save again and compare both texts. The compare form drops identity and,
 * for areas, position, so objects with equal content give equal text. Missing keys read as zero,
 * false or empty, whatever a new object starts with, unless the reader names a default. BlockKind
 * strings the shared block helpers together so they can be tested as one element.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>

#include "platform/win/clock.h"
#include "player/model/core/element_background.h"
#include "player/model/core/element_container.h"
#include "player/model/core/play_page.h"
#include "player/model/core/project_json.h"
#include "player/model/core/tests/test_kinds.h"

namespace kav::model {
namespace {

using namespace std::chrono;

const std::string kChinese = "\xE8\x8A\x82\xE7\x9B\xAE";  // two Chinese characters
// Quotes, a backslash and non-ASCII characters in one name: each needs escaping on the way out and
// undoing on the way in.
const std::string kAwkward = "say \"hi\" C:\\dir " + kChinese;

class ProjectJsonTest : public ::testing::Test {
  protected:
    // The golden text holds the clock's time as calendar fields, so the zone is pinned to UTC. The
    // tzset call makes the C library take up the new TZ value; in another zone the hour could
    // differ from 3.
    void SetUp() override {
        setenv("TZ", "UTC", 1);
        tzset();
    }
    // A new program fills both ends of its date and time periods from this clock, which is why
    // hour 3, minute 45 and second 7 each appear twice in kNewProgram.
    kav::win::ManualClock clock{sys_days{year{2026} / December / 16} + hours(3) + minutes(45) + seconds(7)};
};

constexpr const char* kNewProgram =
    R"({"Pro_uniqu_id":"{11111111-2222-3333-4444-555555555555}","Pro_Kind":1,"Pro_Index":0,"Pro_PlayMode":2,)"
    R"("Pro_Width":128,"Pro_Height":64,"Pro_Priority":0,"Pro_name":"Program 1","Pro_PlayTime":600,)"
    R"("Pro_PlayMainTimes":1,"Pro_PlayZoneTimes":1,"Pro_PlayZone":"\u65E0","Pro_PlayZoneUsid":"Nil",)"
    R"("Pro_EnableYear":0,"Pro_Year_StartY":2026,"Pro_Year_StartM":12,"Pro_Year_StartD":16,"Pro_Year_EndY":2026,)"
    R"("Pro_Year_EndM":12,"Pro_Year_EndD":16,"Pro_EnableTime":0,"Pro_Time_StartH":3,"Pro_Time_StartN":45,)"
    R"("Pro_Time_StartS":7,"Pro_Time_EndH":3,"Pro_Time_EndN":45,"Pro_Time_EndS":7,"Pro_EnableWeek":0,"Pro_Week":255,)"
    R"("Pro_BackGround":0,"Pro_PlayBackMode":4,"Pro_PlayBackColor_single":13395456,"Pro_PlayBackColor_a":255,)"
    R"("Pro_PlayBackColor_b":38899,"Pro_PlayBackColor_c":65535,"Pro_PlayBackColor_d":65280,)"
    R"("Pro_PlayBackColor_e":16776960,"Pro_PlayBackColor_f":16711680,"Pro_PlayBackColor_g":16711935,)"
    R"("Pro_PlayBackGradientstyle":1,"Pro_PlayBackCustomindex_a":1,"Pro_PlayBackCustomindex_b":1,)"
    R"("Pro_PlayBackPicFileName":"","Pro_PlayBackPicShowMode":0,"Pro_PlayBackMusicvol":100,"Pro_BackMusicList":[]})";

TEST_F(ProjectJsonTest, NewProgramWritesTheGoldenText) {
    TPlayD3DBillList program("Program 1", kNormalProgram, clock);
    // The golden text contains this id, so it has to be set before saving.
    program.FPlayUniqustr = "{11111111-2222-3333-4444-555555555555}";
    program.SetWidth(128);
    program.SetHeight(64);
    std::string text;
    program.SaveElement(text);
    EXPECT_EQ(text, kNewProgram);
}

TEST_F(ProjectJsonTest, MusicListIsWrittenInOrder) {
    TPlayD3DBillList program("p", kNormalProgram, clock);
    program.FBackMusicList = {"/music/a.mp3", "/music/" + kChinese + ".mp3"};
    std::string text;
    program.SaveElement(text);
    // The expected piece ends in ]} and so also requires the music list to be the last key of the
    // program. The first path shows that slashes are not escaped.
    EXPECT_NE(text.find(R"("Pro_BackMusicList":[{"BackMusicFilename":"/music/a.mp3"},)"
                        R"({"BackMusicFilename":"/music/\u8282\u76EE.mp3"}]})"),
              std::string::npos)
        << text;
}

TEST_F(ProjectJsonTest, ProgramReadsBackEqual) {
    TPlayD3DBillList program(kAwkward, kUrgentProgram, clock);
    program.SetWidth(1920);
    program.SetHeight(1080);
    // A key that the reader skipped must show up as a difference in the second text, so fields get
    // values unlike those of a new program, such as a play time of 35 where the default is 600.
    program.FIndex = 3;
    program.FPlayMode = kPlayFixedArea;
    program.FPlayZone = "Area \"x\"";
    program.FPlayZoneUsid = "{ABCDEF01-2345-6789-ABCD-EF0123456789}";
    program.FPlayTime = 35;
    program.FPlayMainTimes = 4;
    program.FPlayZoneTimes = 5;
    program.fyear_Period = true;
    program.fyear_Period_endyear = 2027;
    program.ftime_Period = true;
    program.ftime_Period_endHour = 23;
    program.Fweek_Period = true;
    program.Fweek_Periodint = 0b0111110;
    program.FBackGround = true;
    program.FBackMode = 3;
    program.FBackColor_single = 0x123456;
    // As 32 bits this is 0xFF00000F. The negative number has to pass through the text and back
    // without being clipped to a plain colour.
    program.FBackColor_g = -16777201;  // a system colour reference
    program.FBackGradientstyle = 21;
    program.FBackcustom_indexA = 8;
    program.FBackcustom_indexB = 2;
    program.FBackPicFileName = "C:\\pictures\\" + kChinese + ".jpg";
    program.FPicShowMode = 2;
    program.FBackMusicvol = 35;
    program.FBackMusicList = {"one.mp3", "two \"2\".mp3"};
    std::string saved;
    program.SaveElement(saved);

    // Saving the rebuilt program and comparing texts covers every written key at once. The checks
    // after it look at the fields themselves, which would catch a value that is wrong in memory
    // but still saves the same.
    const auto read = ProgramFromJson(Json::parse(saved), clock);
    std::string again;
    read->SaveElement(again);
    EXPECT_EQ(again, saved);
    EXPECT_EQ(read->FPlayName, kAwkward);
    EXPECT_TRUE(read->Fweek_Period);
    EXPECT_EQ(read->FBackMusicList, program.FBackMusicList);
}

TEST_F(ProjectJsonTest, WeekdayMaskSwitchIsMinusOneAndReadsBackTrue) {
    TPlayD3DBillList program("p", kNormalProgram, clock);
    program.Fweek_Period = true;
    std::string text;
    program.SaveElement(text);
    // A true switch is written as -1 here, so the reader has to accept -1 as true and not only 1.
    EXPECT_NE(text.find(R"("Pro_EnableWeek":-1,)"), std::string::npos);
    EXPECT_TRUE(ProgramFromJson(Json::parse(text), clock)->Fweek_Period);
}

// A new program starts with play time 600, week mask 255, music volume 100 and zone id "Nil".
// Reading must replace these with zero or empty text when their keys are absent, not leave them
// standing.
TEST_F(ProjectJsonTest, MissingProgramKeysReadAsZeroFalseOrEmpty) {
    const auto program = ProgramFromJson(Json::parse(R"({"Pro_name":"only a name"})"), clock);
    EXPECT_EQ(program->FPlayName, "only a name");
    EXPECT_EQ(program->FPlayTime, 0);
    EXPECT_EQ(program->FPlayMode, 0);
    EXPECT_EQ(program->Fweek_Periodint, 0);
    EXPECT_EQ(program->FBackMusicvol, 0);
    EXPECT_EQ(program->FPlayZoneUsid, "");
    EXPECT_FALSE(program->FBackGround);
    EXPECT_TRUE(program->FBackMusicList.empty());
}

constexpr const char* kNewArea =
    R"({"ElementC_uniqu_id":"{AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEEEE}","ElementC_ParentPlayUniqulid":"{PROGRAM}",)"
    R"("ElementC_ParentPlayName":"Program 1","ElementC_Name":"Area 1","ElementC_Type":"picture","ElementC_X":10,)"
    R"("ElementC_Y":20,"ElementC_Width":200,"ElementC_Height":50,"ElementC_Alpha":100,"ElementC_Rotate":0,)"
    R"("ElementC_ChildIndex":2,"ElementC_Index":4,"ElementC_BackColor":0,"ElementC_BorderWidth":0,)"
    R"("ElementC_BorderColor":65535,"ElementC_BackColor":0,"ElementC_Locked":0,"ElementC_Headtail":0,)"
    R"("ElementC_ListCount":0,"ElementC_ElementList":[]})";

TEST_F(ProjectJsonTest, NewAreaWritesTheGoldenText) {
    ElementFactory factory;
    // The constructor takes the index before the child index, so 4, 2 becomes ElementC_Index 4 and
    // ElementC_ChildIndex 2, though the text lists them the other way round. The last four numbers
    // are x, y, width and height.
    TElementContainer area("picture", 4, 2, "Program 1", "{PROGRAM}", "Area 1", 10, 20, 200, 50, factory);
    area.SetECuniqulid("{AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEEEE}");
    std::string text;
    area.SaveElement(text);
    EXPECT_EQ(text, kNewArea);
}

TEST_F(ProjectJsonTest, AreaCountsItsElementsAndReadsBackEqual) {
    ElementFactory factory;
    testing::RegisterRecordingKind(factory, "singletextvti", "TMSingleLine");
    TElementContainer area("singletextvti", 7, 1, kAwkward, "{PROGRAM}", kAwkward, -5, 3, 64, 320, factory);
    area.SetAlpha(40);
    area.SetRotate(3);
    area.SetBorderWidth(2);
    area.SetBorderColor(0xFF00FF);
    area.SetBackColor(0x00AA11);
    area.SetLocked(true);
    area.SetHeadtail(true);
    area.AddItem("a", "singletextvti", area.ECuniqulid(), "");
    area.AddItem("b", "singletextvti", area.ECuniqulid(), "");
    std::string saved;
    area.SaveElement(saved);
    // The count follows from the two AddItem calls; no setter is involved.
    EXPECT_NE(saved.find(R"("ElementC_ListCount":2,)"), std::string::npos);
    EXPECT_NE(saved.find(R"("ElementC_Locked":-1,"ElementC_Headtail":-1,)"), std::string::npos);

    const Json parsed = Json::parse(saved);
    // The back colour key is written twice; the parsed value is the second.
    EXPECT_EQ(parsed.at("ElementC_BackColor"), 0x00AA11);
    const auto read = AreaFromJson(parsed, factory);
    EXPECT_EQ(read->PName(), kAwkward);
    EXPECT_EQ(read->ParentPlay(), kAwkward);
    EXPECT_EQ(read->ElementType(), "singletextvti");
    EXPECT_EQ(read->BackColor(), 0x00AA11);
    // AreaFromJson leaves the item list empty, so both elements are added again by hand. Had it
    // built them as well, the count would be 4 and the texts would differ.
    for (const char* name : {"a", "b"})
        read->AddItem(name, "singletextvti", read->ECuniqulid(), "");
    std::string again;
    read->SaveElement(again);
    EXPECT_EQ(again, saved);
}

TEST_F(ProjectJsonTest, AreaCompareTextsDifferOnlyByContent) {
    ElementFactory factory;
    // The two areas differ in index, child index, name and position, which the compare text must
    // ignore. Type, program and size are the same in both.
    TElementContainer a("text", 1, 0, "P", "{PROGRAM}", "Left", 0, 0, 100, 40, factory);
    TElementContainer b("text", 9, 5, "P", "{PROGRAM}", "Right", 300, 80, 100, 40, factory);
    std::string ca, cb;
    a.SaveElement_compare(ca);
    b.SaveElement_compare(cb);
    EXPECT_EQ(ca, cb);
    // The area's own id is emptied, but the id of its parent program stays.
    EXPECT_NE(ca.find(R"("ElementC_uniqu_id":"","ElementC_ParentPlayUniqulid":"{PROGRAM}")"),
              std::string::npos);
    std::string fa, fb;
    a.SaveElement(fa);
    b.SaveElement(fb);
    EXPECT_NE(fa, fb);

    // Guards the other direction: a compare text that left out too much would still pass the
    // equality check above, so each of these changes has to show in it.
    const struct {
        const char* what;
        std::function<void(TElementContainer&)> change;
    } changes[] = {
        {"width", [](TElementContainer& area) { area.SetWidth(101); }},
        {"type", [](TElementContainer& area) { area.SetElementType("picture"); }},
        {"border", [](TElementContainer& area) { area.SetBorderWidth(1); }},
        {"alpha", [](TElementContainer& area) { area.SetAlpha(99); }},
        {"headtail", [](TElementContainer& area) { area.SetHeadtail(true); }},
        {"program", [](TElementContainer& area) { area.SetParentPlay("Q"); }},
    };
    for (const auto& c : changes) {
        // A fresh area equal to a for each case means that a difference can come only from the one
        // change being tested.
        TElementContainer changed("text", 1, 0, "P", "{PROGRAM}", "Left", 0, 0, 100, 40, factory);
        c.change(changed);
        std::string text;
        changed.SaveElement_compare(text);
        EXPECT_NE(text, ca) << c.what;
    }
}

// A kind that writes the common blocks the way the text-like kinds do.
class BlockKind : public TElement {
  public:
    void SaveElement(std::string& jsonstr) override { jsonstr = Text(false); }
    void SaveElement_compare(std::string& jsonstr) override { jsonstr = Text(true); }
    // Reads the same three blocks that Text writes; a block handled on one side only would break
    // the round trip.
    void ReadElement(const Json& json) override {
        ReadIdentityBlock(json, *this);
        ReadBackgroundBlock(json, background);
        ReadEffectBlock(json, *this, FSpeed, position);
    }
    // The compare flag reaches only the identity block, so background and effect changes still
    // show in the compare form.
    std::string Text(bool compare) const {
        JsonObjectWriter writer;
        WriteIdentityBlock(writer, *this, compare);
        WriteBackgroundBlock(writer, background);
        WriteEffectBlock(writer, *this, FSpeed, position);
        return writer.Finish();
    }
    ElementBackground background;
    int32_t position = 1;
};

// The values of an element with nothing but its id set, with the identity, background and effect
// blocks in the order Text writes them.
constexpr const char* kNewBlockElement =
    R"({"Element_uniquid":"{12345678-9ABC-DEF0-1234-56789ABCDEF0}","Element_Parent_Uniqulid":"","Element_Name":"none",)"
    R"("Element_BBkground":0,"Element_BkColor":3355443,"Element_BkAlpha":100,"Element_BkPicName":"",)"
    R"("Element_BkShowMode":0,"Element_BkPicShowMode":0,"Element_BklomaraA":1,"Element_BklomaraB":1,)"
    R"("Element_BkGradientStyle":1,"Element_BkGradientA":255,"Element_BkGradientB":38899,"Element_BkGradientC":65535,)"
    R"("Element_BkGradientD":65280,"Element_BkGradientE":16776960,"Element_BkGradientF":16711680,)"
    R"("Element_BkGradientG":16711935,"Element_Stunt":0,"Element_Direction":-1,"Element_Speed":2,)"
    R"("Element_Position":1,"Element_Interval":10})";

TEST_F(ProjectJsonTest, ElementBlocksWriteTheGoldenTextAndReadBackEqual) {
    BlockKind element;
    element.SetUniqulid("{12345678-9ABC-DEF0-1234-56789ABCDEF0}");
    std::string text;
    element.SaveElement(text);
    EXPECT_EQ(text, kNewBlockElement);

    element.SetFileName(kAwkward);
    element.SetParentuniqulid("{AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEEEE}");
    element.background.FBkground = true;
    element.background.FBkShowMode = kBackgroundPicture;
    element.background.FBkPicName = "/pictures/" + kChinese + " \"x\".png";
    element.background.FBKgradientD = 0x010203;
    element.background.FBkAlpha = 55;
    element.SetSpeed(7);
    element.position = 3;
    // SaveElement assigns to the string, so the golden text from the first half is replaced.
    // Appending would leave two objects in a row, which would not parse.
    element.SaveElement(text);
    BlockKind read;
    read.ReadElement(Json::parse(text));
    EXPECT_EQ(read.background, element.background);
    EXPECT_EQ(read.FileName(), kAwkward);
    std::string again;
    read.SaveElement(again);
    EXPECT_EQ(again, text);
}

TEST_F(ProjectJsonTest, ElementCompareTextsAreEqualWhenOnlyIdentityDiffers) {
    BlockKind a, b;
    a.SetFileName("first");
    b.SetFileName("second");
    b.SetParentuniqulid("{AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEEEE}");
    std::string ca, cb;
    a.SaveElement_compare(ca);
    b.SaveElement_compare(cb);
    EXPECT_EQ(ca, cb);
    // Searching with rfind from position 0 can match only at the very start, which makes this a
    // prefix test. Unlike the area form, the parent id is emptied here too.
    EXPECT_EQ(ca.rfind(R"({"Element_uniquid":"","Element_Parent_Uniqulid":"","Element_Name":"",)", 0), 0u);
    b.SetSpeed(3);
    b.SaveElement_compare(cb);
    EXPECT_NE(ca, cb);
}

TEST_F(ProjectJsonTest, IdentityBlanksNameTheValuesTheCompareFormEmpties) {
    BlockKind element;
    element.SetUniqulid("{12345678-9ABC-DEF0-1234-56789ABCDEF0}");
    element.SetParentuniqulid("{AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEEEE}");
    element.SetFileName("name");
    // Each flag on the right is the opposite of its blank on the left. The first row uses the
    // defaults, which blank all three values.
    const struct {
        IdentityBlanks blanks;
        bool id, parent, name;  // kept in the compare form
    } cases[] = {
        {{}, false, false, false},
        {{.id = true, .parent = true, .name = false}, false, false, true},
        {{.id = true, .parent = false, .name = true}, false, true, false},
        {{.id = false, .parent = true, .name = false}, true, false, true},
        {{.id = false, .parent = false, .name = false}, true, true, true},
    };
    for (const auto& c : cases) {
        // With compare false the blanks must have no effect, so each row is also written in the
        // full form.
        for (bool compare : {false, true}) {
            JsonObjectWriter writer;
            WriteIdentityBlock(writer, element, compare, c.blanks);
            const Json object = Json::parse(writer.Finish());
            // Gives the expected text for one value: for the third row in the compare form, the id
            // and name are empty and the parent id is kept.
            const auto kept = [&](bool keptInCompare, const std::string& value) {
                return !compare || keptInCompare ? value : std::string();
            };
            EXPECT_EQ(ReadText(object, "Element_uniquid"), kept(c.id, element.Uniqulid())) << compare;
            EXPECT_EQ(ReadText(object, "Element_Parent_Uniqulid"), kept(c.parent, element.Parentuniqulid()))
                << compare;
            EXPECT_EQ(ReadText(object, "Element_Name"), kept(c.name, element.FileName())) << compare;
        }
    }
}

TEST_F(ProjectJsonTest, TextKindHeadKeepsTheNameInTheCompareFormAndReadsBack) {
    BlockKind element;
    element.SetUniqulid("{12345678-9ABC-DEF0-1234-56789ABCDEF0}");
    element.SetParentuniqulid("{AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEEEE}");
    element.SetFileName(kAwkward);
    element.background.FBkground = true;
    element.background.FBKgradientC = 0x0A0B0C;
    for (bool compare : {false, true}) {
        JsonObjectWriter writer;
        WriteTextKindHead(writer, element, compare, "/doc/" + kChinese + ".orvf", element.background);
        const std::string text = writer.Finish();
        // The compare prefix stops after "say" because the next character of the name is a quote,
        // which appears escaped. Reaching that far shows that both ids are empty while the name is
        // kept.
        EXPECT_EQ(
            text.rfind(compare ? R"({"Element_uniquid":"","Element_Parent_Uniqulid":"","Element_Name":"say)"
                               : R"({"Element_uniquid":"{12345678-9ABC-DEF0-1234-56789ABCDEF0}",)",
                       0),
            0u)
            << text;
        // The compare form can be read back too: the path, background and name survive, and only
        // the blanked id comes back empty.
        BlockKind read;
        std::string realName;
        ReadTextKindHead(Json::parse(text), read, realName, read.background);
        EXPECT_EQ(realName, "/doc/" + kChinese + ".orvf");
        EXPECT_EQ(read.background, element.background);
        EXPECT_EQ(read.FileName(), kAwkward);
        EXPECT_EQ(read.Uniqulid(), compare ? "" : element.Uniqulid());
    }
}

TEST_F(ProjectJsonTest, MissingElementKeysReadAsZeroUnlessTheKindNamesADefault) {
    BlockKind element;
    element.ReadElement(Json::parse(R"({"Element_Name":"n"})"));
    // Position is the exception and ends up as 1, while speed and direction fall from their
    // starting values of 2 and -1 to 0.
    EXPECT_EQ(element.position, 1);
    EXPECT_EQ(element.Speed(), 0);
    EXPECT_EQ(element.Direction(), 0);
    EXPECT_EQ(element.Uniqulid(), "");
    EXPECT_EQ(element.background.FBkAlpha, 0);
    EXPECT_FALSE(element.background.FBkground);
}

}  // namespace
}  // namespace kav::model
