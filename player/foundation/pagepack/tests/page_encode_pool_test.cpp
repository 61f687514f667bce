// The page encoding pool keeps page order whatever order the jobs finish in and passes errors on.
#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <thread>

#include "player/foundation/pagepack/page_encode_pool.h"
#include "player/foundation/pagepack/page_pack_images.h"
#include "player/foundation/pagepack/page_pack_reader.h"
#include "player/foundation/pagepack/tests/page_pack_test_util.h"
#include "testing/temp_program_folder.h"

namespace kav::foundation {
namespace {

// The twelve jobs outnumber the four workers, and their sleeps fall from 24 ms for page 0 to 2 ms
// for page 11, so jobs running side by side tend to finish in reverse.
TEST(PageEncodePool, PagesLandInSubmitOrderWhenLaterJobsFinishFirst) {
    kav::testing::TempDir dir;
    const auto path = dir.path() / "order.wpic";
    constexpr int kPages = 12;
    {
        // The inner scope destroys the pool before the writer it was built on, and both before the
        // file is read back.
        PagePackWriter writer(path);
        PageEncodePool pool(writer, 4);
        for (int page = 0; page < kPages; ++page) {
            pool.Submit([page] {
                // Early pages take longest, so the workers finish them last.
                std::this_thread::sleep_for(std::chrono::milliseconds((kPages - page) * 2));
                return test::Bytes("page " + std::to_string(page));
            });
        }
        // Drain comes before Finish so that every page has reached the writer when the directory
        // and Count are written.
        pool.Drain();
        writer.Finish(TinerFile_head{0, 1, 1, 0, 0, 0, 0});
    }
    const auto reader = PagePackReader::Open(path);
    ASSERT_TRUE(reader.has_value());
    ASSERT_EQ(reader->pageCount(), kPages);
    // Jobs are numbered from 0 but the reader counts pages from 1, hence page + 1.
    for (int page = 0; page < kPages; ++page)
        EXPECT_EQ(reader->ReadPage(page + 1), test::Bytes("page " + std::to_string(page)));
}

TEST(PageEncodePool, AJobsErrorReachesTheCaller) {
    kav::testing::TempDir dir;
    PagePackWriter writer(dir.path() / "error.wpic");
    PageEncodePool pool(writer, 2);
    pool.Submit([] { return test::Bytes("fine"); });
    pool.Submit([]() -> std::vector<std::byte> { throw std::runtime_error("PNG encoding failed"); });
    EXPECT_THROW(pool.Drain(), std::runtime_error);
    // The good page is kept and the failing one adds nothing, whichever job ended first.
    EXPECT_EQ(writer.pageCount(), 1u);
}

}  // namespace
}  // namespace kav::foundation
