// The page store keeps a few pages decoded, decodes the others when asked, decodes the page after
// the one last shown ahead of time, and never drops the pages made as pictures.
#include <gtest/gtest.h>

#include <string>

#include "platform/d3d/software_device.h"
#include "player/layers/sequence/page_store.h"

namespace kav::layers {
namespace {

// Decodes an "encoded page" (its number as text) into a 1 x 1 texture and counts the decodes.
struct CountingDecode {
    std::shared_ptr<kav::d3d::SoftwareDevice> device =
        kav::d3d::SoftwareDevice::Create({1, 1, kav::d3d::Format::X8R8G8B8, nullptr});
    int decodes = 0;
    PageStore::Decode Fn() {
        return [this](const QByteArray& encoded) -> TexturePtr {
            ++decodes;
            if (encoded == "bad") return nullptr;
            TexturePtr texture;
            device->CreateTexture(1, 1, 0, kav::d3d::Format::A8R8G8B8, kav::d3d::Pool::Default, texture);
            texture->surface().Row(0)[0] = static_cast<uint32_t>(encoded.toUInt());
            return texture;
        };
    }
};

uint32_t Pixel(const TexturePtr& t) {
    return t ? t->surface().Row(0)[0] : 0xDEADu;
}

// Pages whose encoded pictures are 100, 101, ...
void Fill(PageStore& store, size_t count) {
    store.Reset(count);
    for (size_t i = 0; i < count; ++i)
        store.SetEncoded(i, QByteArray::number(static_cast<qulonglong>(100 + i)));
}

TEST(PageStore, KeepsAFewPagesDecodedAndDecodesTheOthersWhenAsked) {
    CountingDecode decode;
    PageStore store(3);
    Fill(store, 10);
    EXPECT_EQ(store.DecodedCount(), 0u);  // nothing decoded while loading
    for (int round = 0; round < 2; ++round) {
        for (size_t i = 0; i < 10; ++i) {
            EXPECT_EQ(Pixel(store.Page(i, decode.Fn())), 100 + i);
            EXPECT_LE(store.DecodedCount(), 3u);
        }
    }
    EXPECT_EQ(decode.decodes, 20);
    // A page asked again while kept is not decoded again, and is the same texture.
    const TexturePtr nine = store.Page(9, decode.Fn());
    EXPECT_EQ(store.Page(9, decode.Fn()), nine);
    EXPECT_EQ(decode.decodes, 20);
    EXPECT_EQ(store.Page(10, decode.Fn()), nullptr);  // out of range
}

TEST(PageStore, DecodesThePageAfterTheLastShownAhead) {
    CountingDecode decode;
    PageStore store(3);
    Fill(store, 4);
    store.Page(2, decode.Fn());
    store.PrepareNext(decode.Fn());
    EXPECT_EQ(decode.decodes, 2);
    EXPECT_EQ(Pixel(store.Page(3, decode.Fn())), 103u);
    EXPECT_EQ(decode.decodes, 2);    // found ready
    store.PrepareNext(decode.Fn());  // after the last page comes the first
    EXPECT_EQ(Pixel(store.Page(0, decode.Fn())), 100u);
    EXPECT_EQ(decode.decodes, 3);
    store.PrepareNext(decode.Fn());
    store.PrepareNext(decode.Fn());  // already there: no second decode
    EXPECT_EQ(decode.decodes, 4);
}

TEST(PageStore, PagesMadeAsPicturesStayAndUnreadablePagesAreNotReadAgain) {
    CountingDecode decode;
    PageStore store(3);
    Fill(store, 6);
    TexturePtr error;
    decode.device->CreateTexture(1, 1, 0, kav::d3d::Format::A8R8G8B8, kav::d3d::Pool::Default, error);
    store.SetTexture(0, error);
    store.SetEncoded(5, "bad");
    for (size_t i = 1; i < 5; ++i)
        store.Page(i, decode.Fn());
    EXPECT_EQ(store.Page(0, decode.Fn()), error);
    EXPECT_EQ(store.Page(5, decode.Fn()), nullptr);
    EXPECT_EQ(store.Page(5, decode.Fn()), nullptr);
    EXPECT_EQ(decode.decodes, 5);
    store.Clear();
    EXPECT_EQ(store.Count(), 0u);
    EXPECT_EQ(store.Page(0, decode.Fn()), nullptr);
}

}  // namespace
}  // namespace kav::layers
