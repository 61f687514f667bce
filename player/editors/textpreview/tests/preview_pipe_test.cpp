#include "player/editors/textpreview/preview_pipe.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTemporaryDir>

#include "player/editors/textpreview/text_page_render.h"
#include "testing/pump_until.h"

namespace kav::editors::textpreview {
namespace {

TEST(PreviewPipe, ReaderTakesWholeMessagesFromAnySplit) {
    const QByteArray a(300, 'a');
    const QByteArray b(5, 'b');
    const QByteArray stream = FramePreviewMessage(a) + FramePreviewMessage(b) + FramePreviewMessage({});
    for (int piece : {1, 3, 7, 1000}) {
        SCOPED_TRACE(piece);
        PreviewMessageReader reader;
        std::vector<QByteArray> got;
        for (qsizetype at = 0; at < stream.size(); at += piece) {
            reader.Append(stream.mid(at, piece));
            while (auto message = reader.Next())
                got.push_back(*message);
        }
        EXPECT_EQ(got, (std::vector<QByteArray>{a, b, QByteArray()}));
    }
    PreviewMessageReader hostile;
    hostile.Append(QByteArray("\xFF\xFF\xFF\xFF", 4));
    EXPECT_FALSE(hostile.Next());
    EXPECT_TRUE(hostile.Broken());
}

TEST(PreviewPipe, NoServerMeansNotConnectedAndWritesDoNothing) {
    PreviewPipeClient client;
    EXPECT_FALSE(client.Connect(987654321, 50));
    EXPECT_FALSE(client.Connected());
    EXPECT_FALSE(client.Write("png"));
}

// A stand-in for the edited screen's pipe server: every write arrives as exactly one PNG.
TEST(PreviewPipe, ServerReceivesOneCompletePngPerWrite) {
    const kav::win::WindowHandle window = 0x5A17;
    QLocalServer::removeServer(PreviewPipeName(window));
    QLocalServer server;
    ASSERT_TRUE(server.listen(PreviewPipeName(window)));
    QLocalSocket* peer = nullptr;
    PreviewMessageReader reader;
    std::vector<QByteArray> received;
    QObject::connect(&server, &QLocalServer::newConnection, [&] {
        peer = server.nextPendingConnection();
        QObject::connect(peer, &QLocalSocket::readyRead, [&] {
            reader.Append(peer->readAll());
            while (auto message = reader.Next())
                received.push_back(*message);
        });
    });

    PreviewPipeClient client;
    ASSERT_TRUE(client.Connect(window));
    QImage first(64, 32, QImage::Format_ARGB32);
    first.fill(Qt::transparent);
    QImage second(96, 36, QImage::Format_ARGB32);
    second.fill(QColor(255, 0, 0, 255));
    ASSERT_TRUE(client.Write(EncodePreviewPng(first)));
    ASSERT_TRUE(client.Write(EncodePreviewPng(second)));
    ASSERT_TRUE(kav::testing::PumpUntil([&] { return received.size() >= 2; }));
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(QImage::fromData(received[0], "PNG").size(), QSize(64, 32));
    const QImage decoded = QImage::fromData(received[1], "PNG");
    EXPECT_EQ(decoded.size(), QSize(96, 36));
    EXPECT_EQ(decoded.pixelColor(10, 10), QColor(255, 0, 0, 255));
}

}  // namespace
}  // namespace kav::editors::textpreview
