#pragma once

// The painters: each draws one kind of picture from its size and its words. They share the palette, the faces and
// a few strokes (lacquer, rims, grain), so that every picture of the pack looks of one hand.

#include <map>
#include <string>

#include "ArtList.h"
#include "Canvas.h"
#include "Figure.h"

namespace pack {

struct PaintContext {
    /// The costumes of the models, by model id: portraits and cards draw them.
    const std::map<std::string, Costume>* costumes = nullptr;
};

/// Draws an art-list picture; false with `error` set for an unknown painter or bad words.
bool paintPicture(Canvas& canvas, const Picture& picture, const PaintContext& context, std::string& error);

/// Draws frame `index` of `effect.frames`; false for an unknown painter.
bool paintEffect(Canvas& canvas, const Effect& effect, int index, std::string& error);

/// The three layers of a town area, tiling every 1024 pixels: far mountains, middle roofs, near ground.
bool paintArea(Canvas& far, Canvas& middle, Canvas& ground, const Area& area, std::string& error);

/// A model's pictures: the square icon, the tall dialogue portrait and the town figure with room for its name.
void paintIcon(Canvas& canvas, const Costume& costume, const std::string& seed);
void paintBigPortrait(Canvas& canvas, const Costume& costume);
void paintStanding(Canvas& canvas, const Costume& costume);

/// A mount facing +x with its hooves at the origin; `running` gallops through `phase`.
void drawMount(cairo_t* cr, const Look& look, double phase, bool running);

/// Full-screen grounds: the parchment of pop-ups, the world map, the estate, the dungeon, role creation.
bool paintScenery(Canvas& canvas, const Picture& picture, std::string& error);

/// One layer of a landscape ("far", "middle" or "ground") in a style, for sheets other than the town's.
bool paintLandscape(Canvas& canvas, const Picture& picture, std::string& error);

/// A wooden plaque with a name, for the pictures that name an area or a hall.
void paintPlaque(Canvas& canvas, const std::string& text);

/// The lacquer tones that art lists name with "@tone".
Colour toneNamed(const std::string& word, Colour fallback);

}  // namespace pack
