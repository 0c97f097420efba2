// The pictures of the generated pack as a player sees them: panels that hide what lies behind them, and people and
// signs drawn in the pack's own hand rather than left blank or borrowed from a picture font.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>

#include <gmock/gmock.h>

#include "engine/base/Files.h"
#include "engine/render/Image.h"
#include "engine/render/PropertyList.h"
#include "support/PackContents.h"

namespace {

using support::PackContents;

/// The pixels of a picture of the pack: a file of its own, or a frame cut from its sheet's texture.
std::optional<engine::Image> picture(const std::string& name) {
    const auto& pack = PackContents::generated();
    if (pack.hasFile(name)) return engine::loadImage(pack.root() + "/" + name);
    const std::string sheet = pack.sheetOf(name);
    if (sheet.empty()) return std::nullopt;
    const auto text = engine::readFile(pack.root() + "/" + sheet);
    const auto plist = text ? engine::parsePlist(*text, nullptr) : std::nullopt;
    if (!plist) return std::nullopt;
    const auto* frames = plist->find("frames");
    const auto* frame = frames ? frames->find(name) : nullptr;
    const auto* rect = frame ? frame->find("frame") : nullptr;
    const auto* metadata = plist->find("metadata");
    const auto* texture = metadata ? metadata->find("textureFileName") : nullptr;
    const auto box = rect ? engine::parseNumberList(rect->text) : std::nullopt;
    if (!box || box->size() != 4 || !texture) return std::nullopt;
    const auto whole = engine::loadImage(pack.root() + "/" + sheet.substr(0, sheet.rfind('/') + 1) + texture->text);
    if (!whole) return std::nullopt;
    engine::Image cut;
    cut.width = static_cast<int>((*box)[2]);
    cut.height = static_cast<int>((*box)[3]);
    for (int y = 0; y < cut.height; ++y) {
        const auto* row =
            whole->pixels.data() + ((static_cast<int>((*box)[1]) + y) * whole->width + static_cast<int>((*box)[0])) * 4;
        cut.pixels.insert(cut.pixels.end(), row, row + cut.width * 4);
    }
    return cut;
}

const std::uint8_t* at(const engine::Image& image, int x, int y) {
    return image.pixels.data() + (y * image.width + x) * 4;
}

int luminance(const std::uint8_t* p) {
    return (p[0] * 299 + p[1] * 587 + p[2] * 114) / 1000;
}

TEST(PackPictures, PopUpPanelsAreOpaqueInsideTheirRim) {
    // The dialogs and gift offers, the notice board and the bands of its rows: whatever lies behind must not show
    // through.
    for (const char* name : {"dialog_bg.png", "drop_bg.png", "shi_grid.png", "grid_china.png"}) {
        const auto image = picture(name);
        ASSERT_TRUE(image) << name;
        constexpr int kRim = 12;  // the rounded corners and the outer stroke
        int seeThrough = 0;
        for (int y = kRim; y < image->height - kRim; ++y) {
            for (int x = kRim; x < image->width - kRim; ++x) seeThrough += at(*image, x, y)[3] < 255;
        }
        EXPECT_EQ(seeThrough, 0) << name << " lets what lies behind it show through";
    }
}

// The frame that the mount detail and the list screens stand their contents on lets the ground through its veil, so
// that the dark boards of the cultivation and the lake's avatars stay under their light words; the mount screen's
// ground is bare paper where its detail stands (x 698 to 998, y 74 to 534 from the top), so no stable shows through.
TEST(PackPictures, NothingStandsBehindTheMountDetail) {
    const auto image = picture("ui/car_bg.jpg");
    ASSERT_TRUE(image);
    int edges = 0;
    for (int y = 74; y + 1 < 534; ++y) {
        for (int x = 698; x + 1 < 998; ++x) {
            const int here = luminance(at(*image, x, y));
            edges += std::abs(here - luminance(at(*image, x + 1, y))) > 24 ||
                     std::abs(here - luminance(at(*image, x, y + 1))) > 24;
        }
    }
    EXPECT_LT(edges, 300) << "the stable's lines show through the mount detail";
}

/// Whether a box of a picture, from `x0`, `y0` to `x1`, `y1` (y downward), holds nothing to see: hardly a pixel
/// there differs from its neighbours.
bool blankIn(const engine::Image& image, int x0, int y0, int x1, int y1) {
    int edges = 0;
    for (int y = y0; y + 1 < y1; ++y) {
        for (int x = x0; x + 1 < x1; ++x) {
            const int here = luminance(at(image, x, y));
            edges += std::abs(here - luminance(at(image, x + 1, y))) > 40 ||
                     std::abs(here - luminance(at(image, x, y + 1))) > 40;
        }
    }
    return edges * 100 < (x1 - x0) * (y1 - y0);
}

/// Whether the middle of a picture holds nothing to see.
bool blankInside(const engine::Image& image) {
    const int x0 = image.width / 4, y0 = image.height / 4;
    return blankIn(image, x0, y0, image.width - x0, image.height - y0);
}

/// The share of a picture's pixels in the skin tone of the pack's figures.
double skinShare(const engine::Image& image) {
    constexpr int kSkin[] = {237, 199, 158};
    int skin = 0;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const auto* p = at(image, x, y);
            skin += p[3] == 255 && std::abs(p[0] - kSkin[0]) <= 4 && std::abs(p[1] - kSkin[1]) <= 4 &&
                    std::abs(p[2] - kSkin[2]) <= 4;
        }
    }
    return static_cast<double>(skin) / (image.width * image.height);
}

TEST(PackPictures, PeopleAndSignsThatScreensShowAreDrawnNotLeftBlank) {
    const struct {
        const char* name;
        bool person;
    } shown[] = {
        {"renti.png", true},          // the hero screen's body between the equipment slots
        {"bamai_bg.png", true},       // the books screen's meditating figure
        {"npc_girl_bg.png", true},    // the girl of the cards, sign-in and feedback pages
        {"npc/idle/9121.png", true},  // the pavilion's girl
        {"box_dropon.jpg", false},    // a card's back
        {"go.png", false},            // the branch map's sign
    };
    for (const auto& [name, person] : shown) {
        const auto image = picture(name);
        ASSERT_TRUE(image) << name;
        EXPECT_FALSE(blankInside(*image)) << name << " shows nothing";
        // A figure of the pack has its face and hands in the pack's skin tone; a picture font's figure has its own.
        if (person) {
            EXPECT_GT(skinShare(*image), 0.005) << name << " is no figure of the pack";
        }
    }
    // The shop's three stalls show what they sell in the dark windows under their names (x 124 to 366, 414 to 656
    // and 704 to 946; y 150 to 328 from the top), below where a purchase's lines rise.
    const auto shop = picture("ui/shop_bg.jpg");
    ASSERT_TRUE(shop);
    for (const int left : {124, 414, 704}) {
        EXPECT_FALSE(blankIn(*shop, left + 20, 250, left + 222, 325))
            << "the shop's stall at x " << left << " is empty";
    }
}

}  // namespace

TEST(PackPictures, FramesLeaveTheRoomThatScreensLayOnThem) {
    // The panels behind lists and stats: screens write their last line two pixels above a panel's lower edge, so
    // the drawn border must keep to the outer four pixels.
    {
        const auto image = picture("grid_frame.png");
        ASSERT_TRUE(image);
        constexpr int kBorder = 4;
        const auto* centre = at(*image, image->width / 2, image->height / 2);
        int drawnOn = 0;
        for (int i = kBorder; i < image->width - kBorder; ++i) {
            drawnOn += std::abs(luminance(at(*image, i, image->height / 2)) - luminance(centre)) > 24;
            drawnOn += std::abs(luminance(at(*image, image->width / 2, i)) - luminance(centre)) > 24;
        }
        EXPECT_EQ(drawnOn, 0) << "grid_frame.png draws its border more than " << kBorder << " pixels in";
    }
    // The town's idle panels: their state line starts 9 pixels in from the panel's left edge, so from the seventh
    // column on the panel is plain between the rounded corners.
    {
        const auto image = picture("shi_grid.png");
        ASSERT_TRUE(image);
        constexpr int kClearFrom = 6, kCorner = 8;
        const auto* centre = at(*image, image->width / 2, image->height / 2);
        int drawnOn = 0;
        for (int y = kCorner; y < image->height - kCorner; ++y) {
            for (int x = kClearFrom; x < image->width / 2; ++x) {
                drawnOn += std::abs(luminance(at(*image, x, y)) - luminance(centre)) > 24;
            }
        }
        EXPECT_EQ(drawnOn, 0) << "shi_grid.png draws its border under the idle panels' first letter";
    }
    // The corner behind the town's main button: the feature menu's last entry slides out from under its left
    // 52 columns, which must stay clear.
    {
        const auto image = picture("menu_bg.png");
        ASSERT_TRUE(image);
        int opaque = 0;
        for (int y = 0; y < image->height; ++y) {
            for (int x = 0; x < 52; ++x) opaque += at(*image, x, y)[3] > 0;
        }
        EXPECT_EQ(opaque, 0) << "menu_bg.png covers the feature menu's last entry";
    }
    // The talk box's portrait: the speaker's name begins 165 pixels right of the portrait's corner and the portrait is
    // drawn over it, so nothing of the portrait may stand there.
    {
        const auto image = picture("npc_bg.png");
        ASSERT_TRUE(image);
        constexpr int kNameStarts = 402 - 237;
        int opaque = 0;
        for (int y = 0; y < image->height; ++y) {
            for (int x = kNameStarts; x < image->width; ++x) opaque += at(*image, x, y)[3] > 0;
        }
        EXPECT_EQ(opaque, 0) << "npc_bg.png covers the first letters of the speaker's name";
    }
    // The hero screen's body stands with its lower-left corner at (345, 107), between the columns of equipment frames
    // (the first ends at x 338, the second starts at x 454) and above the skill frames, whose tops are at y 188; the
    // profile places it at the same point. Nothing of it may stand under those frames.
    {
        const auto image = picture("renti.png");
        ASSERT_TRUE(image);
        constexpr int kRoomRight = 454 - 345, kClearFoot = 188 - 107;
        int under = 0;
        for (int y = 0; y < image->height; ++y) {
            for (int x = 0; x < image->width; ++x)
                under += at(*image, x, y)[3] > 0 && (x >= kRoomRight || y >= image->height - kClearFoot);
        }
        EXPECT_EQ(under, 0) << "renti.png stands under the hero screen's equipment or skill frames";
    }
    // The pavilion's cards: shown at 0.9, the girl's limits and the next level's price, need and heading are written
    // across the card from 245 pixels below its top down to 400, between x 40 and 260, in black and in yellow; the
    // ground there must be even, not her robe.
    for (const char* card : {"9121", "9122", "9123", "9124", "9125"}) {
        const std::string name = std::string("npc/idle/") + card + ".png";
        const auto image = picture(name);
        ASSERT_TRUE(image) << name;
        const int ground = luminance(at(*image, 150, 320));
        int uneven = 0;
        for (int y = 245; y < 400; ++y) {
            for (int x = 40; x < 260; ++x) uneven += std::abs(luminance(at(*image, x, y)) - ground) > 24;
        }
        EXPECT_EQ(uneven, 0) << name << " draws its figure under the lines written across it";
    }
    // The masters' skill titles: each stands centred 12 pixels left of the middle of the closed book that it names
    // (x 860 to 1004, its border the outer 4), so its lettering must keep within the book's border.
    for (const char* skill : {"5301", "5311", "5321", "5331", "5341", "5351", "5361", "5371", "5381", "5391", "5401"}) {
        const std::string name = std::string("skill/name/") + skill + ".png";
        const auto image = picture(name);
        ASSERT_TRUE(image) << name;
        constexpr double kTitleCentre = 920, kBookLeft = 860 + 4, kBookRight = 1004 - 4;
        int outside = 0;
        for (int y = 0; y < image->height; ++y) {
            for (int x = 0; x < image->width; ++x) {
                const double screenX = kTitleCentre - image->width / 2.0 + x;
                outside += at(*image, x, y)[3] > 0 && (screenX < kBookLeft || screenX >= kBookRight);
            }
        }
        EXPECT_EQ(outside, 0) << name << " runs past the book it stands on";
    }
    // The info bar stands against the screen's left edge, drawn at 1.03, and its level is centred 16 pixels in, so a
    // level of two or three figures is written from the very first columns: there the bar is its plain dark ground,
    // with no rim or knot under the digits.
    {
        const auto image = picture("mini_info_bg.png");
        ASSERT_TRUE(image);
        int darkest = 255, lightest = 0;
        for (int y = 9; y < 30; ++y) {
            for (int x = 0; x < 31; ++x) {
                darkest = std::min(darkest, luminance(at(*image, x, y)));
                lightest = std::max(lightest, luminance(at(*image, x, y)));
            }
        }
        EXPECT_LT(lightest - darkest, 24) << "mini_info_bg.png draws its rim under the player's level";
    }
    // The online-reward and level-gift buttons: the countdown and the gift's level stand a few pixels above the
    // button's foot, from a little left of its centre to the picture's right edge, past the disc; nothing but an
    // even, opaque, dark plate may lie under them there, or the sky and the emblem behind show beside the digits.
    for (const char* name : {"btn_zxjl_normal.png", "btn_hd32_normal.png"}) {
        const auto image = picture(name);
        ASSERT_TRUE(image) << name;
        int darkest = 255, lightest = 0, clear = 0;
        for (int y = image->height - 18; y < image->height - 4; ++y) {
            for (int x = image->width / 4; x < image->width - 4; ++x) {
                darkest = std::min(darkest, luminance(at(*image, x, y)));
                lightest = std::max(lightest, luminance(at(*image, x, y)));
                clear += at(*image, x, y)[3] < 255;
            }
        }
        EXPECT_LT(lightest - darkest, 40) << name << " draws under its label";
        EXPECT_LT(lightest, 60) << name << " is too light under its label";
        EXPECT_EQ(clear, 0) << name << " lets what lies behind show under its label";
    }
}

namespace {

/// How many drawn pixels of a picture, its lower left corner at `left`, `bottom` on the screen (y upward), lie
/// outside the box from `x0`, `y0` to `x1`, `y1`.
int drawnOutside(const engine::Image& image, double left, double bottom, double x0, double y0, double x1, double y1) {
    int outside = 0;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const double sx = left + x + 0.5, sy = bottom + (image.height - 1 - y) + 0.5;
            outside += at(image, x, y)[3] > 0 && (sx < x0 || sx > x1 || sy < y0 || sy > y1);
        }
    }
    return outside;
}

}  // namespace

TEST(PackPictures, PicturesBehindAndInsideButtonsKeepToThem) {
    // The town's main button, centred at (971, 53), turns inside the square frame laid over it at (930, 7) at 1.1:
    // the disc must keep within the frame, or its rim stands out past the frame's sides.
    {
        const auto button = picture("UI_main_btn.png");
        const auto frame = picture("lightsharp.png");
        ASSERT_TRUE(button && frame);
        const double side = frame->width * 1.1;
        EXPECT_EQ(
            drawnOutside(*button, 971 - button->width / 2.0, 53 - button->height / 2.0, 930, 7, 930 + side, 7 + side),
            0)
            << "UI_main_btn.png stands out of its frame";
    }
    // The arena's tournament plate lies at (903, 77) behind its look button at (900, 80): it can only show past the
    // button's right and lower edges, where it may read as the button's shadow, three pixels deep, and no more.
    {
        const auto plate = picture("huashan_bg.png");
        const auto button = picture("btn_look_normal.png");
        ASSERT_TRUE(plate && button);
        EXPECT_EQ(drawnOutside(*plate, 903, 77, 900, 77, 900 + button->width + 3, 80 + button->height), 0)
            << "huashan_bg.png stands off the tournament's look button";
    }
    // A duel's skill plate at (19, 132) carries the skill's name, 25 points high from y 162.
    {
        const auto plate = picture("PK_gas_bg.png");
        ASSERT_TRUE(plate);
        EXPECT_GE(132 + plate->height, 162 + 25) << "the skill's name stands above PK_gas_bg.png";
    }
}

TEST(PackPictures, TheGoldTabCarriesTheGiftNoticeThatRisesOverIt) {
    // A gift to a master raises a black notice from the middle of the screen that comes to rest over the masters'
    // Gold tab and fades there. Half faded, black keeps 3:1 only over a ground of relative luminance 0.29 or more, so
    // all of the tab but its caption must be at least that light.
    const auto linear = [](std::uint8_t channel) {
        const double c = channel / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    for (const char* name : {"tab_hjts_normal.png", "tab_hjts_over.png"}) {
        const auto image = picture(name);
        ASSERT_TRUE(image) << name;
        constexpr int kRim = 6;
        int inside = 0, dark = 0;
        for (int y = kRim; y < image->height - kRim; ++y) {
            for (int x = kRim; x < image->width - kRim; ++x) {
                const auto* p = at(*image, x, y);
                ++inside;
                dark += 0.2126 * linear(p[0]) + 0.7152 * linear(p[1]) + 0.0722 * linear(p[2]) < 0.29;
            }
        }
        EXPECT_LT(dark, inside / 4) << name << ": " << dark << " of " << inside << " pixels too dark for the notice";
    }
}

namespace {

/// The spread of luminance over a picture's band from `from` to `to` pixels in from its edges, its rounded corners
/// left out: a rim drawn whole is of one tone, and a figure running over it is not.
int rimSpread(const engine::Image& image, int from, int to, int corner) {
    int darkest = 255, lightest = 0;
    const auto take = [&](int x, int y) {
        darkest = std::min(darkest, luminance(at(image, x, y)));
        lightest = std::max(lightest, luminance(at(image, x, y)));
    };
    for (int d = from; d < to; ++d) {
        for (int x = corner; x < image.width - corner; ++x) {
            take(x, d);
            take(x, image.height - 1 - d);
        }
        for (int y = corner; y < image.height - corner; ++y) {
            take(d, y);
            take(image.width - 1 - d, y);
        }
    }
    return lightest - darkest;
}

}  // namespace

TEST(PackPictures, FiguresKeepInsideTheRimsOfTheirCards) {
    // The framed bust beside the tips, the dialogs and the top-up pages, with its wooden rim; the chosen role's card
    // with its dark one, over which a raised blade once ran.
    const struct {
        const char* name;
        int from, to;
    } framed[] = {
        {"npc_bg.png", 2, 5},
        {"CR_npc_s_1.png", 6, 12},
        {"CR_npc_s_3.png", 6, 12},
    };
    for (const auto& [name, from, to] : framed) {
        const auto image = picture(name);
        ASSERT_TRUE(image) << name;
        EXPECT_LT(rimSpread(*image, from, to, 18), 40) << name << " has a figure over its rim";
    }
}
