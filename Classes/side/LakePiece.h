#pragma once

// One cell of the lake's map: its ground, and on a home plot that has an owner, the owner's avatar, level and name,
// with a button that asks for a duel against any owner but the player.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/scene/Scene.h"

namespace rpg {

class LakePiece final : public engine::Layer {
public:
    static engine::Ref<LakePiece> create();
    bool init() { return true; }

    /// The cell "type|number" and its ground picture.
    void setData(std::string_view cell);
    /// The owner "uid|level|name|avatar row" as the server tells it; no owner ("0") leaves the ground as it is.
    void setUser(std::string_view info);
    /// The enter button: a duel against the owner, if no other waiting request is out.
    void menuGetCallback();

    std::int64_t row = 0;
    std::int64_t col = 0;
    /// Set on a home plot at a row and column of 0 or more.
    std::optional<std::int64_t> plot;

    int type() const { return type_; }
    /// The cell's number; once an owner is shown, the owner's player id.
    std::int64_t number() const { return number_; }
    const std::string& ownerName() const { return ownerName_; }
    const std::string& ownerLevel() const { return ownerLevel_; }
    /// Null unless an owner other than the player is shown.
    engine::Node* enterButton() const { return enter_; }

private:
    std::string ownerName_;
    std::string ownerLevel_;
    std::string ownerIcon_;
    int type_ = 0;
    std::int64_t number_ = 0;
    engine::Node* enter_ = nullptr;
};

}  // namespace rpg
