/*
 * Edits the program tree of a screen together with the programs and areas behind it: adding,
 * deleting, reordering, copying and pasting. Tree and model are changed in step, because a node's
 * one-based data, less one, is the slot of its program or area in the matching list. Moves and
 * deletions therefore end in RenumberPrograms or RenumberAreas before the new selection is
 * recorded. New areas are made by the renderer, which is sent a request and judged by whether the
 * program's area list has grown. Copy stores only ids in copymsg_; Paste looks the source up
 * again, plans new element ids, stages the side files, then changes the target.
 */
#include "player/mainwindow/editing/tree_editor.h"

#include <algorithm>
#include <array>
#include <set>

#include "platform/win/gettext.h"
#include "player/mainwindow/editing/area_kinds.h"
#include "player/mainwindow/editing/side_file_copy.h"
#include "player/mainwindow/project/project_text.h"
#include "player/model/copy/copy_area_element.h"
#include "player/model/core/app_context.h"
#include "player/model/core/element_container.h"
#include "player/model/core/element_factory.h"
#include "player/model/core/json_text.h"
#include "player/model/core/play_page.h"
#include "player/model/core/project_json.h"
#include "player/model/core/side_files.h"
#include "player/model/core/unique_id.h"

namespace kav::mainwindow {

namespace fs = std::filesystem;
using kav::model::Json;
using kav::model::TElement;
using kav::model::TElementContainer;
using kav::model::TPlayD3DBillList;
using kav::win::_;

namespace {

// Upper bound of the search for a free number in an area name.
constexpr int32_t kMaxNameNumber = 9999;

// Returns the lowest number from 1 that is not in the set, so gaps are filled first: {1, 2, 4}
// gives 3. With 1 to 9999 all taken it returns 1, so the result is unique only below that limit.
int32_t SmallestFree(const std::set<int32_t>& taken) {
    for (int32_t n = 1; n <= kMaxNameNumber; ++n)
        if (!taken.contains(n)) return n;
    return 1;
}

// The side files of an element of `type`: its content file in "temp" and its preview files in
// "caches", as its kind states them.
const kav::model::ElementKindTraits& SideFilesOf(std::string_view type) {
    return kav::model::ProgramElementFactory().Traits(type);
}

// One element to copy: the source and the id the copy will carry.
struct ElementPlan {
    // Borrowed from the source area, which must outlive the plan.
    TElement* source;
    // Chosen at planning time, because the side files are staged under this id before the element
    // that will carry it exists.
    std::string newId;
    std::string object;  // the source's stored object, taken before anything changes
};

// The plan of one area: the borrowed source, its numeric kind as the renderer request needs it,
// and its elements in list order.
struct AreaPlan {
    TElementContainer* source;
    int32_t kind;
    std::vector<ElementPlan> elements;
};

// Lists the file copies the plans call for, without touching the disk. An element with id A and
// planned id B yields temp/A+ext to temp/B+ext if its kind has a content extension, plus one pair
// in the cache folder for each preview extension.
std::vector<SideFileCopy> SideCopiesOf(const std::vector<AreaPlan>& areas) {
    const fs::path temp = kav::model::CurrentAppContext().TempFolderPath();
    const fs::path caches = kav::model::CurrentAppContext().CacheFolderPath();
    std::vector<SideFileCopy> copies;
    for (const AreaPlan& area : areas) {
        // Looked up once per area, by the area's own type, and applied to all the elements planned
        // for it.
        const kav::model::ElementKindTraits& kind = SideFilesOf(area.source->ElementType());
        const std::string& content = kind.contentExtension;
        for (const ElementPlan& e : area.elements) {
            const std::string& from = e.source->Uniqulid();
            // Both ids are about to become parts of file names, so their form is checked before
            // any path is built from them.
            kav::model::RequireGuidId(from, "Element id");
            kav::model::RequireGuidId(e.newId, "Element id");
            if (!content.empty()) copies.push_back({temp / (from + content), temp / (e.newId + content)});
            for (const std::string& preview : kind.previewExtensions)
                copies.push_back({caches / (from + preview), caches / (e.newId + preview)});
        }
    }
    return copies;
}

// Copies the element's stored properties through its project object, giving the copy its own id, its
// parent id and its own content file.
void CopyElementInto(const ElementPlan& plan, TElement& target, const std::string& parentId) {
    TElement& source = *plan.source;
    const std::string& text = plan.object;
    // With no stored text, or text that does not parse to an object, the target keeps the state it
    // was created with; only its id has been set by then.
    if (text.empty()) return;
    std::optional<Json> parsed = ParseProjectText(text);
    if (!parsed || !parsed->is_object()) return;
    Json& object = *parsed;
    // A copy of the id, taken before ReadElement loads the stored properties over the target.
    const std::string id = target.Uniqulid();
    // The stored object still names the source element and its parent. Both ids are replaced
    // before the target reads it, and set once more afterwards, so the copy ends up with its own
    // identity whatever ReadElement does with these keys.
    object["Element_uniquid"] = id;
    object["Element_Parent_Uniqulid"] = parentId;
    // The stored path would leave the copy using the source's content file. It is redirected to
    // the temp file named after the new id, the same name SideCopiesOf gives the staged copy.
    // Kinds without a content file, and objects lacking the key, are left as they are.
    const std::string& content = SideFilesOf(source.EType()).contentExtension;
    if (!content.empty() && object.contains("Element_RealName"))
        object["Element_RealName"] =
            (kav::model::CurrentAppContext().TempFolderPath() / (id + content)).string();
    target.ReadElement(object);
    target.SetUniqulid(id);
    target.SetParentuniqulid(parentId);
}

// Copies the area's look and its elements into `area`, which the renderer has just created.
void CopyAreaContent(const AreaPlan& plan, TElementContainer& area, const std::string& parentId,
                     bool headtail) {
    TElementContainer& source = *plan.source;
    area.SetAlpha(source.Alpha());
    area.SetRotate(source.Rotate());
    area.SetBorderColor(source.BorderColor());
    area.SetBorderWidth(source.BorderWidth());
    // A pasted program carries over this setting; a singly pasted area keeps what the renderer
    // gave it.
    if (headtail) area.SetHeadtail(source.Headtail());
    for (size_t i = 0; i < plan.elements.size(); ++i) {
        const ElementPlan& e = plan.elements[i];
        TElement* target = nullptr;
        if (IsSingleElementKind(plan.kind) && i == 0 && !area.ElementList.empty()) {
            // The renderer created the first element with the area: it takes the planned id.
            area.ElementList.front().id = e.newId;
            target = area.ElementList.front().element.get();
            target->SetUniqulid(e.newId);
        } else {
            // Other elements are created here under their planned id. Adding one for a
            // single-element kind as well would leave the area with two, which is why the branch
            // above reuses the existing one.
            target = area.AddItem(e.source->ElementName, source.ElementType(), parentId, e.newId);
        }
        // A null target means no element was created; it is skipped and the remaining ones are
        // still copied.
        if (target) CopyElementInto(e, *target, parentId);
    }
}

// Takes a snapshot of the area: each planned element gets a fresh id and its stored object as
// text. A failure in SaveElement is left to PlanAreas to catch.
AreaPlan PlanArea(TElementContainer& source) {
    AreaPlan plan{&source, ElementTypeCode(source.ElementType()), {}};
    const bool single = IsSingleElementKind(plan.kind);
    for (const auto& entry : source.ElementList) {
        std::string object;
        entry.element->SaveElement(object);
        plan.elements.push_back({entry.element.get(), kav::model::NewUniqueId(), std::move(object)});
        // Single-element kinds are planned with their first element only, to match the one slot
        // that CopyAreaContent fills.
        if (single) break;
    }
    return plan;
}

// Plans the copies of `areas`; on a failure to read a source element the plan is empty and `error`
// says why.
std::vector<AreaPlan> PlanAreas(const std::vector<TElementContainer*>& areas, std::string& error) {
    std::vector<AreaPlan> plans;
    try {
        for (TElementContainer* area : areas)
            plans.push_back(PlanArea(*area));
    } catch (const std::exception& e) {
        // Callers must test the error text and not the plan, since a program without areas also
        // gives an empty plan.
        error = e.what();
        plans.clear();
    }
    return plans;
}

// Carries the source's position and size unchanged. The tree node must already be in the tree,
// because its index and data are part of the request.
TPasteAreaMsg RequestFor(const TElementContainer& source, int32_t kind, const std::string& programId,
                         const std::string& programText, const TreeNode& node) {
    TPasteAreaMsg request;
    request.showAreaType = kind;
    request.showleft = source.StartX();
    request.showtop = source.StartY();
    request.showwidth = source.Width();
    request.showheight = source.Height();
    request.showZone = {programText, node.text, programId, node.Index(), node.data};
    return request;
}

// Climbs from the selection to its topmost ancestor, so new programs land under the root the user
// is working in. With nothing selected it falls back to the tree's own root.
TreeNode* ScreenRoot(ProgramTree& tree) {
    TreeNode* selected = tree.Selected();
    if (!selected) return tree.Root();
    while (selected->Parent())
        selected = selected->Parent();
    return selected;
}

// Level 0 is a root, level 1 a program and level 2 an area. A selected area stands for the program
// that holds it; a root or no selection gives null.
TreeNode* SelectedProgramNode(ProgramTree& tree) {
    TreeNode* node = tree.Selected();
    if (!node) return nullptr;
    if (node->Level() == 1) return node;
    if (node->Level() == 2) return node->Parent();
    return nullptr;
}

TPlayD3DBillList* ProgramOf(EditScreen& s, const TreeNode& programNode) {
    auto& programs = s.screen.Programs();
    // Node data counts from 1 and the list from 0: data 3 means slot 2. Data 0 or a number past
    // the end gives null, so callers can detect a node without a program.
    const int32_t index = programNode.data - 1;
    return index >= 0 && index < static_cast<int32_t>(programs.size())
               ? programs[static_cast<size_t>(index)].get()
               : nullptr;
}

}  // namespace

// Finds the lowest unused number for a new area of this name under the program at that absolute
// tree index. With children "Text-1" and "Text-3", the name "Text" gets 2. A missing node or one
// without children gives 1.
int32_t getpareaid(const ProgramTree& tree, int programIndex, const std::string& name) {
    const TreeNode* program = tree.NodeAt(programIndex);
    if (!program || program->Count() == 0) return 1;
    std::set<int32_t> taken;
    for (const auto& child : program->children()) {
        // Split at the last dash, so a name that contains dashes itself still compares whole:
        // "A-B-2" belongs to "A-B", not to "A".
        const size_t dash = child->text.rfind('-');
        if (dash == std::string::npos || child->text.substr(0, dash) != name) continue;
        const int32_t n = TrailingNodeNumber(child->text);
        if (n >= 0) taken.insert(n);
    }
    return SmallestFree(taken);
}

// Restores the link between node data and program slots. Call it after both the tree and the
// program list have been changed in the same way; it numbers by position and cannot repair a
// differing order. FIndex counts from 1, and the play count is reset to the list's size.
void TreeEditor::RenumberPrograms(EditScreen& s) {
    TreeNode* root = s.screen.Tree().Root();
    if (!root) return;
    s.screen.Tree().RenumberFollowingNodes(*root, 0);
    auto& programs = s.screen.Programs();
    for (size_t i = 0; i < programs.size(); ++i)
        programs[i]->FIndex = static_cast<int32_t>(i) + 1;
    s.screen.set_fPlayCount(static_cast<int32_t>(programs.size()));
}

// Does for one program's areas what RenumberPrograms does for programs. The two indexes differ by
// one: the third area gets 3 from SetiIndex and 2 from SetChildIndex. If the node has no program,
// only the tree nodes are renumbered.
void TreeEditor::RenumberAreas(EditScreen& s, TreeNode& programNode) {
    s.screen.Tree().RenumberChildNodes(programNode);
    if (TPlayD3DBillList* program = ProgramOf(s, programNode))
        for (size_t i = 0; i < program->fPlayAreaList.size(); ++i) {
            program->fPlayAreaList[i]->SetiIndex(static_cast<int32_t>(i) + 1);
            program->fPlayAreaList[i]->SetChildIndex(static_cast<int32_t>(i));
        }
}

TreeNode& TreeEditor::AddProject(EditScreen& s) {
    searchchange = true;
    OperationGuard guard(s.screen);
    ProgramTree& tree = s.screen.Tree();
    TreeNode* root = ScreenRoot(tree);
    tree.BeginUpdate();
    TreeNode& node = AddEmptyProgramPage(s.screen, *root, s.screen.Programs(), clock_);
    s.selection = {};
    s.selection.fCurProjectId = node.data;
    // The new page was appended to the program list, so it is the last entry.
    s.selection.fselPlay = s.screen.Programs().back().get();
    s.selection.fnowselectlevel = 1;
    root->expanded = true;
    tree.Select(&node);
    tree.EndUpdate();
    return node;
}

// Adds an area of the given kind to the selected program, or to the program of the selected area.
// The tests come first, so a request that fails them changes nothing.
EditResult TreeEditor::AddZone(EditScreen& s, int32_t kind) {
    ProgramTree& tree = s.screen.Tree();
    TreeNode* programNode = SelectedProgramNode(tree);
    if (!programNode || AreaTypeOf(kind).empty()) return EditResult::NothingSelected;
    TPlayD3DBillList* program = ProgramOf(s, *programNode);
    if (!program) return EditResult::NothingSelected;
    if (programNode->Count() >= kMaxAreasPerProgram) return EditResult::ProgramFull;
    searchchange = true;
    OperationGuard guard(s.screen);
    const std::string name = AreaDisplayName(kind);
    const int32_t n = getpareaid(tree, tree.AbsoluteIndex(programNode), name);
    // The new node's one-based data, and also the length the area list must reach for the request
    // to count as accepted.
    const int32_t count = programNode->Count() + 1;
    tree.BeginUpdate();
    // The node goes in before the request is sent, because the request carries its index and data.
    // A refusal therefore has to take it out again.
    TreeNode* node =
        tree.AddChild(*programNode, name + "-" + std::to_string(n), count, kind, kind, kAreaStateBase + kind);
    s.selection.fselPlay = program;
    TPasteAreaMsg request;
    request.showAreaType = kind;
    request.showZone = {programNode->text, node->text, program->FPlayUniqustr, node->Index(), node->data};
    s.sendRequest(kav::render::kMsgAddArea, request);
    // The renderer appends the area while the request is being sent. If the list has not reached
    // the expected length, the node is deleted so that the tree shows no area the program lacks.
    if (program->fPlayAreaList.size() != static_cast<size_t>(count)) {
        tree.Delete(node);
        tree.EndUpdate();
        return EditResult::Refused;
    }
    programNode->expanded = true;
    tree.Select(node);
    tree.EndUpdate();
    s.selection.fCurProjectId = programNode->data;
    s.selection.fCurSelTarget = s.selection.fselareaid = count - 1;
    s.selection.fnowselectlevel = 2;
    return EditResult::Done;
}

// Deletes the selected area or program from the model and the tree, renumbers what remains and
// selects the preceding sibling. A root cannot be deleted.
EditResult TreeEditor::DeleteSelected(EditScreen& s) {
    ProgramTree& tree = s.screen.Tree();
    TreeNode* node = tree.Selected();
    if (!node || node->Level() == 0) return EditResult::NothingSelected;
    searchchange = true;
    OperationGuard guard(s.screen);
    // Read while the node still exists; it decides the next selection after the deletion.
    const int k = node->Index();
    auto& programs = s.screen.Programs();
    tree.BeginUpdate();
    if (node->Level() == 2) {
        TreeNode* programNode = node->Parent();
        TPlayD3DBillList* program = ProgramOf(s, *programNode);
        const int32_t index = node->data - 1;
        if (program && index >= 0 && index < static_cast<int32_t>(program->fPlayAreaList.size())) {
            // The area's id is compared before the erase destroys it. If it is the copied one, the
            // clipboard is emptied at once. Deleting a program has no such step: a later paste
            // finds no matching id and clears the clipboard itself.
            if (copymsg_.style == 1 &&
                copymsg_.areaid == program->fPlayAreaList[static_cast<size_t>(index)]->ECuniqulid())
                copymsg_.Clear();
            program->fPlayAreaList.erase(program->fPlayAreaList.begin() + index);
        }
        tree.Delete(node);
        // Must precede the selection update below, which reads the neighbour's data as an area
        // index.
        RenumberAreas(s, *programNode);
        TreeNode* next = k > 0 ? programNode->Child(k - 1) : programNode;
        tree.Select(next);
        s.selection.fselPlay = program;
        s.selection.fCurProjectId = programNode->data;
        // Deleting the third area (k = 2) selects the second, whose data 2 gives index 1. Deleting
        // the first selects the program itself, with -1 for no area and level 1.
        s.selection.fCurSelTarget = s.selection.fselareaid = k > 0 ? next->data - 1 : -1;
        s.selection.fnowselectlevel = k > 0 ? 2 : 1;
    } else {
        TreeNode* root = node->Parent();
        const int32_t index = node->data - 1;
        if (index >= 0 && index < static_cast<int32_t>(programs.size()))
            programs.erase(programs.begin() + index);
        tree.Delete(node);
        RenumberPrograms(s);
        for (const auto& child : root->children())
            if (TPlayD3DBillList* program = ProgramOf(s, *child)) {
                // Once the numbers match again, the icon of each remaining program is set from its
                // own kind, so an urgent program keeps its icon at its new position.
                const int32_t image =
                    program->FPlayKind == kav::model::kUrgentProgram ? kUrgentProgramImage : kProgramImage;
                child->ImageIndex = child->SelectedIndex = image;
            }
        // Closes this update before AddProject opens its own; the other path reopens one for the
        // selection change.
        tree.EndUpdate();
        if (root->Count() == 0) {
            // A root is not left without programs: deleting the last one puts an empty page in its
            // place, and AddProject also sets the selection.
            AddProject(s);
            return EditResult::Done;
        }
        tree.BeginUpdate();
        // Deleting the first program selects the one that has moved up into its position.
        TreeNode* next = root->Child(k > 0 ? k - 1 : 0);
        tree.Select(next);
        s.selection = {};
        s.selection.fCurProjectId = next->data;
        s.selection.fselPlay = ProgramOf(s, *next);
        s.selection.fnowselectlevel = 1;
    }
    tree.EndUpdate();
    return EditResult::Done;
}

// Moves the selected program one place: direction 0 goes up, any other value down. At either end
// nothing changes and NothingSelected is returned.
EditResult TreeEditor::MoveProgram(EditScreen& s, int direction) {
    ProgramTree& tree = s.screen.Tree();
    TreeNode* node = tree.Selected();
    if (!node || node->Level() != 1) return EditResult::NothingSelected;
    TreeNode* root = node->Parent();
    const int from = node->Index();
    const int to = direction == 0 ? from - 1 : from + 1;
    if (to < 0 || to >= root->Count()) return EditResult::NothingSelected;
    OperationGuard guard(s.screen);
    auto& programs = s.screen.Programs();
    // The neighbour's data is the number the moved program will have afterwards. Moving data 3 up
    // past data 2 gives a = 2 and swaps slots 2 and 1. It is read before the tree move and the
    // renumbering change it.
    const int32_t a = root->Child(to)->data;
    std::swap(programs[static_cast<size_t>(node->data - 1)], programs[static_cast<size_t>(a - 1)]);
    tree.BeginUpdate();
    tree.MoveChild(*root, from, to);
    RenumberPrograms(s);
    tree.Select(root->Child(to));
    tree.EndUpdate();
    s.selection.fCurProjectId = a;
    s.selection.fselPlay = programs[static_cast<size_t>(a - 1)].get();
    s.selection.fCurSelTarget = s.selection.fselareaid = -1;
    s.selection.fnowselectlevel = 1;
    return EditResult::Done;
}

// The top area is the last in the list, so this moves the selected one to the end and keeps the
// order of the others. An area already there gives NothingSelected.
EditResult TreeEditor::AreaToTop(EditScreen& s) {
    ProgramTree& tree = s.screen.Tree();
    TreeNode* node = tree.Selected();
    if (!node || node->Level() != 2) return EditResult::NothingSelected;
    TreeNode* programNode = node->Parent();
    const int from = node->Index();
    const int last = programNode->Count() - 1;
    if (from == last) return EditResult::NothingSelected;
    OperationGuard guard(s.screen);
    TPlayD3DBillList* program = ProgramOf(s, *programNode);
    auto& areas = program->fPlayAreaList;
    // With areas A B C D and from = 1, the rotation gives A C D B, the same result as moving the
    // tree node from 1 to last.
    std::rotate(areas.begin() + from, areas.begin() + from + 1, areas.end());
    tree.BeginUpdate();
    tree.MoveChild(*programNode, from, last);
    RenumberAreas(s, *programNode);
    tree.Select(programNode->Child(last));
    tree.EndUpdate();
    s.selection.fCurSelTarget = s.selection.fselareaid = last;
    return EditResult::Done;
}

// The counterpart of AreaToTop: the selected area goes to the front of the list.
EditResult TreeEditor::AreaToBottom(EditScreen& s) {
    ProgramTree& tree = s.screen.Tree();
    TreeNode* node = tree.Selected();
    if (!node || node->Level() != 2) return EditResult::NothingSelected;
    TreeNode* programNode = node->Parent();
    const int from = node->Index();
    if (from == 0) return EditResult::NothingSelected;
    OperationGuard guard(s.screen);
    TPlayD3DBillList* program = ProgramOf(s, *programNode);
    auto& areas = program->fPlayAreaList;
    // Only the range up to and including the moved area is rotated. With A B C D and from = 2 it
    // gives C A B D, so areas behind it keep their places.
    std::rotate(areas.begin(), areas.begin() + from, areas.begin() + from + 1);
    tree.BeginUpdate();
    tree.MoveChild(*programNode, from, 0);
    RenumberAreas(s, *programNode);
    tree.Select(programNode->Child(0));
    tree.EndUpdate();
    s.selection.fCurSelTarget = s.selection.fselareaid = 0;
    return EditResult::Done;
}

// Remembers which program (style 0) or area (style 1) was copied, not its content. Edits made to
// the source between copy and paste therefore appear in the pasted copy. If the selection has no
// program or area behind it, the earlier clipboard stays.
void TreeEditor::Copy(EditScreen& s) {
    TreeNode* node = s.screen.Tree().Selected();
    if (!node || node->Level() == 0) return;
    TreeNode* programNode = node->Level() == 1 ? node : node->Parent();
    TPlayD3DBillList* program = ProgramOf(s, *programNode);
    if (!program) return;
    if (node->Level() == 1) {
        copymsg_ = {0, program->FPlayUniqustr, "", program->FPlayName, -1, -1, s.ftagid};
        return;
    }
    const int32_t index = node->data - 1;
    if (index < 0 || index >= static_cast<int32_t>(program->fPlayAreaList.size())) return;
    const TElementContainer& area = *program->fPlayAreaList[static_cast<size_t>(index)];
    copymsg_ = {1, program->FPlayUniqustr, area.ECuniqulid(), area.PName(), -1, -1, s.ftagid};
}

// Expects the caller to have found the screen the copy came from; null means it is gone, and the
// clipboard is cleared so later pastes report that nothing is copied. The source may be the target
// itself.
PasteOutcome TreeEditor::Paste(EditScreen& target, EditScreen* source) {
    if (copymsg_.screenid == -1 || copymsg_.style == -1) return {EditResult::NothingSelected, {}};
    if (!source) {
        copymsg_.Clear();
        return {EditResult::SourceGone, {}};
    }
    OperationGuard guard(target.screen);
    return copymsg_.style == 0 ? PasteProgram(target, *source) : PasteArea(target, *source);
}

PasteOutcome TreeEditor::PasteProgram(EditScreen& target, EditScreen& source) {
    // Either dimension being larger is enough to refuse; equal sizes are accepted.
    if (source.screen.Width() > target.screen.Width() || source.screen.Height() > target.screen.Height())
        return {EditResult::TooLarge, {}};
    TPlayD3DBillList* from = nullptr;
    for (const auto& program : source.screen.Programs())
        if (program->FPlayUniqustr == copymsg_.proid) {
            from = program.get();
            break;
        }
    if (!from) {
        copymsg_.Clear();
        return {EditResult::SourceGone, {}};
    }
    // These pointers stay valid when pasting into the same screen: lists may grow, but the areas
    // are held through owning pointers and do not move.
    std::vector<TElementContainer*> sources;
    for (const auto& area : from->fPlayAreaList)
        sources.push_back(area.get());
    std::string planError;
    const std::vector<AreaPlan> plans = PlanAreas(sources, planError);
    if (!planError.empty()) return {EditResult::FileFailed, planError};
    const kav::model::AppContext& context = kav::model::CurrentAppContext();
    SideFileTransaction files({context.TempFolderPath(), context.CacheFolderPath()});
    // Planning and staging come before the first change to the target, so a failure up to here
    // leaves its tree and programs untouched.
    if (std::optional<std::string> error = files.Stage(SideCopiesOf(plans)))
        return {EditResult::FileFailed, *error};

    searchchange = true;
    ProgramTree& tree = target.screen.Tree();
    TreeNode* root = ScreenRoot(tree);
    const std::string text = _("Copy") + " " + from->FPlayName;
    std::string object;
    from->SaveElement(object);
    std::optional<Json> parsed = ParseProjectText(object);
    // Properties come from the source program's stored object; if that does not parse, a new
    // program with the copy's name is used instead.
    std::unique_ptr<TPlayD3DBillList> program = parsed ? kav::model::ProgramFromJson(*parsed, clock_)
                                                       : std::make_unique<TPlayD3DBillList>(text, 1, clock_);
    program->FPlayName = text;
    // The stored object belongs to the source, so the name and id are replaced. The paste also
    // gets kind 1 and the ordinary program icon, whatever the source's kind was.
    program->FPlayUniqustr = kav::model::NewUniqueId();
    program->FPlayKind = 1;
    target.screen.set_fPlayCount(target.screen.fPlayCount() + 1);
    // With three programs present the copy gets 4, which becomes its node's data and so points at
    // slot 3, where it is appended below.
    program->FIndex = target.screen.fPlayCount();
    tree.BeginUpdate();
    TreeNode* node = tree.AddChild(*root, text, program->FIndex, kProgramImage, kProgramImage, kProgramState);
    // The reference survives the move into the list, which transfers ownership of the object
    // without relocating it.
    TPlayD3DBillList& added = *program;
    target.screen.Programs().push_back(std::move(program));
    target.selection = {};
    target.selection.fselPlay = &added;
    target.selection.fCurProjectId = node->data;
    target.selection.fnowselectlevel = 1;
    int32_t n = 0;
    for (const AreaPlan& plan : plans) {
        ++n;
        TreeNode* areaNode =
            tree.AddChild(*node, plan.source->PName(), n, plan.kind, plan.kind, kAreaStateBase + plan.kind);
        target.sendRequest(kav::render::kMsgPasteProgramArea,
                           RequestFor(*plan.source, plan.kind, added.FPlayUniqustr, node->text, *areaNode));
        // Content is copied only if the list has reached the expected length; its last entry is
        // then the area made for this request.
        if (added.fPlayAreaList.size() == static_cast<size_t>(n))
            CopyAreaContent(plan, *added.fPlayAreaList.back(), added.FPlayUniqustr, true);
    }
    // Copy areas that copied an area of the source program now copy the pasted area of that name.
    for (const auto& area : added.fPlayAreaList) {
        if (area->ElementList.empty()) continue;
        // Runs after the loop above, because a copy area can name one that comes later in the
        // list. Areas whose first element is of another type, or whose copy style is not 1, are
        // passed over.
        auto* copy = dynamic_cast<kav::model::TMCopyarea*>(area->ElementList.front().element.get());
        if (!copy || copy->FCopystyle != 1) continue;
        auto match =
            std::find_if(added.fPlayAreaList.begin(), added.fPlayAreaList.end(), [&](const auto& other) {
                return other->KindTraits().copySource && other->PName() == copy->FCopyareaname;
            });
        // With equal names the first match is used. If no area that may serve as a copy source has
        // the name, the element falls back to style 0 with a rectangle of 256 by 256 at the
        // origin.
        if (match != added.fPlayAreaList.end()) {
            copy->FCopyAreauniquid = (*match)->ECuniqulid();
        } else {
            copy->FCopystyle = 0;
            copy->FCopysource_x = copy->FCopysource_y = 0;
            copy->FCopysource_w = copy->FCopysource_h = 256;
        }
    }
    node->expanded = true;
    tree.Select(node);
    tree.EndUpdate();
    if (std::optional<std::string> error = files.Commit()) return {EditResult::FileFailed, *error};
    return {};
}

// Pastes one area into the selected program of the target. Unlike a program paste, it compares the
// area's own size with the target screen, so an area from a larger screen is accepted if it fits.
PasteOutcome TreeEditor::PasteArea(EditScreen& target, EditScreen& source) {
    TElementContainer* from = nullptr;
    for (const auto& program : source.screen.Programs()) {
        if (program->FPlayUniqustr != copymsg_.proid) continue;
        for (const auto& area : program->fPlayAreaList)
            if (area->ECuniqulid() == copymsg_.areaid) from = area.get();
        break;
    }
    if (!from) {
        copymsg_.Clear();
        return {EditResult::SourceGone, {}};
    }
    if (target.screen.Width() < from->Width() || target.screen.Height() < from->Height())
        return {EditResult::TooLarge, _("Area size and screen size does not match, can not paste!")};
    ProgramTree& tree = target.screen.Tree();
    TreeNode* programNode = SelectedProgramNode(tree);
    if (!programNode) return {EditResult::NothingSelected, {}};
    if (programNode->Count() >= kMaxAreasPerProgram) return {EditResult::ProgramFull, {}};
    TPlayD3DBillList* program = ProgramOf(target, *programNode);
    if (!program) return {EditResult::NothingSelected, {}};
    std::string planError;
    const std::vector<AreaPlan> plans = PlanAreas({from}, planError);
    if (!planError.empty()) return {EditResult::FileFailed, planError};
    // One area was planned and no error was reported, so there is exactly one plan here.
    const AreaPlan& plan = plans.front();
    const kav::model::AppContext& context = kav::model::CurrentAppContext();
    SideFileTransaction files({context.TempFolderPath(), context.CacheFolderPath()});
    if (std::optional<std::string> error = files.Stage(SideCopiesOf(plans)))
        return {EditResult::FileFailed, *error};

    searchchange = true;
    // As in AddZone, this is both the node's data and the list length that shows the renderer has
    // added the area.
    const int32_t count = programNode->Count() + 1;
    tree.BeginUpdate();
    TreeNode* node = tree.AddChild(*programNode, _("Copy") + " " + from->PName(), count, plan.kind, plan.kind,
                                   kAreaStateBase + plan.kind);
    target.selection.fselPlay = program;
    target.sendRequest(kav::render::kMsgPasteArea,
                       RequestFor(*from, plan.kind, program->FPlayUniqustr, programNode->text, *node));
    if (program->fPlayAreaList.size() == static_cast<size_t>(count))
        CopyAreaContent(plan, *program->fPlayAreaList.back(), program->fPlayAreaList.back()->ECuniqulid(),
                        false);
    programNode->expanded = true;
    tree.Select(node);
    tree.EndUpdate();
    target.selection.fCurProjectId = programNode->data;
    // The area was appended, so its zero-based index is one less than the new count.
    target.selection.fCurSelTarget = target.selection.fselareaid = count - 1;
    target.selection.fnowselectlevel = 2;
    if (std::optional<std::string> error = files.Commit()) return {EditResult::FileFailed, *error};
    return {};
}

}  // namespace kav::mainwindow
