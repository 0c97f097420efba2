// One busy frame of the town, drawn through this engine's renderer and through SDL2's GL ES 2 renderer: three layers
// of full-screen background, each two screens wide as the town scrolls, 300 walking characters from one sheet spread
// along the street, and 50 name labels. Both draw the same pictures at the same places; SDL2 is handed everything,
// as a game on it would be, and culls nothing itself.
//
// Both run without a display: this engine on its own offscreen context, SDL2 on its offscreen video driver.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <GLES2/gl2.h>
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include "bench/Summary.h"
#include "engine/base/Files.h"
#include "engine/render/FrameGeometry.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/GlTexture.h"
#include "engine/render/OffscreenContext.h"
#include "engine/text/Font.h"
#include "engine/text/TextLayout.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Sprite.h"

namespace {

using namespace engine;

constexpr int kWidth = 1024, kHeight = 576;
constexpr int kSprites = 300, kLabels = 50;
constexpr int kCharacterWidth = 64, kCharacterHeight = 96;
constexpr const char* kFontPath = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
constexpr const char* kName = "武林高手";

// A picture with straight alpha: opaque below `solidBelow` (a fraction of the height from the bottom), clear above.
Image picture(int width, int height, Color4 colour, float solidBelow) {
    Image image;
    image.width = width;
    image.height = height;
    image.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    for (int y = 0; y < height; ++y) {
        const bool solid = static_cast<float>(height - y) <= solidBelow * static_cast<float>(height);
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = &image.pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                                             static_cast<std::size_t>(x)) *
                                            4];
            p[0] = static_cast<std::uint8_t>(colour.r ^ (x & 31));
            p[1] = colour.g;
            p[2] = static_cast<std::uint8_t>(colour.b ^ (y & 31));
            p[3] = solid ? 255 : 0;
        }
    }
    image.opaque = solidBelow >= 1;
    return image;
}

// Eight characters side by side on one sheet, each a figure with clear corners.
Image characterSheet() {
    Image sheet = picture(kCharacterWidth * 8, kCharacterHeight, {200, 120, 60, 255}, 1);
    for (int y = 0; y < kCharacterHeight; ++y) {
        for (int x = 0; x < sheet.width; ++x) {
            const int inFrame = x % kCharacterWidth;
            if (inFrame < 12 || inFrame >= kCharacterWidth - 12 || y < 8) {
                sheet.pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(sheet.width) +
                              static_cast<std::size_t>(x)) *
                                 4 +
                             3] = 0;
            }
        }
    }
    sheet.opaque = false;
    return sheet;
}

struct Placed {
    Rect source;  // in the picture's pixels, from its top-left corner
    Rect target;  // on the logical screen, y up
    int picture;  // index into the pictures
};

// The frame as a list of pictures and places, which both renderers are given.
struct Town {
    std::vector<Image> pictures;  // 0 far, 1 middle, 2 ground, 3 characters, 4 the glyph atlas
    std::vector<Placed> placed;
    std::vector<Rect> labels;  // where each name goes
};

Town buildTown() {
    Town town;
    town.pictures.push_back(picture(kWidth, kHeight, {40, 80, 160, 255}, 1));
    town.pictures.push_back(picture(kWidth, kHeight, {60, 140, 60, 255}, 0.6F));
    town.pictures.push_back(picture(kWidth, kHeight, {120, 100, 80, 255}, 0.3F));
    town.pictures.push_back(characterSheet());
    for (int layer = 0; layer < 3; ++layer) {
        for (int tile = 0; tile < 2; ++tile) {
            town.placed.push_back(
                {{0, 0, kWidth, kHeight}, {static_cast<float>(tile * kWidth), 0, kWidth, kHeight}, layer});
        }
    }
    for (int i = 0; i < kSprites; ++i) {
        const float x = static_cast<float>((i * 97) % (2 * kWidth)) - 32;
        const float y = static_cast<float>(40 + (i * 37) % 200);
        town.placed.push_back({{static_cast<float>((i % 8) * kCharacterWidth), 0, kCharacterWidth, kCharacterHeight},
                               {x, y, kCharacterWidth, kCharacterHeight},
                               3});
        if (i < kLabels) town.labels.push_back({x - 8, y + kCharacterHeight, 80, 24});
    }
    return town;
}

// This engine -------------------------------------------------------------------------------------------------------

struct OurFrame {
    std::unique_ptr<OffscreenContext> context;
    std::unique_ptr<GlRenderer> renderer;
    Ref<Node> root;
};

OurFrame& ours(const Town& town) {
    static OurFrame frame = [&] {
        OurFrame made;
        made.context = OffscreenContext::create(kWidth, kHeight);
        if (!made.context) return made;
        made.renderer = std::make_unique<GlRenderer>();
        std::vector<std::shared_ptr<Texture>> textures;
        for (int i = 0; i < 4; ++i)
            textures.push_back(GlTexture::fromImage(town.pictures[static_cast<std::size_t>(i)], "bench"));
        made.root = Node::create();
        std::size_t label = 0;
        for (const Placed& p : town.placed) {
            auto frameOf = std::make_shared<SpriteFrame>();
            frameOf->texture = textures[static_cast<std::size_t>(p.picture)];
            frameOf->rect = p.source;
            frameOf->originalSize = p.source.size;
            auto sprite = Sprite::createWithFrame(frameOf);
            sprite->setPosition(p.target.origin);
            made.root->addChild(sprite);
            // Each of the first characters carries its name, drawn right after it.
            if (p.picture == 3 && label < town.labels.size()) {
                auto name = Label::create(kName, kFontPath, 20);
                name->setPosition(town.labels[label++].origin);
                made.root->addChild(name);
            }
        }
        return made;
    }();
    return frame;
}

void drawOurFrame(OurFrame& frame) {
    frame.renderer->beginFrame(kWidth, kHeight, {1, 1, {0, 0}});
    frame.root->visit(*frame.renderer, Transform{}, 255);
    frame.renderer->endFrame();
    glFinish();
}

const Town& town() {
    static const Town built = buildTown();
    return built;
}

void drawOurs(benchmark::State& state) {
    OurFrame& frame = ours(town());
    if (!frame.renderer) {
        state.SkipWithError("no offscreen GL context");
        return;
    }
    frame.context->makeCurrent();
    for (auto _ : state) drawOurFrame(frame);
    state.counters["draw calls"] = frame.renderer->lastFrame().drawCalls;
    state.counters["quads"] = frame.renderer->lastFrame().quads;
    // In screens: how much of the picture was filled, and blended.
    state.counters["fill"] = frame.renderer->lastFrame().area / (kWidth * kHeight);
    state.counters["blended"] = frame.renderer->lastFrame().blendedArea / (kWidth * kHeight);
}

// SDL2 --------------------------------------------------------------------------------------------------------------

struct SdlFrame {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_GLContext context = nullptr;
    std::vector<SDL_Texture*> textures;
    std::vector<Placed> glyphs;  // picture 4: the name labels, glyph by glyph from a copy of the atlas
    void (*finish)() = nullptr;
};

SDL_Texture* toSdl(SDL_Renderer* renderer, const Image& image) {
    SDL_Texture* texture =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, image.width, image.height);
    SDL_UpdateTexture(texture, nullptr, image.pixels.data(), image.width * 4);
    SDL_SetTextureBlendMode(texture, image.opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    return texture;
}

// The glyphs of each label as this engine lays them out, so that both draw the same text.
std::vector<Placed> glyphQuads(const Town& town, const Image*& atlasOut) {
    std::vector<Placed> quads;
    auto font = Font::find(kFontPath);
    if (!font) return quads;
    const TextLayout layout = layoutText(*font, 20, kName, {}, TextAlign::Left, VerticalAlign::Top);
    for (const Rect& at : town.labels) {
        for (const TextLayout::Glyph& g : layout.glyphs) {
            const Font::Glyph& glyph = font->glyph(g.code, 20);
            if (!glyph.texture) continue;
            atlasOut = &glyph.texture->image();
            const float size = static_cast<float>(glyph.texture->width());
            quads.push_back({{glyph.u0 * size, glyph.v0 * size, glyph.width, glyph.height},
                             {at.minX() + g.pen.x + glyph.left, at.minY() + g.pen.y + glyph.top - glyph.height,
                              glyph.width, glyph.height},
                             4});
        }
    }
    return quads;
}

SdlFrame& sdl(const Town& town) {
    static SdlFrame frame = [&] {
        SdlFrame made;
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengles2");
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");  // filtered as this engine filters, for a scaled screen
        if (SDL_Init(SDL_INIT_VIDEO) != 0) return made;
        made.window = SDL_CreateWindow("bench", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL);
        if (!made.window) return made;
        made.renderer = SDL_CreateRenderer(made.window, -1, SDL_RENDERER_ACCELERATED);
        if (!made.renderer) return made;
        made.context = SDL_GL_GetCurrentContext();
        made.finish = reinterpret_cast<void (*)()>(SDL_GL_GetProcAddress("glFinish"));
        for (int i = 0; i < 4; ++i)
            made.textures.push_back(toSdl(made.renderer, town.pictures[static_cast<std::size_t>(i)]));
        const Image* atlas = nullptr;
        made.glyphs = glyphQuads(town, atlas);
        if (atlas) {
            // The atlas holds coverage as premultiplied white; SDL2 blends straight alpha, so white with that alpha.
            Image straight = *atlas;
            for (std::size_t i = 0; i < straight.pixels.size(); i += 4)
                straight.pixels[i] = straight.pixels[i + 1] = straight.pixels[i + 2] = 255;
            straight.opaque = false;
            made.textures.push_back(toSdl(made.renderer, straight));
        }
        return made;
    }();
    return frame;
}

SDL_FRect onWindow(const Rect& r) {
    // SDL2 counts y down from the top.
    return {r.minX(), static_cast<float>(kHeight) - r.maxY(), r.size.width, r.size.height};
}

SDL_Rect ofPicture(const Rect& r) {
    return {static_cast<int>(r.minX()), static_cast<int>(r.minY()), static_cast<int>(r.size.width),
            static_cast<int>(r.size.height)};
}

void drawSdlFrame(SdlFrame& frame, const Town& town) {
    SDL_SetRenderDrawColor(frame.renderer, 0, 0, 0, 255);
    SDL_RenderClear(frame.renderer);
    std::size_t label = 0;
    const std::size_t perLabel = frame.glyphs.size() / town.labels.size();
    for (const Placed& p : town.placed) {
        const SDL_Rect source = ofPicture(p.source);
        const SDL_FRect target = onWindow(p.target);
        SDL_RenderCopyF(frame.renderer, frame.textures[static_cast<std::size_t>(p.picture)], &source, &target);
        // Each of the first characters carries its name, drawn after it as the engine's scene does.
        if (p.picture == 3 && label < town.labels.size()) {
            for (std::size_t g = label * perLabel; g < (label + 1) * perLabel; ++g) {
                const SDL_Rect glyphSource = ofPicture(frame.glyphs[g].source);
                const SDL_FRect glyphTarget = onWindow(frame.glyphs[g].target);
                SDL_RenderCopyF(frame.renderer, frame.textures[4], &glyphSource, &glyphTarget);
            }
            ++label;
        }
    }
    SDL_RenderFlush(frame.renderer);
    frame.finish();
}

bool sdlReady(const SdlFrame& frame) {
    return frame.renderer && frame.finish && frame.textures.size() == 5;
}

void makeSdlCurrent(const SdlFrame& frame) {
    // SDL2 keeps its own idea of the current context: make it forget it, so that it really makes its own current.
    SDL_GL_MakeCurrent(frame.window, nullptr);
    SDL_GL_MakeCurrent(frame.window, frame.context);
}

void drawSdl(benchmark::State& state) {
    ours(town());  // the glyphs come from this engine's atlas
    SdlFrame& frame = sdl(town());
    if (!sdlReady(frame)) {
        state.SkipWithError("no SDL2 GL ES 2 renderer");
        return;
    }
    makeSdlCurrent(frame);
    for (auto _ : state) drawSdlFrame(frame, town());
}

constexpr const char* kOursName = "town frame/this engine";
constexpr const char* kSdlName = "town frame/SDL2 GL ES 2";
// Pixels may differ this much in a channel, for the two renderers round their filtering apart.
constexpr int kChannelTolerance = 8;

// Draws one frame through each and compares them, so that the timings are of the same picture; the number of pixels
// that differ, or -1 when either renderer is missing. Reading a whole frame back also leaves both with the same state
// of the allocator, which would otherwise favour whichever came second.
int compareFrames() {
    OurFrame& mine = ours(town());
    SdlFrame& theirs = sdl(town());
    if (!mine.renderer || !sdlReady(theirs)) return -1;
    mine.context->makeCurrent();
    drawOurFrame(mine);
    const Image ourPixels = mine.renderer->readPixels();
    makeSdlCurrent(theirs);
    drawSdlFrame(theirs, town());
    std::vector<std::uint8_t> sdlPixels(static_cast<std::size_t>(kWidth) * kHeight * 4);
    SDL_RenderReadPixels(theirs.renderer, nullptr, SDL_PIXELFORMAT_ABGR8888, sdlPixels.data(), kWidth * 4);
    int differing = 0;
    for (std::size_t i = 0; i < sdlPixels.size(); i += 4) {
        for (std::size_t c = 0; c < 3; ++c) {
            if (std::abs(ourPixels.pixels[i + c] - sdlPixels[i + c]) > kChannelTolerance) {
                ++differing;
                break;
            }
        }
    }
    std::printf("The two frames differ in %d of %d pixels.\n", differing, kWidth * kHeight);
    return differing;
}

// The console's table, and the median seconds of each benchmark's runs, for the verdict.
class VerdictReporter : public benchmark::ConsoleReporter {
public:
    // Coloured only on a terminal, as the library's own reporter is.
    VerdictReporter() : ConsoleReporter(isatty(STDOUT_FILENO) != 0 ? OO_ColorTabular : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                times_[run.run_name.function_name].push_back(run.GetAdjustedRealTime());
        }
        ConsoleReporter::ReportRuns(runs);
    }
    /// The median time of a benchmark's runs, in its unit; 0 when it did not run.
    double median(const std::string& name) const {
        const auto found = times_.find(name);
        if (found == times_.end() || found->second.empty()) return 0;
        std::vector<double> sorted = found->second;
        std::sort(sorted.begin(), sorted.end());
        return sorted[sorted.size() / 2];
    }

private:
    std::map<std::string, std::vector<double>> times_;
};

constexpr const char* kUsage =
    "usage: rpg-bench [--benchmark_... options]\n"
    "       rpg-bench --summary [--resources DIR] [--tour FILE]\n"
    "\n"
    "--summary runs the game against the sample server and prints its measures, one a line as name, figure,\n"
    "limit and ok or over, and exits non-zero when one is over. DIR is the sample pack (../resources beside this\n"
    "program unless given) and FILE the tour whose peak memory is measured.\n"
    "\n"
    "Draws one busy town frame (three full-screen backgrounds two screens wide, 300 sprites and 50 labels) through\n"
    "this engine's renderer and through SDL2's own GL ES 2 renderer, both without a display, checks that the two\n"
    "frames match, times both and says which took longer. It exits non-zero when the frames differ or a renderer\n"
    "is missing. The options are Google Benchmark's:\n";

}  // namespace

BENCHMARK(drawOurs)->Name(kOursName)->Unit(benchmark::kMillisecond);
BENCHMARK(drawSdl)->Name(kSdlName)->Unit(benchmark::kMillisecond);

// The folder of this program, where its sibling programs are.
std::string programFolder() {
    std::error_code error;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string(".") : self.parent_path().string();
}

int main(int argc, char** argv) {
    bool summary = false;
    bench::SummaryOptions options;
    options.programs = programFolder();
    options.resources = options.programs + "/../resources";
    options.tour = RPG_SOURCE_DIR "/tests/journeys/tour.txt";
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--help" || argument == "-h") std::fputs(kUsage, stdout);  // the library lists its flags next
        if (argument == "--empty-context") return bench::runEmptyContext();
        if (argument == "--summary") summary = true;
        if ((argument == "--resources" || argument == "--tour") && i + 1 < argc)
            (argument == "--tour" ? options.tour : options.resources) = argv[++i];
    }
    if (summary) return bench::runSummary(options);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
    const int differing = compareFrames();
    if (differing < 0) {
        std::fprintf(stderr, "rpg-bench: no offscreen GL context or no SDL2 GL ES 2 renderer here\n");
        return 1;
    }
    VerdictReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const double mine = reporter.median(kOursName), theirs = reporter.median(kSdlName);
    if (mine > 0 && theirs > 0) {
        std::printf("This engine takes %.0f %% of SDL2's time for the frame: %s.\n", 100 * mine / theirs,
                    mine <= theirs ? "no longer" : "LONGER");
    }
    // A frame that differs by more than the odd rounded edge makes the timings incomparable.
    return differing > kWidth * kHeight / 1000 ? 1 : 0;
}
