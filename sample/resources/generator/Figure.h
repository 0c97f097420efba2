#pragma once

// The figures of the pack: one jointed martial artist, dressed by a costume and posed by a motion and its phase.

#include <string>

#include <cairo.h>

#include "ArtList.h"
#include "Palette.h"

namespace pack {

struct Costume {
    Colour robe = palette::indigo;
    Colour trim = palette::gold;
    Colour trousers = palette::ink;
    Colour hair = palette::ink;
    Colour skin = palette::skin;
    std::string hat = "topknot";   // topknot, buns, long, straw, band, hood, crown, bald
    std::string weapon = "sword";  // sword, blade, spear, staff, fan, fists
    bool longRobe = true;
    double build = 1;  // shoulder width factor
};

/// Reads a model line's words; unknown colour names keep the defaults.
Costume costumeOf(const Look& look);

/// Sit is no animation: the cross-legged rest of a figure that meditates.
enum class Motion { Stand, Run, Stop, Drive, Fight, Attack, Skill, Hurt, Die, Sit };

/// The motions with their animation suffix and number of frames.
struct MotionInfo {
    Motion motion;
    const char* suffix;
    int frames;
    double delay;
};

/// Draws the figure with its feet at the origin, facing +x, `unit` pixels for each of its 150 units of height.
/// `phase` in [0, 1) runs through the motion.
void drawFigure(cairo_t* cr, const Costume& costume, Motion motion, double phase, double unit);

}  // namespace pack
