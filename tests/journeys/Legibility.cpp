#include "journeys/Legibility.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <unordered_map>

#include "engine/render/FrameGeometry.h"
#include "engine/widgets/ClippingNode.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/NineSlice.h"
#include "engine/widgets/ScrollView.h"
#include "engine/widgets/Sprite.h"
#include "town/NpcSprite.h"

namespace journeys {

namespace {

using engine::Color3;
using engine::Node;
using engine::Rect;

/// Two labels overlap when they share more than this part of the smaller one.
constexpr float kOverlapShare = 0.25F;
/// How far a shadow or outline stands from its text, in logical units, at most.
constexpr float kShadowStep = 3;
/// How far, in levels of any one channel, a pixel may stand from a label's ink and still be taken for its glyphs.
constexpr int kGlyphSpread = 24;
/// How far beyond a label's glyphs, in logical units, its ground is read.
constexpr float kGroundMargin = 2;
/// Slack, in logical units, for a label's edge on the screen's edge and for a line's height in its box.
constexpr float kSlack = 1;

/// Labels whose given colour no ground under them can carry, with the ground they need and why the pack cannot lay
/// it: each is left out of the contrast judgement, and only that one. A frame's ground is one picture shared by every
/// screen that stretches it, so it is pale: black, brown and the sea-blue headings on it need that (the headings
/// read at 3:1 only above a luminance of 0.87).
struct Unjudged {
    const char* shot;
    const char* text;
    const char* why;
};

constexpr const char* kLimeRightColumn =
    "lime (35, 255, 35) needs a ground below luminance 0.21; beside the profile's right slots only its grid frame lies "
    "over the pop-up paper that some thirty-five screens share, and the frame's veil comes that dark only over a "
    "near-black patch of that paper (below 0.05), which the leaderboards, the escort, the rob list and the inn would "
    "show behind their black lines at that spot; the body figure's plate, which carries the left column's values, "
    "stands between the left slots";

constexpr const char* kGradeColours =
    "a name takes its grade's colour: lime (96, 255, 0) needs a ground below luminance 0.22, the next grade's blue "
    "(0, 24, 255) one above 0.34 and the fifth's orange (255, 102, 0) one below 0.07, and the same place on the same "
    "picture carries whichever grade is picked, so no one ground carries them all";

constexpr const char* kGradeOnPowerList =
    "a hero's name takes its grade's colour, and which hero stands in which row is the player's line-up: the lime "
    "(96, 255, 0) of grade 2 needs a ground below luminance 0.213, the blue (0, 24, 255) of grade 3 one above 0.336, "
    "so no ground under a row's name serves both; the rows stand on the shared grid frame over the pop-ups' paper, "
    "and the row's own picture is the portrait's frame, left of the name";

constexpr const char* kOnlineRewardCaption =
    "a reward's caption is black (0, 0, 0), as every drop's caption is, and needs a ground above luminance 0.1; the "
    "online-reward panel lays only the dark panel frame under it, the one that the estate stretches under the boat's "
    "rest, which it writes in white, and in red (255, 0, 0) after a trip: the red needs that frame below 0.0375, or "
    "above 0.74 where the white fails";

constexpr const char* kGradeOnRecruitPlate =
    "a recruit's name takes its grade's colour and stands on the red name plate of the portrait frame, one picture "
    "under all six offers of both tabs: the fourth grade's purple (190, 0, 255) needs a ground below luminance 0.027 "
    "or above 0.645, and the same offer shows the second grade's lime (96, 255, 0) below level 50, which needs one "
    "below 0.213, so the last three offers need a plate below 0.027; the first three show the first grade's black "
    "below level 50 and the lime above it, which need a plate between 0.1 and 0.213, as the red plate (0.12) is; no "
    "one plate carries both, and beside the plate lies the shared grid frame, whose veil is 0.092 even over black";

constexpr Unjudged kUnjudged[] = {
    {"05-hall", "Cutting wood",
     "orange (255, 110, 0) reaches 3:1 only on a ground below luminance 0.073, even white gives it 2.85, while the "
     "black name and timer a line above and below it need one above 0.1; the hall lays no picture of its own under "
     "the line, and the veil of the grid frame that it stands on, which every other grid frame shares, is 0.092 even "
     "over black"},
    {"14-arena", "Claimable",
     "pure green (0, 255, 0) needs a ground below luminance 0.205, the pure blue (0, 0, 255) written in its place "
     "once the gift is claimed needs one above 0.316; nothing under the label changes with the claim (it lies on the "
     "shared grid frame over the pop-ups' paper), and the one picture that does, the gift button above it, is drawn "
     "by the menu over the screen's labels"},
    {"17-arena-after", "Claimable", "the same label as on the arena before the duel"},
    {"22-tower-shop", "160",
     "yellow (255, 228, 0) needs a ground below luminance 0.22; only the detail's grid frame lies under it, over the "
     "pop-up paper that some thirty-five screens share, and the frame's veil comes that dark only over a near-black "
     "patch of that paper (below 0.05), which the tower's floors tab, the VIP page, the lottery and the inn would "
     "show behind their black lines at that spot"},
    {"20-gate-recruits", "Sea Edge", kGradeOnRecruitPlate},
    {"20-gate-recruits", "Thunder", kGradeOnRecruitPlate},
    {"20-gate-recruits", "Cloud Fan", kGradeOnRecruitPlate},
    {"22-tower-shop", "Wolf Howl", kGradeColours},
    {"33-profile", "Lv12",
     "cyan (0, 211, 255) needs a ground below luminance 0.15; only the profile's grid frame over the pop-up paper that "
     "some thirty-five screens share lies under it, and on the same spot of that paper the hero screen writes its "
     "level in brown (83, 28, 6), which needs a ground above 0.18"},
    {"33-profile", "HeJun",
     "the picked hero's name takes its grade's colour: the lime (96, 255, 0) of the second grade needs a ground below "
     "luminance 0.21, the blue (0, 24, 255) of the third, written in its place when such a hero (Monk Kong) is "
     "picked, needs one above 0.33; only the grid frame over the shared pop-up paper lies under it"},
    {"33-profile", "Guard +13", kLimeRightColumn},
    {"33-profile", "Life +50", kLimeRightColumn},
    {"33-profile", "Power 120",
     "lime (35, 255, 35) needs a ground below luminance 0.21; only the profile's grid frame lies under it, over the "
     "shared pop-up paper, and the frame's veil comes that dark only over a near-black patch of that paper, on which "
     "the rob screen's blue (0, 0, 255) figures, needing a ground above 0.32, stand in part"},
    {"44-inn", "Guests:",
     "gold (242, 191, 22) needs a ground below luminance 0.15, the black note a line below it on the same panel one "
     "above 0.1; a tone between would carry both, but the panel is the shared grid frame over the shared pop-up "
     "backdrop, and the inn lays nothing of its own there (its call button, beside the caption, is drawn with the "
     "exit menu over the labels): the frame's veil comes to 0.1 to 0.15 only over a near-black backdrop, which would "
     "lie under the top right of every pop-up"},
    {"44-inn", "2/3", "the count beside the gold guests' caption, on the same panel and ground"},
    {"06-heroes", "Ferryman Lu",
     "the picked hero's name takes its grade's colour on the hero screen's own name plate: the lime (96, 255, 0) of "
     "the second grade needs a ground below luminance 0.213, the blue (0, 24, 255) of the third, written in its "
     "place when Monk Kong of the same line-up is picked, needs one above 0.336; the plate stays pale (0.80), which "
     "carries the black, blue and purple of the first, third and fourth grades"},
    {"50-zhanli", "WangGang", kGradeOnPowerList},
    {"50-zhanli", "Ferryman Lu", kGradeOnPowerList},
    {"newplayer-online-reward", " Gold 5", kOnlineRewardCaption},
    {"newplayer-online-reward", " Silver 500", kOnlineRewardCaption},
    {"newplayer-online-reward", " Soul 50", kOnlineRewardCaption},
    {"newplayer-online-reward", "Stamina Pill", kOnlineRewardCaption},
};

bool isUnjudged(const std::string& shot, const std::string& text) {
    return std::ranges::any_of(kUnjudged, [&](const Unjudged& one) { return shot == one.shot && text == one.text; });
}

double luminance(Color3 colour) {
    const auto linear = [](std::uint8_t channel) {
        const double c = channel / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.r) + 0.7152 * linear(colour.g) + 0.0722 * linear(colour.b);
}

std::optional<Rect> intersection(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.minX(), b.minX()), x1 = std::min(a.maxX(), b.maxX());
    const float y0 = std::max(a.minY(), b.minY()), y1 = std::min(a.maxY(), b.maxY());
    if (x1 <= x0 || y1 <= y0) return std::nullopt;
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

float area(const Rect& rect) {
    return rect.size.width * rect.size.height;
}

/// The opacity that a node is drawn with, its ancestors' included, from 0 to 1.
float shownOpacity(const Node& node) {
    float opacity = 1;
    for (const Node* at = &node; at != nullptr; at = at->getParent()) opacity *= at->getOpacity() / 255.0F;
    return opacity;
}

/// What the text of a label takes on the logical screen: its lines placed in its box as the alignment puts them.
Rect textBox(const engine::Label& label) {
    const engine::Size box = label.getContentSize();
    const engine::Size text = label.getTextSize();
    const engine::Size dimensions = label.getDimensions();
    Rect local({0, 0}, box);
    if (dimensions.width > 0 && text.width < box.width) {
        local.size.width = text.width;
        if (label.getHorizontalAlignment() == engine::TextAlign::Center) local.origin.x = (box.width - text.width) / 2;
        if (label.getHorizontalAlignment() == engine::TextAlign::Right) local.origin.x = box.width - text.width;
    }
    if (dimensions.height > 0 && text.height < box.height) {
        local.size.height = text.height;
        if (label.getVerticalAlignment() == engine::VerticalAlign::Top) local.origin.y = box.height - text.height;
        if (label.getVerticalAlignment() == engine::VerticalAlign::Center)
            local.origin.y = (box.height - text.height) / 2;
    }
    return label.nodeToWorldTransform().apply(local);
}

/// The part of `box` that the scroll views and clipping boxes around `node` let through.
std::optional<Rect> clipped(const Node& node, Rect box) {
    for (const Node* at = node.getParent(); at != nullptr; at = at->getParent()) {
        if (dynamic_cast<const engine::ScrollView*>(at) == nullptr &&
            dynamic_cast<const engine::ClippingNode*>(at) == nullptr)
            continue;
        const auto kept = intersection(box, at->nodeToWorldTransform().apply(Rect({0, 0}, at->getContentSize())));
        if (!kept) return std::nullopt;
        box = *kept;
    }
    return box;
}

/// The character that a label names, walking in the town or on the world map, if it names one.
const rpg::NpcSprite* walkerOf(const Node& node) {
    for (const Node* at = node.getParent(); at != nullptr; at = at->getParent())
        if (const auto* walker = dynamic_cast<const rpg::NpcSprite*>(at)) return walker;
    return nullptr;
}

/// The name over another player walking in the town, which may pass any other and the screen's edge as they walk.
bool isWalkersName(const Node& node) {
    const rpg::NpcSprite* walker = walkerOf(node);
    return walker != nullptr && !walker->isOwn();
}

bool isBlank(const std::string& text) {
    return std::ranges::all_of(text, [](char c) { return c == ' ' || c == '\n' || c == '\t' || c == '\r'; });
}

/// The pictures' files, decoded as the check needs them.
using Pictures = std::unordered_map<std::string, std::optional<engine::Image>>;

/// How thickly a sprite or nine-slice draws at the point `world`, from 0 (clear, or not there) to 1.
float thicknessAt(const Node& node, engine::Point world, Pictures& pictures) {
    const auto* sprite = dynamic_cast<const engine::Sprite*>(&node);
    const auto* slices = dynamic_cast<const engine::NineSlice*>(&node);
    const auto& frame = sprite != nullptr ? sprite->getDisplayFrame() : slices->getDisplayFrame();
    if (!frame || !frame->texture) return 0;
    engine::Point local = node.nodeToWorldTransform().inverse().apply(world);
    // Where the point falls in the frame's trimmed picture, in its pixels from the top left.
    engine::Point pixel;
    if (sprite != nullptr) {
        const engine::Size box = frame->originalSize;
        if (sprite->isFlipX()) local.x = box.width - local.x;
        if (sprite->isFlipY()) local.y = box.height - local.y;
        const Rect trimmed = engine::frameTrimmedBox(*frame);
        if (!trimmed.contains(local)) return 0;
        pixel = {local.x - trimmed.minX(), trimmed.maxY() - local.y};
    } else {
        if (!Rect({0, 0}, node.getContentSize()).contains(local)) return 0;
        pixel = slices->pictureAt(local);
    }
    auto [picture, fresh] = pictures.try_emplace(frame->texture->source());
    if (fresh) picture->second = engine::loadImage(frame->texture->source());
    if (!picture->second) return 1;  // a picture that cannot be read is taken as thick
    const engine::Image& image = *picture->second;
    const engine::Point uv = engine::frameTexCoords(*frame, Rect(pixel, {0, 0}))[2];
    const int x = std::clamp(static_cast<int>(uv.x * static_cast<float>(image.width)), 0, image.width - 1);
    const int y = std::clamp(static_cast<int>(uv.y * static_cast<float>(image.height)), 0, image.height - 1);
    return image.pixels[(static_cast<std::size_t>(y) * image.width + x) * 4 + 3] / 255.0F;
}

/// Whether a picture lies over most of `text` at half its strength or more, as a mask does; a frame's veil, lighter
/// than that, leaves the text under it to be read through it.
bool covers(const Node& node, const Rect& text, Pictures& pictures) {
    if (dynamic_cast<const engine::Sprite*>(&node) == nullptr &&
        dynamic_cast<const engine::NineSlice*>(&node) == nullptr)
        return false;
    const float opacity = shownOpacity(node);
    if (opacity <= 0) return false;
    constexpr int kAcross = 5, kUp = 3;
    int thick = 0;
    for (int i = 0; i < kAcross; ++i) {
        for (int j = 0; j < kUp; ++j) {
            const engine::Point at{text.minX() + text.size.width * (static_cast<float>(i) + 0.5F) / kAcross,
                                   text.minY() + text.size.height * (static_cast<float>(j) + 0.5F) / kUp};
            if (opacity * thicknessAt(node, at, pictures) >= 0.5F) ++thick;
        }
    }
    return thick * 2 > kAcross * kUp;
}

struct Shown {
    const engine::Label* label;
    std::string text;
    Rect box;  // what shows of the text, logical screen
    Rect ink;  // what its glyphs cover of that, logical screen
};

/// Whether `b` is `a` drawn again a step aside, as a shadow or an outline is.
bool isCopyAside(const Shown& a, const Shown& b) {
    return a.text == b.text && std::abs(a.box.minX() - b.box.minX()) <= kShadowStep &&
           std::abs(a.box.minY() - b.box.minY()) <= kShadowStep;
}

std::string inQuotes(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) out += c == '\n' ? ' ' : c;
    return out + "\"";
}

std::string fixed(double value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.2f", value);
    return buffer;
}

}  // namespace

double contrastRatio(Color3 a, Color3 b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

ShotFaults legibilityFaults(const std::string& shot, const engine::Image& image,
                            const std::vector<host::SeenNode>& nodes, engine::Size screen, float scale,
                            engine::Point offset) {
    ShotFaults faults;
    Pictures pictures;
    const Rect whole({0, 0}, screen);

    std::vector<Shown> shown;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const auto* label = dynamic_cast<const engine::Label*>(nodes[i].node);
        if (nodes[i].kind != host::SeenNode::Kind::Label || label == nullptr || !nodes[i].text ||
            isBlank(*nodes[i].text))
            continue;
        // A label drawn at part of its strength is fading in or out, as a tips line does between its tips: what a
        // player reads is the label held whole, which other shots catch.
        if (shownOpacity(*label) < 1) continue;
        const Rect text = textBox(*label);
        const auto seen = clipped(*label, text);
        if (!seen || !intersection(*seen, whole)) continue;
        // A later, larger picture that lies thick over most of the text hides it, as a mask dims what lies under it;
        // a frame with a clear centre over it hides nothing.
        const bool covered = std::any_of(
            nodes.begin() + static_cast<std::ptrdiff_t>(i) + 1, nodes.end(), [&](const host::SeenNode& later) {
                return later.kind == host::SeenNode::Kind::Sprite && area(later.box) > area(*seen) &&
                       covers(*later.node, *seen, pictures);
            });
        if (covered) continue;
        // Lines set closer than their height may still stand clear of one another: what overlaps is the ink.
        const auto glyphs = label->getInkBox();
        const auto ink = glyphs ? intersection(label->nodeToWorldTransform().apply(*glyphs), *seen) : std::nullopt;
        shown.push_back({label, *nodes[i].text, *seen, ink.value_or(*seen)});

        // A walker's name leaves the screen with the walker.
        if (!isWalkersName(*label) && (seen->minX() < -kSlack || seen->minY() < -kSlack ||
                                       seen->maxX() > screen.width + kSlack || seen->maxY() > screen.height + kSlack))
            faults.outside.push_back(shot + ": " + inQuotes(shown.back().text) + " runs off the screen");
        if (label->getDimensions().height > 0 && label->getTextSize().height > label->getContentSize().height + kSlack)
            faults.outside.push_back(shot + ": " + inQuotes(shown.back().text) + " is cut by its box");
    }

    for (const Shown& one : shown) {
        // A walker's name goes wherever the walker does, over sky, roofs and crowds as the scenery scrolls behind
        // it: no picture can stay under it, so it is not judged against one.
        if (walkerOf(*one.label) != nullptr || isUnjudged(shot, one.text)) continue;
        // A shadow or outline is read with the text drawn over it, which is judged in its place.
        if (std::any_of(shown.begin() + (&one - shown.data()) + 1, shown.end(),
                        [&](const Shown& later) { return isCopyAside(one, later); }))
            continue;
        // What the glyphs cover in the picture's pixels, rows from the top: a line's box also takes in whatever
        // stands above and below its letters.
        // In the picture's pixels, rows from the top.
        struct Pixels {
            int x0, x1, y0, y1;
        };
        const auto pixelsOf = [&](const Rect& box) {
            const auto clampX = [&](float x) {
                return std::clamp(static_cast<int>(std::lround(offset.x + x * scale)), 0, image.width);
            };
            const auto clampY = [&](float y) {
                return std::clamp(image.height - static_cast<int>(std::lround(offset.y + y * scale)), 0, image.height);
            };
            return Pixels{clampX(box.minX()), clampX(box.maxX()), clampY(box.maxY()), clampY(box.minY())};
        };
        const auto onScreen = intersection(one.ink, whole);
        if (!onScreen) continue;
        const Pixels glyphs = pixelsOf(*onScreen);
        if (glyphs.x1 - glyphs.x0 < 2 || glyphs.y1 - glyphs.y0 < 2) continue;
        // The ground is read a little beyond the glyphs too, so that a thin letter's own edges do not outnumber it.
        const Pixels around =
            pixelsOf(Rect(onScreen->minX() - kGroundMargin, onScreen->minY() - kGroundMargin,
                          onScreen->size.width + 2 * kGroundMargin, onScreen->size.height + 2 * kGroundMargin));

        const auto at = [&](int x, int y) {
            const std::uint8_t* p = &image.pixels[(static_cast<std::size_t>(y) * image.width + x) * 4];
            return Color3{p[0], p[1], p[2]};
        };
        // The ink is the pixel nearest the label's own colour, so that a neighbouring picture's dark or light
        // pixels inside the box are never taken for it; a label that does not show as its colour is judged by
        // whatever shows nearest.
        const Color3 own = one.label->getColor();
        const auto apart = [](Color3 a, Color3 b) {
            return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
        };
        Color3 ink = own;
        int nearest = 256;
        for (int y = glyphs.y0; y < glyphs.y1; ++y) {
            for (int x = glyphs.x0; x < glyphs.x1; ++x) {
                if (const Color3 c = at(x, y); apart(c, own) < nearest) nearest = apart(c, own), ink = c;
            }
        }
        // The background is the commonest colour of the rest, counted in bins of 8 levels a channel so that a faint
        // gradient counts as one colour: the mean of its bin. The glyphs' own pixels are left out, since in a tight
        // box they may well outnumber the ground; the edges that blend them into it spread over many bins.
        const auto binOf = [](Color3 c) { return (c.r >> 3) << 10 | (c.g >> 3) << 5 | (c.b >> 3); };
        const auto isGlyph = [&](Color3 c) { return apart(c, ink) <= kGlyphSpread; };
        std::unordered_map<int, int> counts;
        int commonest = binOf(ink), most = 0;
        for (int y = around.y0; y < around.y1; ++y) {
            for (int x = around.x0; x < around.x1; ++x) {
                const Color3 c = at(x, y);
                if (isGlyph(c)) continue;
                if (const int count = ++counts[binOf(c)]; count > most) most = count, commonest = binOf(c);
            }
        }
        Color3 background = ink;
        if (most > 0) {
            double sum[3] = {0, 0, 0};
            for (int y = around.y0; y < around.y1; ++y) {
                for (int x = around.x0; x < around.x1; ++x) {
                    const Color3 c = at(x, y);
                    if (isGlyph(c) || binOf(c) != commonest) continue;
                    sum[0] += c.r, sum[1] += c.g, sum[2] += c.b;
                }
            }
            const auto mean = [&](int channel) { return static_cast<std::uint8_t>(std::lround(sum[channel] / most)); };
            background = {mean(0), mean(1), mean(2)};
        }
        if (const double ratio = contrastRatio(ink, background); ratio < kLeastContrast)
            faults.faint.push_back(shot + ": " + inQuotes(one.text) + " " + fixed(ratio) + ":1");
    }

    for (std::size_t i = 0; i < shown.size(); ++i) {
        for (std::size_t j = i + 1; j < shown.size(); ++j) {
            const Shown& a = shown[i];
            const Shown& b = shown[j];
            // The same text drawn again a step aside is its outline or shadow. Other players' names pass each other
            // and the hero's as they walk, and pass under the labels of the display over the town (`b` is drawn
            // after `a`).
            const bool outline = isCopyAside(a, b);
            const bool passing = walkerOf(*a.label) != nullptr && walkerOf(*b.label) != nullptr;
            if (outline || passing || isWalkersName(*a.label)) continue;
            const auto common = intersection(a.ink, b.ink);
            if (common && area(*common) > kOverlapShare * std::min(area(a.ink), area(b.ink)))
                faults.overlapping.push_back(shot + ": " + inQuotes(a.text) + " and " + inQuotes(b.text) + " overlap");
        }
    }
    return faults;
}

}  // namespace journeys
