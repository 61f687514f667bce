/*
 * Builds a pack by appending encoded pages back to back to an atomic file, while the running
 * offset and the directory of offsets and lengths grow in memory. The directory, head and trailer
 * follow the pages as one tail, since the count is known only once the pages are in. Finish puts
 * that tail on the writer's own file and commits it. Publish copies the page bytes into a second
 * file and commits that one, so the first stays open for more pages.
 */
#include "player/foundation/pagepack/page_pack_writer.h"

#include <algorithm>
#include <fstream>
#include <limits>
#include <stdexcept>
#include <system_error>
#include <utility>

namespace kav::foundation {

void AppendStreamToFile(win::AtomicFileWriter& file, std::span<const std::byte> stream, size_t byteCount) {
    if (byteCount > stream.size()) throw std::out_of_range("more bytes asked for than the page stream holds");
    file.Write(stream.first(byteCount));
}

void WritePagePackTrailer(win::AtomicFileWriter& file, const TinerFile_head& head,
                          std::span<const TinerFileinfo> directory) {
    const std::vector<std::byte> tail = BuildPagePackTail(head, directory);
    file.Write(tail);
}

// target_ is declared before file_, so it is copied from the parameter before the move empties it.
PagePackWriter::PagePackWriter(std::filesystem::path target) : target_(target), file_(std::move(target)) {}

void PagePackWriter::AppendPage(std::span<const std::byte> encodedPage) {
    constexpr uint64_t kLimit = std::numeric_limits<uint32_t>::max();
    // Testing the page size first keeps the 64-bit sum from wrapping. Both checks run before the
    // write, so a refused page leaves file, directory and offset in step.
    if (encodedPage.size() > kLimit || offset_ + encodedPage.size() > kLimit)
        throw std::length_error("page pack would pass 4 GiB");
    if (directory_.size() >= static_cast<size_t>(std::numeric_limits<int32_t>::max()))
        throw std::length_error("too many pages for one page pack");
    AppendStreamToFile(file_, encodedPage, encodedPage.size());
    // offset_ still holds this page's start here: pages of 100 and 50 bytes give {0, 100} and
    // {100, 50}. A write that throws adds no entry.
    directory_.push_back(
        TinerFileinfo{static_cast<uint32_t>(offset_), static_cast<uint32_t>(encodedPage.size())});
    offset_ += encodedPage.size();
}

void PagePackWriter::Finish(TinerFile_head head) {
    if (directory_.empty()) throw std::out_of_range("a page pack needs at least one page");
    // Replaces whatever count the caller passed; the page limit in AppendPage keeps the cast
    // exact.
    head.Count = static_cast<int32_t>(directory_.size());
    WritePagePackTrailer(file_, head, directory_);
    file_.Commit();
}

void PagePackWriter::Publish(TinerFile_head head) {
    if (directory_.empty()) throw std::out_of_range("a page pack needs at least one page");
    head.Count = static_cast<int32_t>(directory_.size());
    // The pages so far, read back from the file being written, then the trailer of their directory.
    win::AtomicFileWriter part(target_);
    std::ifstream pages(file_.temporaryPath(), std::ios::binary);
    std::vector<char> chunk(std::size_t{1} << 20);
    for (uint64_t left = offset_; left > 0;) {
        const auto n = static_cast<std::streamsize>(std::min<uint64_t>(left, chunk.size()));
        // A short read also sets the fail state, so a truncated copy throws before it can be
        // committed.
        if (!pages.read(chunk.data(), n))
            throw std::system_error(std::make_error_code(std::errc::io_error),
                                    "cannot read back " + file_.temporaryPath().string());
        part.Write(std::span(reinterpret_cast<const std::byte*>(chunk.data()), static_cast<size_t>(n)));
        left -= static_cast<uint64_t>(n);
    }
    // The copy keeps the page bytes in order from offset 0, so the same directory fits both files.
    WritePagePackTrailer(part, head, directory_);
    part.Commit();
}

void WritePagePackFile(const std::filesystem::path& target, const TinerFile_head& head,
                       std::span<const std::vector<std::byte>> pages) {
    PagePackWriter writer(target);
    for (const auto& page : pages)
        writer.AppendPage(page);
    writer.Finish(head);
}

}  // namespace kav::foundation
