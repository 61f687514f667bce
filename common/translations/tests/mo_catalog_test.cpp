/*
 * Compiles a small text catalog with the real msgfmt program and parses the result, in both byte
 * orders. The second test damages such a file in several ways and expects each to be refused.
 * Every test works in its own temporary folder.
 */
#include "common/translations/mo_catalog.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QStringList>

#include "testing/temp_program_folder.h"

namespace kav::common {
namespace {

// Writes the text, runs msgfmt on it and returns the bytes of the compiled file. The exit code
// uses EXPECT because a fatal ASSERT cannot be used in a function that returns a value.
std::vector<uint8_t> Compile(const kav::testing::TempDir& dir, const std::string& po,
                             const char* endianness) {
    kav::testing::WriteFileText(dir / "text.po", po);
    const auto mo = dir / (std::string(endianness) + ".mo");
    const int code = QProcess::execute(
        QStringLiteral(KAV_MSGFMT_PROGRAM),
        {QStringLiteral("--endianness=") + QString::fromLatin1(endianness), QStringLiteral("-o"),
         QString::fromStdString(mo.string()), QString::fromStdString((dir / "text.po").string())});
    EXPECT_EQ(code, 0);
    const std::string bytes = kav::testing::ReadFileText(mo);
    return {bytes.begin(), bytes.end()};
}

// Five entries: the header with an empty key, a plain one, one without a translation, one with a
// context and one with a plural.
const char* kPo = R"(msgid ""
msgstr ""
"Content-Type: text/plain; charset=UTF-8\n"

msgid "environment test"
msgstr "环境检测"

msgid "untranslated"
msgstr ""

msgctxt "button"
msgid "start"
msgstr "开启"

msgid "one file"
msgid_plural "%d files"
msgstr[0] "%d 个文件"
)";

TEST(MoCatalog, ReadsWhatMsgfmtWritesInBothByteOrders) {
    kav::testing::TempDir dir;
    for (const char* endianness : {"little", "big"}) {
        SCOPED_TRACE(endianness);
        const auto bytes = Compile(dir, kPo, endianness);
        const auto catalog = MoCatalog::Parse(bytes);
        ASSERT_TRUE(catalog.has_value());
        EXPECT_EQ(catalog->Translate("environment test"), "环境检测");
        EXPECT_EQ(catalog->Translate("untranslated"), "untranslated");
        EXPECT_EQ(catalog->Translate("start"), "开启") << "context dropped";
        EXPECT_EQ(catalog->Translate("one file"), "%d 个文件") << "first plural form";
        EXPECT_EQ(catalog->Translate("not there"), "not there");
        // Of the five entries, the header and the untranslated one are left out.
        EXPECT_EQ(catalog->Size(), 3u);
    }
}

TEST(MoCatalog, DamagedBytesAreRefused) {
    kav::testing::TempDir dir;
    const auto bytes = Compile(dir, kPo, "little");
    // 20 bytes are fewer than the 28 that parsing requires before it looks at anything.
    EXPECT_FALSE(MoCatalog::Parse(std::span(bytes).first(20)));
    auto wrongMagic = bytes;
    // Flipping the first byte gives a number that matches the magic in neither byte order.
    wrongMagic[0] ^= 0xFF;
    EXPECT_FALSE(MoCatalog::Parse(wrongMagic));
    // Cut inside the string area: an entry points past the end.
    EXPECT_FALSE(MoCatalog::Parse(std::span(bytes).first(bytes.size() - 10)));
    EXPECT_TRUE(MoCatalog().Empty());
    EXPECT_EQ(MoCatalog().Translate("x"), "x");
}

}  // namespace
}  // namespace kav::common
