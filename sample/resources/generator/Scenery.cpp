// Landscapes, full-screen grounds, flip-book effects and mounts.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <tuple>

#include "Painters.h"
#include "Random.h"

namespace pack {

namespace {

using palette::gold;
using palette::ink;
using palette::parchment;

struct Theme {
    Colour skyTop, skyLow, far, near, roof, wall, ground, fringe, leaf;
    bool snow = false;
    bool night = false;
};

Theme themeNamed(const std::string& style) {
    Theme t{{0.55, 0.72, 0.86}, {0.95, 0.90, 0.78}, {0.55, 0.62, 0.66}, {0.30, 0.40, 0.38}, palette::jade.darker(0.2),
            {0.92, 0.86, 0.74}, {0.62, 0.56, 0.46}, {0.38, 0.55, 0.30}, {0.34, 0.55, 0.32}};
    if (style == "autumn") {
        t.skyTop = {0.85, 0.66, 0.48};
        t.far = {0.62, 0.52, 0.50};
        t.near = {0.45, 0.30, 0.25};
        t.roof = palette::vermilion.darker(0.25);
        t.leaf = {0.82, 0.42, 0.16};
        t.fringe = {0.62, 0.45, 0.20};
    } else if (style == "snow") {
        t.skyTop = {0.70, 0.78, 0.88};
        t.skyLow = {0.95, 0.96, 0.98};
        t.far = {0.82, 0.86, 0.92};
        t.near = {0.55, 0.62, 0.72};
        t.roof = palette::indigo;
        t.ground = {0.86, 0.87, 0.90};
        t.fringe = {0.95, 0.96, 0.98};
        t.leaf = {0.30, 0.42, 0.40};
        t.snow = true;
    } else if (style == "desert") {
        t.skyTop = {0.80, 0.62, 0.40};
        t.skyLow = {0.98, 0.86, 0.62};
        t.far = {0.82, 0.62, 0.42};
        t.near = {0.66, 0.46, 0.30};
        t.roof = palette::wood;
        t.wall = {0.88, 0.74, 0.54};
        t.ground = {0.80, 0.66, 0.44};
        t.fringe = {0.70, 0.58, 0.34};
        t.leaf = {0.50, 0.55, 0.30};
    } else if (style == "bamboo") {
        t.far = {0.50, 0.64, 0.55};
        t.near = {0.22, 0.42, 0.30};
        t.roof = palette::ink.mix(palette::jade, 0.4);
        t.leaf = {0.30, 0.60, 0.30};
    } else if (style == "harbour") {
        t.skyTop = {0.45, 0.66, 0.85};
        t.far = {0.42, 0.58, 0.70};
        t.near = {0.26, 0.42, 0.55};
        t.roof = palette::slate.darker(0.2);
        t.ground = {0.58, 0.52, 0.45};
    } else if (style == "capital") {
        t.skyTop = {0.62, 0.55, 0.78};
        t.far = {0.62, 0.58, 0.68};
        t.near = {0.42, 0.35, 0.45};
        t.roof = gold.darker(0.15);
        t.wall = palette::vermilion.lighter(0.1);
        t.ground = {0.66, 0.62, 0.58};
    } else if (style == "night") {
        t.skyTop = {0.08, 0.10, 0.22};
        t.skyLow = {0.30, 0.28, 0.42};
        t.far = {0.22, 0.24, 0.36};
        t.near = {0.14, 0.16, 0.24};
        t.roof = palette::indigo.darker(0.3);
        t.wall = {0.55, 0.48, 0.42};
        t.ground = {0.40, 0.38, 0.40};
        t.fringe = {0.22, 0.30, 0.25};
        t.night = true;
    }
    return t;
}

/// A height that repeats every `period` pixels: a sum of sines with whole numbers of waves.
class Ridge {
public:
    Ridge(Random& random, double period, double amplitude) : period_(period) {
        for (int k = 1; k <= 7; ++k) {
            waves_.push_back({k * (1 + random.below(2)), amplitude * random.range(0.3, 1.0) / k, random.range(0, 6.3)});
        }
    }
    double at(double x) const {
        double y = 0;
        for (const auto& w : waves_) y += w.amplitude * std::sin(2 * M_PI * w.cycles * x / period_ + w.phase);
        return y;
    }

private:
    struct Wave {
        int cycles;
        double amplitude;
        double phase;
    };
    double period_;
    std::vector<Wave> waves_;
};

void ridgePath(cairo_t* cr, const Ridge& ridge, double w, double base, double bottom) {
    cairo_move_to(cr, 0, bottom);
    for (double x = 0; x <= w; x += 4) cairo_line_to(cr, x, base - ridge.at(x));
    cairo_line_to(cr, w, bottom);
    cairo_close_path(cr);
}

void mistBand(cairo_t* cr, double w, double y, double height, Colour colour) {
    cairo_rectangle(cr, 0, y - height, w, height * 2);
    cairo_pattern_t* mist = cairo_pattern_create_linear(0, y - height, 0, y + height);
    cairo_pattern_add_color_stop_rgba(mist, 0, colour.r, colour.g, colour.b, 0);
    cairo_pattern_add_color_stop_rgba(mist, 0.5, colour.r, colour.g, colour.b, colour.a);
    cairo_pattern_add_color_stop_rgba(mist, 1, colour.r, colour.g, colour.b, 0);
    cairo_set_source(cr, mist);
    cairo_fill(cr);
    cairo_pattern_destroy(mist);
}

/// A pavilion or house: walls, posts, and a roof with upturned eaves, standing on (x, base).
void building(cairo_t* cr, const Theme& theme, double x, double base, double width, double height, int storeys) {
    const double roofHeight = height * 0.34 / storeys;
    for (int s = 0; s < storeys; ++s) {
        const double scale = 1 - s * 0.18;
        const double w = width * scale;
        const double wallHeight = (height - roofHeight * storeys) / storeys;
        const double left = x + (width - w) / 2;
        const double bottom = base - s * (wallHeight + roofHeight);
        cairo_rectangle(cr, left + w * 0.08, bottom - wallHeight, w * 0.84, wallHeight);
        setColour(cr, theme.wall);
        cairo_fill_preserve(cr);
        setColour(cr, ink);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
        // Posts and lattice windows, as faint as the wall of a building drawn faint behind a screen's cards.
        const int bays = std::max(2, static_cast<int>(w / 40));
        for (int b = 0; b <= bays; ++b) {
            const double px = left + w * 0.08 + w * 0.84 * b / bays;
            cairo_rectangle(cr, px - 2, bottom - wallHeight, 4, wallHeight);
            setColour(cr, palette::vermilion.darker(0.3).alpha(theme.wall.a));
            cairo_fill(cr);
            if (b < bays) {
                const double wx = px + 6;
                const double ww = w * 0.84 / bays - 12;
                cairo_rectangle(cr, wx, bottom - wallHeight * 0.78, ww, wallHeight * 0.45);
                setColour(cr, (theme.night ? Colour{0.98, 0.78, 0.40} : palette::wood.darker(0.2)).alpha(theme.wall.a));
                cairo_fill(cr);
            }
        }
        // The roof.
        const double top = bottom - wallHeight - roofHeight;
        cairo_move_to(cr, left - w * 0.08, bottom - wallHeight - roofHeight * 0.05);
        cairo_curve_to(cr, left + w * 0.12, bottom - wallHeight + roofHeight * 0.1, left + w * 0.2,
                       top + roofHeight * 0.3, left + w * 0.26, top);
        cairo_line_to(cr, left + w * 0.74, top);
        cairo_curve_to(cr, left + w * 0.8, top + roofHeight * 0.3, left + w * 0.88,
                       bottom - wallHeight + roofHeight * 0.1, left + w * 1.08,
                       bottom - wallHeight - roofHeight * 0.05);
        cairo_close_path(cr);
        fillVertical(cr, top, bottom - wallHeight, theme.roof.lighter(0.15), theme.roof.darker(0.3));
        setColour(cr, ink);
        cairo_set_line_width(cr, 1.6);
        cairo_stroke(cr);
        if (theme.snow) {
            cairo_rectangle(cr, left + w * 0.24, top - 2, w * 0.52, 5);
            setColour(cr, palette::white);
            cairo_fill(cr);
        }
    }
}

void tree(cairo_t* cr, const Theme& theme, Random& random, double x, double base, double height) {
    cairo_move_to(cr, x, base);
    cairo_curve_to(cr, x - 4, base - height * 0.4, x + 6, base - height * 0.6, x + random.range(-6, 6),
                   base - height * 0.75);
    setColour(cr, palette::wood.darker(0.3));
    cairo_set_line_width(cr, height * 0.07);
    cairo_stroke(cr);
    for (int i = 0; i < 7; ++i) {
        const double cx = x + random.range(-height * 0.3, height * 0.3);
        const double cy = base - height * random.range(0.6, 0.95);
        const double r = height * random.range(0.12, 0.22);
        cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
        setColour(cr, theme.leaf.mix(ink, random.range(0, 0.3)).alpha(0.92));
        cairo_fill(cr);
    }
}

/// Draws `draw` at x and, where it would cross an edge, once more a period away, so that the layer tiles.
template <typename Draw>
void wrapped(double x, double reach, double period, Draw draw) {
    draw(x);
    if (x - reach < 0) draw(x + period);
    if (x + reach > period) draw(x - period);
}

/// "bare" leaves out the sun and the pagoda, for a board whose cards stand over the whole picture.
void farLayer(Canvas& c, const Theme& theme, Random& random, bool bare = false) {
    cairo_t* cr = c.cr();
    const double w = c.width();
    const double h = c.height();
    cairo_rectangle(cr, 0, 0, w, h);
    fillVertical(cr, 0, h, theme.skyTop, theme.skyLow);
    cairo_new_path(cr);
    // Sun or moon.
    const double sx = random.range(150, w - 150);
    if (!bare) {
        cairo_arc(cr, sx, h * 0.28, theme.night ? 26 : 34, 0, 2 * M_PI);
        setColour(cr, theme.night ? Colour{0.96, 0.94, 0.82} : Colour{0.98, 0.80, 0.55, 0.9});
        cairo_fill(cr);
    }
    for (int layer = 0; layer < 3; ++layer) {
        const Ridge ridge(random, w, 34 - layer * 6);
        const double base = h * (0.55 + layer * 0.14);
        ridgePath(cr, ridge, w, base, h);
        const Colour tone = theme.far.mix(theme.near, layer / 2.5);
        fillVertical(cr, base - 60, h, tone.lighter(0.08), tone.mix(theme.skyLow, 0.35));
        cairo_new_path(cr);
        if (theme.snow && layer == 0) {
            cairo_save(cr);
            ridgePath(cr, ridge, w, base, h);
            cairo_clip(cr);
            cairo_rectangle(cr, 0, 0, w, base - 10);
            setColour(cr, palette::white.alpha(0.85));
            cairo_fill(cr);
            cairo_restore(cr);
        }
        mistBand(cr, w, base + 26, 18, theme.skyLow.alpha(0.55));
    }
    // A far pagoda on the middle ridge.
    const double px = random.range(80, w - 80);
    if (!bare)
        wrapped(px, 30, w, [&](double x) {
            Theme faint = theme;
            faint.wall = theme.far.mix(theme.near, 0.5);
            faint.roof = theme.near.darker(0.2);
            building(cr, faint, x - 18, h * 0.75, 36, 90, 4);
        });
    if (theme.night) {
        for (int i = 0; i < 60; ++i) {
            cairo_rectangle(cr, random.range(0, w), random.range(0, h * 0.45), 1.5, 1.5);
            setColour(cr, palette::white.alpha(random.range(0.3, 0.9)));
            cairo_fill(cr);
        }
    }
}

void middleLayer(Canvas& c, const Theme& theme, Random& random) {
    cairo_t* cr = c.cr();
    const double w = c.width();
    const double h = c.height();
    const double base = h - 6;
    // Trees behind, then houses, then a low wall along the foot.
    for (int i = 0; i < 9; ++i) {
        const double x = random.range(0, w);
        const double height = random.range(70, 120);
        wrapped(x, height * 0.4, w, [&](double at) {
            Random same(static_cast<std::uint64_t>(i * 977 + 13));
            tree(cr, theme, same, at, base - 20, height);
        });
    }
    const int houses = 4;
    for (int i = 0; i < houses; ++i) {
        const double width = random.range(150, 210);
        const double x = w * i / houses + random.range(0, 40);
        const double height = random.range(110, 165);
        const int storeys = random.uniform() < 0.35 ? 2 : 1;
        wrapped(x + width / 2, width * 0.6, w,
                [&](double at) { building(cr, theme, at - width / 2, base - 12, width, height, storeys); });
        // A red lantern by the door.
        wrapped(x + width * 0.86, 10, w, [&](double at) {
            cairo_move_to(cr, at, base - height * 0.55);
            cairo_line_to(cr, at, base - height * 0.46);
            setColour(cr, ink);
            cairo_set_line_width(cr, 1);
            cairo_stroke(cr);
            Saved saved(cr);
            cairo_translate(cr, at, base - height * 0.42);
            cairo_scale(cr, 7, 9);
            cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
            setColour(cr, palette::vermilion);
            cairo_fill(cr);
        });
    }
    cairo_rectangle(cr, 0, base - 16, w, 22);
    fillVertical(cr, base - 16, h, theme.wall.darker(0.15), theme.wall.darker(0.35));
    cairo_new_path(cr);
    cairo_rectangle(cr, 0, base - 20, w, 5);
    setColour(cr, theme.roof.darker(0.2));
    cairo_fill(cr);
}

void groundLayer(Canvas& c, const Theme& theme, Random& random) {
    cairo_t* cr = c.cr();
    const double w = c.width();
    const double h = c.height();
    cairo_rectangle(cr, 0, 0, w, h);
    fillVertical(cr, 0, h, theme.ground.lighter(0.12), theme.ground.darker(0.25));
    cairo_new_path(cr);
    // Paving stones in rows, each row shifted, with whole stones a period.
    const int rows = 4;
    for (int row = 0; row < rows; ++row) {
        const double y0 = 16 + row * (h - 16) / rows;
        const double rowHeight = (h - 16) / rows;
        const int stones = 16 - row * 2;
        const double shift = row % 2 ? w / stones / 2 : 0;
        for (int s = 0; s < stones; ++s) {
            const double x = s * w / stones + shift;
            wrapped(x, w / stones, w, [&](double at) {
                roundedRect(cr, at + 2, y0 + 2, w / stones - 4, rowHeight - 4, 4);
                setColour(cr, theme.ground.mix(ink, 0.08 + 0.05 * ((s * 7 + row * 3) % 3)).alpha(0.5));
                cairo_fill_preserve(cr);
                setColour(cr, ink.alpha(0.22));
                cairo_set_line_width(cr, 1);
                cairo_stroke(cr);
            });
        }
    }
    // The fringe along the back edge: grass tufts or snow.
    cairo_rectangle(cr, 0, 0, w, 14);
    setColour(cr, theme.fringe);
    cairo_fill(cr);
    for (int i = 0; i < 90; ++i) {
        const double x = random.range(0, w);
        wrapped(x, 6, w, [&](double at) {
            cairo_move_to(cr, at - 4, 14);
            cairo_line_to(cr, at, 2 + (i % 5));
            cairo_line_to(cr, at + 4, 14);
            setColour(cr, theme.fringe.darker(0.2 + 0.05 * (i % 3)));
            cairo_fill(cr);
        });
    }
    paperGrain(cr, c.width(), c.height(), "ground", 0.06);
}

/// Town names on the world map stand where the map's buttons are; the picture draws their sites.
struct Site {
    double x, y;
};
constexpr Site kTownSites[] = {{300, 430}, {540, 387}, {675, 215}, {662, 33},
                               {327, 18},  {356, 245}, {126, 203}, {107, 347}};

/// Parchment that darkens toward its edges with age; pale paper keeps nearly white, for the pop-ups, whose dark
/// texts in blue, teal and brown need a bright ground.
void parchmentGround(cairo_t* cr, double w, double h, const std::string& seed, bool pale = false) {
    const Colour middle = pale ? parchment.lighter(0.65) : parchment;
    const Colour edge = pale ? parchment.lighter(0.4) : palette::parchmentDeep;
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_pattern_t* aged = cairo_pattern_create_radial(w / 2, h / 2, h * 0.2, w / 2, h / 2, w * 0.7);
    cairo_pattern_add_color_stop_rgb(aged, 0, middle.r, middle.g, middle.b);
    cairo_pattern_add_color_stop_rgb(aged, 1, edge.r, edge.g, edge.b);
    cairo_set_source(cr, aged);
    cairo_fill(cr);
    cairo_pattern_destroy(aged);
    paperGrain(cr, static_cast<int>(w), static_cast<int>(h), seed, 0.12);
}

void mapPicture(cairo_t* cr, double w, double h) {
    parchmentGround(cr, w, h, "map");
    Random random("world");
    // A river and a coast in ink wash.
    cairo_move_to(cr, 0, h * 0.62);
    cairo_curve_to(cr, w * 0.3, h * 0.5, w * 0.45, h * 0.85, w * 0.7, h * 0.7);
    cairo_curve_to(cr, w * 0.85, h * 0.62, w * 0.9, h * 0.4, w, h * 0.35);
    setColour(cr, palette::indigo.alpha(0.45));
    cairo_set_line_width(cr, 10);
    cairo_stroke(cr);
    // Mountain marks scattered between the towns.
    for (int i = 0; i < 38; ++i) {
        const double x = random.range(30, w - 30);
        const double y = random.range(30, h - 30);
        const double s = random.range(14, 30);
        cairo_move_to(cr, x - s, y);
        cairo_line_to(cr, x, y - s * 1.1);
        cairo_line_to(cr, x + s, y);
        setColour(cr, palette::jade.darker(0.2).alpha(0.35));
        cairo_fill_preserve(cr);
        setColour(cr, ink.alpha(0.5));
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
    }
    // Roads between the towns, in their order around the ring.
    const double dashes[] = {8, 6};
    cairo_set_dash(cr, dashes, 2, 0);
    for (std::size_t i = 0; i < std::size(kTownSites); ++i) {
        const Site a = kTownSites[i];
        const Site b = kTownSites[(i + 1) % std::size(kTownSites)];
        cairo_move_to(cr, a.x + 60, h - a.y - 20);
        cairo_line_to(cr, b.x + 60, h - b.y - 20);
    }
    setColour(cr, palette::vermilion.alpha(0.55));
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0);
    Theme theme = themeNamed("spring");
    for (const auto& site : kTownSites) {
        building(cr, theme, site.x + 35, h - site.y - 36, 50, 40, 1);
    }
    cairo_rectangle(cr, 6, 6, w - 12, h - 12);
    setColour(cr, palette::wood);
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
}

struct Hotspot {
    double x, y, w, h;
};

/// The estate: the buildings stand on their hotspots (lower-left corners, y upward) around a pond with the boat.
void estatePicture(cairo_t* cr, double w, double h) {
    Theme theme = themeNamed("spring");
    cairo_rectangle(cr, 0, 0, w, h);
    fillVertical(cr, 0, h, {0.62, 0.74, 0.52}, {0.42, 0.56, 0.34});
    cairo_new_path(cr);
    paperGrain(cr, static_cast<int>(w), static_cast<int>(h), "estate", 0.08);
    // Paths.
    cairo_move_to(cr, 0, h - 60);
    cairo_curve_to(cr, 300, h - 180, 600, h - 200, w, h - 300);
    setColour(cr, palette::parchmentDeep.alpha(0.8));
    cairo_set_line_width(cr, 26);
    cairo_stroke(cr);
    // Pond by the boat.
    cairo_save(cr);
    cairo_translate(cr, 470, h - 120);
    cairo_scale(cr, 160, 55);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    setColour(cr, {0.40, 0.60, 0.75});
    cairo_fill_preserve(cr);
    setColour(cr, ink.alpha(0.6));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    const Hotspot buildings[] = {{656, 240, 125, 80},  {550, 320, 130, 85}, {535, 425, 130, 100}, {380, 385, 140, 100},
                                 {350, 270, 130, 100}, {905, 280, 85, 180}, {87, 122, 100, 80}};
    Random random("estate trees");
    for (int i = 0; i < 14; ++i) tree(cr, theme, random, random.range(20, w - 20), random.range(90, h - 20), 60);
    for (const auto& b : buildings) {
        const int storeys = b.h > 150 ? 4 : 1;
        building(cr, theme, b.x, h - b.y, b.w, b.h, storeys);
    }
    // The landing stage where the boat moors, dark planks under its yellow count and its bar, from (280, 116) to
    // (480, 180), y upward.
    const double stageTop = h - 188, stageBottom = h - 86;
    roundedRect(cr, 268, stageTop, 224, stageBottom - stageTop, 6);
    setColour(cr, palette::wood.darker(0.55));
    cairo_fill_preserve(cr);
    setColour(cr, ink);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    setColour(cr, palette::wood.darker(0.3).alpha(0.6));
    cairo_set_line_width(cr, 1);
    for (double y = stageTop + 12; y < stageBottom - 4; y += 12) {
        cairo_move_to(cr, 272, y);
        cairo_line_to(cr, 488, y);
        cairo_stroke(cr);
    }
    // A pale board along the stage's foot, from 88 to 116 up, under the boat's line: the estate writes it in dark
    // brown over a white copy a step below, and the brown reads on light wood.
    roundedRect(cr, 273, h - 116, 214, 28, 4);
    setColour(cr, palette::parchmentDeep);
    cairo_fill_preserve(cr);
    setColour(cr, palette::wood.darker(0.3));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
}

/// The gate's yard, where its keeper plays the visitor hand against hand: a walled court under an open sky, the
/// gateway behind the two hands, and flagstones in front where the sign buttons lie in their see-through frame.
void gatePicture(cairo_t* cr, double w, double h) {
    const Theme theme = themeNamed("capital");
    const double wallFoot = h * 0.56;
    cairo_rectangle(cr, 0, 0, w, wallFoot);
    fillVertical(cr, 0, wallFoot, {0.58, 0.72, 0.86}, {0.93, 0.88, 0.76});
    cairo_new_path(cr);
    Random random("gate yard");
    const Ridge ridge(random, w, 30);
    ridgePath(cr, ridge, w, h * 0.30, wallFoot);
    setColour(cr, Colour{0.62, 0.66, 0.72}.alpha(0.8));
    cairo_fill(cr);
    // The court's wall, plaster under a tiled coping, from edge to edge.
    const double wallTop = h * 0.36;
    cairo_rectangle(cr, 0, wallTop, w, wallFoot - wallTop);
    setColour(cr, theme.wall.mix(parchment, 0.35));
    cairo_fill_preserve(cr);
    setColour(cr, ink);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    cairo_rectangle(cr, 0, wallTop - 12, w, 14);
    fillVertical(cr, wallTop - 12, wallTop + 2, theme.roof.lighter(0.15), theme.roof.darker(0.3));
    setColour(cr, ink);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    // The gateway: a roofed hall across the middle with its two leaves shut, and lanterns on either side.
    const double gateLeft = w * 0.5 - 190, gateWidth = 380;
    building(cr, theme, gateLeft, wallFoot, gateWidth, h * 0.48, 1);
    const double doorTop = wallFoot - h * 0.24;
    for (const double door : {w * 0.5 - 64, w * 0.5}) {
        cairo_rectangle(cr, door, doorTop, 64, wallFoot - doorTop);
        setColour(cr, palette::vermilion.darker(0.25));
        cairo_fill_preserve(cr);
        setColour(cr, ink);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
        for (int row = 0; row < 4; ++row) {
            for (int col = 0; col < 3; ++col) {
                cairo_arc(cr, door + 14 + col * 18, doorTop + 16 + row * 22, 2.5, 0, 2 * M_PI);
                setColour(cr, gold);
                cairo_fill(cr);
            }
        }
    }
    for (const double x : {gateLeft - 30, gateLeft + gateWidth + 30}) {
        cairo_move_to(cr, x, wallTop - 12);
        cairo_line_to(cr, x, wallTop + 8);
        setColour(cr, ink);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
        cairo_save(cr);
        cairo_translate(cr, x, wallTop + 24);
        cairo_scale(cr, 12, 16);
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        cairo_restore(cr);
        setColour(cr, palette::vermilion);
        cairo_fill_preserve(cr);
        setColour(cr, ink);
        cairo_stroke(cr);
    }
    for (const double x : {70.0, w - 70}) tree(cr, theme, random, x, wallFoot + 6, 120);
    // The flagstones, in rows that widen towards the viewer.
    cairo_rectangle(cr, 0, wallFoot, w, h - wallFoot);
    fillVertical(cr, wallFoot, h, {0.70, 0.66, 0.60}, {0.58, 0.54, 0.48});
    cairo_new_path(cr);
    setColour(cr, ink.alpha(0.22));
    cairo_set_line_width(cr, 1.2);
    double rowTop = wallFoot;
    for (int row = 0; rowTop < h; ++row) {
        const double rowHeight = 16 + row * 7;
        cairo_move_to(cr, 0, rowTop);
        cairo_line_to(cr, w, rowTop);
        const double stone = 60 + row * 14;
        for (double x = row % 2 == 0 ? 0 : stone / 2; x < w; x += stone) {
            cairo_move_to(cr, x, rowTop);
            cairo_line_to(cr, x, rowTop + rowHeight);
        }
        cairo_stroke(cr);
        rowTop += rowHeight;
    }
    paperGrain(cr, static_cast<int>(w), static_cast<int>(h), "gate", 0.06);
}

/// The cultivation grounds: a lawn of a middle tone from edge to edge, since the cultivators sit anywhere on it, on
/// which their yellow names and white hours read; a sandy path along the foot for the black page number; a pale
/// banner behind the brown counters at the top; and the dark lacquer board behind the screen's see-through panel on
/// the right, which the panel's veil turns to the one grey that both its blue captions and its black time read on.
void gardenPicture(cairo_t* cr, double w, double h) {
    const Theme theme = themeNamed("spring");
    cairo_rectangle(cr, 0, 0, w, h);
    fillVertical(cr, 0, h, {0.44, 0.56, 0.38}, {0.40, 0.52, 0.34});
    cairo_new_path(cr);
    paperGrain(cr, static_cast<int>(w), static_cast<int>(h), "garden", 0.08);
    Random random("garden trees");
    for (const double x : {250.0, 655.0}) tree(cr, theme, random, x, 120, 55);
    // A sandy path along the foot, under the black page number, below the lowest of the cultivators' names.
    cairo_rectangle(cr, 0, h - 84, w, 84);
    fillVertical(cr, h - 84, h, palette::parchmentDeep.lighter(0.1), palette::parchmentDeep);
    cairo_new_path(cr);
    cairo_rectangle(cr, 0, h - 86, w, 3);
    setColour(cr, palette::wood.alpha(0.5));
    cairo_fill(cr);
    // The banner: the counters stand from (370, 498) to (600, 550) on the screen, y up.
    roundedRect(cr, 356, 18, 262, 70, 6);
    setColour(cr, parchment.lighter(0.4));
    cairo_fill_preserve(cr);
    setColour(cr, palette::wood);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // The board: the panel stands 280 by 460 about (850, 330) on the screen.
    roundedRect(cr, 706, 12, 288, 468, 10);
    setColour(cr, palette::ink.darker(0.6));
    cairo_fill_preserve(cr);
    setColour(cr, palette::wood);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
}

/// "lit": a floor in torchlight, pale enough for the dark words that a screen writes along the picture's foot.
void dungeonPicture(cairo_t* cr, double w, double h, bool lit) {
    cairo_rectangle(cr, 0, 0, w, h);
    fillVertical(cr, 0, h, {0.16, 0.14, 0.18}, {0.34, 0.28, 0.26});
    cairo_new_path(cr);
    Random random("dungeon");
    const Ridge ridge(random, w, 40);
    ridgePath(cr, ridge, w, h * 0.42, h);
    fillVertical(cr, h * 0.3, h, {0.30, 0.26, 0.28}, {0.46, 0.40, 0.34});
    cairo_new_path(cr);
    for (int i = 0; i < 12; ++i) {  // broken pillars
        const double x = random.range(20, w - 20);
        const double top = random.range(h * 0.3, h * 0.5);
        cairo_rectangle(cr, x, top, 18, h * 0.55 - top);
        setColour(cr, palette::slate.darker(0.2));
        cairo_fill(cr);
    }
    cairo_rectangle(cr, 0, h * 0.55, w, h * 0.45);
    if (lit) {
        fillVertical(cr, h * 0.55, h, {0.62, 0.55, 0.46}, {0.57, 0.50, 0.42});
    } else {
        fillVertical(cr, h * 0.55, h, {0.50, 0.44, 0.38}, {0.36, 0.30, 0.26});
    }
    cairo_new_path(cr);
}

/// A beam of dark stone across the top `h` pixels, its blocks jointed and its upper edge rimmed in gold.
void lintelBeam(cairo_t* cr, double w, double h) {
    cairo_rectangle(cr, 0, 0, w, h);
    fillVertical(cr, 0, h, {0.12, 0.11, 0.14}, {0.16, 0.14, 0.18});
    cairo_new_path(cr);
    setColour(cr, {0.07, 0.06, 0.08});
    for (double x = w / 6; x < w - 1; x += w / 6) {
        cairo_rectangle(cr, x, 2, 1.5, h - 2);
        cairo_fill(cr);
    }
    cairo_rectangle(cr, 0, h - 1.5, w, 1.5);
    cairo_fill(cr);
    cairo_rectangle(cr, 0, 0, w, 2);
    setColour(cr, gold.darker(0.3));
    cairo_fill(cr);
}

void createPicture(cairo_t* cr, double w, double h) {
    Random random("create");
    cairo_rectangle(cr, 0, 0, w, h);
    fillVertical(cr, 0, h, {0.20, 0.16, 0.30}, {0.85, 0.48, 0.30});
    cairo_new_path(cr);
    cairo_arc(cr, w * 0.72, h * 0.48, 120, 0, 2 * M_PI);
    setColour(cr, {0.98, 0.72, 0.40, 0.85});
    cairo_fill(cr);
    for (int layer = 0; layer < 3; ++layer) {
        const Ridge ridge(random, w, 60 - layer * 10);
        const double base = h * (0.58 + layer * 0.12);
        ridgePath(cr, ridge, w, base, h);
        setColour(cr, Colour{0.22, 0.16, 0.22}.mix(ink, layer / 2.0).alpha(0.85));
        cairo_fill(cr);
    }
    Theme theme = themeNamed("night");
    building(cr, theme, w * 0.08, h * 0.62, 80, 150, 4);
}

void parchmentPicture(cairo_t* cr, double w, double h, const std::string& seed, bool pale = false) {
    parchmentGround(cr, w, h, seed, pale);
    // A faint ink landscape along the foot, and a double border.
    Random random(seed);
    const Ridge ridge(random, w, 40);
    ridgePath(cr, ridge, w, h * 0.86, h);
    setColour(cr, ink.alpha(0.08));
    cairo_fill(cr);
    cairo_rectangle(cr, 5, 5, w - 10, h - 10);
    setColour(cr, palette::wood);
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    cairo_rectangle(cr, 13, 13, w - 26, h - 26);
    setColour(cr, palette::vermilion.alpha(0.6));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
}

/// One ingot of silver, its foot at the origin, two units across.
void silverIngot(cairo_t* cr) {
    // The boat of the ingot: raised ends and a round belly.
    cairo_move_to(cr, -1, -0.75);
    cairo_curve_to(cr, -0.7, -0.45, 0.7, -0.45, 1, -0.75);
    cairo_curve_to(cr, 0.9, -0.1, 0.5, 0, 0, 0);
    cairo_curve_to(cr, -0.5, 0, -0.9, -0.1, -1, -0.75);
    cairo_close_path(cr);
    fillVertical(cr, -0.8, 0, palette::white.mix(palette::slate, 0.15), palette::slate.lighter(0.15));
    setColour(cr, palette::ink);
    cairo_set_line_width(cr, 0.06);
    cairo_stroke(cr);
    // The dome in its middle.
    cairo_arc(cr, 0, -0.5, 0.38, M_PI, 2 * M_PI);
    cairo_close_path(cr);
    fillVertical(cr, -0.88, -0.5, palette::white, palette::white.mix(palette::slate, 0.35));
    setColour(cr, palette::ink);
    cairo_stroke(cr);
}

/// A stack of silver ingots, three on two, their feet on `base`, `size` across each.
void silverIngots(cairo_t* cr, double cx, double base, double size) {
    const struct { double dx, dy; } kPlaces[] = {{-0.55, -0.62}, {0.55, -0.62}, {-1.1, 0}, {0, 0}, {1.1, 0}};
    for (const auto& place : kPlaces) {
        Saved saved(cr);
        cairo_translate(cr, cx + place.dx * size, base + place.dy * size);
        cairo_scale(cr, size / 2, size / 2);
        silverIngot(cr);
    }
}

/// A bronze lamp whose flame is the soul that the stall sells.
void soulLamp(cairo_t* cr, double cx, double base, double size) {
    Saved saved(cr);
    cairo_translate(cr, cx, base);
    cairo_scale(cr, size / 2, size / 2);
    cairo_arc(cr, 0, -1.05, 0.75, 0, 2 * M_PI);
    cairo_pattern_t* glow = cairo_pattern_create_radial(0, -1.05, 0, 0, -1.05, 0.75);
    cairo_pattern_add_color_stop_rgba(glow, 0, 0.55, 0.75, 1, 0.45);
    cairo_pattern_add_color_stop_rgba(glow, 1, 0.55, 0.75, 1, 0);
    cairo_set_source(cr, glow);
    cairo_fill(cr);
    cairo_pattern_destroy(glow);
    cairo_move_to(cr, -0.9, -0.42);
    cairo_curve_to(cr, -0.8, 0.05, 0.8, 0.05, 0.9, -0.42);
    cairo_close_path(cr);
    fillVertical(cr, -0.42, 0, gold.lighter(0.1), palette::wood);
    setColour(cr, palette::ink);
    cairo_set_line_width(cr, 0.06);
    cairo_stroke(cr);
    cairo_move_to(cr, 0, -1.75);
    cairo_curve_to(cr, 0.5, -1.1, 0.45, -0.5, 0, -0.45);
    cairo_curve_to(cr, -0.45, -0.5, -0.5, -1.1, 0, -1.75);
    fillVertical(cr, -1.75, -0.45, palette::white.mix(palette::sky, 0.3), palette::sky.lighter(0.25));
    cairo_new_path(cr);
}

/// A bowl of broth with its steam, for stamina.
void brothBowl(cairo_t* cr, double cx, double base, double size) {
    Saved saved(cr);
    cairo_translate(cr, cx, base);
    cairo_scale(cr, size / 2, size / 2);
    cairo_move_to(cr, -1, -0.62);
    cairo_curve_to(cr, -0.9, 0.02, 0.9, 0.02, 1, -0.62);
    cairo_close_path(cr);
    fillVertical(cr, -0.62, 0, palette::vermilion.lighter(0.2), palette::vermilion.darker(0.3));
    setColour(cr, palette::ink);
    cairo_set_line_width(cr, 0.05);
    cairo_stroke(cr);
    {
        Saved flat(cr);
        cairo_translate(cr, 0, -0.62);
        cairo_scale(cr, 1, 0.16);
        cairo_arc(cr, 0, 0, 0.97, 0, 2 * M_PI);
    }
    setColour(cr, gold.lighter(0.35));
    cairo_fill(cr);
    for (const double dx : {-0.4, 0.0, 0.4}) {
        cairo_move_to(cr, dx, -0.85);
        cairo_curve_to(cr, dx + 0.22, -1.0, dx - 0.22, -1.15, dx, -1.3);
    }
    setColour(cr, palette::white.alpha(0.6));
    cairo_set_line_width(cr, 0.07);
    cairo_stroke(cr);
}

/// Parchment with three stalls side by side, each with a dark board at the top for its name.
void shopPicture(cairo_t* cr, double w, double h, const std::string& seed) {
    parchmentPicture(cr, w, h, seed);
    const double unit = w / 1024;
    int stall = 0;
    for (const double left : {120.0, 410.0, 700.0}) {
        const double x = left * unit;
        const double width = 250 * unit;
        roundedRect(cr, x, h * 0.14, width, h * 0.72, 10 * unit);
        setColour(cr, palette::parchmentDeep.alpha(0.55));
        cairo_fill_preserve(cr);
        setColour(cr, palette::wood);
        cairo_set_line_width(cr, 3 * unit);
        cairo_stroke(cr);
        roundedRect(cr, x + 8 * unit, h * 0.13, width - 16 * unit, h * 0.11, 8 * unit);
        setColour(cr, palette::wood);
        cairo_fill(cr);
        // The goods' window between the title and the buy button: dark, for the light lines of what a purchase
        // brought.
        roundedRect(cr, x + 4 * unit, h * 0.26, width - 8 * unit, h * 0.31, 8 * unit);
        setColour(cr, palette::wood.darker(0.5));
        cairo_fill_preserve(cr);
        setColour(cr, palette::gold.darker(0.2));
        cairo_set_line_width(cr, 2 * unit);
        cairo_stroke(cr);
        // The goods themselves, low in the window, below where those lines stand.
        const double centre = x + width / 2;
        const double foot = h * 0.57 - 10 * unit;
        switch (stall++) {
            case 0: silverIngots(cr, centre, foot, 56 * unit); break;
            case 1: soulLamp(cr, centre, foot, 72 * unit); break;
            default: brothBowl(cr, centre, foot, 96 * unit); break;
        }
    }
}

/// The ground of a battle's result, drawn to be stretched over the whole screen by 1.28: a dark board with a tray
/// under the reward lines, which the screen writes in white from the tray's top left (two rows of three, growing
/// upward) and the items below them (growing downward), headed "Rewards" and "Items", and a medallion of crossed
/// swords at the right above the result's word.
void resultPicture(cairo_t* cr, double w, double h) {
    const double u = w / 800;
    roundedRect(cr, 2 * u, 2 * u, w - 4 * u, h - 4 * u, 9 * u);
    setColour(cr, ink.mix(palette::wood, 0.18));
    cairo_fill_preserve(cr);
    setColour(cr, gold.darker(0.2));
    cairo_set_line_width(cr, 3 * u);
    cairo_stroke(cr);
    roundedRect(cr, 7 * u, 7 * u, w - 14 * u, h - 14 * u, 5 * u);
    setColour(cr, gold.alpha(0.7));
    cairo_set_line_width(cr, 1.2 * u);
    cairo_stroke(cr);

    // The tray, from above the second row of lines to below the third item.
    roundedRect(cr, 150 * u, 60 * u, 400 * u, 215 * u, 8 * u);
    setColour(cr, ink.alpha(0.55));
    cairo_fill_preserve(cr);
    setColour(cr, gold.darker(0.3).alpha(0.8));
    cairo_set_line_width(cr, 1.5 * u);
    cairo_stroke(cr);
    TextStyle heading;
    heading.size = 22 * u;
    heading.fill = gold.lighter(0.2);
    drawText(cr, "Rewards", heading, 350 * u, 42 * u, 300 * u, 26 * u);
    // The items' heading sits on a rule between the lines' first row and the first item.
    cairo_move_to(cr, 165 * u, 159 * u);
    cairo_line_to(cr, 535 * u, 159 * u);
    setColour(cr, gold.darker(0.3).alpha(0.8));
    cairo_set_line_width(cr, 1 * u);
    cairo_stroke(cr);
    heading.size = 16 * u;
    const double label = 60 * u;
    roundedRect(cr, 350 * u - label / 2, 150 * u, label, 18 * u, 6 * u);
    setColour(cr, ink.mix(palette::wood, 0.18));
    cairo_fill(cr);
    drawText(cr, "Items", heading, 350 * u, 159 * u, label, 16 * u);

    // The medallion.
    const double cx = 640 * u;
    const double cy = 140 * u;
    const double r = 70 * u;
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    setColour(cr, palette::wood.darker(0.35));
    cairo_fill_preserve(cr);
    setColour(cr, gold.alpha(0.75));
    cairo_set_line_width(cr, 3 * u);
    cairo_stroke(cr);
    cairo_arc(cr, cx, cy, r - 8 * u, 0, 2 * M_PI);
    setColour(cr, gold.alpha(0.4));
    cairo_set_line_width(cr, 1.2 * u);
    cairo_stroke(cr);
    for (const double side : {-1.0, 1.0}) {
        Saved saved(cr);
        cairo_translate(cr, cx, cy);
        cairo_rotate(cr, side * M_PI / 4);
        // A blade with its guard and grip.
        cairo_move_to(cr, -4 * u, 30 * u);
        cairo_line_to(cr, -4 * u, -40 * u);
        cairo_line_to(cr, 0, -50 * u);
        cairo_line_to(cr, 4 * u, -40 * u);
        cairo_line_to(cr, 4 * u, 30 * u);
        cairo_close_path(cr);
        fillVertical(cr, -50 * u, 30 * u, palette::white.mix(palette::slate, 0.2), palette::slate);
        cairo_new_path(cr);
        cairo_rectangle(cr, -13 * u, 28 * u, 26 * u, 5 * u);
        setColour(cr, gold);
        cairo_fill(cr);
        cairo_rectangle(cr, -3 * u, 33 * u, 6 * u, 16 * u);
        setColour(cr, palette::vermilion.darker(0.2));
        cairo_fill(cr);
    }
}

/// A dirt road between two verges, running the whole width; everything on it repeats every 128 pixels, so two
/// copies side by side scroll without a seam.
void roadPicture(cairo_t* cr, double w, double h) {
    fillVertical(cr, 0, h, palette::jade.lighter(0.25), palette::jade.darker(0.1));
    cairo_paint(cr);
    const double top = h * 0.38;
    const double bottom = h * 0.94;
    cairo_rectangle(cr, 0, top, w, bottom - top);
    fillVertical(cr, top, bottom, palette::wood.lighter(0.35), palette::wood.lighter(0.1));
    for (const double edge : {top, bottom}) {
        cairo_rectangle(cr, 0, edge - 3, w, 6);
        setColour(cr, palette::wood.darker(0.3));
        cairo_fill(cr);
    }
    // Dark ruts mark the lanes, so that the light names written over the road stay clear of them.
    setColour(cr, palette::wood.darker(0.3).alpha(0.7));
    for (double x = 0; x < w; x += 128) {
        for (const double lane : {0.52, 0.66, 0.8}) {
            cairo_rectangle(cr, x + 20, h * lane, 60, 5);
            cairo_fill(cr);
        }
    }
    // A shrub on the verge every stretch.
    for (double x = 0; x < w; x += 128) {
        for (const auto& [dx, dy, r] :
             {std::tuple{-12.0, 4.0, 10.0}, std::tuple{12.0, 4.0, 10.0}, std::tuple{0.0, -4.0, 13.0}}) {
            cairo_arc(cr, x + 64 + dx, top * 0.5 + dy, r, 0, 2 * M_PI);
            setColour(cr, palette::jade.darker(0.35));
            cairo_fill_preserve(cr);
            setColour(cr, ink.alpha(0.6));
            cairo_set_line_width(cr, 1.5);
            cairo_stroke(cr);
        }
    }
}

}  // namespace

bool paintScenery(Canvas& c, const Picture& p, std::string& error) {
    const std::string style = p.word(0, "parchment");
    cairo_t* cr = c.cr();
    const double w = c.width();
    const double h = c.height();
    if (style == "map") {
        mapPicture(cr, w, h);
    } else if (style == "estate") {
        estatePicture(cr, w, h);
    } else if (style == "gate") {
        gatePicture(cr, w, h);
    } else if (style == "dungeon") {
        // "lintel N": a stone beam over the top N pixels, where a screen writes a light title above the vault.
        const double lintel = p.word(2) == "lintel" ? std::clamp(std::atof(p.word(3).c_str()), 0.0, h) : 0;
        {
            Saved saved(cr);
            cairo_translate(cr, 0, lintel);
            dungeonPicture(cr, w, h - lintel, p.word(1) == "lit");
        }
        if (lintel > 0) lintelBeam(cr, w, lintel);
    } else if (style == "garden") {
        gardenPicture(cr, w, h);
    } else if (style == "create") {
        createPicture(cr, w, h);
    } else if (style == "parchment" || style == "paper") {
        parchmentPicture(cr, w, h, p.name, style == "paper");
    } else if (style == "shop") {
        shopPicture(cr, w, h, p.name);
    } else if (style == "result") {
        resultPicture(cr, w, h);
    } else if (style == "road") {
        roadPicture(cr, w, h);
    } else if (style == "hall" || style == "stable") {
        parchmentPicture(cr, w, h, p.name);
        Theme theme = themeNamed(style == "hall" ? "capital" : "autumn");
        theme.wall = theme.wall.alpha(0.35);
        theme.roof = theme.roof.alpha(0.35);
        // The stable stands left of the right third, where the mount screen lays its detail on a see-through frame.
        if (style == "stable")
            building(cr, theme, w * 0.06, h * 0.9, w * 0.56, h * 0.7, 1);
        else
            building(cr, theme, w * 0.1, h * 0.9, w * 0.8, h * 0.7, 1);
    } else {
        error = "no scenery " + style;
        return false;
    }
    return true;
}

bool paintLandscape(Canvas& c, const Picture& p, std::string& error) {
    const Theme theme = themeNamed(p.word(1, "spring"));
    Random random(p.name + p.word(1));
    const std::string part = p.word(0);
    if (part == "far") {
        farLayer(c, theme, random, p.word(2) == "bare");
    } else if (part == "middle") {
        middleLayer(c, theme, random);
    } else if (part == "ground") {
        groundLayer(c, theme, random);
    } else {
        error = "a landscape is far, middle or ground, not " + part;
        return false;
    }
    // "caption N": an ink band over the top N pixels, where a screen writes light words above the picture's frame.
    if (p.word(2) == "caption") {
        cairo_t* cr = c.cr();
        const double band = std::clamp(std::atof(p.word(3).c_str()), 0.0, static_cast<double>(c.height()));
        cairo_rectangle(cr, 0, 0, c.width(), band);
        fillVertical(cr, 0, band, ink.lighter(0.08), ink);
        cairo_new_path(cr);
        cairo_rectangle(cr, 0, band - 2, c.width(), 2);
        setColour(cr, gold.darker(0.2));
        cairo_fill(cr);
    }
    return true;
}

bool paintArea(Canvas& far, Canvas& middle, Canvas& ground, const Area& area, std::string&) {
    const Theme theme = themeNamed(area.style);
    Random random("area " + area.icon);
    farLayer(far, theme, random);
    middleLayer(middle, theme, random);
    groundLayer(ground, theme, random);
    return true;
}

namespace {

void burst(cairo_t* cr, double cx, double cy, double radius, int rays, double turn, Colour colour) {
    for (int i = 0; i < rays; ++i) {
        const double a = turn + i * 2 * M_PI / rays;
        cairo_move_to(cr, cx, cy);
        cairo_line_to(cr, cx + std::cos(a - 0.08) * radius, cy + std::sin(a - 0.08) * radius);
        cairo_line_to(cr, cx + std::cos(a + 0.08) * radius, cy + std::sin(a + 0.08) * radius);
        cairo_close_path(cr);
    }
    setColour(cr, colour);
    cairo_fill(cr);
}

void softDisc(cairo_t* cr, double cx, double cy, double radius, Colour colour) {
    cairo_pattern_t* soft = cairo_pattern_create_radial(cx, cy, 0, cx, cy, radius);
    cairo_pattern_add_color_stop_rgba(soft, 0, colour.r, colour.g, colour.b, colour.a);
    cairo_pattern_add_color_stop_rgba(soft, 1, colour.r, colour.g, colour.b, 0);
    cairo_set_source(cr, soft);
    cairo_arc(cr, cx, cy, radius, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(soft);
}

}  // namespace

bool paintEffect(Canvas& c, const Effect& effect, int index, std::string& error) {
    cairo_t* cr = c.cr();
    const double w = c.width();
    const double h = c.height();
    const double t = effect.frames > 1 ? static_cast<double>(index) / (effect.frames - 1) : 1;
    const std::string& kind = effect.kind;
    if (kind == "versus") {
        // Two brush strokes sweep in and cross; the mark of the duel lands between them.
        const double sweep = std::min(1.0, t * 1.6);
        cairo_rectangle(cr, 0, 0, w, h);
        setColour(cr, ink.alpha(0.55 * sweep));
        cairo_fill(cr);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_move_to(cr, -40, h * 0.2);
        cairo_line_to(cr, -40 + (w + 80) * sweep, h * 0.2 + (h * 0.6) * sweep);
        setColour(cr, palette::vermilion.alpha(0.9));
        cairo_set_line_width(cr, h * 0.14);
        cairo_stroke(cr);
        cairo_move_to(cr, w + 40, h * 0.2);
        cairo_line_to(cr, w + 40 - (w + 80) * sweep, h * 0.2 + (h * 0.6) * sweep);
        setColour(cr, palette::indigo.lighter(0.1).alpha(0.9));
        cairo_stroke(cr);
        if (t > 0.4) {
            TextStyle style;
            style.size = h * (0.9 - 0.4 * (t - 0.4));
            style.fill = gold.lighter(0.2);
            style.outline = 5;
            drawText(cr, "VS", style, w / 2, h / 2, w * 0.8, h * 0.7);
        }
    } else if (kind == "ring") {
        const double cx = w / 2;
        const double cy = h / 2;
        const double r = std::min(w, h) * 0.42;
        cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
        setColour(cr, gold.alpha(0.55));
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        for (int i = 0; i < 3; ++i) {
            const double a = t * 2 * M_PI + i * 2 * M_PI / 3;
            softDisc(cr, cx + std::cos(a) * r, cy + std::sin(a) * r, r * 0.28, Colour{1, 0.95, 0.7, 0.95});
        }
    } else if (kind == "levelup") {
        // The light keeps within three tenths of the picture's width of a heart a little below its middle, and the
        // words stay there: the screens play it over a gauge, under the lines that say what the level gives, which
        // must still read through it.
        const double reach = w * 0.3;
        const double heart = h * 0.62;
        softDisc(cr, w / 2, heart, reach, gold.alpha(0.6 * (1 - t * 0.6)));
        burst(cr, w / 2, heart, reach * (0.4 + t * 0.6), 14, t * 0.8, Colour{1, 0.9, 0.5, 0.55 * (1 - t * 0.5)});
        TextStyle style;
        style.size = h * 0.16;
        style.fill = gold.lighter(0.35);
        style.outline = 3;
        style.outlineColour = palette::vermilion.darker(0.3);
        drawText(cr, "LEVEL UP", style, w / 2, heart + h * 0.02 * (1 - t), reach * 2, h * 0.18);
    } else if (kind == "smoke") {
        Random random("smoke");
        for (int i = 0; i < 10; ++i) {
            const double a = random.range(0, 2 * M_PI);
            const double spread = (0.15 + 0.5 * t) * w;
            softDisc(cr, w / 2 + std::cos(a) * spread * random.uniform(), h * 0.75 - std::abs(std::sin(a)) * spread,
                     w * (0.18 + 0.2 * t), Colour{0.95, 0.93, 0.88, 0.8 * (1 - t)});
        }
    } else if (kind == "slash" || kind == "fire" || kind == "ice" || kind == "wind" || kind == "thunder" ||
               kind == "lotus") {
        const Colour tone = kind == "fire"      ? Colour{1, 0.45, 0.1}
                            : kind == "ice"     ? Colour{0.55, 0.85, 1}
                            : kind == "wind"    ? Colour{0.6, 0.95, 0.7}
                            : kind == "thunder" ? Colour{0.85, 0.75, 1}
                            : kind == "lotus"   ? Colour{1, 0.6, 0.8}
                                                : Colour{1, 1, 0.85};
        const double fade = t < 0.7 ? 1 : (1 - t) / 0.3;
        softDisc(cr, w * 0.55, h * 0.5, w * 0.45 * (0.5 + t * 0.5), tone.alpha(0.35 * fade));
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        if (kind == "slash" || kind == "wind") {
            for (int i = 0; i < 3; ++i) {
                const double a0 = -2.4 + t * 2.2 + i * 0.35;
                cairo_arc(cr, w * 0.55, h * 0.5, w * (0.22 + 0.08 * i), a0, a0 + 1.6);
                setColour(cr, tone.alpha(0.9 * fade));
                cairo_set_line_width(cr, 6 - i * 1.5);
                cairo_stroke(cr);
            }
        } else if (kind == "fire") {
            Random random("flame");
            for (int i = 0; i < 9; ++i) {
                const double x = w * random.range(0.3, 0.8);
                const double flicker = 0.8 + 0.3 * std::sin(index * 2.1 + i * 1.7);
                const double height = h * random.range(0.3, 0.8) * (0.4 + t * 0.6) * flicker;
                cairo_move_to(cr, x - 10, h - 4);
                cairo_curve_to(cr, x - 14, h - height * 0.6, x + 4, h - height * 0.8, x, h - height);
                cairo_curve_to(cr, x + 8, h - height * 0.6, x + 14, h - height * 0.4, x + 10, h - 4);
                setColour(cr, tone.mix(Colour{1, 0.9, 0.3}, random.uniform()).alpha(0.85 * fade));
                cairo_fill(cr);
            }
        } else if (kind == "ice") {
            Random random("shard");
            for (int i = 0; i < 7; ++i) {
                const double x = w * random.range(0.25, 0.85);
                const double height = h * random.range(0.3, 0.75) * std::min(1.0, t * 2);
                cairo_move_to(cr, x - 8, h - 2);
                cairo_line_to(cr, x, h - 2 - height);
                cairo_line_to(cr, x + 8, h - 2);
                cairo_close_path(cr);
                setColour(cr, tone.alpha(0.85 * fade));
                cairo_fill_preserve(cr);
                setColour(cr, palette::white.alpha(fade));
                cairo_set_line_width(cr, 1.2);
                cairo_stroke(cr);
            }
        } else if (kind == "thunder") {
            Random random(std::to_string(index));
            double x = w * 0.55;
            cairo_move_to(cr, x, 0);
            for (double y = 0; y < h; y += h / 7) {
                x += random.range(-18, 18);
                cairo_line_to(cr, x, y);
            }
            setColour(cr, palette::white.alpha(fade));
            cairo_set_line_width(cr, 4);
            cairo_stroke_preserve(cr);
            setColour(cr, tone.alpha(fade));
            cairo_set_line_width(cr, 2);
            cairo_stroke(cr);
        } else {
            for (int i = 0; i < 8; ++i) {
                const double a = i * M_PI / 4 + t;
                Saved saved(cr);
                cairo_translate(cr, w * 0.55, h * 0.55);
                cairo_rotate(cr, a);
                cairo_scale(cr, w * 0.22 * (0.5 + t * 0.5), w * 0.08);
                cairo_arc(cr, 1, 0, 1, 0, 2 * M_PI);
                setColour(cr, tone.alpha(0.75 * fade));
                cairo_fill(cr);
            }
        }
    } else if (kind == "cart") {
        // A convoy on the road: a horse at a run before a covered wagon in the effect's tone, its wheels turning. It
        // stands at the foot of a frame taller than it, whose top stays clear for the name written there.
        const Colour tone = effect.words.empty() ? palette::wood : toneNamed(effect.words[0], palette::wood);
        const double ch = std::min(h, w * 0.6);
        const double top = h - ch;
        Look horse;
        horse.values["coat"] = "wood";
        {
            Saved saved(cr);
            cairo_translate(cr, w * 0.6, h - 4);
            cairo_scale(cr, ch / 150, ch / 150);
            drawMount(cr, horse, t, true);
        }
        const double wheel = ch * 0.16;
        roundedRect(cr, w * 0.04, top + ch * 0.28, w * 0.5, ch * 0.42, 10);
        fillVertical(cr, top + ch * 0.28, top + ch * 0.7, tone.lighter(0.2), tone.darker(0.25));
        setColour(cr, ink);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        cairo_move_to(cr, w * 0.54, top + ch * 0.62);
        cairo_line_to(cr, w * 0.66, top + ch * 0.55);
        cairo_stroke(cr);
        for (const double cx : {w * 0.14, w * 0.44}) {
            const double cy = h - wheel - 3;
            cairo_arc(cr, cx, cy, wheel, 0, 2 * M_PI);
            setColour(cr, palette::wood.darker(0.4));
            cairo_fill_preserve(cr);
            setColour(cr, ink);
            cairo_stroke(cr);
            for (int spoke = 0; spoke < 3; ++spoke) {
                const double a = t * M_PI + spoke * M_PI / 3;
                cairo_move_to(cr, cx - std::cos(a) * wheel, cy - std::sin(a) * wheel);
                cairo_line_to(cr, cx + std::cos(a) * wheel, cy + std::sin(a) * wheel);
            }
            setColour(cr, gold.alpha(0.8));
            cairo_set_line_width(cr, 1.5);
            cairo_stroke(cr);
        }
    } else {
        error = effect.where + ": no effect painter " + kind;
        return false;
    }
    return true;
}

void drawMount(cairo_t* cr, const Look& look, double phase, bool running) {
    const Colour coat = colourNamed(look.get("coat", "wood")).value_or(palette::wood);
    const Colour mane = colourNamed(look.get("mane", "ink")).value_or(ink);
    const Colour saddle = colourNamed(look.get("saddle", "vermilion")).value_or(palette::vermilion);
    const double wave = std::sin(phase * 2 * M_PI);
    const double bob = running ? std::abs(wave) * 4 : wave * 0.6;
    Saved saved(cr);
    cairo_translate(cr, 0, -bob);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    auto leg = [&](double hipX, double swing, bool back) {
        const double kneeX = hipX + std::sin(swing) * 22;
        const double footX = kneeX + std::sin(swing * (back ? 1.6 : 0.5)) * 20;
        cairo_move_to(cr, hipX, -62);
        cairo_line_to(cr, kneeX, -32);
        cairo_line_to(cr, footX, -2 + bob);
        setColour(cr, back ? coat.darker(0.3) : coat);
        cairo_set_line_width(cr, 9);
        cairo_stroke_preserve(cr);
        setColour(cr, ink.alpha(0.5));
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
    };
    const double swing = running ? wave * 0.7 : wave * 0.05;
    leg(-38, -swing, true);
    leg(34, swing, true);
    // Body, neck and head.
    cairo_save(cr);
    cairo_translate(cr, 0, -76);
    cairo_scale(cr, 56, 22);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    fillVertical(cr, -100, -54, coat.lighter(0.15), coat.darker(0.2));
    setColour(cr, ink);
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
    cairo_move_to(cr, 40, -86);
    cairo_line_to(cr, 64, -124);
    cairo_line_to(cr, 90, -112);
    cairo_line_to(cr, 84, -104);
    cairo_line_to(cr, 66, -106);
    cairo_line_to(cr, 52, -70);
    cairo_close_path(cr);
    setColour(cr, coat);
    cairo_fill_preserve(cr);
    setColour(cr, ink);
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
    cairo_move_to(cr, 42, -90);
    cairo_curve_to(cr, 50, -110, 58, -122, 62, -128);
    setColour(cr, mane);
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
    cairo_move_to(cr, -54, -80);
    cairo_curve_to(cr, -74, -70 - wave * 6, -78, -50, -76, -40);
    cairo_set_line_width(cr, 7);
    cairo_stroke(cr);
    cairo_arc(cr, 76, -114, 2, 0, 2 * M_PI);
    setColour(cr, ink);
    cairo_fill(cr);
    roundedRect(cr, -20, -102, 40, 14, 5);
    setColour(cr, saddle);
    cairo_fill_preserve(cr);
    setColour(cr, gold);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    leg(-30, swing, false);
    leg(42, -swing, false);
}

}  // namespace pack
