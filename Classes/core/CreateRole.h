#pragma once

// The layer on which a new player picks one of six characters and a name for the role.

#include <array>
#include <functional>
#include <string>

#include "core/RoleNames.h"
#include "engine/scene/Scene.h"
#include "engine/widgets/ControlButton.h"
#include "engine/widgets/MenuItem.h"
#include "engine/widgets/Sprite.h"
#include "engine/widgets/TextField.h"

namespace rpg {

/// Characters are numbered 1 to 6: odd ones male, even ones female. The chosen portrait is disabled, which is how it
/// shows as chosen; the others slide so that it has room. The server knows a character as 40000 plus its number.
class CreateRole : public engine::Layer {
public:
    static constexpr int kCharacters = 6;
    static constexpr int kCharacterBase = 40000;

    static engine::Ref<CreateRole> create();
    bool init();

    /// Takes the layer back from waiting for the server to taking input again, as after a refused name.
    void returnState();
    /// What the confirm button does once it has shown the wait: the create request unless the opening says otherwise
    /// (after a failed try it asks the server afresh first).
    void setEnterAction(std::function<void()> action) { enterAction_ = std::move(action); }
    /// Asks the server for the role: the chosen character and the name in the field.
    void sendCreate();
    bool isWaiting() const { return spinner_ != nullptr; }
    /// Puts a new random name of the chosen character's sex into the name field.
    void changeName();
    /// Selects character `n` on screen.
    void ChooseItem(int n);
    /// The portrait of character `n`; any number but 1 to 5 gives the sixth.
    engine::MenuItem* getItem(int n) const;

    int getChoose() const { return choose_; }
    bool isFemale() const { return sex_; }
    std::string getName() const { return nameField_->getString(); }
    engine::TextField* getNameField() const { return nameField_.get(); }
    engine::ControlButton* getEnterButton() const { return enterButton_.get(); }
    /// The spinner while the create request is out; null otherwise.
    engine::Sprite* getSpinner() const { return spinner_.get(); }

    void menuNpcCallback(int n);
    void menuEnterCallback();
    void menuChangeCallback() { changeName(); }
    void menuNameCallback();
    void touchesEnded(const std::vector<engine::Touch>& touches) override;
    /// The back key offers to quit, as on every screen.
    void keyBackClicked() override;

private:
    static engine::Point portraitPlace(int n, bool beforeGap);

    RoleNames names_;
    std::array<engine::Ref<engine::MenuItemSprite>, kCharacters> portraits_;
    engine::Ref<engine::Sprite> shadow_;
    engine::Ref<engine::TextField> nameField_;
    engine::Ref<engine::ControlButton> enterButton_;
    engine::Ref<engine::Sprite> spinner_;
    std::function<void()> enterAction_;
    int choose_ = 1;
    bool sex_ = false;
};

}  // namespace rpg
