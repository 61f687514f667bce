// The capture thread with a screen and an output of the test's own.
#include "capture-sender/core/capture_thread.h"
#include "testing/wait_until.h"

#include <gtest/gtest.h>

#include <mutex>

namespace kav::fencel {
namespace {

// What the fake screen and output saw, shared between the capture thread and the test. The mutex
// guards the fields while the thread runs; settings such as failFromRead are made before Start.
struct Record {
    std::mutex mutex;
    std::vector<std::pair<int, int>> plans;
    std::vector<std::vector<std::uint8_t>> pictures;
    std::condition_variable sent;
    int reads = 0;
    int failFromRead = -1;  // reads from this one on fail
    int cutShortBlack = 0;  // this many black pictures reach the adapter only in part
    bool freed = false;
};

// Fills each pixel with its own desktop coordinates and the number of the read, so a test can tell
// from a sent picture where and when it was captured.
class FakeScreen final : public ScreenReader {
  public:
    explicit FakeScreen(std::shared_ptr<Record> record) : record_(std::move(record)) {}
    bool Read(const common::GrabRect& rect, std::span<std::uint8_t> bgra) override {
        std::lock_guard lock(record_->mutex);
        const int read = record_->reads++;
        // Failed reads are counted too, and leave the buffer untouched.
        if (record_->failFromRead >= 0 && read >= record_->failFromRead) return false;
        for (int y = 0; y < rect.height; ++y) {
            for (int x = 0; x < rect.width; ++x) {
                std::uint8_t* p = &bgra[(static_cast<std::size_t>(y) * rect.width + x) * 4];
                p[0] = static_cast<std::uint8_t>(rect.x + x);  // blue
                p[1] = static_cast<std::uint8_t>(rect.y + y);  // green
                // Counting from 1 keeps the first picture from being all zero, even at desktop
                // pixel (0, 0), so it is not taken for the black one.
                p[2] = static_cast<std::uint8_t>(read + 1);    // red: which read
                p[3] = 0;
            }
        }
        return true;
    }

  private:
    std::shared_ptr<Record> record_;
};

// Stores every picture it is handed, including those it then reports as cut short.
class RecordingOutput final : public RowOutput {
  public:
    explicit RecordingOutput(std::shared_ptr<Record> record) : record_(std::move(record)) {}
    void Plan(int width, int height) override {
        std::lock_guard lock(record_->mutex);
        record_->plans.emplace_back(width, height);
    }
    bool Send(std::span<const std::uint8_t> rgb) override {
        bool whole = true;
        {
            std::lock_guard lock(record_->mutex);
            record_->pictures.emplace_back(rgb.begin(), rgb.end());
            const bool black = std::all_of(rgb.begin(), rgb.end(), [](std::uint8_t b) { return b == 0; });
            if (black && record_->cutShortBlack > 0) {
                --record_->cutShortBlack;
                whole = false;
            }
        }
        // The lock is released by now, so a woken test can take the mutex at once.
        record_->sent.notify_all();
        return whole;
    }
    void FreePlan() override {
        std::lock_guard lock(record_->mutex);
        record_->freed = true;
    }

  private:
    std::shared_ptr<Record> record_;
};

// The openers hold the record by shared_ptr, so it lives as long as the devices do. `adapterSeen`
// is a plain pointer: it may be null, otherwise the string must outlive the thread.
CaptureDevices FakeDevices(const std::shared_ptr<Record>& record, bool screenOpens,
                           std::string* adapterSeen) {
    CaptureDevices devices;
    devices.openScreen = [record, screenOpens]() -> std::unique_ptr<ScreenReader> {
        if (!screenOpens) return nullptr;
        return std::make_unique<FakeScreen>(record);
    };
    devices.openOutput = [record, adapterSeen](const std::string& adapter) -> std::unique_ptr<RowOutput> {
        if (adapterSeen != nullptr) *adapterSeen = adapter;
        return std::make_unique<RecordingOutput>(record);
    };
    return devices;
}

// Returns false when the time runs out. The predicate is checked before waiting, so pictures sent
// earlier count as well.
bool WaitForPictures(Record& record, std::size_t count) {
    std::unique_lock lock(record.mutex);
    return record.sent.wait_for(lock, kav::testing::kWaitLimit,
                                [&] { return record.pictures.size() >= count; });
}

// Tells the black picture from captured ones; an empty picture would count as black too.
bool AllZero(const std::vector<std::uint8_t>& bytes) {
    return std::all_of(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b == 0; });
}

TEST(CaptureThreadTest, SendsTheRectangleThenExactlyOneBlackPictureAtStop) {
    auto record = std::make_shared<Record>();
    std::string adapter;
    CapScreenThread thread({{10, 20, 4, 3}, 4, 3, "veth0"}, FakeDevices(record, true, &adapter));
    thread.Start();
    ASSERT_TRUE(WaitForPictures(*record, 3));
    // The checks below need the thread to be finished when Stop returns, or the last picture might
    // not be the black one yet.
    thread.Stop();
    std::lock_guard lock(record->mutex);
    EXPECT_EQ(adapter, "veth0");
    EXPECT_EQ(record->plans, (std::vector<std::pair<int, int>>{{4, 3}}));
    EXPECT_TRUE(record->freed);
    const auto& first = record->pictures.front();
    ASSERT_EQ(first.size(), 4u * 3 * 3);
    // Pixel (1, 2) of the rectangle is desktop pixel (11, 22), read first: R 1, G 22, B 11.
    EXPECT_EQ(first[(2 * 4 + 1) * 3 + 0], 1);
    EXPECT_EQ(first[(2 * 4 + 1) * 3 + 1], 22);
    EXPECT_EQ(first[(2 * 4 + 1) * 3 + 2], 11);
    ASSERT_TRUE(AllZero(record->pictures.back()));
    // Blue is 10 to 13 in this rectangle, so no captured picture can be counted as black.
    EXPECT_EQ(std::count_if(record->pictures.begin(), record->pictures.end(), AllZero), 1);
}

TEST(CaptureThreadTest, BlackPictureCutShortIsSentAgainWhole) {
    auto record = std::make_shared<Record>();
    record->cutShortBlack = 2;  // the adapter takes the first two black pictures only in part
    CapScreenThread thread({{0, 0, 2, 2}, 2, 2, "veth0"}, FakeDevices(record, true, nullptr));
    thread.Start();
    ASSERT_TRUE(WaitForPictures(*record, 1));
    thread.Stop();
    std::lock_guard lock(record->mutex);
    // Two attempts cut short and one whole make three, since the output records a picture before
    // it reports the failure.
    EXPECT_EQ(std::count_if(record->pictures.begin(), record->pictures.end(), AllZero), 3);
    EXPECT_TRUE(AllZero(record->pictures.back()));
    EXPECT_EQ(record->cutShortBlack, 0);
}

TEST(CaptureThreadTest, ScalesToTheLedSize) {
    auto record = std::make_shared<Record>();
    CapScreenThread thread({{0, 0, 2, 2}, 4, 4, "veth0"}, FakeDevices(record, true, nullptr));
    thread.Start();
    ASSERT_TRUE(WaitForPictures(*record, 1));
    thread.Stop();
    std::lock_guard lock(record->mutex);
    EXPECT_EQ(record->plans, (std::vector<std::pair<int, int>>{{4, 4}}));
    const auto& picture = record->pictures.front();
    ASSERT_EQ(picture.size(), 4u * 4 * 3);
    EXPECT_EQ(picture[(3 * 4 + 1) * 3 + 2], 0);  // column 1 comes from source column 0
    EXPECT_EQ(picture[(3 * 4 + 2) * 3 + 2], 1);  // column 2 from source column 1
    EXPECT_EQ(picture[(3 * 4 + 2) * 3 + 1], 1);  // row 3 from source row 1
    // The black picture has the LED size too: 48 bytes, where the 2 x 2 capture would give 12.
    EXPECT_EQ(record->pictures.back().size(), 4u * 4 * 3);
}

TEST(CaptureThreadTest, FailedReadRepeatsThePreviousPicture) {
    auto record = std::make_shared<Record>();
    // Read 0 succeeds and every later one fails.
    record->failFromRead = 1;
    CapScreenThread thread({{0, 0, 2, 1}, 2, 1, "veth0"}, FakeDevices(record, true, nullptr));
    thread.Start();
    // Waiting for three before Stop makes sure that pictures 1 and 2 are repeats and not the black
    // picture.
    ASSERT_TRUE(WaitForPictures(*record, 3));
    thread.Stop();
    std::lock_guard lock(record->mutex);
    // A fresh read would carry 2 in red instead of 1, so equal bytes show that the old picture was
    // sent again.
    EXPECT_EQ(record->pictures[1], record->pictures[0]);
    EXPECT_EQ(record->pictures[2], record->pictures[0]);
}

TEST(CaptureThreadTest, NoScreenEndsTheThreadWithoutSendingAnything) {
    auto record = std::make_shared<Record>();
    CapScreenThread thread({{0, 0, 8, 8}, 8, 8, "veth0"}, FakeDevices(record, false, nullptr));
    thread.Start();
    // Stop has to return even when the thread has ended by itself or is just about to.
    thread.Stop();
    std::lock_guard lock(record->mutex);
    // Not even the black picture is sent when there was no screen to capture.
    EXPECT_TRUE(record->pictures.empty());
}

// The adapter the caller opened is the one the thread sends on; the thread opens none of its own.
// An adapter the thread cannot open itself ends it without a picture.
TEST(CaptureThreadTest, SendsOnTheOutputItWasGivenAndEndsWithoutOne) {
    auto record = std::make_shared<Record>();
    CaptureDevices devices = FakeDevices(record, true, nullptr);
    int ownOpens = 0;
    // Counts the calls and fails each time, so any picture must have gone through the output
    // handed in.
    devices.openOutput = [&ownOpens](const std::string&) -> std::unique_ptr<RowOutput> {
        ++ownOpens;
        return nullptr;
    };
    {
        CapScreenThread given({{0, 0, 2, 2}, 2, 2, "veth0"}, devices,
                              std::make_unique<RecordingOutput>(record));
        given.Start();
        ASSERT_TRUE(WaitForPictures(*record, 2));
        given.Stop();
    }
    EXPECT_EQ(ownOpens, 0);
    {
        std::lock_guard lock(record->mutex);
        EXPECT_TRUE(AllZero(record->pictures.back()));  // the black picture at stop
        // Emptied so that the final check sees only what the second thread sends.
        record->pictures.clear();
    }

    // No output is passed here, so the thread has to call the failing opener, and it does so once
    // without trying again.
    CapScreenThread unopened({{0, 0, 2, 2}, 2, 2, "veth0"}, devices);
    unopened.Start();
    unopened.Stop();
    EXPECT_EQ(ownOpens, 1);
    std::lock_guard lock(record->mutex);
    EXPECT_TRUE(record->pictures.empty());
}

}  // namespace
}  // namespace kav::fencel
