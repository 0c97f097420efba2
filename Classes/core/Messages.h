#pragma once

// What the session needs of the dialogs: server messages on screen. The dialogs install the real one.

#include <string_view>

#include "core/Upcall.h"

namespace rpg {

class Messages {
public:
    virtual ~Messages() = default;
    /// A row id of the text table, as the server refuses or notices with one.
    virtual void showWord(std::string_view /*textId*/) {}
    /// A line shown as it stands.
    virtual void showNotice(std::string_view /*text*/) {}
    /// The box that asks whether to quit the game, which the back key opens.
    virtual void showQuit() {}
};

inline Messages& messages() {
    return Upcall<Messages>::get();
}

}  // namespace rpg
