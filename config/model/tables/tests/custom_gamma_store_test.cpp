// Custom gamma curve files on disk: a curve written is read back the same, a file that cannot be
// written is reported with its reason and leaves what was there, and a file that cannot be read is
// refused as unreadable.
#include <gtest/gtest.h>

#include <string>

#include "config/model/tables/custom_gamma_store.h"
#include "testing/temp_program_folder.h"

namespace kav::cfg {
namespace {

using kav::testing::ReadFileText;
using kav::testing::TempDir;
using kav::testing::WriteFileText;

// Red rising, green bent, blue flat at the top: lines of one value and lines of three.
TCustomGammaCurve Curve() {
    TCustomGammaCurve curve;
    for (std::size_t i = 0; i < kCustomGammaLines; ++i) {
        curve.red[i] = static_cast<std::uint16_t>(i * 257);
        curve.green[i] = static_cast<std::uint16_t>(i < 64 ? i * 257 : i * i);
        curve.blue[i] = static_cast<std::uint16_t>(i < 64 ? i * 257 : 65535);
    }
    return curve;
}

TEST(CustomGammaStore, AWrittenCurveIsReadBackTheSame) {
    TempDir dir;
    const TCustomGammaCurve curve = Curve();
    ASSERT_FALSE(WriteCustomGammaFile(dir / "curve.txt", curve));
    const std::string text = ReadFileText(dir / "curve.txt");
    EXPECT_EQ(text.substr(0, 6), "0\n257\n");
    EXPECT_NE(text.find("\n16448,4096,65535\n"), std::string::npos) << "level 64 as r,g,b";

    const TCustomGammaResult back = ReadCustomGammaFile(dir / "curve.txt");
    const auto* read = std::get_if<TCustomGammaCurve>(&back);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->red, curve.red);
    EXPECT_EQ(read->green, curve.green);
    EXPECT_EQ(read->blue, curve.blue);

    // Written again over the old file: the new curve replaces it whole.
    TCustomGammaCurve flat;
    flat.red.fill(1000);
    flat.green.fill(1000);
    flat.blue.fill(1000);
    ASSERT_FALSE(WriteCustomGammaFile(dir / "curve.txt", flat));
    std::string expected;
    for (std::size_t i = 0; i < kCustomGammaLines; ++i)
        expected += "1000\n";
    EXPECT_EQ(ReadFileText(dir / "curve.txt"), expected);
}

TEST(CustomGammaStore, AFileThatCannotBeWrittenIsReportedAndLeavesWhatWasThere) {
    TempDir dir;
    WriteFileText(dir / "plain", "not a folder");
    const std::filesystem::path kept = dir / "kept.txt";
    ASSERT_FALSE(WriteCustomGammaFile(kept, Curve()));
    const std::string before = ReadFileText(kept);
    std::filesystem::create_directory(dir / "folder");

    const std::filesystem::path unwritable[] = {dir / "missing" / "curve.txt", dir / "plain" / "curve.txt",
                                                dir / "folder"};
    for (const std::filesystem::path& path : unwritable) {
        const std::error_code error = WriteCustomGammaFile(path, Curve());
        EXPECT_TRUE(error) << path;
        EXPECT_FALSE(error.message().empty()) << path;
    }
    EXPECT_TRUE(std::filesystem::is_directory(dir / "folder")) << "a folder is not replaced by a file";
    EXPECT_EQ(ReadFileText(dir / "plain"), "not a folder");
    EXPECT_EQ(ReadFileText(kept), before);
    // Nothing half-written is left beside the targets.
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path()))
        ++entries;
    EXPECT_EQ(entries, 3u) << "plain, kept.txt and folder";
}

TEST(CustomGammaStore, AFileThatCannotBeReadIsRefusedAsUnreadable) {
    TempDir dir;
    for (const std::filesystem::path& path : {dir / "missing.txt", dir.path()}) {
        const TCustomGammaResult result = ReadCustomGammaFile(path);
        const auto* error = std::get_if<TCustomGammaError>(&result);
        ASSERT_NE(error, nullptr) << path;
        EXPECT_EQ(error->fault, TCustomGammaFault::Unreadable) << path;
    }
    WriteFileText(dir / "large.txt", std::string(kCustomGammaFileLimit + 10, '1'));
    const TCustomGammaResult large = ReadCustomGammaFile(dir / "large.txt");
    ASSERT_TRUE(std::holds_alternative<TCustomGammaError>(large));
    EXPECT_EQ(std::get<TCustomGammaError>(large).fault, TCustomGammaFault::TooLarge);
}

}  // namespace
}  // namespace kav::cfg
