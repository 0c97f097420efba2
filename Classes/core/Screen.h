#pragma once

// The base of every screen: the first look at each answer, dispatch on its "type", and one hook for a request that
// came to nothing.

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "core/DataManager.h"
#include "core/Request.h"
#include "engine/base/Strings.h"
#include "engine/scene/Scene.h"

namespace rpg {

class JsonReader;

/// Why a request came to nothing, and which request it was, so that a screen can give back the button that sent it.
struct FailedRequest {
    enum class Reason {
        Refused,  // the server said no; its text id has been shown
        Failed,   // no answer came
        Dropped,  // the answer was unreadable or lacked a member its handler needs
    };

    Reason reason;
    /// The body of the request, as it was sent.
    std::string request;
    /// The refusal's text id; empty otherwise.
    std::string textId;

    std::string_view method() const { return Request::methodOf(request); }
};

/// The running scene receives every answer, whoever sent the request. A screen registers a handler for each "type" it
/// knows; other types pass it by. A handler reads the whole answer first and changes nothing when the reader has
/// failed; the reader's failure then reaches `requestFailed` as a dropped answer.
class Screen : public engine::Scene {
public:
    using Handler = std::function<void(JsonReader& answer)>;

    void callback(const engine::HttpResponse& response) final;

protected:
    /// Handles the answers whose "type" is `type`.
    void on(std::string type, Handler handler);

    /// A request ended without a usable answer: refused, failed, or answered badly. The answer may belong to a request
    /// of a screen that has closed since, which `failure.method()` tells.
    virtual void requestFailed(const FailedRequest& failure);

    /// Called first on every response, before anything is read of it, whether or not it turns out usable.
    virtual void responseArrived(const engine::HttpResponse& response);

    void send(const Request& request) { dataManager().call(request); }
    bool sendWait(const Request& request) { return dataManager().callWait(request); }
    /// A request that starts a battle; see `DataManager::callFight`.
    bool sendFight(const Request& request) { return dataManager().callFight(request); }

private:
    std::unordered_map<std::string, Handler, engine::StringHash, std::equal_to<>> handlers_;
};

}  // namespace rpg
