#pragma once

// What a player can read of one screenshot: each label's ink against what lies under it, and labels that overlap,
// run off the screen or are cut by their own box, found from the picture and the nodes that drew it.

#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/render/Image.h"
#include "hosts/headless/SceneReport.h"

namespace journeys {

/// The least contrast between a label's ink and its background, as the ratio of their relative luminances.
constexpr double kLeastContrast = 3.0;

/// The contrast ratio of two colours, from 1 (the same luminance) to 21 (black on white).
double contrastRatio(engine::Color3 a, engine::Color3 b);

/// What is wrong with the labels of one screenshot, one line a fault naming `shot` and the label's text.
///
/// `nodes` are the visible nodes in drawing order, `image` the picture of them with rows from the top; `scale` and
/// `offset` take the logical screen (`screen` its size) to the picture's pixels, y up.
struct ShotFaults {
    std::vector<std::string> faint;
    std::vector<std::string> overlapping;
    std::vector<std::string> outside;
};
ShotFaults legibilityFaults(const std::string& shot, const engine::Image& image,
                            const std::vector<host::SeenNode>& nodes, engine::Size screen, float scale,
                            engine::Point offset);

}  // namespace journeys
