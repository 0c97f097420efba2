#pragma once

// What the game reads from outside, one entry a kind of input. The fuzzers (tools/fuzz) hand each its bytes, and the
// ordinary test replays the seeds, the kept findings and a seeded run of mutations through the same entries.

#include <optional>
#include <string_view>

namespace fuzz {

enum class Input {
    Chat,       // the chat server's byte stream: framed into messages, each parsed
    Report,     // a battle answer: duel and dungeon reports, and a step string on its own
    Table,      // a configuration table file
    Sheet,      // a sprite sheet's property list
    Animation,  // an animation description
};

inline constexpr Input kInputs[] = {Input::Chat, Input::Report, Input::Table, Input::Sheet, Input::Animation};

/// Reads `bytes` as the game reads that kind of input. Never fails: a bad input must only be refused.
void read(Input input, std::string_view bytes);

}  // namespace fuzz
