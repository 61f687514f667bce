/*
 * Lists and changes a register model's members through its JSON form: build it, alter one entry,
 * read it back into the model. The kind and width of a number are found by writing probe values
 * and looking at what the model returns, so listing changes the model for a while and ends by
 * reading the first form back.
 */
#include "config/windows/displaypages/register_members.h"

#include "config/model/screenfile/dpara_json.h"

namespace kav::cfgwin {
namespace {

// Flags are stored as -1 (on) and 0.
constexpr std::int64_t kStoredTrue = -1;
// A value no member of 32 bits or less keeps whole: read back it shows the member's width.
constexpr std::int64_t kWidthProbe = 0xFFFFFFFF;

// The unsigned test comes first because an unsigned number also counts as an integer. The key must
// exist in the object.
std::int64_t StoredInt(const cfg::ConfigJson& object, const std::string& key) {
    const cfg::ConfigJson& v = object[key];
    if (v.is_number_unsigned()) return static_cast<std::int64_t>(v.get<std::uint64_t>());
    if (v.is_number_integer()) return v.get<std::int64_t>();
    return 0;
}

// What the model keeps of `probe` written into member `key`.
std::int64_t Kept(cfg::TPersistent& model, const cfg::ConfigJson& stored, const std::string& key,
                  std::int64_t probe) {
    // The change goes into a copy, so each probe starts from the original values of all the other
    // members.
    cfg::ConfigJson changed = stored;
    changed[key] = probe;
    cfg::ReadPwmRegistersJson(changed, model);
    return StoredInt(cfg::BuildPwmRegistersJson(model), key);
}

}  // namespace

std::vector<TRegisterMember> ListRegisterMembers(cfg::TPersistent& model) {
    const cfg::ConfigJson stored = cfg::BuildPwmRegistersJson(model);
    std::vector<TRegisterMember> members;
    bool probed = false;
    for (const auto& [key, value] : stored.items()) {
        TRegisterMember m;
        m.key = key;
        if (value.is_string()) {
            m.kind = TRegisterMember::Kind::Text;
            m.editable = false;
            m.text = value.get<std::string>();
            members.push_back(std::move(m));
            continue;
        }
        if (!value.is_number_integer()) continue;
        const std::int64_t current = StoredInt(stored, key);
        probed = true;
        // A flag answers 2 with -1, a plain number keeps 2, and anything else marks a member that
        // does not take what is written.
        const std::int64_t two = Kept(model, stored, key, 2);
        if (two == kStoredTrue) {
            m.kind = TRegisterMember::Kind::Flag;
            m.max = 1;
            m.value = current == kStoredTrue ? 1 : 0;
        } else {
            // A member that cuts the probe to 8 bits returns 255 here, which becomes its largest
            // value.
            m.max = Kept(model, stored, key, kWidthProbe);
            m.value = current;
            // A member that is only written out keeps whatever the model computes.
            m.editable = two == 2;
        }
        members.push_back(std::move(m));
    }
    // The last probe is still in the model at this point; this puts the original values back.
    if (probed) cfg::ReadPwmRegistersJson(stored, model);
    return members;
}

bool SetRegisterMember(cfg::TPersistent& model, const TRegisterMember& member, std::int64_t value) {
    if (!member.editable || member.kind == TRegisterMember::Kind::Text) return false;
    // Checked before anything is built or read, so a refused value leaves the model untouched.
    if (value < 0 || value > member.max) return false;
    cfg::ConfigJson stored = cfg::BuildPwmRegistersJson(model);
    if (!stored.contains(member.key)) return false;
    if (member.kind == TRegisterMember::Kind::Flag) {
        // Callers pass 1 for on, which is stored as -1.
        stored[member.key] = value != 0 ? kStoredTrue : 0;
    } else {
        stored[member.key] = value;
    }
    cfg::ReadPwmRegistersJson(stored, model);
    return true;
}

std::optional<std::int64_t> RegisterMemberValue(const cfg::TPersistent& model, const std::string& key) {
    const cfg::ConfigJson stored = cfg::BuildPwmRegistersJson(model);
    if (!stored.contains(key) || !stored[key].is_number_integer()) return std::nullopt;
    const std::int64_t v = StoredInt(stored, key);
    // Turns a stored -1 into 1, the form the list uses for a flag that is on.
    return v == kStoredTrue ? 1 : v;
}

}  // namespace kav::cfgwin
