/*
 * Checks what the media reader reports for small clips, refused sources and loopback servers
 * against known values. The ffmpeg command-line tool builds the clips on demand in a temporary
 * folder that lasts for one suite, and a table pairs each clip with the record expected from each
 * of the two file routines. Many records start out filled with stale marks, so a field that was
 * not overwritten, or was changed by a failed open, shows up. Time-outs run on a manual clock, and
 * the socket tests act as the server themselves.
 */
#include "player/foundation/media/media_info.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QStringList>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <future>
#include <map>
#include <memory>
#include <string>

#include "testing/temp_program_folder.h"

namespace kav::foundation {
namespace {

// Tiny clips made with the ffmpeg command line when a test first asks for them (each test may run
// in a process of its own, so only the clips it uses are made).
class MediaClips : public ::testing::Test {
  protected:
    // The folder lasts for one suite, so a clip made by one test serves later ones in the same
    // process. MediaInfoTest inherits both hooks and gets a folder of its own, because suites run
    // one after the other.
    static void SetUpTestSuite() { dir_ = std::make_unique<kav::testing::TempDir>(); }
    static void TearDownTestSuite() { dir_.reset(); }

    // The path of clip `name`, made first when it is not there yet.
    static std::string File(const std::string& name) {
        // An existing file is taken as finished. When Make fails, the test is marked as failed but
        // the path is still returned.
        const auto path = *dir_ / name;
        if (!std::filesystem::exists(path)) Make(name);
        return path.string();
    }

    // Gives the arguments between the common options and the output path, both of which Make adds.
    // The two shared sources differ in size and rate, so a result tells which one it came from:
    // red is 32x16 at 12.5 frames per second, the test pattern 64x48 at 25.
    static QStringList Recipe(const std::string& name) {
        const QStringList red = {"-f", "lavfi", "-i", "color=c=red:size=32x16:rate=25/2"};
        const QStringList test = {"-f", "lavfi", "-i", "testsrc=size=64x48:rate=25"};
        if (name == "ntsc.mp4")
            return {"-f",   "lavfi", "-i",   "testsrc=size=64x48:rate=30000/1001",
                    "-f",   "lavfi", "-i",   "sine=frequency=440:duration=0.4",
                    "-t",   "0.4",   "-c:v", "mpeg4",
                    "-c:a", "aac"};
        if (name == "half.mp4") return red + QStringList{"-t", "1", "-c:v", "mpeg4"};
        if (name == "audio.m4a")
            return {"-f", "lavfi", "-i", "sine=frequency=440:duration=0.4", "-c:a", "aac"};
        // Both video streams are mapped explicitly, because ffmpeg would otherwise pick just one
        // of them. Their order in the file decides which is first and which is last.
        if (name == "two.mp4")
            return test + QStringList{"-f",   "lavfi", "-i",   "color=c=blue:size=32x16:rate=10",
                                      "-map", "0:v",   "-map", "1:v",
                                      "-t",   "0.4",   "-c:v", "mpeg4"};
        // The m4v format writes the bare MPEG-4 stream without a container, so no header states a
        // duration.
        if (name == "raw.m4v") return test + QStringList{"-t", "0.4", "-c:v", "mpeg4", "-f", "m4v"};
        if (name == "fast.mp4")
            return {"-f", "lavfi", "-i", "testsrc=size=64x48:rate=120", "-t", "0.1", "-c:v", "mpeg4"};
        if (name == "plain.mp4") return test + QStringList{"-t", "0.2", "-c:v", "mpeg4"};
        // Asking for plain.mp4 through File makes that clip first. The stream is copied, not
        // encoded again, so the rotation tag is the difference that matters between the two.
        if (name == "rotated.mp4")
            return {"-i",       QString::fromStdString(File("plain.mp4")), "-c", "copy", "-metadata:s:v:0",
                    "rotate=90"};
        ADD_FAILURE() << "no recipe for " << name;
        return {};
    }

    // The ASSERT macros return without a value, so this function has to stay void. With the log
    // level at error, the text shown on failure holds just ffmpeg's own error messages.
    static void Make(const std::string& name) {
        QStringList arguments = QStringList{"-y", "-loglevel", "error"} + Recipe(name);
        arguments << QString::fromStdString((*dir_ / name).string());
        QProcess ffmpeg;
        ffmpeg.start("/usr/bin/ffmpeg", arguments);
        // Waits up to 60 seconds; the result is also false when the program could not be started.
        ASSERT_TRUE(ffmpeg.waitForFinished(60000)) << name;
        ASSERT_EQ(ffmpeg.exitCode(), 0) << name << ": " << ffmpeg.readAllStandardError().toStdString();
    }

    static int64_t SizeOf(const std::string& name) {
        return static_cast<int64_t>(std::filesystem::file_size(File(name)));
    }

    static inline std::unique_ptr<kav::testing::TempDir> dir_;
};

// Marks fields that the routines must overwrite or leave alone.
Out_mediaInfo Stale() {
    // The values follow the field order of Out_mediaInfo, so a field added or moved there must be
    // matched here. No clip yields -7, and hasAudio is true because false is its default.
    return Out_mediaInfo{-7, -7, -7, -7, -7, -7, -7, true, -7};
}

// Bit rates and durations depend on the encoder and container, so they are described by flags,
// while size, rate and rotation are compared exactly. The table fills this by position, so the
// order of the fields matters.
struct Expect {
    int32_t width, height;
    int64_t frameRate;
    bool hasAudio;
    bool durationKnown;
    bool videoBitRate, audioBitRate;  // whether each is above 0
    double rotation;                  // only from the first-frame routine
};

struct ClipCase {
    const char* clip;
    Expect info;        // GetMediaFileInfo
    Expect firstFrame;  // GetVideoInfoAndFirstFrame
    QSize picture;      // of the first frame; empty when there is none
};

// GoogleTest finds this by argument-dependent lookup and prints the clip's name instead of the raw
// bytes of the case.
void PrintTo(const ClipCase& c, std::ostream* out) {
    *out << c.clip;
}

// Compares one record with its expectation. `unknownDuration` is a parameter because the two
// routines report a missing duration differently: -1 from GetMediaFileInfo, 0 from
// GetVideoInfoAndFirstFrame.
void Check(const Out_mediaInfo& info, const Expect& e, int64_t fileSize, int64_t unknownDuration,
           const std::string& what) {
    EXPECT_EQ(info.width, e.width) << what;
    EXPECT_EQ(info.height, e.height) << what;
    EXPECT_EQ(info.frameRate, e.frameRate) << what;
    EXPECT_EQ(info.hasAudio, e.hasAudio) << what;
    // The clips last from 0.1 to 1 second, that is 100000 to 1000000 microseconds; the wider
    // bounds leave room for rounding by the container while still catching a wrong unit.
    if (e.durationKnown) {
        EXPECT_GT(info.duration, 50000) << what;
        EXPECT_LT(info.duration, 1500000) << what;
    } else {
        EXPECT_EQ(info.duration, unknownDuration) << what;
    }
    EXPECT_EQ(info.videoBitRate > 0, e.videoBitRate) << what;
    EXPECT_EQ(info.audioBitRate > 0, e.audioBitRate) << what;
    // The size comes with a trusted video stream only.
    EXPECT_EQ(info.fileSize, e.width > 0 ? fileSize : 0) << what;
    EXPECT_EQ(info.rotation, e.rotation) << what;
}

// MediaClips already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class MediaInfoTest : public MediaClips, public ::testing::WithParamInterface<ClipCase> {};

TEST_P(MediaInfoTest, MediaFileInfoMatchesTheClip) {
    const ClipCase& c = GetParam();
    Out_mediaInfo info = Stale();
    ASSERT_TRUE(GetMediaFileInfo(File(c.clip), info));
    Check(info, c.info, SizeOf(c.clip), -1, std::string(c.clip) + " info");
}

// The requested 200x100 applies only to the error picture. Real frames keep their own size, so a
// failed conversion would show up as a wrong size here.
TEST_P(MediaInfoTest, FirstFrameMatchesTheClip) {
    const ClipCase& c = GetParam();
    Out_mediaInfo info = Stale();
    const QImage frame = GetVideoInfoAndFirstFrame(File(c.clip), 200, 100, info);
    Check(info, c.firstFrame, SizeOf(c.clip), 0, std::string(c.clip) + " first frame");
    // The audio clip's default QSize counts as empty, so a null image is expected for it.
    EXPECT_EQ(frame.isNull(), c.picture.isEmpty());
    if (!c.picture.isEmpty()) {
        EXPECT_EQ(frame.size(), c.picture);
    }
}

// Each case lists the clip, the GetMediaFileInfo record, the first-frame record and the picture
// size. For rotated.mp4 only the first-frame record has 90 degrees, and its picture stays 64x48,
// so the frame is not turned.
INSTANTIATE_TEST_SUITE_P(
    Clips, MediaInfoTest,
    ::testing::Values(
        // 29.97 frames per second reports 30; audio sets its bit rate.
        ClipCase{"ntsc.mp4",
                 {64, 48, 30, true, true, true, true, 0},
                 {64, 48, 30, true, true, true, true, 0},
                 {64, 48}},
        // 12.5 rounds to the even 12.
        ClipCase{"half.mp4",
                 {32, 16, 12, false, true, true, false, 0},
                 {32, 16, 12, false, true, true, false, 0},
                 {32, 16}},
        // Audio only: no size, no picture.
        ClipCase{
            "audio.m4a", {0, 0, 0, true, true, false, true, 0}, {0, 0, 0, true, true, false, true, 0}, {}},
        // Two video streams: the last one for the information (its 940 bit/s truncate to 0 kbit/s),
        // the first one for the frame.
        ClipCase{"two.mp4",
                 {32, 16, 10, false, true, false, false, 0},
                 {64, 48, 25, false, true, true, false, 0},
                 {64, 48}},
        // A raw elementary stream has no known duration.
        ClipCase{"raw.m4v",
                 {64, 48, 25, false, false, false, false, 0},
                 {64, 48, 25, false, false, false, false, 0},
                 {64, 48}},
        // 100 frames per second or more: the rate only, though the frame still decodes.
        ClipCase{"fast.mp4",
                 {0, 0, 120, false, true, false, false, 0},
                 {0, 0, 120, false, true, false, false, 0},
                 {64, 48}},
        ClipCase{"rotated.mp4",
                 {64, 48, 25, false, true, true, false, 0},
                 {64, 48, 25, false, true, true, false, 90},
                 {64, 48}}),
    [](const auto& info) {
        // Test names may not contain a dot, so "ntsc.mp4" becomes "ntsc_mp4". The results must
        // stay unique within the table.
        std::string name = info.param.clip;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

// Checks the pixels, not only the size: swapped red and blue channels would fail here. The limits
// are loose because the lossy encoding and colour conversion shift pure red a little.
TEST_F(MediaClips, FirstFrameHoldsThePicture) {
    Out_mediaInfo info;
    const QImage frame = GetVideoInfoAndFirstFrame(File("half.mp4"), 10, 10, info);
    ASSERT_EQ(frame.size(), QSize(32, 16));
    const QRgb middle = frame.pixel(16, 8);
    EXPECT_GT(qRed(middle), 200);
    EXPECT_LT(qGreen(middle), 60);
    EXPECT_LT(qBlue(middle), 60);
}

// One source fails because it does not exist, the other because its content is no known format.
// The same record passes through both routines and must still hold its marks after each.
TEST_F(MediaClips, SourcesThatDoNotOpenLeaveTheRecordUntouched) {
    kav::testing::WriteFileText(*dir_ / "junk.mp4", "definitely not a media file");
    for (const std::string& source : {(*dir_ / "missing.mp4").string(), (*dir_ / "junk.mp4").string()}) {
        Out_mediaInfo info = Stale();
        EXPECT_FALSE(GetMediaFileInfo(source, info)) << source;
        EXPECT_EQ(info, Stale()) << source;
        EXPECT_TRUE(GetVideoInfoAndFirstFrame(source, 10, 10, info).isNull()) << source;
        EXPECT_EQ(info, Stale()) << source;
    }
}

TEST(MediaFrameRate, RoundsHalvesToEven) {
    struct Case {
        int num, den;
        int64_t fps;
    };
    // 12.5 goes down to 12 and 13.5 up to 14, which neither truncation nor rounding halves up
    // would give for both; 99.5 becomes 100.
    const Case cases[] = {{30000, 1001, 30}, {25, 2, 12}, {27, 2, 14}, {24000, 1001, 24},
                          {50, 1, 50},       {1, 0, 0},   {0, 1, 0},   {199, 2, 100}};
    for (const Case& c : cases)
        EXPECT_EQ(RoundFrameRate(c.num, c.den), c.fps) << c.num << "/" << c.den;
}

TEST(MediaReadDeadline, ExpiresAfterTheTimeOutOnTheInjectedClock) {
    win::ManualClock clock;
    ReadDeadline deadline(clock, kMediaReadTimeout);
    EXPECT_FALSE(deadline.Expired());
    // 119999 ms is one short of the limit. The next millisecond makes the clock equal to the
    // deadline, which already counts as expired.
    clock.Advance(std::chrono::milliseconds(119999));
    EXPECT_FALSE(deadline.Expired());
    clock.Advance(std::chrono::milliseconds(1));
    EXPECT_TRUE(deadline.Expired());
}

// An address that accepts the connection and never answers: the open gives up once the injected
// clock passes two minutes, not before.
TEST(MediaReadDeadline, SilentServerIsGivenUpWhenTheClockPassesTheTimeOut) {
    const int server = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(server, 0);
    // The port stays 0, so bind takes a free one; getsockname then reads back which it was, for
    // the address.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(server, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    ASSERT_EQ(::listen(server, 1), 0);
    socklen_t length = sizeof(address);
    ASSERT_EQ(::getsockname(server, reinterpret_cast<sockaddr*>(&address), &length), 0);
    const std::string url = "tcp://127.0.0.1:" + std::to_string(ntohs(address.sin_port));

    win::ManualClock clock;
    Out_mediaInfo info = Stale();
    // The open blocks, so it runs on its own thread while this one plays the server and moves the
    // clock.
    auto opened = std::async(std::launch::async, [&] { return GetMediaFileInfo(url, info, clock); });
    // The open has set its deadline once it is connected.
    const int connection = ::accept(server, nullptr, nullptr);
    ASSERT_GE(connection, 0);
    // These 300 ms are real time. The manual clock stands still meanwhile, so the open must still
    // be waiting.
    EXPECT_EQ(opened.wait_for(std::chrono::milliseconds(300)), std::future_status::timeout);
    // Advancing by exactly the time-out is enough, as the clock had not moved when the deadline
    // was set.
    clock.Advance(kMediaReadTimeout);
    EXPECT_FALSE(opened.get());
    EXPECT_EQ(info, Stale());
    ::close(connection);
    ::close(server);
}

}  // namespace
}  // namespace kav::foundation

namespace kav::foundation {
namespace {

// A stream address opens nothing local: a clip that opens as a file is refused as a path, as a
// "file:" address and inside "concat:".
TEST_F(MediaClips, StreamInfoOpensNoLocalData) {
    const std::string clip = File("plain.mp4");
    Out_mediaInfo info;
    // Shows that the clip itself is readable, so the refusals below come from the kind of address.
    ASSERT_TRUE(GetMediaFileInfo(clip, info));
    for (const std::string& address : {clip, "file:" + clip, "concat:" + clip + "|" + clip}) {
        Out_mediaInfo stream = Stale();
        EXPECT_FALSE(GetStreamMediaInfo(address, stream)) << address;
        EXPECT_EQ(stream, Stale()) << address;
    }
}

// The same clip served over HTTP on loopback opens as a stream.
TEST_F(MediaClips, StreamInfoOpensAnHttpAddress) {
    // The raw stream can be read from front to back, which suits a server that answers one
    // connection with the whole body and no seeking.
    const std::string body = kav::testing::ReadFileText(File("raw.m4v"));
    ASSERT_FALSE(body.empty());
    const int server = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(server, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(server, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    ASSERT_EQ(::listen(server, 1), 0);
    socklen_t length = sizeof(address);
    ASSERT_EQ(::getsockname(server, reinterpret_cast<sockaddr*>(&address), &length), 0);
    const std::string url = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/raw.m4v";
    // Serves a single request without looking at its content. The body is captured by reference,
    // so the thread must finish before the test returns.
    auto served = std::async(std::launch::async, [&] {
        const int connection = ::accept(server, nullptr, nullptr);
        if (connection < 0) return;
        char request[4096];
        (void)::read(connection, request, sizeof request);
        const std::string reply =
            "HTTP/1.0 200 OK\r\nContent-Type: video/mp4\r\nContent-Length: " + std::to_string(body.size()) +
            "\r\n\r\n" + body;
        (void)::write(connection, reply.data(), reply.size());
        ::close(connection);
    });
    Out_mediaInfo info;
    EXPECT_TRUE(GetStreamMediaInfo(url, info));
    EXPECT_EQ(info.width, 64);
    // Waits for the server thread before the listening socket that it uses is closed.
    served.get();
    ::close(server);
}

}  // namespace
}  // namespace kav::foundation
