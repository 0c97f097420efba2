#include <turbojpeg.h>

#include "RenderFixture.h"
#include "engine/render/FrameGeometry.h"
#include "engine/render/GlTexture.h"
#include "engine/render/TextureCache.h"

using namespace engine;
using namespace rendertest;

namespace {

using RenderTest = GlTest;

TEST_F(RenderTest, QuadLandsWhereTheMappingPutsIt) {
    // A 512 x 144 window shows the logical screen at a quarter, centred with 128 pixels of letterbox each side.
    TearDown();
    open(512, 144);
    begin({0.25F, 0.25F, {128, 0}});
    renderer_->drawQuad(nullptr, rectQuad({400, 200, 200, 100}, {255, 0, 0, 255}));
    const Image frame = end();
    // Logical (400..600, 200..300) is window (228..278, 50..75).
    EXPECT_TRUE(near(pixel(frame, 230, 52), {255, 0, 0, 255}));
    EXPECT_TRUE(near(pixel(frame, 276, 73), {255, 0, 0, 255}));
    EXPECT_TRUE(near(pixel(frame, 226, 60), {0, 0, 0, 255}));
    EXPECT_TRUE(near(pixel(frame, 250, 77), {0, 0, 0, 255}));
    EXPECT_EQ(renderer_->visibleArea(), Rect(-512, 0, 2048, 576));
}

TEST_F(RenderTest, BlendsStraightAndPremultipliedPicturesAlike) {
    // Half-transparent red, from a PNG (straight alpha) and from a PVR that says it is premultiplied.
    TempFolder folder;
    const std::string png = folder.writePng("half.png", solid(4, 4, {255, 0, 0, 128}));
    std::string pvr("PVR\x03", 4);
    const std::uint32_t header[] = {0x02, 0x61626772, 0x08080808, 0, 0, 4, 4, 1, 1, 1, 1, 0};
    pvr.append(reinterpret_cast<const char*>(header), sizeof header);
    for (int i = 0; i < 16; ++i) pvr.append("\x80\x00\x00\x80", 4);
    const std::string pvrPath = folder.write("half.pvr", pvr);

    auto fromPng = TextureCache::instance().load(png);
    auto fromPvr = TextureCache::instance().load(pvrPath);
    ASSERT_TRUE(fromPng && fromPvr);
    begin({0.25F, 0.25F, {0, 0}}, {0, 0, 255, 255});
    renderer_->drawQuad(fromPng.get(), rectQuad({0, 0, 400, 576}));
    renderer_->drawQuad(fromPvr.get(), rectQuad({600, 0, 424, 576}));
    // A white quad at half opacity over the blue: the vertex alpha blends too.
    renderer_->drawQuad(nullptr, rectQuad({400, 0, 200, 576}, {255, 255, 255, 128}));
    const Image frame = end();
    EXPECT_TRUE(near(pixel(frame, 50, 70), {128, 0, 127, 255}));
    EXPECT_TRUE(near(pixel(frame, 200, 70), {128, 0, 127, 255}));
    EXPECT_TRUE(near(pixel(frame, 125, 70), {128, 128, 255, 255}));
    TextureCache::instance().clear();
}

TEST_F(RenderTest, ClipFollowsScaleAndLetterboxAndNests) {
    TearDown();
    open(256, 200);
    // Quarter scale, 28 pixels of letterbox at the bottom.
    begin({0.25F, 0.25F, {0, 28}});
    renderer_->pushClip({100, 100, 400, 200});
    renderer_->pushClip({300, 0, 1024, 576});  // leaves (300..500, 100..300)
    renderer_->drawQuad(nullptr, rectQuad({0, 0, 1024, 576}, {0, 255, 0, 255}));
    renderer_->popClip();
    renderer_->drawQuad(nullptr, rectQuad({0, 0, 1024, 576}, {255, 0, 0, 128}));
    renderer_->popClip();
    const Image frame = end();
    // Window x = logical / 4, y = 28 + logical / 4.
    EXPECT_TRUE(near(pixel(frame, 100, 78), {128, 127, 0, 255}));  // inside both: green, then red over it
    EXPECT_TRUE(near(pixel(frame, 50, 78), {128, 0, 0, 255}));     // inside the outer clip only
    EXPECT_TRUE(near(pixel(frame, 130, 78), {0, 0, 0, 255}));      // right of both
    EXPECT_TRUE(near(pixel(frame, 100, 30), {0, 0, 0, 255}));      // below both
    EXPECT_TRUE(near(pixel(frame, 100, 105), {0, 0, 0, 255}));     // above both
}

TEST_F(RenderTest, BatchesByTextureAndSkipsWhatTheWindowDoesNotShow) {
    auto a = GlTexture::fromImage(solid(2, 2, {255, 0, 0, 255}), "a");
    auto b = GlTexture::fromImage(solid(2, 2, {0, 255, 0, 255}), "b");
    begin();
    for (int i = 0; i < 300; ++i) renderer_->drawQuad(a.get(), rectQuad({float(i), 0, 10, 10}));
    renderer_->drawQuad(b.get(), rectQuad({0, 100, 10, 10}));
    renderer_->drawQuad(a.get(), rectQuad({0, 200, 10, 10}));  // joins the first: nothing between lies under it
    renderer_->drawQuad(a.get(), rectQuad({0, 200, 10, 10}), Blend::Additive);
    renderer_->drawQuad(a.get(), rectQuad({2000, 0, 10, 10}));   // off screen
    renderer_->drawQuad(b.get(), rectQuad({-50, -50, 20, 20}));  // off screen
    end();
    EXPECT_EQ(renderer_->lastFrame().quads, 303);
    EXPECT_EQ(renderer_->lastFrame().drawCalls, 3);
}

TEST_F(RenderTest, AQuadJoinsAnEarlierBatchOnlyWhereNothingBetweenLiesUnderIt) {
    // Half-clear red and green, so that the order of two quads over one another shows in their colour.
    auto red = GlTexture::fromImage(solid(2, 2, {255, 0, 0, 160}), "red");
    auto green = GlTexture::fromImage(solid(2, 2, {0, 255, 0, 160}), "green");
    struct Piece {
        GlTexture* texture;
        Rect area;
        bool clipped = false;
    };
    struct Case {
        const char* name;
        std::vector<Piece> pieces;
        int drawCalls;
    };
    const Case cases[] = {
        {"red, green over it, red over the green",
         {{red.get(), {0, 0, 300, 300}}, {green.get(), {200, 200, 300, 300}}, {red.get(), {400, 100, 300, 300}}},
         3},
        {"red, green over it, red away from the green",
         {{red.get(), {0, 0, 300, 300}}, {green.get(), {200, 200, 300, 300}}, {red.get(), {700, 0, 300, 150}}},
         2},
        {"red, green, red over the first red alone",
         {{red.get(), {0, 0, 300, 300}}, {green.get(), {600, 300, 300, 200}}, {red.get(), {100, 100, 300, 300}}},
         2},
        {"red, green, red in a clip",
         {{red.get(), {0, 0, 300, 300}}, {green.get(), {600, 300, 300, 200}}, {red.get(), {100, 100, 300, 300}, true}},
         3},
    };
    for (const Case& each : cases) {
        // Drawn once with a flush after every quad, which batches nothing, and once as a frame.
        const auto draw = [&](bool flushEach) {
            begin({0.25F, 0.25F, {0, 0}}, {0, 0, 255, 255});
            for (const Piece& piece : each.pieces) {
                if (piece.clipped) renderer_->pushClip({0, 0, 1024, 500});
                renderer_->drawQuad(piece.texture, rectQuad(piece.area));
                if (piece.clipped) renderer_->popClip();
                if (flushEach) renderer_->readPixels();
            }
            return end();
        };
        const Image apart = draw(true);
        const Image batched = draw(false);
        EXPECT_EQ(renderer_->lastFrame().drawCalls, each.drawCalls) << each.name;
        EXPECT_EQ(batched.pixels, apart.pixels) << each.name;
    }
}

TEST_F(RenderTest, KeepsTheQuadsOfAFrameAsTheyGoToGl) {
    // A picture whose middle half is opaque and its rest clear: drawn as an opaque core and blended rims around it.
    auto framed = GlTexture::fromImage(solid(8, 8, {255, 0, 0, 255}), "framed");
    const auto area = [](const Quad& q) {
        return (q.corners[1].x - q.corners[0].x) * (q.corners[2].y - q.corners[0].y);
    };
    std::vector<DrawnQuad> drawn;
    renderer_->keepDrawnQuads(&drawn);
    begin();
    renderer_->drawContentQuad(framed.get(), rectQuad({0, 0, 400, 400}), Blend::Normal,
                               {{0.25F, 0.25F, 0.5F, 0.5F}, true});
    renderer_->pushClip({500, 0, 300, 300});
    renderer_->pushClip({600, 100, 400, 400});
    renderer_->drawQuad(nullptr, rectQuad({500, 0, 500, 500}, {0, 255, 0, 128}));
    renderer_->popClip();
    renderer_->popClip();
    renderer_->drawQuad(nullptr, rectQuad({2000, 0, 10, 10}));  // off screen
    end();

    ASSERT_EQ(drawn.size(), 6U);  // the core, four rims and the clipped quad
    EXPECT_FALSE(drawn[0].blended);
    EXPECT_FLOAT_EQ(area(drawn[0].quad), 150 * 150);  // half a texel inside the content, at 50 points a texel
    float all = 0, blended = 0;
    for (const DrawnQuad& each : drawn) {
        all += area(each.quad);
        if (each.blended) blended += area(each.quad);
    }
    EXPECT_FLOAT_EQ(all, renderer_->lastFrame().area);
    EXPECT_FLOAT_EQ(blended, renderer_->lastFrame().blendedArea);
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(drawn[static_cast<std::size_t>(i)].clip);
    EXPECT_EQ(drawn[5].clip, std::optional(Rect(600, 100, 200, 200)));  // the two clips' overlap

    begin();  // each frame starts afresh
    end();
    EXPECT_TRUE(drawn.empty());
    renderer_->keepDrawnQuads(nullptr);
}

TEST_F(RenderTest, BatchLongerThanTheIndicesReachIsDrawnWhole) {
    auto white = GlTexture::fromImage(solid(2, 2, {255, 255, 255, 255}), "white");
    begin();
    for (int i = 0; i < 20000; ++i) renderer_->drawQuad(white.get(), rectQuad({0, 0, 40, 40}, {0, 0, 255, 255}));
    renderer_->drawQuad(white.get(), rectQuad({800, 400, 40, 40}, {255, 0, 0, 255}));
    const Image frame = end();
    EXPECT_TRUE(near(pixel(frame, 205, 105), {255, 0, 0, 255}));
    EXPECT_TRUE(near(pixel(frame, 5, 5), {0, 0, 255, 255}));
    EXPECT_EQ(renderer_->lastFrame().quads, 20001);
    EXPECT_EQ(renderer_->lastFrame().drawCalls, 2);
}

TEST_F(RenderTest, OpaqueQuadAtPartialOpacityStillBlends) {
    auto opaque = GlTexture::fromImage(solid(2, 2, {255, 255, 255, 255}), "white");
    begin({0.25F, 0.25F, {0, 0}}, {0, 0, 0, 255});
    renderer_->drawQuad(opaque.get(), rectQuad({0, 0, 1024, 576}, {255, 255, 255, 64}));
    EXPECT_TRUE(near(pixel(end(), 10, 10), {64, 64, 64, 255}));
}

/// A 16 x 16 picture whose top half is clear and whose bottom half is `below`, straight alpha.
Image clearAbove(Color4 below) {
    Image image = solid(16, 16, below);
    for (std::size_t i = 3; i < image.pixels.size() / 2; i += 4) image.pixels[i] = 0;
    image.opaque = false;
    return image;
}

TEST_F(RenderTest, ClearPartsOfAPictureCostNoFillAndOpaqueContentNoBlending) {
    constexpr Color4 kBackground{0, 0, 255, 255};
    // The same pictures twice: as loaded, and as textures whose pixels were handed out for writing, which are then
    // drawn whole and blended, as every picture was before it was cut to its content.
    const auto pair = [](const Image& image) {
        auto cut = GlTexture::fromImage(image, "cut");
        auto whole = GlTexture::fromImage(image, "whole");
        whole->image();
        return std::pair{cut, whole};
    };
    const auto [skyCut, skyWhole] = pair(clearAbove({255, 0, 0, 255}));
    const auto [mistCut, mistWhole] = pair(clearAbove({255, 0, 0, 128}));
    const auto [clearCut, clearWhole] = pair(solid(16, 16, {0, 0, 0, 0}));
    // Enlarged by an odd factor and mirrored too, so that the filtered edges show.
    Quad mirrored = rectQuad({500, 20, 300, 530});
    std::swap(mirrored.corners[0].x, mirrored.corners[1].x);
    std::swap(mirrored.corners[2].x, mirrored.corners[3].x);
    const auto frame = [&](GlTexture& sky, GlTexture& mist, GlTexture& clear) {
        begin({0.25F, 0.25F, {0, 0}}, kBackground);
        renderer_->drawQuad(&sky, rectQuad({10, 15, 470, 545}));
        renderer_->drawQuad(&mist, mirrored);
        renderer_->drawQuad(&clear, rectQuad({820, 0, 200, 576}));
        return end();
    };
    const Image whole = frame(*skyWhole, *mistWhole, *clearWhole);
    const FrameCounts before = renderer_->lastFrame();
    const Image cut = frame(*skyCut, *mistCut, *clearCut);
    const FrameCounts after = renderer_->lastFrame();

    int differing = 0;
    for (int y = 0; y < cut.height; ++y) {
        for (int x = 0; x < cut.width; ++x) differing += near(pixel(cut, x, y), pixel(whole, x, y), 1) ? 0 : 1;
    }
    EXPECT_EQ(differing, 0);
    EXPECT_TRUE(near(pixel(cut, 50, 20), {255, 0, 0, 255}));
    EXPECT_TRUE(near(pixel(cut, 160, 20), {128, 0, 127, 255}));
    EXPECT_TRUE(near(pixel(cut, 160, 130), kBackground));

    // One texel of the pictures is 545 / 16 and 530 / 16 units high: the sky fills its content and a texel above,
    // blending only its rim of a texel and a half; the mist fills the same and blends it all; the clear one nothing.
    const float skyTexel = 545.0F / 16, mistTexel = 530.0F / 16;
    EXPECT_NEAR(after.area, 470 * skyTexel * 9 + 300 * mistTexel * 9, 1);
    EXPECT_NEAR(after.blendedArea, 470 * skyTexel * 1.5F + 300 * mistTexel * 9, 1);
    EXPECT_NEAR(before.area, 470 * 545 + 300 * 530 + 200 * 576, 1);
    EXPECT_EQ(before.blendedArea, before.area);
}

TEST_F(RenderTest, AFramesQuadIsCutToTheFramesOwnContent) {
    // Two frames of 16 x 16 with two clear columns between them: a figure, opaque amid clear pixels, and an opaque
    // tile. The texture as a whole has clear pixels in the box of its content, so only each frame's own content lets
    // them draw less.
    Image image = solid(34, 16, {40, 160, 80, 255});
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 18; ++x) {
            if (x < 4 || x >= 12 || y < 3 || y >= 13) image.pixels[(static_cast<std::size_t>(y) * 34 + x) * 4 + 3] = 0;
        }
    }
    image.opaque = false;
    const auto cut = GlTexture::fromImage(image, "cut");
    const auto whole = GlTexture::fromImage(image, "whole");
    whole->image();  // handed out for writing: its content is all of it from now on
    const Content figure = findContent(image, {0, 0, 16, 16});
    const Content tile = findContent(image, {18, 0, 16, 16});
    ASSERT_TRUE(figure.opaque && tile.opaque);
    // Each frame enlarged by an odd factor, so that the filtered edges show.
    const auto frameQuad = [](const Rect& area, float x0) {
        Quad quad = rectQuad(area);
        for (int i : {0, 2}) quad.corners[i].u = x0 / 34;
        for (int i : {1, 3}) quad.corners[i].u = (x0 + 16) / 34;
        return quad;
    };
    const Quad left = frameQuad({20, 20, 470, 530}, 0), right = frameQuad({520, 20, 470, 530}, 18);
    begin({0.25F, 0.25F, {0, 0}}, {0, 0, 255, 255});
    renderer_->drawQuad(whole.get(), left);
    renderer_->drawQuad(whole.get(), right);
    const Image before = end();
    const FrameCounts wholeCounts = renderer_->lastFrame();
    begin({0.25F, 0.25F, {0, 0}}, {0, 0, 255, 255});
    renderer_->drawContentQuad(cut.get(), left, Blend::Normal, figure);
    renderer_->drawContentQuad(cut.get(), right, Blend::Normal, tile);
    const Image after = end();
    const FrameCounts cutCounts = renderer_->lastFrame();

    int differing = 0;
    for (int y = 0; y < after.height; ++y) {
        for (int x = 0; x < after.width; ++x) differing += near(pixel(after, x, y), pixel(before, x, y), 1) ? 0 : 1;
    }
    EXPECT_EQ(differing, 0);
    EXPECT_TRUE(near(pixel(after, 60, 70), {40, 160, 80, 255}));
    // The figure is drawn to its content and a texel around it; of both, only rims of a texel and a half blend.
    const float texelX = 470.0F / 16, texelY = 530.0F / 16;
    EXPECT_NEAR(cutCounts.area, 10 * texelX * 12 * texelY + 470 * 530, 1);
    EXPECT_LT(cutCounts.blendedArea, 0.3F * cutCounts.area);
    EXPECT_EQ(wholeCounts.blendedArea, wholeCounts.area);
}

TEST_F(RenderTest, OpaquePicturesAreDrawnWithoutBlending) {
    auto opaque = GlTexture::fromImage(solid(2, 2, {255, 255, 255, 255}), "opaque");
    auto clearAtTheTop = GlTexture::fromImage(clearAbove({255, 255, 255, 255}), "ground");
    auto translucent = GlTexture::fromImage(solid(2, 2, {255, 255, 255, 200}), "translucent");
    struct Case {
        const char* name;
        GlTexture* texture;
        std::uint8_t alpha;
        Blend blend;
        bool blended;
    };
    const Case cases[] = {
        {"opaque", opaque.get(), 255, Blend::Normal, false},
        {"opaque content", clearAtTheTop.get(), 255, Blend::Normal, false},
        {"faded", opaque.get(), 254, Blend::Normal, true},
        {"added", opaque.get(), 255, Blend::Additive, true},
        {"translucent", translucent.get(), 255, Blend::Normal, true},
    };
    for (const Case& each : cases) {
        begin();
        renderer_->drawQuad(each.texture, rectQuad({0, 0, 1024, 576}, {255, 255, 255, each.alpha}), each.blend);
        end();
        const FrameCounts counts = renderer_->lastFrame();
        EXPECT_EQ(counts.blendedArea > counts.area / 2, each.blended) << each.name;
    }
}

TEST_F(RenderTest, TexturesComeBackAfterTheSurfaceIsMadeAgain) {
    TempFolder folder;
    const std::string path = folder.writePng("blue.png", solid(4, 4, {0, 0, 255, 255}));
    auto texture = TextureCache::instance().load(path);
    ASSERT_TRUE(texture);
    begin();
    renderer_->drawQuad(texture.get(), rectQuad({0, 0, 1024, 576}));
    EXPECT_TRUE(near(pixel(end(), 5, 5), {0, 0, 255, 255}));

    // A new context has none of the old one's objects.
    TearDown();
    open(256, 144);
    renderer_->surfaceRecreated();
    begin();
    renderer_->drawQuad(texture.get(), rectQuad({0, 0, 1024, 576}));
    EXPECT_TRUE(near(pixel(end(), 5, 5), {0, 0, 255, 255}));
    TextureCache::instance().clear();
}

TEST_F(RenderTest, AFilesPixelsAreHeldOnlyFromItsFirstDrawToItsUpload) {
    TempFolder folder;
    // Green below and clear above; its content is worked out when it is first drawn.
    auto ground = std::dynamic_pointer_cast<GlTexture>(
        TextureCache::instance().load(folder.writePng("ground.png", clearAbove({0, 255, 0, 255}))));
    auto unseen = std::dynamic_pointer_cast<GlTexture>(
        TextureCache::instance().load(folder.writePng("unseen.png", solid(64, 32, {255, 0, 0, 255}))));
    // A whole file whose pixel data is damaged: its checksum no longer matches.
    std::string damaged = encodePng(solid(64, 64, {1, 2, 3, 255})).value();
    damaged[damaged.find("IDAT") + 8] ^= 0x55;
    auto broken =
        std::dynamic_pointer_cast<GlTexture>(TextureCache::instance().load(folder.write("broken.png", damaged)));
    ASSERT_TRUE(ground && unseen && broken);
    EXPECT_EQ(unseen->width(), 64);
    EXPECT_EQ(unseen->height(), 32);
    for (const GlTexture* texture : {ground.get(), unseen.get(), broken.get()}) EXPECT_FALSE(texture->holdsPixels());

    LogCapture log;
    for (int frame = 0; frame < 2; ++frame) {
        begin();
        renderer_->drawQuad(ground.get(), rectQuad({0, 0, 1024, 576}));
        renderer_->drawQuad(unseen.get(), rectQuad({2000, 0, 64, 32}));  // beyond the window's right edge
        renderer_->drawQuad(broken.get(), rectQuad({0, 0, 100, 100}));
        const Image shown = end();
        EXPECT_TRUE(near(pixel(shown, 5, 5), {0, 255, 0, 255}));  // not the damaged picture's colour
        EXPECT_TRUE(near(pixel(shown, 5, 140), {0, 0, 0, 255}));
        // Cut to its opaque lower half, drawn without blending but for its rim.
        EXPECT_LT(renderer_->lastFrame().blendedArea, renderer_->lastFrame().area / 4);
    }
    EXPECT_EQ(log.lines.size(), 1U) << "the damaged file, once";
    for (const GlTexture* texture : {ground.get(), unseen.get(), broken.get()}) EXPECT_FALSE(texture->holdsPixels());

    // On a new surface the file is decoded again, and let go again once uploaded.
    TearDown();
    open(256, 144);
    renderer_->surfaceRecreated();
    begin();
    renderer_->drawQuad(ground.get(), rectQuad({0, 0, 1024, 576}));
    EXPECT_TRUE(near(pixel(end(), 5, 5), {0, 255, 0, 255}));
    EXPECT_FALSE(ground->holdsPixels());
    TextureCache::instance().clear();
}

TEST_F(RenderTest, ScreenshotIsAReadablePng) {
    TempFolder folder;
    begin({0.25F, 0.25F, {0, 0}}, {10, 20, 30, 255});
    renderer_->drawQuad(nullptr, rectQuad({0, 288, 1024, 288}, {200, 100, 0, 255}));
    renderer_->endFrame();
    ASSERT_TRUE(renderer_->saveScreenshot(folder.file("shot.png")));
    const auto shot = loadImage(folder.file("shot.png"));
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->width, 256);
    EXPECT_TRUE(near(pixel(*shot, 5, 5), {10, 20, 30, 255}));
    EXPECT_TRUE(near(pixel(*shot, 5, 140), {200, 100, 0, 255}));
}

// Pictures -------------------------------------------------------------------------------------------------------

std::string jpegOf(const Image& image) {
    tjhandle encoder = tjInitCompress();
    unsigned char* data = nullptr;
    unsigned long size = 0;
    tjCompress2(encoder, image.pixels.data(), image.width, 0, image.height, TJPF_RGBA, &data, &size, TJSAMP_444, 95, 0);
    std::string bytes(reinterpret_cast<const char*>(data), size);
    tjFree(data);
    tjDestroy(encoder);
    return bytes;
}

TEST(ImageTest, DecodesEachFormatAndKnowsWhatIsOpaque) {
    const Image source = solid(8, 6, {200, 40, 10, 255});
    const auto png = decodeImage(encodePng(source).value(), "a.png");
    const auto jpeg = decodeImage(jpegOf(source), "a.jpg");
    ASSERT_TRUE(png && jpeg);
    EXPECT_EQ(png->width, 8);
    EXPECT_EQ(jpeg->height, 6);
    EXPECT_TRUE(png->opaque && jpeg->opaque);
    EXPECT_NEAR(jpeg->pixels[0], 200, 4);

    const auto seeThrough = decodeImage(encodePng(solid(2, 2, {200, 100, 0, 128})).value(), "b.png");
    ASSERT_TRUE(seeThrough);
    EXPECT_FALSE(seeThrough->opaque);
    EXPECT_TRUE(seeThrough->premultiplied);
    EXPECT_NEAR(seeThrough->pixels[0], 100, 1);  // 200 x 128 / 255
    EXPECT_NEAR(seeThrough->pixels[1], 50, 1);
}

TEST(ImageTest, OldPvrFollowsThePremultipliedSetting) {
    // The older header: size 52, height, width, mipmaps, flags (0x12: RGBA 8888), data size, 32 bits, masks, tag.
    std::string pvr;
    const std::uint32_t header[] = {52, 1, 1, 0, 0x12, 4, 32, 0xff, 0xff00, 0xff0000, 0xff000000};
    pvr.append(reinterpret_cast<const char*>(header), sizeof header);
    pvr.append("PVR!", 4);
    pvr.append("\x01\x00\x00\x00", 4);
    pvr.append("\x80\x40\x00\x80", 4);
    setPvrPremultiplied(false);
    const auto straight = decodeImage(pvr, "a.pvr");
    setPvrPremultiplied(true);
    const auto premultiplied = decodeImage(pvr, "a.pvr");
    setPvrPremultiplied(false);
    ASSERT_TRUE(straight && premultiplied);
    EXPECT_EQ(straight->pixels[0], 64);  // multiplied on loading
    EXPECT_EQ(premultiplied->pixels[0], 128);
}

// The checksum of a PNG chunk: CRC-32 over its type and data.
std::uint32_t pngCrc(std::string_view bytes) {
    std::uint32_t crc = 0xffffffff;
    for (const char byte : bytes) {
        crc ^= static_cast<unsigned char>(byte);
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xedb88320 & (0 - (crc & 1)));
    }
    return ~crc;
}

TEST(ImageTest, BrokenFilesGiveNothingAndOneLine) {
    TempFolder folder;
    const std::string png = encodePng(solid(64, 64, {1, 2, 3, 255})).value();
    const std::string jpeg = jpegOf(solid(64, 64, {1, 2, 3, 255}));
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"cut.png", png.substr(0, png.size() / 2)},
        {"cut.jpg", jpeg.substr(0, jpeg.size() / 2)},
        {"text.png", "<plist version=\"1.0\"></plist>"},
        {"empty.png", ""},
        {"cut.pvr", std::string("PVR\x03", 4) + std::string(20, '\0')},
        {"huge.png", encodePng(solid(1, 1, {1, 2, 3, 255})).value()},  // its header is made to claim 999999 x 999999
    };
    for (const auto& c : cases) {
        LogCapture log;
        std::string bytes = c.bytes;
        if (std::string_view(c.name) == "huge.png") {
            // The size in the header chunk, big-endian, with the chunk's checksum made again to match.
            for (const std::size_t at : {16U, 20U}) {  // width and height: 999999 each, within what libpng allows
                bytes[at] = 0;
                bytes[at + 1] = 0x0f;
                bytes[at + 2] = 0x42;
                bytes[at + 3] = 0x3f;
            }
            const std::uint32_t crc = pngCrc(std::string_view(bytes).substr(12, 17));
            for (int i = 0; i < 4; ++i)
                bytes[29 + static_cast<std::size_t>(i)] = static_cast<char>(crc >> (24 - 8 * i));
        }
        const std::string path = folder.write(c.name, bytes);
        EXPECT_FALSE(TextureCache::instance().load(path)) << c.name;
        EXPECT_EQ(log.lines.size(), 1U) << c.name;
    }
    LogCapture log;
    EXPECT_FALSE(TextureCache::instance().load(folder.file("absent.png")));
    ASSERT_EQ(log.lines.size(), 1U);
    EXPECT_EQ(log.lines[0].rfind(kMissingPrefix, 0), 0U);
}

TEST(TextureCacheTest, PurgeKeepsWhatIsHeld) {
    TempFolder folder;
    const std::string held = folder.writePng("held.png", solid(2, 2, {1, 1, 1, 255}));
    const std::string loose = folder.writePng("loose.png", solid(2, 2, {2, 2, 2, 255}));
    auto texture = TextureCache::instance().load(held);
    ASSERT_TRUE(TextureCache::instance().load(loose));
    TextureCache::instance().purgeUnused();
    EXPECT_EQ(TextureCache::instance().find(loose), nullptr);
    EXPECT_EQ(TextureCache::instance().load(held), texture);
    TextureCache::instance().clear();
}

}  // namespace
