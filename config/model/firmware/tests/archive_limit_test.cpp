// An archive that unpacks far beyond its size, through the same reader the firmware page uses.
#include <gtest/gtest.h>

#include <archive.h>
#include <archive_entry.h>

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "config/model/firmware/archive_reader.h"
#include "testing/peak_memory.h"
#include "testing/temp_program_folder.h"

namespace kav::cfg {
namespace {

// A zip holding "small.fcg" and "zeros.bin", `megabytes` of zeros packed to a few hundred kilobytes.
std::vector<uint8_t> ZipBomb(std::size_t megabytes) {
    // The writer packs into this fixed 4 MiB buffer, which has to hold the whole archive.
    std::string out(4 << 20, '\0');
    // libarchive updates this count through the pointer given at opening, so it must outlive the
    // writer.
    size_t used = 0;
    std::unique_ptr<archive, decltype(&archive_write_free)> a(archive_write_new(), &archive_write_free);
    archive_write_set_format_zip(a.get());
    archive_write_open_memory(a.get(), out.data(), out.size(), &used);
    const std::string block(1 << 20, '\0');
    // A count of 0 stands for the five-byte text item. It comes first, so it can already be on
    // disk when the large item hits the limit.
    for (const auto& [name, count] :
         {std::pair<const char*, std::size_t>{"small.fcg", 0}, {"zeros.bin", megabytes}}) {
        std::unique_ptr<archive_entry, decltype(&archive_entry_free)> e(archive_entry_new(),
                                                                        &archive_entry_free);
        archive_entry_set_pathname(e.get(), name);
        archive_entry_set_filetype(e.get(), AE_IFREG);
        archive_entry_set_perm(e.get(), 0644);
        // The size goes into the entry before its header is written: 5 bytes, or for 200 blocks
        // 200 × 1 MiB.
        archive_entry_set_size(e.get(), static_cast<la_int64_t>(count == 0 ? 5 : count * block.size()));
        archive_write_header(a.get(), e.get());
        if (count == 0) archive_write_data(a.get(), "small", 5);
        for (std::size_t i = 0; i < count; ++i)
            archive_write_data(a.get(), block.data(), block.size());
    }
    // Closing writes the zip's central directory; only then does `used` cover the complete
    // archive.
    archive_write_close(a.get());
    return std::vector<uint8_t>(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(used));
}

// Loading succeeds because the limit concerns the unpacked data. Each way of extracting is then
// tried on the large item, and none may leave partial output behind.
TEST(ArchiveReader, AnArchivePastItsExpansionLimitIsRefusedWhole) {
    kav::testing::TempDir dir;
    const auto target = dir.path() / "rfcg";
    std::filesystem::create_directories(target);
    const std::vector<uint8_t> bomb = ZipBomb(200);
    // Confirms that 200 MiB of zeros really packed to less than 2 MiB; otherwise the expansion
    // would prove little.
    ASSERT_LT(bomb.size(), 2u << 20);
    kav::testing::WriteFileText(dir.path() / "bomb.zip", std::string(bomb.begin(), bomb.end()));
    TD7zipFile file;
    ASSERT_TRUE(file.LoadFromFile(dir.path() / "bomb.zip"));
    EXPECT_FALSE(file.ExtractRootFilesTo(target));
    // The message is checked so that a failure for another reason does not pass as the limit.
    EXPECT_NE(file.LastError().find("unpacks to more than"), std::string::npos) << file.LastError();
    EXPECT_TRUE(std::filesystem::is_empty(target));  // the small item went again
    std::vector<uint8_t> bytes;
    EXPECT_FALSE(file.ExtractItemToBytes("zeros.bin", bytes));
    EXPECT_TRUE(bytes.empty());
    EXPECT_FALSE(file.ExtractItemToFile("zeros.bin", dir.path() / "zeros.bin"));
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "zeros.bin"));
    // A refusal does not unload the archive: an item within the limit can still be read from the
    // same object.
    ASSERT_TRUE(file.ExtractItemToBytes("small.fcg", bytes));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "small");
    // Measured last so that the peak covers all the extractions above. Unpacking into a growing
    // buffer would add the 200 MiB of zeros to it.
    EXPECT_LT(kav::testing::PeakResidentMegabytes(), 300u);
}

}  // namespace
}  // namespace kav::cfg
