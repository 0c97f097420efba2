#pragma once

// What the chat strip asks of the screens above it when a push arrives: the town map and the rob-the-rich contest
// install their own when they are built. Until then the calls do nothing.

#include <string_view>

#include "core/Upcall.h"

namespace rpg {

/// The town map as the chat strip sees it.
class ChatTown {
public:
    virtual ~ChatTown() = default;
    /// Another player of a push, "id|model|level|mount|name", entered the player's area or left it.
    virtual void changeNpc(std::string_view /*descriptor*/, bool /*entering*/) {}
};

inline ChatTown& chatTown() {
    return Upcall<ChatTown>::get();
}

/// The rob-the-rich contest's talk panel, which shows the notices meant for that screen.
class RobTalk {
public:
    /// The tag that the rob-the-rich screen carries while it runs; the strip passes notices on only then.
    static constexpr int kSceneTag = 39;

    virtual ~RobTalk() = default;
    /// Appends one line to the talk list and redraws the panel.
    virtual void showTalk(std::string_view /*line*/) {}
};

inline RobTalk& robTalk() {
    return Upcall<RobTalk>::get();
}

}  // namespace rpg
