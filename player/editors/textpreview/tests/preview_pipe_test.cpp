/*
 * Checks the client end of the preview pipe, first with no server listening and then against the
 * real server class in the same process, comparing the decoded pictures with those sent.
 */
#include "player/editors/textpreview/preview_pipe.h"

#include <gtest/gtest.h>

#include <QImage>

#include "player/editors/textpreview/text_page_render.h"
#include "player/render/canvas/preview_pipe.h"
#include "testing/pump_until.h"

namespace kav::editors::textpreview {
namespace {

TEST(PreviewPipe, NoServerMeansNotConnectedAndWritesDoNothing) {
    PreviewPipeClient client;
    // A handle with no server behind it; the short wait keeps the test quick.
    EXPECT_FALSE(client.Connect(987654321, 50));
    EXPECT_FALSE(client.Connected());
    EXPECT_FALSE(client.Write("png"));
}

// The edited screen's pipe takes every write as exactly one PNG.
TEST(PreviewPipe, TheScreensPipeReceivesOneCompletePngPerWrite) {
    const kav::win::WindowHandle window = 0x5A17;
    std::vector<QByteArray> received;
    kav::render::canvas::PreviewPipe server(kav::render::canvas::PreviewPipeName(window),
                                            [&](const QByteArray& png) { received.push_back(png); });
    ASSERT_TRUE(server.Listening());

    PreviewPipeClient client;
    ASSERT_TRUE(client.Connect(window));
    // The two pictures differ in size, so a merged, split or reordered message would show up in
    // the checks below.
    QImage first(64, 32, QImage::Format_ARGB32);
    first.fill(Qt::transparent);
    QImage second(96, 36, QImage::Format_ARGB32);
    second.fill(QColor(255, 0, 0, 255));
    ASSERT_TRUE(client.Write(EncodePreviewPng(first)));
    ASSERT_TRUE(client.Write(EncodePreviewPng(second)));
    // Delivery needs the event loop to run, so the test pumps until both pictures have arrived.
    ASSERT_TRUE(kav::testing::PumpUntil([&] { return received.size() >= 2; }));
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(QImage::fromData(received[0], "PNG").size(), QSize(64, 32));
    const QImage decoded = QImage::fromData(received[1], "PNG");
    EXPECT_EQ(decoded.size(), QSize(96, 36));
    EXPECT_EQ(decoded.pixelColor(10, 10), QColor(255, 0, 0, 255));
}

}  // namespace
}  // namespace kav::editors::textpreview
