/*
 * Tests the tree editor and the canvas message handlers without a window or a renderer. A fake
 * screen keeps programs, tree and selection in plain members and answers the editor's area
 * requests by adding the area to the selected program itself, so a test can compare the tree with
 * the model after each command. The tests use real files in a temporary program folder, since
 * copying side files is part of pasting. Most checks rest on one rule: tree nodes and model lists
 * stand in the same order and the nodes are numbered from 1 without gaps.
 */
#include "player/mainwindow/editing/tree_editor.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win/clock.h"
#include "player/mainwindow/editing/area_kinds.h"
#include "player/mainwindow/editing/canvas_messages.h"
#include "player/mainwindow/kinds/element_kinds.h"
#include "player/mainwindow/project/project_text.h"
#include "player/model/core/app_context.h"
#include "player/model/core/element_container.h"
#include "player/model/core/element_factory.h"
#include "player/model/core/play_page.h"
#include "player/model/picture/picture_element.h"
#include "testing/temp_program_folder.h"

namespace kav::mainwindow {
namespace {

namespace fs = std::filesystem;
using kav::model::TElementContainer;
using kav::model::TPlayD3DBillList;

// A screen over plain vectors whose "renderer" creates areas as the real one does.
class FakeScreen final : public ProjectScreen {
  public:
    FakeScreen(int32_t w, int32_t h, int32_t tag) : w_(w), h_(h) {
        edit.ftagid = tag;
        tree.AddRoot("LED", kScreenImage, kScreenImage, kScreenState);
    }
    std::vector<std::unique_ptr<TPlayD3DBillList>>& Programs() override { return programs; }
    int32_t fPlayCount() const override { return count; }
    void set_fPlayCount(int32_t value) override { count = value; }
    int32_t Width() const override { return w_; }
    int32_t Height() const override { return h_; }
    std::string Name() const override { return "LED"; }
    ProgramTree& Tree() override { return tree; }
    void set_foperation(bool value) override { operation = value; }
    void freeproject() override { programs.clear(); }
    void clearallproject() override { programs.clear(); }
    void ResetSelection() override { selection = {}; }

    std::vector<std::unique_ptr<TPlayD3DBillList>> programs;
    ProgramTree tree;
    kav::render::EditSelection selection;
    int32_t count = 0;
    bool operation = false;
    std::vector<uint32_t> messages;
    EditScreen edit{*this, selection,
                    [this](uint32_t message, const TPasteAreaMsg& request) {
                        // Kept so that a test can tell whether the editor asked for an added or a
                        // pasted area.
                        messages.push_back(message);
                        // As the screen's edit canvas makes it.
                        const auto area = NewAreaOf(request, message != kav::render::kMsgAddArea, 0);
                        // The area goes to whatever program is selected at this moment, so the
                        // editor has to select the target program before it sends the request.
                        auto& areas = selection.fselPlay->fPlayAreaList;
                        // The corners of the existing areas, from which the canvas function works
                        // out the default place of the next one. They are not used when the
                        // request brings its own rectangle.
                        std::vector<QPoint> origins;
                        for (const auto& a : areas)
                            origins.emplace_back(a->StartX(), a->StartY());
                        const QRect rect = area.rect ? *area.rect
                                                     : kav::render::canvas::getnewarearect(
                                                           area.showAreaType, QSize(w_, h_), origins);
                        areas.push_back(kav::render::canvas::newpreviewarea(area, rect));
                    },
                    0};

  private:
    int32_t w_;
    int32_t h_;
};

class TreeEditorTest : public ::testing::Test {
  protected:
    void SetUp() override {
        RegisterElementKinds();
        for (const char* name : {"temp", "caches", "Project"})
            fs::create_directories(folder / name);
    }
    fs::path Temp() const { return kav::model::CurrentAppContext().TempFolderPath(); }
    fs::path Caches() const { return kav::model::CurrentAppContext().CacheFolderPath(); }

    // Members are built in this order and destroyed in reverse, so the clock exists before the
    // editor that is given it and outlives it.
    kav::testing::TempProgramFolder folder;
    kav::win::ManualClock clock;
    TreeEditor editor{clock};
};

// Covers the direct children only, in sibling order: for the root these are the program names, for
// a program its area names.
std::vector<std::string> Texts(const TreeNode& node) {
    std::vector<std::string> texts;
    for (const auto& child : node.children())
        texts.push_back(child->text);
    return texts;
}

// Node data 1..n in tree order and the model lists in the same order as the nodes.
void ExpectDense(FakeScreen& s) {
    const TreeNode& root = *s.tree.Root();
    // A fatal assertion leaves this helper only, not the calling test. It keeps the loop from
    // reading past the end of the shorter list.
    ASSERT_EQ(static_cast<size_t>(root.Count()), s.programs.size());
    for (int i = 0; i < root.Count(); ++i) {
        const TreeNode& p = *root.Child(i);
        // The index counts from 0 and the node data from 1, so the first program carries 1. After
        // a delete or a move the editor has to number the nodes again for this to hold.
        EXPECT_EQ(p.data, i + 1) << p.text;
        const TPlayD3DBillList& program = *s.programs[static_cast<size_t>(i)];
        EXPECT_EQ(program.FPlayName, p.text);
        ASSERT_EQ(static_cast<size_t>(p.Count()), program.fPlayAreaList.size());
        for (int k = 0; k < p.Count(); ++k) {
            EXPECT_EQ(p.Child(k)->data, k + 1);
            EXPECT_EQ(program.fPlayAreaList[static_cast<size_t>(k)]->PName(), p.Child(k)->text);
        }
    }
}

// Names are checked after deletions as well as additions, because a number is free again as soon
// as no sibling of that kind uses it. Order and number are separate things: the reused number goes
// to a node at the end of the list.
TEST_F(TreeEditorTest, DefaultNamesTakeTheSmallestFreeNumberPerKindAndProgram) {
    FakeScreen s(256, 128, 0);
    editor.AddProject(s.edit);
    editor.AddProject(s.edit);
    editor.AddProject(s.edit);
    EXPECT_EQ(Texts(*s.tree.Root()),
              (std::vector<std::string>{"Program Page-1", "Program Page-2", "Program Page-3"}));
    // Deleting program 1 frees its number for the next program.
    s.tree.Select(s.tree.Root()->Child(0));
    editor.DeleteSelected(s.edit);
    EXPECT_EQ(editor.AddProject(s.edit).text, "Program Page-1");

    s.tree.Select(s.tree.Root()->Child(0));
    // Kind 2 is named Text and kind 3 Subtitle. Each kind counts by itself, so the fourth area is
    // Subtitle-1 and not Subtitle-4.
    for (int kind : {2, 2, 2, 3})
        ASSERT_EQ(editor.AddZone(s.edit, kind), EditResult::Done);
    TreeNode& program = *s.tree.Root()->Child(0);
    EXPECT_EQ(Texts(program), (std::vector<std::string>{"Text-1", "Text-2", "Text-3", "Subtitle-1"}));
    s.tree.Select(program.Child(1));
    editor.DeleteSelected(s.edit);
    // Adding from an area node adds to that area's program; Text-2 is free again.
    s.tree.Select(program.Child(0));
    editor.AddZone(s.edit, 2);
    EXPECT_EQ(Texts(program), (std::vector<std::string>{"Text-1", "Text-3", "Subtitle-1", "Text-2"}));
    EXPECT_EQ(s.messages.back(), kav::render::kMsgAddArea);
    EXPECT_EQ(s.programs[0]->fPlayAreaList.back()->ElementType(), "text");
    EXPECT_EQ(s.selection.fnowselectlevel, 2);
    // The selected area is given by its index from 0, so the fourth and newest area is 3.
    EXPECT_EQ(s.selection.fselareaid, 3);
    ExpectDense(s);
}

// Runs the two numbering functions on bare trees, with no editor or screen, to fix how a number is
// read from a name and which number comes next.
TEST(NameTableTest, TrailingNumbersOfProgramAndAreaNames) {
    struct Case {
        std::vector<std::string> programs;
        int32_t next;
    };
    // With 1 and 3 taken the next is 2. A bracketed mark after the number does not hide it, so 2
    // and 1 in the third case lead to 3. In the last case the name without a number takes none,
    // and 2 is free.
    const Case cases[] = {
        {{}, 1},
        {{"Program Page-1", "Program Page-3"}, 2},
        {{"Program Page-2-[Urgent]", "Program Page-1"}, 3},
        {{"Show-1", "x12345"}, 2},  // the last 4 digits only: 2345
        {{"Program Page-1", "Program Page"}, 2},
    };
    for (const Case& c : cases) {
        ProgramTree tree;
        TreeNode* root = tree.AddRoot("LED", kScreenImage, kScreenImage, kScreenState);
        for (const std::string& name : c.programs)
            tree.AddChild(*root, name, 1, 0, 0, kProgramState);
        EXPECT_EQ(getprogramid(tree), c.next) << ::testing::PrintToString(c.programs);
    }
    ProgramTree tree;
    TreeNode* root = tree.AddRoot("LED", kScreenImage, kScreenImage, kScreenState);
    TreeNode* program = tree.AddChild(*root, "P-1", 1, 0, 0, kProgramState);
    for (const char* name : {"Text-1", "Text-3", "Subtitle-2", "Copy Text-2"})
        tree.AddChild(*program, name, 1, 2, 2, 102);
    // Text-1 and Text-3 leave 2 free. "Copy Text-2" ends in the same number but does not count as
    // a Text name, otherwise the answer would be 4.
    EXPECT_EQ(getpareaid(tree, 1, "Text"), 2);
    // Only Subtitle-2 exists, so the gap at 1 is filled first instead of going on to 3.
    EXPECT_EQ(getpareaid(tree, 1, "Subtitle"), 1);
    EXPECT_EQ(getpareaid(tree, 1, "Clock"), 1);
}

TEST_F(TreeEditorTest, TheHundredAndTwentyNinthAreaIsRefused) {
    FakeScreen s(256, 128, 0);
    editor.AddProject(s.edit);
    // Nothing is selected by hand between the calls: a new area becomes the selected node, and
    // adding from an area node adds to that area's program.
    for (int i = 0; i < kMaxAreasPerProgram; ++i)
        ASSERT_EQ(editor.AddZone(s.edit, 2), EditResult::Done) << i;
    // Another kind is asked for on purpose, which shows that the limit counts all areas of the
    // program and not those of one kind.
    EXPECT_EQ(editor.AddZone(s.edit, 3), EditResult::ProgramFull);
    // A refusal must leave both sides alone: neither a node in the tree nor an area in the model
    // may be added.
    EXPECT_EQ(s.tree.Root()->Child(0)->Count(), kMaxAreasPerProgram);
    EXPECT_EQ(s.programs[0]->fPlayAreaList.size(), static_cast<size_t>(kMaxAreasPerProgram));
    EXPECT_EQ(s.tree.Root()->Child(0)->Child(127)->text, "Text-128");
}

// Commands: P add program, A add a text area, 1..9 select program n, a<n> select area n of the
// selected program, D delete, U up, W down, T top layer, B bottom layer.
struct Sequence {
    const char* commands;
    std::vector<std::vector<std::string>> expected;  // per program: its name, then its areas
};

class SequenceTest : public TreeEditorTest, public ::testing::WithParamInterface<Sequence> {};

// Runs a command string letter by letter on a screen that already has Program Page-1, so the first
// P in a string creates Program Page-2.
TEST_P(SequenceTest, DeleteAndMoveKeepNumberingDense) {
    FakeScreen s(256, 128, 0);
    editor.AddProject(s.edit);
    TreeNode* program = nullptr;
    const std::string commands = GetParam().commands;
    for (size_t i = 0; i < commands.size(); ++i) {
        const char c = commands[i];
        if (c == 'P') editor.AddProject(s.edit);
        if (c == 'A') editor.AddZone(s.edit, 2);
        if (c >= '1' && c <= '9') {
            program = s.tree.Root()->Child(c - '1');
            s.tree.Select(program);
        }
        if (c == 'a') {
            // The selected node may be an area from an earlier command, in which case its parent
            // is the program meant.
            program = s.tree.Selected()->Level() == 2 ? s.tree.Selected()->Parent() : s.tree.Selected();
            // The digit is consumed here by moving the index on. Otherwise the next round would
            // read it as the command that selects a program. a3 selects the child at index 2.
            s.tree.Select(program->Child(commands[++i] - '1'));
        }
        if (c == 'D') editor.DeleteSelected(s.edit);
        if (c == 'U') editor.MoveProgram(s.edit, 0);
        if (c == 'W') editor.MoveProgram(s.edit, 1);
        if (c == 'T') editor.AreaToTop(s.edit);
        if (c == 'B') editor.AreaToBottom(s.edit);
        // Checked after every command and not just at the end, so numbering that is wrong for one
        // step only is found too.
        ExpectDense(s);
    }
    std::vector<std::vector<std::string>> got;
    for (const auto& p : s.tree.Root()->children()) {
        got.push_back({p->text});
        for (const auto& a : p->children())
            got.back().push_back(a->text);
    }
    EXPECT_EQ(got, GetParam().expected);
}

// Top is the end of the area list and bottom its start. In 1AAPA1a1D2U, page 1 gets Text-1 and
// Text-2, the new page 2 gets its own Text-1, Text-1 of page 1 is deleted, and page 2 moves up;
// that leaves page 2 with Text-1 before page 1 with Text-2. In the last string, U and W find no
// neighbour to change places with and alter nothing.
INSTANTIATE_TEST_SUITE_P(
    Commands, SequenceTest,
    ::testing::Values(Sequence{"PP3U", {{"Program Page-1"}, {"Program Page-3"}, {"Program Page-2"}}},
                      Sequence{"PP1WW", {{"Program Page-2"}, {"Program Page-3"}, {"Program Page-1"}}},
                      Sequence{"PP2D", {{"Program Page-1"}, {"Program Page-3"}}},
                      Sequence{"1D", {{"Program Page-1"}}},  // the only program is replaced by a new one
                      Sequence{"1AAAa1T", {{"Program Page-1", "Text-2", "Text-3", "Text-1"}}},
                      Sequence{"1AAAa3B", {{"Program Page-1", "Text-3", "Text-1", "Text-2"}}},
                      Sequence{"1AAAa2DA", {{"Program Page-1", "Text-1", "Text-3", "Text-2"}}},
                      Sequence{"1AAPA1a1D2U", {{"Program Page-2", "Text-1"}, {"Program Page-1", "Text-2"}}},
                      Sequence{"1AAa1T1UW", {{"Program Page-1", "Text-2", "Text-1"}}}));

// The kinds that can be created, with whether their elements have side files.
std::vector<int32_t> CreatableKinds() {
    // Found by trying to make an element of each kind, so a newly registered kind joins the paste
    // test by itself. A kind whose areas make no elements is left out.
    std::vector<int32_t> kinds;
    for (int32_t k : AreaKindCodes())
        if (kav::model::ProgramElementFactory().Create(AreaTypeOf(k))) kinds.push_back(k);
    return kinds;
}

std::string Replace(std::string text, const std::string& from, const std::string& to) {
    // The search goes on behind the inserted text, so a replacement that contains the searched
    // text cannot repeat forever. An empty search text would match at every position and is left
    // alone.
    for (size_t at = text.find(from); !from.empty() && at != std::string::npos;
         at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// Puts one area of every creatable kind into a program, gives the elements side files, pastes the
// program and compares the copy with its source area by area. Ids must be new throughout;
// everything else must be equal.
TEST_F(TreeEditorTest, PastedProgramHasNewIdsAndByteEqualSideFiles) {
    FakeScreen s(256, 128, 0);
    editor.AddProject(s.edit);
    for (int32_t kind : CreatableKinds())
        ASSERT_EQ(editor.AddZone(s.edit, kind), EditResult::Done) << kind;
    TPlayD3DBillList& source = *s.programs[0];
    // Every multi-element kind gets an element; every element gets every side file it may have.
    std::set<std::string> sourceIds;
    int files = 0;
    for (auto& area : source.fPlayAreaList) {
        // Some kinds start with their one element and others start empty; only the empty ones need
        // an item added here.
        if (area->ElementList.empty())
            area->AddItem(area->PName(), area->ElementType(), area->ECuniqulid(), "");
        for (const auto& entry : area->ElementList) {
            // A media element is stored once it shows a picture.
            if (auto* media = dynamic_cast<kav::model::TMPicText*>(entry.element.get()))
                media->FFileStyle = 1;
            const std::string& id = entry.element->Uniqulid();
            sourceIds.insert(id);
            // Each file holds its own id and extension, so a copy taken from the wrong element or
            // file would differ. The zero byte in the middle shows up a copy that stops at the end
            // of a C string.
            for (const char* ext : {".orvs", ".orvf", ".orvg", ".odbf"})
                kav::testing::WriteFileText(Temp() / (id + ext), id + ext + std::string(1, '\0') + "content");
            // This text holds the id of its element. The files are compared as they are, with no
            // id replaced, unlike the stored objects further down.
            for (const char* ext : {".ofxt"})
                kav::testing::WriteFileText(Temp() / (id + ext), "{\"owner\":\"" + id + "\"}");
            // The p after \x02 is no hex digit, so the escape ends there and two control bytes
            // come before the word.
            for (const char* ext : {".txspic", ".txfpic", ".txcpic", ".fxtpic", ".vpic", ".ppic", ".tpic"})
                kav::testing::WriteFileText(Caches() / (id + ext), id + ext + "\x01\x02preview");
            ++files;
        }
    }
    // Every area contributed at least one element. Without this check, areas left empty would make
    // the comparisons below pass with nothing compared.
    ASSERT_GE(files, static_cast<int>(CreatableKinds().size()));
    // The weather kind writes its settings file when saved: saving once gives it one to copy.
    for (auto& area : source.fPlayAreaList)
        for (const auto& entry : area->ElementList) {
            std::string object;
            // The stored text is thrown away; the call is made for the file it writes.
            entry.element->SaveElement(object);
        }
    // Marks on an area and on the program, looked for again in the copy.
    source.fPlayAreaList[0]->SetAlpha(40);
    source.FPlayTime = 1234;

    s.tree.Select(s.tree.Root()->Child(0));
    editor.Copy(s.edit);
    const PasteOutcome outcome = editor.Paste(s.edit, &s.edit);
    ASSERT_EQ(outcome.result, EditResult::Done) << outcome.message;
    // Has to hold before the second program is read below.
    ASSERT_EQ(s.programs.size(), 2u);
    ExpectDense(s);
    TPlayD3DBillList& copy = *s.programs[1];
    EXPECT_EQ(copy.FPlayName, "Copy Program Page-1");
    EXPECT_NE(copy.FPlayUniqustr, source.FPlayUniqustr);
    EXPECT_EQ(copy.FPlayTime, 1234);
    ASSERT_EQ(copy.fPlayAreaList.size(), source.fPlayAreaList.size());
    EXPECT_EQ(copy.fPlayAreaList[0]->Alpha(), 40);

    // All elements were given the same set of files, whatever their kind. This table says which of
    // them the kind really owns and so must reach the copy; files of a kind that is not listed are
    // not compared.
    const std::map<std::string, std::vector<const char*>> expectedFiles = {
        {"text", {".orvf", ".txfpic"}},
        {"singletext", {".orvs", ".txspic"}},
        {"singletextvti", {".orvs", ".txspic"}},
        {"cell", {".orvg", ".txcpic"}},
        {"flashtext", {".ofxt", ".fxtpic"}},
        {"database", {".odbf"}},
        {"weather", {".whjc"}},
        {"picandtext", {".vpic", ".ppic", ".tpic"}},
        {"video", {".vpic", ".ppic", ".tpic"}},
        {"picture", {".vpic", ".ppic", ".tpic"}}};
    int copied = 0;
    for (size_t i = 0; i < copy.fPlayAreaList.size(); ++i) {
        TElementContainer& from = *source.fPlayAreaList[i];
        TElementContainer& to = *copy.fPlayAreaList[i];
        EXPECT_EQ(to.PName(), from.PName());
        EXPECT_EQ(to.ElementType(), from.ElementType());
        EXPECT_NE(to.ECuniqulid(), from.ECuniqulid());
        ASSERT_EQ(to.ElementList.size(), from.ElementList.size()) << from.ElementType();
        for (size_t e = 0; e < to.ElementList.size(); ++e) {
            auto& a = *from.ElementList[e].element;
            auto& b = *to.ElementList[e].element;
            // Compared with the ids of all source elements, so taking over the id of some other
            // element fails as well.
            EXPECT_FALSE(sourceIds.contains(b.Uniqulid())) << from.ElementType();
            // The list entry stores the id a second time, and it must follow the element's new
            // one.
            EXPECT_EQ(to.ElementList[e].id, b.Uniqulid());
            // The element's stored object is the source's apart from the ids.
            std::string objA, objB;
            a.SaveElement(objA);
            b.SaveElement(objB);
            // The copy's ids are turned back into the source's throughout the stored text, inside
            // file paths too. What still differs after that is a real difference in content.
            objB = Replace(objB, b.Uniqulid(), a.Uniqulid());
            objB = Replace(objB, b.Parentuniqulid(), a.Parentuniqulid());
            std::optional<kav::model::Json> jsonA = ParseProjectText(objA);
            std::optional<kav::model::Json> jsonB = ParseProjectText(objB);
            // Both texts must parse or neither; after this, testing one of them is enough.
            ASSERT_EQ(jsonA.has_value(), jsonB.has_value()) << from.ElementType();
            if (!jsonA) {  // a kind that stores no object of its own
                EXPECT_EQ(objB, objA) << from.ElementType();
                continue;
            }
            // A copy that has a content file has its own, named by its new id (read back above as the
            // source's id); a media element keeps referring to the operator's file.
            if (jsonB->contains("Element_RealName")) {
                const std::string realA = (*jsonA)["Element_RealName"].get<std::string>();
                const std::string realB = (*jsonB)["Element_RealName"].get<std::string>();
                // Paths that differ even with the ids turned back belong to a copy with a content
                // file of its own, which must lie in the temp folder.
                if (realB != realA) {
                    EXPECT_EQ(fs::path(realB).parent_path(), Temp()) << from.ElementType();
                    EXPECT_EQ(fs::path(realB).stem().string(), a.Uniqulid()) << from.ElementType();
                }
                // The path has been judged above and may differ, so it is taken out before the
                // rest is compared as a whole.
                jsonA->erase("Element_RealName");
                jsonB->erase("Element_RealName");
            }
            EXPECT_EQ(jsonB->dump(), jsonA->dump()) << from.ElementType();
            const auto found = expectedFiles.find(from.ElementType());
            if (found == expectedFiles.end()) continue;
            for (const char* ext : found->second) {
                // The extension decides the folder: previews such as .txfpic end in "pic" and are
                // in the cache folder, content such as .orvf is in the temp folder.
                const fs::path folder = std::string_view(ext).ends_with("pic") ? Caches() : Temp();
                const fs::path original = folder / (a.Uniqulid() + ext);
                const fs::path pasted = folder / (b.Uniqulid() + ext);
                ASSERT_TRUE(fs::exists(pasted)) << pasted;
                EXPECT_EQ(kav::testing::ReadFileText(pasted), kav::testing::ReadFileText(original));
                ++copied;
            }
        }
    }
    // Guards against a table that matches nothing. With one element per area the count is 21: five
    // kinds with two files, two kinds with one and three kinds with three.
    EXPECT_GT(copied, 20);
}

// One good and one unreadable side file are pasted together, which shows that the failure of one
// undoes the whole paste in the model, in the tree and on disk.
TEST_F(TreeEditorTest, AFailedSideFileCopyLeavesTheProjectUnchangedAndNamesTheFile) {
    FakeScreen s(256, 128, 0);
    editor.AddProject(s.edit);
    editor.AddZone(s.edit, 2);
    editor.AddZone(s.edit, 2);
    TElementContainer& second = *s.programs[0]->fPlayAreaList[1];
    second.AddItem("t", "text", second.ECuniqulid(), "");
    TElementContainer& first = *s.programs[0]->fPlayAreaList[0];
    first.AddItem("t", "text", first.ECuniqulid(), "");
    kav::testing::WriteFileText(Temp() / (first.ElementList[0].element->Uniqulid() + ".orvf"), "first");
    // A source that is no regular file cannot be read.
    const std::string bad = second.ElementList[0].element->Uniqulid() + ".orvf";
    // A folder with the file's name does exist, so staging cannot skip it as a missing source and
    // has to report it.
    fs::create_directories(Temp() / bad);
    // The number of entries in the temp folder. An equal number after the failed paste means that
    // no staged copy of the good file was left behind.
    const auto before = std::distance(fs::directory_iterator(Temp()), fs::directory_iterator());

    s.tree.Select(s.tree.Root()->Child(0));
    editor.Copy(s.edit);
    PasteOutcome outcome = editor.Paste(s.edit, &s.edit);
    EXPECT_EQ(outcome.result, EditResult::FileFailed);
    EXPECT_NE(outcome.message.find(bad), std::string::npos) << outcome.message;
    EXPECT_EQ(s.programs.size(), 1u);
    EXPECT_EQ(s.tree.Root()->Count(), 1);
    EXPECT_EQ(std::distance(fs::directory_iterator(Temp()), fs::directory_iterator()), before);

    // The same for an area paste.
    s.tree.Select(s.tree.Root()->Child(0)->Child(1));
    editor.Copy(s.edit);
    outcome = editor.Paste(s.edit, &s.edit);
    EXPECT_EQ(outcome.result, EditResult::FileFailed);
    EXPECT_EQ(s.tree.Root()->Child(0)->Count(), 2);
    EXPECT_EQ(s.programs[0]->fPlayAreaList.size(), 2u);
}

// Uses two screens of different size, as the size check concerns the screen pasted into and not
// the one copied from.
TEST_F(TreeEditorTest, AreaPasteNamesTheCopyAndRefusesAnAreaLargerThanTheScreen) {
    FakeScreen big(512, 256, 0);
    FakeScreen small(128, 64, 1);
    editor.AddProject(big.edit);
    editor.AddZone(big.edit, 2);  // 256 x 128: larger than the small screen
    editor.AddProject(small.edit);
    // The area just added is still the selected node of the big screen, so this copies an area and
    // not a program; style 1 below stands for that.
    editor.Copy(big.edit);
    EXPECT_EQ(editor.copymsg().style, 1);
    PasteOutcome outcome = editor.Paste(small.edit, &big.edit);
    EXPECT_EQ(outcome.result, EditResult::TooLarge);
    EXPECT_EQ(outcome.message, "Area size and screen size does not match, can not paste!");
    // The refused paste did not use up the copy, so it can be pasted again where it fits.
    outcome = editor.Paste(big.edit, &big.edit);
    ASSERT_EQ(outcome.result, EditResult::Done);
    EXPECT_EQ(big.tree.Root()->Child(0)->Child(1)->text, "Copy Text-1");
    EXPECT_EQ(big.messages.back(), kav::render::kMsgPasteArea);
    // Deleting the copied area forgets the copy.
    big.tree.Select(big.tree.Root()->Child(0)->Child(0));
    editor.DeleteSelected(big.edit);
    // Style -1 means that nothing is copied. A paste then answers as it does with nothing
    // selected, instead of reaching for the deleted area.
    EXPECT_EQ(editor.copymsg().style, -1);
    EXPECT_EQ(editor.Paste(big.edit, &big.edit).result, EditResult::NothingSelected);
}

// Drives the message handlers with hooks that write down their calls, so both the effect on the
// area and the order of the renderer calls can be checked. The video hook stays unset, which
// counts as no preview running.
TEST_F(TreeEditorTest, CanvasFrameMessagesMoveTheAreaAndSelectItsNode) {
    FakeScreen s(256, 128, 0);
    editor.AddProject(s.edit);
    editor.AddZone(s.edit, 2);
    editor.AddZone(s.edit, 3);
    // Only the first area gets an element, so the two resizes below take different ways: one
    // rebuilds a page cache and the other does not.
    s.programs[0]->fPlayAreaList[0]->AddItem("t", "text", "", "");
    std::vector<std::string> calls;
    std::vector<std::string> selected;
    CanvasHooks hooks;
    // Window 7 plays the current screen; messages from any other window number ask for a tab
    // switch.
    hooks.currentWindow = [] { return kav::win::WindowHandle{7}; };
    hooks.switchToWindow = [&](kav::win::WindowHandle h) { calls.push_back("switch " + std::to_string(h)); };
    hooks.selectNode = [&](TreeNode& node) { selected.push_back(node.text); };
    hooks.updateareaimage_content = [&](int32_t i) { calls.push_back("content " + std::to_string(i)); };
    hooks.updateareaimage_position = [&](int32_t i) { calls.push_back("position " + std::to_string(i)); };
    hooks.rebuildPageCache = [&](int32_t i) { calls.push_back("cache " + std::to_string(i)); };
    hooks.updateareaimage_stunt = [&](int32_t i, int32_t speed, int32_t dir, int32_t effect) {
        calls.push_back("stunt " + std::to_string(i) + " " + std::to_string(speed) + " " +
                        std::to_string(dir) + " " + std::to_string(effect));
    };
    CanvasMessages canvas([&] { return s.edit; }, hooks);

    // A move of area 0: only its position is re-applied, and its node is selected.
    canvas.WMCanvasFrameChanged({7, 0, 0, 10, 20, 110, 70});
    // The message gave edges from 10, 20 to 110, 70, so the size is 110 - 10 = 100 by 70 - 20 =
    // 50.
    const TElementContainer& area = *s.programs[0]->fPlayAreaList[0];
    EXPECT_EQ(area.StartX(), 10);
    EXPECT_EQ(area.StartY(), 20);
    EXPECT_EQ(area.Width(), 100);
    EXPECT_EQ(area.Height(), 50);
    // A resize of an area with elements rebuilds its page cache first; one without does not.
    canvas.WMCanvasFrameChanged({7, 0, 1, 10, 20, 60, 40});
    canvas.WMCanvasFrameChanged({7, 1, 1, 0, 0, 64, 32});
    // The move gives the position call alone. The resize of area 0 gives cache, then content, and
    // that of the empty area 1 gives content only.
    EXPECT_EQ(calls, (std::vector<std::string>{"position 0", "cache 0", "content 0", "content 1"}));
    EXPECT_EQ(selected, (std::vector<std::string>{"Text-1", "Text-1", "Subtitle-1"}));
    // The flag must be down again after the handler, or later presses on the canvas would be
    // ignored.
    EXPECT_FALSE(canvas.areaselect());

    calls.clear();
    selected.clear();
    // A press on an area of another screen's window switches the tab; a press on no area selects the
    // program; property and effect changes redraw the preview.
    canvas.WMCanvasSelect({{}, 2, 9, 1});
    // The switch hook only records its call, so the current screen stays this one and the area
    // index is set here.
    EXPECT_EQ(s.selection.fCurSelTarget, 1);
    canvas.WMCanvasSelect({{}, 1, 7, -1});
    EXPECT_EQ(selected, (std::vector<std::string>{"Program Page-1"}));
    // The press on no area left the program as the selected level, on which the last check of this
    // test depends.
    EXPECT_EQ(s.selection.fnowselectlevel, 1);
    EXPECT_EQ(s.selection.fCurSelTarget, -1);
    // The second value says that a file changed, which adds the cache rebuild; the next message
    // has it 0 and only redraws.
    canvas.WMAreaPropertyChanged({0, 1, 0});
    canvas.WMAreaPropertyChanged({0, 0, 1});
    // The record gives the effect before the direction and the hook takes them the other way
    // round, so 3, 2 arrives as 2, 3.
    canvas.WMAreaEffectChanged({0, 5, 3, 2});
    EXPECT_EQ(calls,
              (std::vector<std::string>{"switch 9", "cache 0", "content 0", "content 0", "stunt 0 5 2 3"}));
    // While a program is selected a frame change is not the canvas's to apply.
    canvas.WMCanvasFrameChanged({7, 0, 0, 1, 1, 2, 2});
    // Still the left edge from the earlier resize; the 1 in the last message was not applied.
    EXPECT_EQ(area.StartX(), 10);
}

}  // namespace
}  // namespace kav::mainwindow
