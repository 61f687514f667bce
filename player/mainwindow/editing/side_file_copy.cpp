/*
 * Copies side files in two steps, so that a paste gets all of them or none. Staging checks both
 * paths and writes each copy next to its target under a temporary name; committing renames the
 * copies into place. Whatever is still listed as staged when the object goes away is deleted, so a
 * caller that never commits leaves no copies behind.
 */
#include "player/mainwindow/editing/side_file_copy.h"

#include <fstream>
#include <iterator>

namespace kav::mainwindow {

namespace fs = std::filesystem;

namespace {

constexpr const char* kStagingSuffix = ".pasting";

bool CopyBytes(const fs::path& from, const fs::path& to) {
    std::ifstream in(from, std::ios::binary);
    if (!in) return false;
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return false;
    std::ofstream out(to, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    return !out.fail();
}

}  // namespace

SideFileTransaction::SideFileTransaction(std::vector<fs::path> allowedFolders) {
    // Kept in canonical form, because the check below compares paths component by component.
    for (const fs::path& folder : allowedFolders)
        allowed_.push_back(fs::weakly_canonical(folder).lexically_normal());
}

SideFileTransaction::~SideFileTransaction() {
    Rollback();
}

bool SideFileTransaction::Inside(const fs::path& path) const {
    const fs::path normal = fs::weakly_canonical(path).lexically_normal();
    for (const fs::path& folder : allowed_) {
        const fs::path relative = normal.lexically_relative(folder);
        // For a folder w/temp, w/temp/a.orvf gives "a.orvf" and passes; w/other gives "../other",
        // the folder itself gives ".", and both are refused.
        if (!relative.empty() && *relative.begin() != ".." && relative != ".") return true;
    }
    return false;
}

std::optional<std::string> SideFileTransaction::Stage(const std::vector<SideFileCopy>& copies) {
    for (const SideFileCopy& copy : copies) {
        if (!Inside(copy.from) || !Inside(copy.to)) {
            Rollback();
            return "Side file outside the work folders: " +
                   (Inside(copy.from) ? copy.to : copy.from).string();
        }
        std::error_code error;
        if (!fs::exists(copy.from, error)) continue;
        fs::path staging = copy.to;
        staging += kStagingSuffix;
        if (!fs::is_regular_file(copy.from, error) || !CopyBytes(copy.from, staging)) {
            // This file is not in the list yet, so the rollback would miss a half-written copy.
            fs::remove(staging, error);
            Rollback();
            return "Cannot copy " + copy.from.string() + " to " + copy.to.string();
        }
        staged_.push_back({staging, copy.to});
    }
    return std::nullopt;
}

std::optional<std::string> SideFileTransaction::Commit() {
    for (size_t i = 0; i < staged_.size(); ++i) {
        std::error_code error;
        fs::rename(staged_[i].from, staged_[i].to, error);
        if (error) {
            // The name is taken before the rollback empties the list.
            const std::string failed = staged_[i].to.string();
            // Files already renamed are at their targets, where the rollback does not look.
            for (size_t k = 0; k < i; ++k)
                fs::remove(staged_[k].to, error);
            Rollback();
            return "Cannot write " + failed;
        }
    }
    // Emptied so that the destructor has nothing left to remove.
    staged_.clear();
    return std::nullopt;
}

void SideFileTransaction::Rollback() {
    std::error_code error;
    for (const SideFileCopy& copy : staged_)
        fs::remove(copy.from, error);
    staged_.clear();
}

}  // namespace kav::mainwindow
