// Starting the document converter: a stand-in for LibreOffice (a shell script taking the same command
// line) shows how each way it can end is reported, and that only a converter that died is started again.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "player/foundation/import/office_conversion.h"
#include "testing/temp_program_folder.h"

namespace kav::foundation {
namespace {

// How the stand-in ends each time it is started: "abort" dies by SIGABRT, "fail" exits with 1,
// "empty" exits with 0 and writes nothing (as LibreOffice does for a file it cannot read), "write"
// writes the converted file; past the list it repeats the last.
std::filesystem::path StandIn(const std::filesystem::path& dir, const std::string& ends) {
    const std::filesystem::path script = dir / "soffice";
    std::ofstream(script)
        << "#!/bin/sh\n"
           "runs="
        << (dir / "runs").string()
        << "\n"
           "echo run >> \"$runs\"\n"
           "n=$(wc -l < \"$runs\")\n"
           // The last argument is the input, the one before it the output folder.
           "for a; do outdir=$input; input=$a; done\n"
           "ends='"
        << ends
        << "'\n"
           "end=$(echo $ends | awk -v n=$n '{ print (n <= NF) ? $n : $NF }')\n"
           "echo \"stand-in run $n: $end\"\n"
           "case $end in\n"
           "  abort) kill -ABRT $$ ;;\n"
           "  fail) exit 1 ;;\n"
           "  empty) exit 0 ;;\n"
           "  write) base=$(basename \"$input\"); echo converted > \"$outdir/${base%.*}.html\" ;;\n"
           "esac\n";
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    return script;
}

int Runs(const std::filesystem::path& dir) {
    std::ifstream runs(dir / "runs");
    int count = 0;
    for (std::string line; std::getline(runs, line);)
        ++count;
    return count;
}

TEST(OfficeConversion, OnlyAConverterThatDiedIsStartedOnceMore) {
    struct Case {
        const char* ends;
        ConversionStatus status;
        int runs;
        const char* reported;  // part of the message of a failure
    };
    const Case cases[] = {
        {"write", ConversionStatus::Done, 1, ""},
        {"abort write", ConversionStatus::Done, 2, ""},
        {"fail write", ConversionStatus::Done, 2, ""},
        {"abort abort write", ConversionStatus::Failed, 2, "stand-in run 2: abort"},
        {"empty write", ConversionStatus::Failed, 1, "could not read Report.doc: stand-in run 1: empty"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ends);
        kav::testing::TempDir dir;
        std::ofstream(dir.path() / "Report.doc") << "a document";
        const ConversionResult result =
            ConvertOfficeFile(OfficeConversion{StandIn(dir.path(), c.ends)}, dir.path() / "Report.doc",
                              dir.path(), "html", ".html");
        EXPECT_EQ(result.status, c.status) << result.message;
        EXPECT_EQ(Runs(dir.path()), c.runs);
        if (c.status == ConversionStatus::Done) {
            EXPECT_EQ(result.output, dir.path() / "Report.html");
        } else {
            EXPECT_NE(result.message.find(c.reported), std::string::npos) << result.message;
            EXPECT_TRUE(result.output.empty());
        }
    }
}

}  // namespace
}  // namespace kav::foundation
