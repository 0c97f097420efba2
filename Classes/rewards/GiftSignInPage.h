#pragma once

// The monthly sign-in of the daily-gifts layer: a sign-in a day, and a gift at 1, 5, 10, 17 and 25 sign-ins in the
// month.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/Scene.h"

namespace engine {
class Label;
class Menu;
class MenuItem;
}  // namespace engine

namespace rpg {

class JsonReader;

/// The sign-ins that reach tier `tier` (1 to 5); 1 past the last tier.
int signInsForTier(int tier);
/// The server's time, in seconds since the epoch, as the page's date line: year, month and day joined by their texts,
/// then the weekday as a digit, Sunday 0; in local time.
std::string signInDate(std::int64_t seconds);

class GiftSignInPage : public engine::Layer {
public:
    static constexpr int kTiers = 5;

    struct State {
        std::optional<int> monthCount;
        std::optional<std::vector<int>> month;
        std::optional<int> signIn;
        std::optional<std::string> time;
    };
    static State read(const JsonReader& answer);

    static engine::Ref<GiftSignInPage> create();
    bool init();

    void apply(const State& state);
    /// A sign-in went through: one more this month, and a tier that it reaches opens.
    void signedIn();

    void menuMarkCallback(engine::Node* sender);
    void menuMarkLjCallback(engine::Node* sender);

    int monthCount() const { return monthCount_; }
    engine::MenuItem* signInItem() const { return signInItem_; }
    engine::Menu* tierMenu() const { return tierMenu_; }
    engine::Node* tierLabelLayer() const { return tierLabelLayer_; }
    engine::Label* dateLabel() const { return dateLabel_; }
    engine::Label* monthLabel() const { return monthLabel_; }

private:
    void showMonthCount();

    int monthCount_ = 0;
    engine::Node* tierLabelLayer_ = nullptr;
    engine::Menu* tierMenu_ = nullptr;
    engine::Menu* signInMenu_ = nullptr;
    engine::MenuItem* signInItem_ = nullptr;
    engine::Label* dateLabel_ = nullptr;
    engine::Label* monthLabel_ = nullptr;
};

}  // namespace rpg
