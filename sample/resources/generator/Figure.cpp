/*
 * Turns a motion and its phase into joint angles and draws the dressed figure from them with Cairo
 * lines and fills. drawFigure asks poseFor for a Pose, walks outward from the hip to find the
 * joints, and paints the far side of the body before the near one, so that later parts cover
 * earlier ones. The drawing helpers share the context that drawFigure has turned to y upward, and
 * each shape uses up its path before the next begins. costumeOf is the separate step before that,
 * which turns a model's words into the colours, hat, weapon and build used here.
 */
#include "Figure.h"

#include <algorithm>
#include <cmath>

#include "Canvas.h"

namespace pack {

namespace {

// Lengths in figure units. Thigh and shin add up to 70, the hip height of the default pose, so
// nearly straight legs reach the ground at y = 0.
constexpr double kTorso = 48;
constexpr double kUpperArm = 25;
constexpr double kForearm = 23;
constexpr double kThigh = 36;
constexpr double kShin = 34;
constexpr double kHead = 11;

double radians(double degrees) {
    return degrees * M_PI / 180;
}

struct Point {
    double x = 0;
    double y = 0;
};

Point operator+(Point a, Point b) {
    return {a.x + b.x, a.y + b.y};
}

/// A limb of `length` at `degrees` from straight down, positive toward the front (+x). The figure's y grows upward.
Point along(double degrees, double length) {
    // 0 degrees gives (0, -length), 90 gives (length, 0) and 180 points straight up. The torso
    // therefore uses 180 minus the lean, which tips it toward +x when the lean is positive.
    return {std::sin(radians(degrees)) * length, -std::cos(radians(degrees)) * length};
}

/// Joint angles in degrees; knees and elbows are relative to the limb above them.
struct Pose {
    // The legs hang from the hip and nothing pins the feet, so a change to this height or to the
    // leg angles needs the other matched to keep the feet near the ground.
    double hipHeight = 70;
    double shiftX = 0;
    double lean = 3;  // torso from upright, positive forward
    // Thighs are measured from straight down whatever the lean, while the arms turn with the
    // torso, because drawFigure adds the lean to arm angles only. A negative shin folds the lower
    // leg backward.
    double frontThigh = 4, frontShin = -2;
    double backThigh = -4, backShin = -2;
    double frontArm = -6, frontForearm = 12;
    double backArm = 10, backForearm = 12;
    // In the default pose the weapon's final direction is -6 + 12 + 3 + 60 = 69 degrees: forward
    // and a little below level.
    double weapon = 60;  // from the forearm
    double fall = 0;     // the whole body turned backward about the feet
    double aura = 0;     // 0..1, the glow of a skill
};

// Blends field by field, with t = 0 giving a and t = 1 giving b. A field added to Pose needs a
// line here too, or the keyed motions would show its default instead of the value set in their
// keys.
Pose lerp(const Pose& a, const Pose& b, double t) {
    auto mix = [t](double x, double y) { return x + (y - x) * t; };
    Pose p;
    p.hipHeight = mix(a.hipHeight, b.hipHeight);
    p.shiftX = mix(a.shiftX, b.shiftX);
    p.lean = mix(a.lean, b.lean);
    p.frontThigh = mix(a.frontThigh, b.frontThigh);
    p.frontShin = mix(a.frontShin, b.frontShin);
    p.backThigh = mix(a.backThigh, b.backThigh);
    p.backShin = mix(a.backShin, b.backShin);
    p.frontArm = mix(a.frontArm, b.frontArm);
    p.frontForearm = mix(a.frontForearm, b.frontForearm);
    p.backArm = mix(a.backArm, b.backArm);
    p.backForearm = mix(a.backForearm, b.backForearm);
    p.weapon = mix(a.weapon, b.weapon);
    p.fall = mix(a.fall, b.fall);
    p.aura = mix(a.aura, b.aura);
    return p;
}

// The keyed battle motions build on this with phase 0, where the sine is 0, so their keys start
// from one fixed stance without the breathing.
Pose fightStance(double phase) {
    Pose p;
    const double breath = std::sin(phase * 2 * M_PI);
    p.hipHeight = 62 + breath * 1.5;
    p.lean = 8;
    p.frontThigh = 28;
    p.frontShin = -22;
    p.backThigh = -26;
    p.backShin = -6;
    p.frontArm = 62 + breath * 3;
    p.frontForearm = 28;
    p.backArm = -20;
    p.backForearm = 50;
    p.weapon = 40;
    return p;
}

/// Runs through `keys` as `phase` goes from 0 to 1.
Pose keyed(std::initializer_list<Pose> keys, double phase) {
    const int count = static_cast<int>(keys.size());
    // Keys are evenly spaced: four keys at phase 0.5 give 1.5, halfway between the second and the
    // third. The cap at 0.999 keeps phase 1 inside the last interval, at 2.997. The list must hold
    // at least one key.
    const double at = std::clamp(phase, 0.0, 0.999) * (count - 1);
    const int index = static_cast<int>(at);
    const Pose* first = keys.begin();
    return lerp(first[index], first[std::min(index + 1, count - 1)], at - index);
}

// Looping motions follow sines of the phase, so phase 1 would meet phase 0 without a jump. The
// others run through key poses that start from the fighting stance and change a few angles.
Pose poseFor(Motion motion, double phase) {
    const double wave = std::sin(phase * 2 * M_PI);
    Pose p;
    switch (motion) {
        case Motion::Stand:
            p.hipHeight = 70 + wave * 0.8;
            p.frontArm = -6 + wave * 3;
            p.backArm = 10 - wave * 3;
            return p;
        case Motion::Run: {
            p.lean = 14;
            p.hipHeight = 68 + std::abs(std::cos(phase * 2 * M_PI)) * 4;
            p.frontThigh = 38 * wave;
            p.backThigh = -38 * wave;
            // The leg that swings behind folds more: at phase 0.25 the back thigh is at -38 with
            // its shin at -60, while the front shin stays at -20.
            p.frontShin = -20 - 40 * std::max(0.0, -wave);
            p.backShin = -20 - 40 * std::max(0.0, wave);
            p.frontArm = -40 * wave;
            p.backArm = 40 * wave;
            p.frontForearm = 60;
            p.backForearm = 60;
            p.weapon = 70;
            return p;
        }
        case Motion::Stop:
        case Motion::Drive: {
            const bool riding = motion == Motion::Drive;
            // The absolute sine peaks at phase 0.25 and 0.75, so a riding figure bounces twice in
            // each cycle; a halted one only sways by 0.6.
            p.hipHeight = 36 + (riding ? std::abs(wave) * 3 : wave * 0.6);
            p.lean = riding ? 16 : 4;
            p.frontThigh = 80;
            p.frontShin = -78;
            p.backThigh = 74;
            p.backShin = -70;
            p.frontArm = riding ? 55 : 30;
            p.frontForearm = 30;
            p.backArm = riding ? 50 : 20;
            p.backForearm = 40;
            p.weapon = 100;
            return p;
        }
        case Motion::Sit:
            // Cross-legged on the ground, back straight, the hands resting in the lap.
            p.hipHeight = 16 + wave * 0.5;
            p.lean = 0;
            p.frontThigh = 80;
            p.frontShin = -160;
            p.backThigh = 70;
            p.backShin = -150;
            p.frontArm = 15;
            p.frontForearm = 45;
            p.backArm = 5;
            p.backForearm = 55;
            p.weapon = 90;
            return p;
        case Motion::Fight: return fightStance(phase);
        case Motion::Attack: {
            Pose windUp = fightStance(0);
            windUp.lean = -4;
            windUp.frontArm = -50;
            windUp.frontForearm = 70;
            windUp.weapon = 20;
            Pose strike = fightStance(0);
            strike.lean = 22;
            strike.shiftX = 14;
            strike.frontThigh = 46;
            strike.frontShin = -40;
            strike.frontArm = 96;
            strike.frontForearm = 0;
            strike.weapon = 0;
            // Copied once strike is complete, so the lunge carries over and only the front arm and
            // the weapon move on.
            Pose follow = strike;
            follow.frontArm = 110;
            follow.weapon = 30;
            // Five frames at phases 0 to 0.8 land at 0, 0.6, 1.2, 1.8 and 2.4 along the keys: the
            // first shows the full wind-up, the last is already on its way back to the stance.
            return keyed({windUp, strike, follow, fightStance(0)}, phase);
        }
        case Motion::Skill: {
            Pose crouch = fightStance(0);
            crouch.hipHeight = 50;
            crouch.frontThigh = 60;
            crouch.frontShin = -90;
            crouch.backThigh = -10;
            crouch.backShin = -80;
            crouch.frontArm = -30;
            crouch.backArm = -40;
            crouch.aura = 0.4;
            Pose leap = fightStance(0);
            leap.hipHeight = 92;
            leap.frontThigh = 70;
            leap.frontShin = -100;
            leap.backThigh = 20;
            leap.backShin = -60;
            leap.frontArm = 170;
            leap.backArm = 150;
            leap.frontForearm = 10;
            leap.weapon = 10;
            leap.aura = 1;
            Pose slam = fightStance(0);
            slam.lean = 28;
            slam.shiftX = 18;
            slam.frontArm = 100;
            slam.backArm = 80;
            slam.frontForearm = -5;
            slam.weapon = -10;
            slam.aura = 1;
            Pose settle = fightStance(0);
            settle.aura = 0.2;
            // Naming slam twice holds it: of six frames, those at phases 3/6 and 4/6 land at 2 and
            // 2.67, between two equal keys, and show the same pose.
            return keyed({crouch, leap, slam, slam, settle}, phase);
        }
        case Motion::Hurt: {
            Pose hit = fightStance(0);
            hit.lean = -22;
            hit.shiftX = -8;
            hit.frontArm = 40;
            hit.frontForearm = 80;
            hit.backArm = 60;
            hit.backForearm = 70;
            hit.frontThigh = 12;
            return keyed({hit, hit, fightStance(0)}, phase);
        }
        case Motion::Die: {
            Pose hit = fightStance(0);
            hit.lean = -25;
            hit.frontArm = 70;
            hit.backArm = 90;
            Pose down = hit;
            down.fall = 90;
            down.hipHeight = 14;
            down.shiftX = -6;
            down.frontThigh = 10;
            down.backThigh = -5;
            down.frontShin = 0;
            down.backShin = 0;
            down.frontArm = 150;
            down.backArm = 170;
            down.frontForearm = 10;
            down.lean = -5;
            // The equal keys at the end keep the body down. The last of four frames has phase 0.75
            // and lands at 2.25, past the third key, so it shows the full fall of 90 degrees.
            return keyed({hit, lerp(hit, down, 0.55), down, down}, phase);
        }
    }
    return p;
}

void limb(cairo_t* cr, Point from, Point to, double width, Colour colour) {
    setColour(cr, colour);
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, from.x, from.y);
    cairo_line_to(cr, to.x, to.y);
    cairo_stroke(cr);
}

void dot(cairo_t* cr, Point at, double radius, Colour colour) {
    setColour(cr, colour);
    // cairo_arc first joins a line from the current point if there is one, so the path has to be
    // empty here; the fill or stroke of the shape before has cleared it.
    cairo_arc(cr, at.x, at.y, radius, 0, 2 * M_PI);
    cairo_fill(cr);
}

// Uses up the current path: the preserving fill keeps it for the ink line, and the stroke then
// clears it.
void outlinePath(cairo_t* cr, Colour fill, double outline = 1.4) {
    setColour(cr, fill);
    cairo_fill_preserve(cr);
    setColour(cr, palette::ink);
    cairo_set_line_width(cr, outline);
    cairo_stroke(cr);
}

// The direction is absolute in the figure's space, measured as in along. A weapon word without a
// branch, such as fists, draws nothing.
void drawWeapon(cairo_t* cr, const Costume& costume, Point hand, double degrees) {
    const Point tip = hand + along(degrees, 44);
    const Point butt = hand + along(degrees, -8);
    if (costume.weapon == "sword") {
        limb(cr, butt, tip, 3.2, palette::ink);
        limb(cr, butt, tip, 1.6, {0.85, 0.87, 0.9});
        limb(cr, hand + along(degrees + 90, 5), hand + along(degrees - 90, 5), 2.5, costume.trim);
    } else if (costume.weapon == "blade") {
        Saved saved(cr);
        cairo_move_to(cr, hand.x, hand.y);
        const Point bend = hand + along(degrees + 12, 26);
        const Point end = hand + along(degrees + 4, 42);
        const Point back = hand + along(degrees - 8, 30);
        cairo_curve_to(cr, bend.x, bend.y, end.x, end.y, end.x, end.y);
        cairo_curve_to(cr, back.x, back.y, hand.x, hand.y, hand.x, hand.y);
        outlinePath(cr, {0.82, 0.84, 0.86}, 1.2);
    } else if (costume.weapon == "spear") {
        const Point far = hand + along(degrees, 70);
        limb(cr, hand + along(degrees, -30), far, 3, palette::wood);
        Saved saved(cr);
        const Point point = hand + along(degrees, 84);
        const Point left = far + along(degrees + 90, 4);
        const Point right = far + along(degrees - 90, 4);
        cairo_move_to(cr, point.x, point.y);
        cairo_line_to(cr, left.x, left.y);
        cairo_line_to(cr, right.x, right.y);
        cairo_close_path(cr);
        outlinePath(cr, {0.85, 0.87, 0.9}, 1);
        dot(cr, far + along(degrees, -3), 3.2, palette::vermilion);
    } else if (costume.weapon == "staff") {
        limb(cr, hand + along(degrees, -36), hand + along(degrees, 48), 3.4, palette::wood);
        dot(cr, hand + along(degrees, 48), 2.6, costume.trim);
    } else if (costume.weapon == "fan") {
        Saved saved(cr);
        // Cairo measures from +x while along starts at straight down, hence the 90; the 35 centres
        // the spread of 70 on the weapon. For a direction of 90 the fan opens from -35 to 35,
        // straight ahead.
        const double start = radians(degrees - 90 - 35);
        cairo_move_to(cr, hand.x, hand.y);
        cairo_arc(cr, hand.x, hand.y, 20, start, start + radians(70));
        cairo_close_path(cr);
        outlinePath(cr, costume.trim.lighter(0.4), 1);
    }
}

void drawHead(cairo_t* cr, const Costume& costume, Point centre, double tilt) {
    const Point up = along(180 - tilt, 1);
    const Point forward = along(90 - tilt, 1);
    // Gives the point f units forward and u units up from the head's centre, so that features
    // placed through it follow the tilt.
    auto at = [&](double f, double u) {
        return Point{centre.x + forward.x * f + up.x * u, centre.y + forward.y * f + up.y * u};
    };
    // Hair that falls behind.
    if (costume.hat == "long") {
        Saved saved(cr);
        const Point a = at(-6, 8);
        const Point b = at(-16, -16);
        const Point c = at(-8, -30);
        cairo_move_to(cr, a.x, a.y);
        cairo_curve_to(cr, b.x, b.y, c.x, c.y, c.x, c.y);
        cairo_line_to(cr, at(2, -6).x, at(2, -6).y);
        cairo_close_path(cr);
        outlinePath(cr, costume.hair, 1);
    }
    setColour(cr, costume.skin);
    cairo_arc(cr, centre.x, centre.y, kHead, 0, 2 * M_PI);
    cairo_fill_preserve(cr);
    setColour(cr, palette::ink);
    cairo_set_line_width(cr, 1.4);
    cairo_stroke(cr);
    // Hair cap over the back and top of the head.
    if (costume.hat != "bald" && costume.hat != "hood") {
        Saved saved(cr);
        cairo_arc(cr, centre.x, centre.y, kHead + 0.6, 0, 2 * M_PI);
        // Lasts until Saved restores the state; without that block the hats drawn later would be
        // cut off at the head's edge.
        cairo_clip(cr);
        const Point start = at(-14, -7);
        cairo_move_to(cr, start.x, start.y);
        // The polygon overshoots the head at the back and top, where the clip trims it. The points
        // from (9, 6) to (-5, 0) form the hairline that leaves the face open.
        for (const auto& [f, u] : {std::pair{-14.0, 14.0}, {10.0, 14.0}, {9.0, 6.0}, {2.0, 5.0}, {-5.0, 0.0}}) {
            cairo_line_to(cr, at(f, u).x, at(f, u).y);
        }
        cairo_close_path(cr);
        setColour(cr, costume.hair);
        cairo_fill(cr);
    }
    dot(cr, at(6, 1.5), 1.5, palette::ink);
    // Brows in the hair colour would vanish where hair and skin are the same, so ink takes their
    // place there.
    limb(cr, at(3.5, 5.2), at(8.5, 4.4), 1.2, costume.hair == costume.skin ? palette::ink : costume.hair);
    limb(cr, at(6.5, -5), at(9.5, -4.6), 1.1, palette::ink.alpha(0.7));
    if (costume.hat == "topknot") {
        dot(cr, at(-2, 13), 4.2, costume.hair);
        limb(cr, at(-5, 12), at(2, 12), 1.6, costume.trim);
    } else if (costume.hat == "buns") {
        dot(cr, at(-7, 10), 4.4, costume.hair);
        dot(cr, at(4, 12), 4.0, costume.hair);
        dot(cr, at(-1, 13), 1.6, costume.trim);
    } else if (costume.hat == "straw") {
        Saved saved(cr);
        const Point peak = at(0, 20);
        cairo_move_to(cr, peak.x, peak.y);
        cairo_line_to(cr, at(19, 6).x, at(19, 6).y);
        cairo_line_to(cr, at(-19, 6).x, at(-19, 6).y);
        cairo_close_path(cr);
        outlinePath(cr, {0.80, 0.68, 0.42}, 1.2);
    } else if (costume.hat == "band") {
        limb(cr, at(-11, 6), at(11, 6), 3, costume.trim);
        limb(cr, at(-11, 6), at(-22, 0), 2, costume.trim);
        limb(cr, at(-11, 6), at(-20, -4), 2, costume.trim);
    } else if (costume.hat == "hood") {
        Saved saved(cr);
        cairo_arc(cr, centre.x, centre.y, kHead + 2.5, radians(0), radians(360));
        // Running the inner circle the opposite way makes it a hole under Cairo's default winding
        // rule. It sits 3 units forward, so the hood is thicker behind and the face shows.
        cairo_arc_negative(cr, at(3, 0).x, at(3, 0).y, kHead - 2.5, radians(360), radians(0));
        setColour(cr, costume.robe.darker(0.2));
        cairo_fill(cr);
    } else if (costume.hat == "crown") {
        dot(cr, at(-2, 12), 3.6, costume.hair);
        Saved saved(cr);
        cairo_rectangle(cr, at(-7, 14).x - 1, at(-7, 14).y - 3, 12, 5);
        outlinePath(cr, palette::gold, 1);
    }
}

}  // namespace

Costume costumeOf(const Look& look) {
    Costume costume;
    auto colour = [&](const char* key, Colour fallback) { return colourNamed(look.get(key, "")).value_or(fallback); };
    costume.robe = colour("robe", costume.robe);
    costume.trim = colour("trim", costume.trim);
    costume.trousers = colour("trousers", costume.trousers);
    costume.hair = colour("hair", costume.hair);
    if (look.get("skin", "") == "pale") costume.skin = {0.97, 0.86, 0.74};
    if (look.get("skin", "") == "tan") costume.skin = {0.80, 0.60, 0.42};
    // Has to come after the general hair colour above, because it replaces whatever was chosen
    // there.
    if (look.get("hair", "") == "grey") costume.hair = {0.72, 0.72, 0.70};
    costume.hat = look.get("hat", costume.hat);
    costume.weapon = look.get("weapon", costume.weapon);
    costume.longRobe = look.get("robe-cut", "long") == "long";
    // Scales the robe's half width of 11: broad gives 13.2 and slim 9.68.
    costume.build = look.get("build", "") == "broad" ? 1.2 : look.get("build", "") == "slim" ? 0.88 : 1.0;
    return costume;
}

void drawFigure(cairo_t* cr, const Costume& costume, Motion motion, double phase, double unit) {
    const Pose p = poseFor(motion, phase);
    Saved saved(cr);
    cairo_scale(cr, unit, -unit);
    cairo_translate(cr, p.shiftX, p.hipHeight);
    cairo_rotate(cr, radians(p.fall));  // positive turns the figure onto its back, about the hips
    // Points pass through these calls in reverse order: the hip moves to the origin, the body
    // turns there, then it returns to hip height with shiftX added. In the final pose of Die the
    // hip so stays 14 above the ground while the torso swings level.
    cairo_translate(cr, 0, -p.hipHeight);

    const Point hip{0, p.hipHeight};
    const Point neck = hip + along(180 - p.lean, kTorso);
    const Point shoulder = hip + along(180 - p.lean, kTorso - 4);
    const Point head = neck + along(180 - p.lean * 0.6, kHead + 3);
    const Colour sleeve = costume.robe;
    const Colour backSleeve = costume.robe.darker(0.25);

    // Returns the knee, which the robe needs later to tell which thigh is ahead. Each segment is
    // an ink line under a narrower coloured one, which leaves a border of 1.25 on either side.
    auto leg = [&](double thigh, double shin, Colour trousers) {
        const Point knee = hip + along(thigh, kThigh);
        const Point foot = knee + along(thigh + shin, kShin);
        limb(cr, hip, knee, 10.5, palette::ink);
        limb(cr, hip, knee, 8, trousers);
        limb(cr, knee, foot, 9.5, palette::ink);
        limb(cr, knee, foot, 7, trousers);
        limb(cr, foot, foot + along(thigh + shin + 90, 7), 5, palette::ink);
        return knee;
    };
    auto arm = [&](double upper, double fore, Colour colour, bool front) {
        const Point elbow = shoulder + along(upper + p.lean, kUpperArm);
        const Point hand = elbow + along(upper + fore + p.lean, kForearm);
        limb(cr, shoulder, elbow, 10.5, palette::ink);
        limb(cr, shoulder, elbow, 8, colour);
        limb(cr, elbow, hand, 9.5, palette::ink);
        limb(cr, elbow, hand, 7, colour);
        const Point cuff = elbow + along(upper + fore + p.lean, kForearm - 6);
        limb(cr, cuff, elbow + along(upper + fore + p.lean, kForearm - 3), 8, costume.trim);
        // The weapon goes in before the hand, so that the hand covers the grip.
        if (front) drawWeapon(cr, costume, hand, upper + fore + p.lean + p.weapon);
        dot(cr, hand, 3.8, costume.skin);
        setColour(cr, palette::ink);
        cairo_set_line_width(cr, 1);
        cairo_arc(cr, hand.x, hand.y, 3.8, 0, 2 * M_PI);
        cairo_stroke(cr);
    };

    if (p.aura > 0) {
        cairo_pattern_t* glow = cairo_pattern_create_radial(neck.x, neck.y - 14, 4, neck.x, neck.y - 14, 52);
        // Dark trims would cast a shadow, not a glow: the aura always leans to gold.
        const Colour c = costume.trim.mix(palette::gold, 0.6).lighter(0.2);
        cairo_pattern_add_color_stop_rgba(glow, 0, c.r, c.g, c.b, 0.55 * p.aura);
        // Fades to nothing at radius 52, the radius of the circle filled below, so the glow has no
        // visible rim.
        cairo_pattern_add_color_stop_rgba(glow, 1, c.r, c.g, c.b, 0);
        cairo_set_source(cr, glow);
        cairo_arc(cr, neck.x, neck.y - 14, 52, 0, 2 * M_PI);
        cairo_fill(cr);
        // The context keeps its own reference to its source pattern, so this one can be dropped
        // here.
        cairo_pattern_destroy(glow);
    }

    // Far arm and far leg come first, then near leg, robe, belt, collar and head; the front arm
    // with the weapon comes last and lies over them.
    arm(p.backArm, p.backForearm, backSleeve, false);
    const Point backKnee = leg(p.backThigh, p.backShin, costume.trousers.darker(0.3));
    const Point frontKnee = leg(p.frontThigh, p.frontShin, costume.trousers);

    // Robe: a body from shoulders to hips and a skirt that follows the thighs.
    const double half = 11 * costume.build;
    const Point side = along(90 - p.lean, 1);
    auto offset = [&](Point a, double by) { return Point{a.x + side.x * by, a.y + side.y * by}; };
    {
        Saved body(cr);
        const Point s1 = offset(neck, half);
        const Point s2 = offset(neck, -half);
        const Point h1 = offset(hip, half + 2);
        const Point h2 = offset(hip, -half - 2);
        cairo_move_to(cr, s1.x, s1.y);
        cairo_line_to(cr, h1.x, h1.y);
        if (costume.longRobe) {
            const Point hemFront = hip + along(p.frontThigh * 0.8, kThigh + 6) + Point{9, 0};
            const Point hemBack = hip + along(p.backThigh * 0.8, kThigh + 6) + Point{-9, 0};
            // In a run the back thigh leads for half the cycle, so the corners swap to keep the
            // front edge of the robe joined to the leading one. At phase 0.75 they lie about 12
            // units ahead of and behind the hip.
            const Point front = backKnee.x > frontKnee.x ? hemBack : hemFront;
            const Point back = backKnee.x > frontKnee.x ? hemFront : hemBack;
            cairo_line_to(cr, front.x, front.y);
            cairo_line_to(cr, back.x, back.y);
        }
        cairo_line_to(cr, h2.x, h2.y);
        cairo_line_to(cr, s2.x, s2.y);
        cairo_close_path(cr);
        outlinePath(cr, costume.robe, 1.6);
    }
    // Belt and collar in the trim colour.
    limb(cr, offset(hip + along(180 - p.lean, 6), half + 2), offset(hip + along(180 - p.lean, 6), -half - 2), 4.5,
         costume.trim);
    {
        Saved collar(cr);
        const Point low = neck + along(-p.lean, 14);
        cairo_move_to(cr, offset(neck, 6).x, offset(neck, 6).y);
        cairo_line_to(cr, low.x, low.y);
        cairo_line_to(cr, offset(neck, -5).x, offset(neck, -5).y);
        setColour(cr, costume.trim);
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
    }
    drawHead(cr, costume, head, p.lean * 0.6);
    arm(p.frontArm, p.frontForearm, sleeve, true);
}

}  // namespace pack
