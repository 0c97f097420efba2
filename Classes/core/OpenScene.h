#pragma once

// The first scene: loads what the login needs, asks the server who the player is, offers role creation to a new
// player, logs in and hands over to the town.

#include <string>

#include "core/CreateRole.h"
#include "core/Screen.h"

namespace rpg {

/// Empty until an answer comes. When the server says it is closed, shows the server's notice with a button that quits.
/// A login check that gets no answer says so and is tried again after a pause, and so does a login that fails; on the
/// role screen a failed try gives the confirm button back instead.
class OpenScene : public Screen {
public:
    /// The client's code, the second value of the login check; a setting of the build.
    static constexpr const char* kClientCode = RPG_CLIENT_CODE;
    static constexpr float kRetrySeconds = 5;
    /// Players above this level play the second story.
    static constexpr int kSecondStoryLevel = 51;

    static engine::Ref<OpenScene> create();
    bool init();

    void menuCloseCallback();

    CreateRole* getCreateRole() const { return createRole_.get(); }

protected:
    void requestFailed(const FailedRequest& failure) override;

private:
    void sendCheck();
    void sendLogin();
    /// The role screen's confirm: the create request, or the road from the check once a try has failed.
    void enterRole();
    void onCheckUser(JsonReader& answer);
    void onCreateUser(JsonReader& answer);
    void onLogin(JsonReader& answer);
    void showServerClosed(const std::string& remind);
    void showRetrying(bool shown);

    engine::Ref<CreateRole> createRole_;
    engine::Ref<engine::Node> retrying_;
    bool startOver_ = false;
};

}  // namespace rpg
