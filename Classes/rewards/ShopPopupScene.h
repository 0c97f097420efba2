#pragma once

// The shop: three rows that sell silver, martial soul and stamina for gold. The server counts what each row has sold
// and sets the price; each row shows what its next purchase costs and gives. A stop of the tutorial, which points at
// its buy buttons and then at its exit.

#include <array>
#include <cstdint>

#include "ui/PopupScreen.h"

namespace engine {
class Label;
}

namespace rpg {

class ShopPopupScene : public PopupScreen {
public:
    /// One row a kind; the kind, 1 silver, 2 martial soul or 3 stamina, is its buy button's tag and what a purchase
    /// sends.
    static constexpr int kRows = 3;

    static engine::Ref<ShopPopupScene> create();
    bool init();
    void onEnter() override;

    /// Buys one of the sender's row. The button rests for half a second, answer or not; the others stay usable.
    void menuDoCallback(engine::Node* sender);
    /// Closes, unless a step of the shop's own tutorial holds the taps.
    void menuExitCallback();

    void updateSilver();
    void updateWunhun();
    void updateTili();

    engine::MenuItem* buyButton(int kind) const;
    engine::Label* priceLabel(int kind) const;
    engine::Label* amountLabel(int kind) const;
    /// Whether the counts have come.
    bool loaded() const { return loaded_; }

private:
    void askInfo();
    void onShopInfo(JsonReader& answer);
    void onBuy(JsonReader& answer);
    void updateRow(int kind);

    std::array<engine::MenuItem*, kRows> buttons_{};
    std::array<engine::Label*, kRows> prices_{};
    std::array<engine::Label*, kRows> amounts_{};
    std::int32_t silverCount_ = 0;
    std::int32_t wunhunCount_ = 0;
    std::int32_t tiliCount_ = 0;
    bool loaded_ = false;
};

}  // namespace rpg
