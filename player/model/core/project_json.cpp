/*
 * Turns program pages and play areas into object text for the project file and builds them again
 * from parsed objects. Writers and readers are tied only by their key strings, so a key changed on
 * one side alone is read back as missing and silently becomes a default. The block functions do
 * the same for groups of keys shared by element objects: they add to a writer the caller has
 * begun, or set values on an element the caller already owns. The compare form blanks chosen
 * identity values but keeps their keys.
 */
#include "player/model/core/project_json.h"

#include "player/model/core/element_background.h"
#include "player/model/core/element_container.h"
#include "player/model/core/play_page.h"

namespace kav::model {

std::string ProgramToJson(const TPlayD3DBillList& p) {
    // The music list is put together by hand as array text, because it goes into the object below
    // as a raw value. The comma comes before each entry except the first, so an empty list gives
    // "[]" and two files give two one-key objects with one comma between them.
    std::string music = "[";
    for (size_t i = 0; i < p.FBackMusicList.size(); ++i) {
        if (i > 0) music += ',';
        music += JsonObjectWriter().Text("BackMusicFilename", p.FBackMusicList[i]).Finish();
    }
    music += ']';
    // Each period is written whether or not its flag is set, so a switched-off date range keeps
    // its numbers through saving and loading. In the time keys the letter N carries the minutes,
    // while M in the year keys carries the month. Pro_Priority is a constant 0 with no field
    // behind it, and ProgramFromJson does not read it.
    return JsonObjectWriter()
        .Text("Pro_uniqu_id", p.FPlayUniqustr)
        .Int("Pro_Kind", p.FPlayKind)
        .Int("Pro_Index", p.FIndex)
        .Int("Pro_PlayMode", p.FPlayMode)
        .Int("Pro_Width", p.Width())
        .Int("Pro_Height", p.Height())
        .Int("Pro_Priority", 0)
        .Text("Pro_name", p.FPlayName)
        .Int("Pro_PlayTime", p.FPlayTime)
        .Int("Pro_PlayMainTimes", p.FPlayMainTimes)
        .Int("Pro_PlayZoneTimes", p.FPlayZoneTimes)
        .Text("Pro_PlayZone", p.FPlayZone)
        .Text("Pro_PlayZoneUsid", p.FPlayZoneUsid)
        .Truth("Pro_EnableYear", p.fyear_Period)
        .Int("Pro_Year_StartY", p.fyear_Period_startyear)
        .Int("Pro_Year_StartM", p.fyear_Period_startmonth)
        .Int("Pro_Year_StartD", p.fyear_Period_startday)
        .Int("Pro_Year_EndY", p.fyear_Period_endyear)
        .Int("Pro_Year_EndM", p.fyear_Period_endmonth)
        .Int("Pro_Year_EndD", p.fyear_Period_endday)
        .Truth("Pro_EnableTime", p.ftime_Period)
        .Int("Pro_Time_StartH", p.ftime_Period_startHour)
        .Int("Pro_Time_StartN", p.ftime_Period_startmin)
        .Int("Pro_Time_StartS", p.ftime_Period_startsec)
        .Int("Pro_Time_EndH", p.ftime_Period_endHour)
        .Int("Pro_Time_EndN", p.ftime_Period_endmin)
        .Int("Pro_Time_EndS", p.ftime_Period_endsec)
        .Truth("Pro_EnableWeek", p.Fweek_Period)
        .Int("Pro_Week", p.Fweek_Periodint)
        .Truth("Pro_BackGround", p.FBackGround)
        .Int("Pro_PlayBackMode", p.FBackMode)
        .Int("Pro_PlayBackColor_single", p.FBackColor_single)
        .Int("Pro_PlayBackColor_a", p.FBackColor_a)
        .Int("Pro_PlayBackColor_b", p.FBackColor_b)
        .Int("Pro_PlayBackColor_c", p.FBackColor_c)
        .Int("Pro_PlayBackColor_d", p.FBackColor_d)
        .Int("Pro_PlayBackColor_e", p.FBackColor_e)
        .Int("Pro_PlayBackColor_f", p.FBackColor_f)
        .Int("Pro_PlayBackColor_g", p.FBackColor_g)
        .Int("Pro_PlayBackGradientstyle", p.FBackGradientstyle)
        .Int("Pro_PlayBackCustomindex_a", p.FBackcustom_indexA)
        .Int("Pro_PlayBackCustomindex_b", p.FBackcustom_indexB)
        .Text("Pro_PlayBackPicFileName", p.FBackPicFileName)
        .Int("Pro_PlayBackPicShowMode", p.FPicShowMode)
        .Int("Pro_PlayBackMusicvol", p.FBackMusicvol)
        .Raw("Pro_BackMusicList", music)
        .Finish();
}

std::string AreaToJson(const AreaValues& a) {
    // Works from plain values instead of a TElementContainer, so the caller must fill AreaValues
    // beforehand. ElementC_ListCount carries the caller's count although the list next to it is
    // written empty; the two agree only after the list has been filled.
    return JsonObjectWriter()
        .Text("ElementC_uniqu_id", a.uniqueId)
        .Text("ElementC_ParentPlayUniqulid", a.parentPlayUniqueId)
        .Text("ElementC_ParentPlayName", a.parentPlayName)
        .Text("ElementC_Name", a.name)
        .Text("ElementC_Type", a.type)
        .Int("ElementC_X", a.x)
        .Int("ElementC_Y", a.y)
        .Int("ElementC_Width", a.width)
        .Int("ElementC_Height", a.height)
        .Int("ElementC_Alpha", a.alpha)
        .Int("ElementC_Rotate", a.rotate)
        .Int("ElementC_ChildIndex", a.childIndex)
        .Int("ElementC_Index", a.index)
        .Int("ElementC_BackColor", 0)
        .Int("ElementC_BorderWidth", a.borderWidth)
        .Int("ElementC_BorderColor", a.borderColor)
        .Int("ElementC_BackColor", a.backColor)
        .Truth("ElementC_Locked", a.locked)
        .Truth("ElementC_Headtail", a.headtail)
        .Int("ElementC_ListCount", a.listCount)
        .Raw("ElementC_ElementList", "[]")
        .Finish();
}

std::unique_ptr<TPlayD3DBillList> ProgramFromJson(const Json& o, const kav::win::Clock& clock) {
    // Name, kind and id are constructor arguments; the id is wrapped in StoredId to hand over the
    // text from the file. The remaining values are assigned afterwards, so a key that is missing
    // replaces the page's own default instead of leaving it alone.
    auto p = std::make_unique<TPlayD3DBillList>(ReadText(o, "Pro_name"), ReadInt(o, "Pro_Kind"),
                                                StoredId{ReadText(o, "Pro_uniqu_id")}, clock);
    p->FIndex = ReadInt(o, "Pro_Index");
    p->FPlayMode = ReadInt(o, "Pro_PlayMode");
    p->SetWidth(ReadInt(o, "Pro_Width"));
    p->SetHeight(ReadInt(o, "Pro_Height"));
    p->FPlayTime = ReadInt(o, "Pro_PlayTime");
    p->FPlayMainTimes = ReadInt(o, "Pro_PlayMainTimes");
    p->FPlayZoneTimes = ReadInt(o, "Pro_PlayZoneTimes");
    p->FPlayZone = ReadText(o, "Pro_PlayZone");
    p->FPlayZoneUsid = ReadText(o, "Pro_PlayZoneUsid");
    p->fyear_Period = ReadTruth(o, "Pro_EnableYear");
    p->fyear_Period_startyear = ReadInt(o, "Pro_Year_StartY");
    p->fyear_Period_startmonth = ReadInt(o, "Pro_Year_StartM");
    p->fyear_Period_startday = ReadInt(o, "Pro_Year_StartD");
    p->fyear_Period_endyear = ReadInt(o, "Pro_Year_EndY");
    p->fyear_Period_endmonth = ReadInt(o, "Pro_Year_EndM");
    p->fyear_Period_endday = ReadInt(o, "Pro_Year_EndD");
    p->ftime_Period = ReadTruth(o, "Pro_EnableTime");
    p->ftime_Period_startHour = ReadInt(o, "Pro_Time_StartH");
    p->ftime_Period_startmin = ReadInt(o, "Pro_Time_StartN");
    p->ftime_Period_startsec = ReadInt(o, "Pro_Time_StartS");
    p->ftime_Period_endHour = ReadInt(o, "Pro_Time_EndH");
    p->ftime_Period_endmin = ReadInt(o, "Pro_Time_EndN");
    p->ftime_Period_endsec = ReadInt(o, "Pro_Time_EndS");
    p->Fweek_Period = ReadTruth(o, "Pro_EnableWeek");
    // The mask has bit 1 for Monday to bit 7 for Sunday, so Monday and Wednesday are 2 + 8 = 10. A
    // missing key gives 0, not the struct's default 255, and 0 holds no weekday at all; that
    // matters only while Fweek_Period is set.
    p->Fweek_Periodint = ReadInt(o, "Pro_Week");
    p->FBackGround = ReadTruth(o, "Pro_BackGround");
    p->FBackMode = ReadInt(o, "Pro_PlayBackMode");
    p->FBackColor_single = ReadInt(o, "Pro_PlayBackColor_single");
    p->FBackColor_a = ReadInt(o, "Pro_PlayBackColor_a");
    p->FBackColor_b = ReadInt(o, "Pro_PlayBackColor_b");
    p->FBackColor_c = ReadInt(o, "Pro_PlayBackColor_c");
    p->FBackColor_d = ReadInt(o, "Pro_PlayBackColor_d");
    p->FBackColor_e = ReadInt(o, "Pro_PlayBackColor_e");
    p->FBackColor_f = ReadInt(o, "Pro_PlayBackColor_f");
    p->FBackColor_g = ReadInt(o, "Pro_PlayBackColor_g");
    p->FBackGradientstyle = ReadInt(o, "Pro_PlayBackGradientstyle");
    p->FBackcustom_indexA = ReadInt(o, "Pro_PlayBackCustomindex_a");
    p->FBackcustom_indexB = ReadInt(o, "Pro_PlayBackCustomindex_b");
    p->FBackPicFileName = ReadText(o, "Pro_PlayBackPicFileName");
    p->FPicShowMode = ReadInt(o, "Pro_PlayBackPicShowMode");
    p->FBackMusicvol = ReadInt(o, "Pro_PlayBackMusicvol");
    // A missing list, or a value that is not an array, adds no music and raises no error. Entries
    // are appended in file order, which is also the order ProgramToJson writes.
    if (auto it = o.find("Pro_BackMusicList"); it != o.end() && it->is_array()) {
        for (const Json& entry : *it)
            p->FBackMusicList.push_back(ReadText(entry, "BackMusicFilename"));
    }
    return p;
}

std::unique_ptr<TElementContainer> AreaFromJson(const Json& o, const ElementFactory& factory) {
    // The constructor takes the index before the child index, and then several texts and integers
    // side by side. Swapped neighbours of the same type would still compile, so check the order
    // here against the constructor when either changes.
    auto area = std::make_unique<TElementContainer>(
        ReadText(o, "ElementC_Type"), ReadInt(o, "ElementC_Index"), ReadInt(o, "ElementC_ChildIndex"),
        ReadText(o, "ElementC_ParentPlayName"), ReadText(o, "ElementC_ParentPlayUniqulid"),
        ReadText(o, "ElementC_Name"), ReadInt(o, "ElementC_X"), ReadInt(o, "ElementC_Y"),
        ReadInt(o, "ElementC_Width"), ReadInt(o, "ElementC_Height"),
        StoredId{ReadText(o, "ElementC_uniqu_id")}, factory);
    // The values the constructor does not take follow through setters. ElementC_ListCount is not
    // read: the number of elements comes from what the loader adds, not from the stored count.
    area->SetAlpha(ReadInt(o, "ElementC_Alpha"));
    area->SetRotate(ReadInt(o, "ElementC_Rotate"));
    area->SetBorderWidth(ReadInt(o, "ElementC_BorderWidth"));
    area->SetBorderColor(ReadInt(o, "ElementC_BorderColor"));
    area->SetBackColor(ReadInt(o, "ElementC_BackColor"));
    area->SetLocked(ReadTruth(o, "ElementC_Locked"));
    area->SetHeadtail(ReadTruth(o, "ElementC_Headtail"));
    return area;
}

void WriteIdentityBlock(JsonObjectWriter& writer, const TElement& element, bool compare,
                        IdentityBlanks blanks) {
    // Blanks count only when `compare` is set; the normal form writes all three values whatever
    // `blanks` says. Two elements that differ only in blanked values therefore give the same
    // identity text, while a difference in a value that is not blanked still shows.
    writer.Text("Element_uniquid", compare && blanks.id ? std::string() : element.Uniqulid())
        .Text("Element_Parent_Uniqulid", compare && blanks.parent ? std::string() : element.Parentuniqulid())
        .Text("Element_Name", compare && blanks.name ? std::string() : element.FileName());
}

void ReadIdentityBlock(const Json& object, TElement& element) {
    // All three values are overwritten, so a missing key clears what the element had. An object in
    // compare form would clear its blanked ids in the same way.
    element.SetUniqulid(ReadText(object, "Element_uniquid"));
    element.SetParentuniqulid(ReadText(object, "Element_Parent_Uniqulid"));
    element.SetFileName(ReadText(object, "Element_Name"));
}

void WriteEffectBlock(JsonObjectWriter& writer, const TElement& element, int32_t speed, int32_t position) {
    // Stunt, direction and interval come from the element, but speed and position from the
    // arguments. A caller that passed the base class's speed for a kind with its own would save
    // the wrong field.
    writer.Int("Element_Stunt", element.Stunt())
        .Int("Element_Direction", element.Direction())
        .Int("Element_Speed", speed)
        .Int("Element_Position", position)
        .Int("Element_Interval", element.Interval());
}

void ReadEffectBlock(const Json& object, TElement& element, int32_t& speed, int32_t& position) {
    // Both reference arguments are always assigned, so values the caller set earlier do not
    // survive. Only the position has a default of its own, 1; a missing speed becomes 0.
    element.SetStunt(ReadInt(object, "Element_Stunt"));
    element.SetDirection(ReadInt(object, "Element_Direction"));
    speed = ReadInt(object, "Element_Speed");
    position = ReadInt(object, "Element_Position", 1);
    element.SetInterval(ReadInt(object, "Element_Interval"));
}

void WriteTextKindHead(JsonObjectWriter& writer, const TElement& element, bool compare,
                       std::string_view realFileName, const ElementBackground& background) {
    // The name stays in the compare form here, so two text elements with equal content but
    // different names compare as different. The real file name and the background below are
    // written in full in both forms.
    WriteIdentityBlock(writer, element, compare, {.id = true, .parent = true, .name = false});
    writer.Text("Element_RealName", realFileName);
    WriteBackgroundBlock(writer, background);
}

void ReadTextKindHead(const Json& object, TElement& element, std::string& realFileName,
                      ElementBackground& background) {
    // Reads what WriteTextKindHead wrote. Values are found by key, so the order of the three steps
    // has no effect on the result.
    ReadIdentityBlock(object, element);
    realFileName = ReadText(object, "Element_RealName");
    ReadBackgroundBlock(object, background);
}

}  // namespace kav::model
