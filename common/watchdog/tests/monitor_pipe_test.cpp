/*
 * Runs the pipe client and server against each other over real sockets in one process and one
 * thread. Neither side gets its events unless the test pumps the Qt event loop, so a test acts,
 * pumps until the expected effect shows, then compares. Where something must not happen, or not
 * happen twice, PumpPending() first lets waiting events through. The tests cover order and
 * content, logging, reconnecting, the size limit, client numbers and where the socket file lives.
 */
#include <gtest/gtest.h>
#include <spdlog/logger.h>
#include <spdlog/sinks/ostream_sink.h>
#include <unistd.h>

#include <QLocalServer>
#include <QLocalSocket>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "common/watchdog/monitor_frame.h"
#include "common/watchdog/monitor_pipe_client.h"
#include "common/watchdog/monitor_pipe_server.h"
#include "common/watchdog/monitor_services.h"
#include "testing/pump_until.h"
#include "testing/temp_program_folder.h"

namespace kav::common {
namespace {

using kav::testing::PumpPending;
using kav::testing::PumpUntil;

// A fake watchdog listening in a temporary folder, and a logger whose lines the test reads.
class PipeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A full path, so the socket lies in the test's own folder and not in the user's private
        // one.
        name_ = (dir_ / "kavrinova:4711").string();
        ASSERT_TRUE(server_.Listen(name_));
        server_.SetMessageHandler(
            [this](std::span<const uint8_t> m) { received_.push_back(DecodeMonitorText(m)); });
        log_ = std::make_shared<spdlog::logger>("pipe-test",
                                                std::make_shared<spdlog::sinks::ostream_sink_mt>(lines_));
        // Only the message text is logged, so the tests can compare whole lines.
        log_->set_pattern("%v");
        client_.SetPipeName(name_);
    }

    // Declared first and so destroyed last: the folder outlasts the server and client that use the
    // socket in it.
    kav::testing::TempDir dir_;
    std::string name_;
    MonitorPipeServer server_;
    MonitorPipeClient client_;
    std::vector<std::string> received_;
    std::ostringstream lines_;
    std::shared_ptr<spdlog::logger> log_;
};

TEST_F(PipeTest, TextsWrittenBackToBackArriveIntactAndInOrder) {
    // The empty text at the end must arrive as a message too, and the non-ASCII one must survive
    // the conversion both ways.
    const std::vector<std::string> texts = {"3,2", "0,-1,01:00:00", "1,-1", "2,0,1,Bühne \xE5\xB1\x8F", ""};
    for (const auto& t : texts)
        EXPECT_TRUE(SendMonitorMessage(client_, t, *log_)) << t;  // the first write connects
    ASSERT_TRUE(PumpUntil([&] { return received_.size() >= texts.size(); }));
    // The wait ends as soon as enough messages are there; this lets a surplus one arrive, which
    // the comparison would then show.
    PumpPending();
    EXPECT_EQ(received_, texts);
    EXPECT_NE(lines_.str().find("Write 3,2 ok\n"), std::string::npos) << lines_.str();
}

TEST_F(PipeTest, ConnectLogsAndServerMessagesReachTheClient) {
    std::vector<std::string> got;
    client_.SetMessageHandler([&](std::span<const uint8_t> m) { got.push_back(DecodeMonitorText(m)); });
    EXPECT_TRUE(ConnectMonitorPipe(client_, *log_));
    EXPECT_EQ(lines_.str(), "Monitor connected\n");
    // Connect() can succeed before the server has taken the connection in, and until then a server
    // write finds no client.
    ASSERT_TRUE(PumpUntil([&] { return server_.ClientCount() == 1; }));
    EXPECT_TRUE(server_.WriteText("4"));
    // The trailing space must arrive too: texts are not trimmed on the way.
    EXPECT_TRUE(server_.WriteText("4 "));
    ASSERT_TRUE(PumpUntil([&] { return got.size() >= 2; }));
    EXPECT_EQ(got, (std::vector<std::string>{"4", "4 "}));
    EXPECT_TRUE(SendMonitorAck(client_, *log_));
    ASSERT_TRUE(PumpUntil([&] { return !received_.empty(); }));
    EXPECT_EQ(received_, std::vector<std::string>{"4"});
}

TEST_F(PipeTest, NoServerFailsAndLogsEachTime) {
    server_.Close();
    EXPECT_FALSE(ConnectMonitorPipe(client_, *log_));
    EXPECT_FALSE(SendMonitorMessage(client_, "3,1", *log_));
    EXPECT_FALSE(SendMonitorAck(client_, *log_));
    // Each call tries to connect anew and logs one line; the two sends log only their own failure,
    // not the connect's.
    EXPECT_EQ(lines_.str(), "Monitor connect failed\nWrite 3,1 failed\nWrite ack failed\n");
    EXPECT_FALSE(client_.IsConnected());
}

TEST_F(PipeTest, ServerGoingAwayRaisesDisconnectAndTheNextWriteReconnects) {
    int disconnects = 0;
    client_.SetDisconnectHandler([&] { ++disconnects; });
    ASSERT_TRUE(client_.Connect(kMonitorConnectTimeout));
    ASSERT_TRUE(PumpUntil([&] { return server_.ClientCount() == 1; }));
    server_.Close();
    EXPECT_FALSE(client_.WriteText("3,1")) << "a write into a closed pipe is not reported as done";
    // The write alone does not settle the count: the disconnect handler may need the event loop to
    // run.
    ASSERT_TRUE(PumpUntil([&] { return disconnects == 1; }));
    EXPECT_FALSE(client_.IsConnected());

    // Close() leaves the server's handlers in place, so received_ fills again after the new
    // Listen().
    ASSERT_TRUE(server_.Listen(name_));
    EXPECT_TRUE(SendMonitorMessage(client_, "1,0", *log_));
    ASSERT_TRUE(PumpUntil([&] { return !received_.empty(); }));
    EXPECT_EQ(received_, std::vector<std::string>{"1,0"});

    client_.Disconnect();  // our own disconnect is not reported
    PumpPending();
    EXPECT_EQ(disconnects, 1);
}

TEST_F(PipeTest, LargestFrameArrivesAndAnOversizedOneEndsTheConnection) {
    int disconnects = 0;
    std::vector<std::string> got;
    client_.SetDisconnectHandler([&] { ++disconnects; });
    client_.SetMessageHandler([&](std::span<const uint8_t> m) { got.push_back(DecodeMonitorText(m)); });
    ASSERT_TRUE(client_.Connect(kMonitorConnectTimeout));
    ASSERT_TRUE(PumpUntil([&] { return server_.ClientCount() == 1; }));
    std::vector<uint8_t> largest(kMaxMonitorMessageBytes, 0x00);
    // Sets the low byte of each two-byte unit and leaves the high byte 0, which is 'A' in
    // UTF-16LE; the decoded text has half as many characters as the frame has bytes.
    for (size_t i = 0; i < largest.size(); i += 2)
        largest[i] = 'A';
    EXPECT_TRUE(server_.Write(largest));
    ASSERT_TRUE(PumpUntil([&] { return got.size() == 1; }));
    EXPECT_EQ(got[0], std::string(kMaxMonitorMessageBytes / 2, 'A'));
    EXPECT_EQ(disconnects, 0);

    // A raw peer announcing a frame beyond the limit.
    server_.Close();
    // The client must notice the close first, since Connect() on a connection it still holds as
    // open returns true without making a new one.
    ASSERT_TRUE(PumpUntil([&] { return disconnects == 1; }));
    QLocalServer raw;
    ASSERT_TRUE(raw.listen(QString::fromStdString(name_)));
    ASSERT_TRUE(client_.Connect(kMonitorConnectTimeout));
    ASSERT_TRUE(raw.waitForNewConnection(5000));
    QLocalSocket* peer = raw.nextPendingConnection();
    // The first four bytes are the little-endian length 0x7fffffff, or 2147483647; the two after
    // them form one character that must not be delivered.
    const char header[] = {'\xff', '\xff', '\xff', '\x7f', 'x', 0};
    peer->write(header, sizeof(header));
    peer->flush();
    ASSERT_TRUE(PumpUntil([&] { return disconnects == 2; }));
    EXPECT_FALSE(client_.IsConnected());
    // Still only the largest message from before.
    EXPECT_EQ(got.size(), 1u);
}

TEST_F(PipeTest, ServerNamesItsClientsAndWritesToOneOfThem) {
    std::vector<std::pair<int, pid_t>> connects;
    std::vector<int> disconnects;
    server_.SetConnectHandler([&](int client, pid_t peer) { connects.emplace_back(client, peer); });
    server_.SetDisconnectHandler([&](int client) { disconnects.push_back(client); });
    MonitorPipeClient second;
    second.SetPipeName(name_);
    std::vector<std::string> firstGot;
    std::vector<std::string> secondGot;
    client_.SetMessageHandler([&](std::span<const uint8_t> m) { firstGot.push_back(DecodeMonitorText(m)); });
    second.SetMessageHandler([&](std::span<const uint8_t> m) { secondGot.push_back(DecodeMonitorText(m)); });

    ASSERT_TRUE(client_.Connect(kMonitorConnectTimeout));
    ASSERT_TRUE(second.Connect(kMonitorConnectTimeout));
    ASSERT_TRUE(PumpUntil([&] { return connects.size() == 2; }));
    // Numbers follow the order of acceptance, and both peers are this very process, so the kernel
    // gives the same id twice.
    EXPECT_EQ(connects, (std::vector<std::pair<int, pid_t>>{{1, getpid()}, {2, getpid()}}));

    EXPECT_TRUE(server_.WriteTextTo(2, "4"));
    ASSERT_TRUE(PumpUntil([&] { return !secondGot.empty(); }));
    // Gives a message sent to the wrong client time to show up before firstGot is checked.
    PumpPending();
    EXPECT_TRUE(firstGot.empty());
    // No client has been given number 3, so the write fails without touching the other two.
    EXPECT_FALSE(server_.WriteTextTo(3, "4"));

    second.Disconnect();
    ASSERT_TRUE(PumpUntil([&] { return !disconnects.empty(); }));
    EXPECT_EQ(disconnects, std::vector<int>{2});
    // A number stays dead once its client has gone; the write does not fall to the client that
    // remains.
    EXPECT_FALSE(server_.WriteTextTo(2, "4"));
    server_.Close();  // our own close reports nothing
    PumpPending();
    EXPECT_EQ(disconnects, std::vector<int>{2});
}

TEST(PipeServer, SocketFileIsPrivateToTheUser) {
    kav::testing::TempDir dir;
    MonitorPipeServer server;
    ASSERT_TRUE(server.Listen((dir / "kavrinova:1").string()));
    using std::filesystem::perms;
    const perms mode = std::filesystem::status(server.FullServerName()).permissions();
    // Masks out the owner's bits, so one comparison covers read, write and execute for group and
    // others.
    EXPECT_EQ(mode & (perms::group_all | perms::others_all), perms::none);
    EXPECT_NE(mode & perms::owner_read, perms::none);
}

// The name the watchdog is started with is the same for everyone ("<program>:<handle>"). Another user
// who listens under it in the shared temporary folder first no longer keeps the watchdog from
// listening, nor gets the player's connection.
TEST(PipeServer, ABareNameListensInTheUsersPrivateFolder) {
    kav::testing::TempDir dir;
    std::filesystem::create_directories(dir / "runtime");
    // Owner-only, as a user's runtime folder has to be.
    std::filesystem::permissions(dir / "runtime", std::filesystem::perms::owner_all);
    // Copied before setenv, which may invalidate the pointer getenv returned; empty means there is
    // nothing to put back.
    const std::string oldRuntime = std::getenv("XDG_RUNTIME_DIR") ? std::getenv("XDG_RUNTIME_DIR") : "";
    ::setenv("XDG_RUNTIME_DIR", (dir / "runtime").c_str(), 1);
    // The process id keeps test runs at the same time from sharing a name in the temporary folder.
    const std::string name = "kavrinova:" + std::to_string(::getpid());
    QLocalServer squatter;
    // Clears a socket file left by an earlier run, which would make listen() fail.
    QLocalServer::removeServer(QString::fromStdString(name));
    ASSERT_TRUE(squatter.listen(QString::fromStdString(name)));  // in the shared temporary folder
    MonitorPipeServer server;
    ASSERT_TRUE(server.Listen(name));
    // Server and client are both given the bare name, so each must resolve it to this same path to
    // meet.
    EXPECT_EQ(server.FullServerName(), (dir / "runtime" / name).string());
    MonitorPipeClient client;
    client.SetPipeName(name);
    ASSERT_TRUE(client.Connect(std::chrono::milliseconds(2000)));
    EXPECT_TRUE(PumpUntil([&] { return server.ClientCount() == 1; }));
    PumpPending();
    // Checked after pumping, so a connection that had gone to the shared folder would be waiting
    // here.
    EXPECT_FALSE(squatter.hasPendingConnections());
    client.Disconnect();
    server.Close();
    // The environment belongs to the whole process, so later tests would otherwise see a folder
    // that is gone.
    if (oldRuntime.empty())
        ::unsetenv("XDG_RUNTIME_DIR");
    else
        ::setenv("XDG_RUNTIME_DIR", oldRuntime.c_str(), 1);
}

}  // namespace
}  // namespace kav::common
