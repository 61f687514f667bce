/*
 * Plays short generated tones through a real TffplayMusic and checks its flags, volumes and end
 * message. The fixture's window collects each end-of-piece message in ended_, so a test pumps the
 * message queue before it judges what arrived or stayed away. The tones need the ffmpeg
 * command-line tool to be found by the shell.
 */
#include "player/foundation/music/ffplay_music.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <chrono>
#include <cstdlib>
#include <vector>

#include "testing/pump_until.h"
#include "testing/temp_program_folder.h"

namespace kav::foundation {
namespace {

using kav::testing::PumpPending;
using kav::testing::PumpUntil;

using namespace std::chrono_literals;

// A short sine tone made by the ffmpeg command-line tool.
std::filesystem::path MakeTone(const kav::testing::TempDir& dir, double seconds) {
    auto file = dir / "tone.wav";
    std::string command =
        "ffmpeg -loglevel error -y -f lavfi -i sine=frequency=440:duration=" + std::to_string(seconds) + " " +
        file.string();
    EXPECT_EQ(std::system(command.c_str()), 0);
    return file;
}

class MusicTest : public ::testing::Test {
  protected:
    MusicTest() {
        window_.Bind(kMsgMusicPieceEnded, [this](win::WParam w, win::LParam l) {
            ended_.push_back({w, l});
            return win::LResult{0};
        });
    }
    kav::testing::TempDir dir_;
    win::MessageWindow window_;
    std::vector<std::pair<win::WParam, win::LParam>> ended_;
};

TEST_F(MusicTest, ToneEndsAndReportsOnceWithTheStyleValue) {
    auto file = MakeTone(dir_, 1.0);
    TffplayMusic music(3, window_.handle());
    music.SetMusicfilename(file.string());
    ASSERT_TRUE(music.musicplay());
    EXPECT_TRUE(music.playing());
    // Durations are in microseconds: the 1.0 s tone gives 1000000, with 5 % allowed for what the
    // container reports.
    EXPECT_NEAR(music.duration(), 1000000, 50000);
    ASSERT_TRUE(PumpUntil([&] { return !ended_.empty(); }));
    PumpPending(200ms);  // nothing more may arrive
    ASSERT_EQ(ended_.size(), 1u);
    // The first value is the style 3 given to the constructor.
    EXPECT_EQ(ended_[0].first, 3u);
    EXPECT_EQ(ended_[0].second, 0);
    EXPECT_TRUE(music.stopped());
    EXPECT_FALSE(music.playing());
}

TEST_F(MusicTest, VolumeReachesThePlayerOnlyWhilePlaying) {
    auto file = MakeTone(dir_, 2.0);
    TffplayMusic music(0, window_.handle());
    music.SetVloumn(30);
    EXPECT_EQ(music.Vloumn(), 30);
    EXPECT_EQ(music.playerVolume(), 128) << "a volume set while nothing plays is only stored";
    PlayBackgroundMusic(&music, file.string(), 50);
    // 50 * 128 / 100 = 64, so the wrapper's volume has to reach the player by the time the call
    // returns.
    EXPECT_EQ(music.playerVolume(), 64);
    music.SetVloumn(100);
    EXPECT_EQ(music.playerVolume(), 128);
    music.SetVloumn(1);
    // 1 * 128 / 100 is 1.28, which integer division cuts to 1.
    EXPECT_EQ(music.playerVolume(), 1);
    PauseBackgroundMusic(&music);
    EXPECT_TRUE(music.paused());
    ResumeBackgroundMusic(&music);
    EXPECT_FALSE(music.paused());
    StopBackgroundMusic(&music);
    EXPECT_TRUE(music.stopped());
    EXPECT_TRUE(music.Musicfilename().empty());
    PumpPending(100ms);
    EXPECT_TRUE(ended_.empty()) << "a stopped piece does not report its end";
}

TEST_F(MusicTest, UnopenableFileEndsWithoutPlaying) {
    kav::testing::WriteFileText(dir_ / "broken.mp3", "not audio at all");
    TffplayMusic music(1, window_.handle());
    // One object takes both files in turn: an undecodable file and a missing one must fail alike,
    // and the first failure must leave the object ready for another attempt.
    for (auto file : {dir_ / "broken.mp3", dir_ / "missing.mp3"}) {
        music.SetMusicfilename(file.string());
        EXPECT_FALSE(music.musicplay());
        EXPECT_FALSE(music.playing());
        EXPECT_TRUE(music.stopped());
    }
    PumpPending(50ms);
    EXPECT_TRUE(ended_.empty());
}

}  // namespace
}  // namespace kav::foundation
