#pragma once

// The chat strip at the bottom of the town and a few other screens: the three newest public lines, a button to the
// chat screen and a banner for live notices. It owns the chat connection and, once a frame, acts on what came in.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Scene.h"
#include "ui/ChatConnection.h"
#include "ui/ChatMessage.h"

namespace engine {
class MenuItem;
}

namespace rpg {

/// The rows that the strip shows: the newest lines of channel 1, at most `count`, newest first. Lines of other
/// channels take no row.
std::vector<Talk> stripLines(const std::vector<Talk>& chats, std::size_t count);

/// What a push about another player's move means for the area `sceneId`: true when the player entered it, false when
/// the player left it (which wins when both name it), nothing otherwise. Ids are read as integers, text as 0.
std::optional<bool> guestEntersArea(std::string_view sceneId, const Huest& guest);

/// One strip lives while the game runs: the town makes it and keeps it with `setInstance`, and the screens that show
/// it move it into themselves with `showIn` and out with `hideFrom`. It works the same with or without a parent: a
/// push that comes while another screen runs is handled all the same.
class MiniChatLayer final : public engine::Layer {
public:
    static constexpr int kRows = 3;
    /// How long a notice banner stays before it fades, and how long it fades, in seconds.
    static constexpr float kBannerSeconds = 4.0f;
    static constexpr float kBannerFadeSeconds = 0.3f;

    /// The strip on the session's chat server, with the session's player id and server name.
    static engine::Ref<MiniChatLayer> create();
    /// The strip on the chat server that `options` name.
    static engine::Ref<MiniChatLayer> create(ChatConnection::Options options);
    /// What the session says of the chat server and the player.
    static ChatConnection::Options sessionOptions();

    /// The strip, or null before the town made it.
    static MiniChatLayer* getInstance();
    /// Keeps the strip, with a parent or without one; null lets it go.
    static void setInstance(engine::Ref<MiniChatLayer> strip);

    /// Moves the strip into `screen` at `z`, from wherever it stood; its banner goes on where it was.
    static void showIn(engine::Node& screen, int z);
    /// Takes the strip out of `screen`, if it stands there, without stopping it.
    static void hideFrom(engine::Node& screen);

    /// Writes a line of `ChatLine` on the strip's connection. A line written while no connection is up is lost.
    static void sendMsg(std::string_view line);

    MiniChatLayer();
    ~MiniChatLayer() override;
    bool init(ChatConnection::Options options);

    /// Redraws the rows, so that a screen shows the list as it stands.
    void onEnter() override;

    /// Acts on what arrived since the last frame: each push in turn, then the rows (and the chat screen, if it runs).
    void updateChat(const ChatUpdate& update);
    /// The chat button: pushes the chat screen with every line so far.
    void menuChatCallback();
    /// The end of a notice banner.
    void finishCallback();

    ChatConnection& connection() { return *connection_; }
    engine::MenuItem* chatButton() const { return chatButton_; }
    engine::Node* rowsLayer() const { return rows_; }
    engine::Node* bannerLayer() const { return banner_; }

private:
    void react(const ChatEvent& event);
    void showBanner(const std::string& text);
    void drawRows();

    std::unique_ptr<ChatConnection> connection_;
    engine::MenuItem* chatButton_ = nullptr;
    engine::Node* banner_ = nullptr;
    engine::Node* rows_ = nullptr;
    int frameHook_ = 0;
};

}  // namespace rpg
