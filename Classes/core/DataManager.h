#pragma once

// The session: what the host hands over, who is logged in, the one road to the game server and the flags with which
// screens let one action through at a time.

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/ConfigTable.h"
#include "core/Request.h"
#include "core/Singleton.h"
#include "core/Tables.h"

namespace engine {
class HttpClient;
class HttpResponse;
}  // namespace engine

namespace rpg {

class VUser;

/// What the pre-parse made of an answer.
struct Answer {
    enum class Outcome {
        Usable,   // the screen handles `body`
        Refused,  // the server said no with the text id `textId`; it has been shown
        Failed,   // no answer came: no connection, an error status, a time-out
        Dropped,  // the answer was not JSON, not an object, or had a member of the wrong type
    };

    Outcome outcome = Outcome::Dropped;
    /// The answer's text when usable.
    std::string body;
    /// The refusal's text id.
    std::string textId;
    /// The body of the request that this answers.
    std::string request;

    bool usable() const { return outcome == Outcome::Usable; }
};

/// Exactly one lives in a process, `Singleton<DataManager>::getInstance()`. Everything here belongs to the main thread
/// but the session identity (read by keep-alive threads through `call`) and `shaken` (set by the host on any thread).
class DataManager {
public:
    /// An activity notice of the login answer.
    struct _msg_ {
        std::string title;
        std::string content;
    };

    DataManager();
    ~DataManager();
    DataManager(const DataManager&) = delete;
    DataManager& operator=(const DataManager&) = delete;

    // The session identity. `call` may run on a keep-alive thread, so these are read and written under a lock.
    std::string uid() const;
    void setUid(std::string uid);
    std::string sessionid() const;
    void setSessionId(std::string sessionid);
    std::string serverBase() const;
    void setServerBase(std::string serverBase);

    /// Where requests go; the delegate installs the engine's client. Without one, requests are dropped with a log line.
    void setHttpClient(engine::HttpClient* client) { http_.store(client); }

    /// Posts the request to the game server now; "&sid=" and the session id follow once there is a session.
    /// Safe from any thread.
    void call(const Request& request);
    /// As `call`, but only while no other waiting request is outstanding. Whether it was sent.
    bool callWait(const Request& request);
    /// A request that starts a battle: sent as `callWait` is, and only while `canFight`. Sending clears `canFight`;
    /// an answer to it that ends without a battle sets it again. Whether it was sent.
    bool callFight(const Request& request);
    /// A waiting request is outstanding.
    bool isWaiting() const { return waiting_; }

    /// Asks the host to close the game and ends the main loop.
    void endAll();

    // Tables and files.
    /// Sets the resource root, which ends in "/" from then on; tables and files are found under it.
    void setResRoot(std::string root);
    bool loadConfig(Table number) { return tables.loadConfig(number); }
    Row getConfig(Table number, std::string_view id) const { return tables.getConfig(number, id); }
    Row getConfig(Table number, int id) const { return tables.getConfig(number, id); }
    int getLevelLock(int key) const { return tables.getLevelLock(key); }
    /// An interface text by its id.
    std::string text(int id) const { return tables.text(id); }
    /// A file under the resource root, or the default icon when it is missing.
    std::string findResPath(std::string_view path) const;
    static std::string toString(int value);
    std::string toTime(int seconds) const;

    /// The first look at every answer: clears the waiting flag, shows "msg" and "notice", merges "info" into the
    /// player, and says whether a screen should handle the answer.
    Answer parserCallback(const engine::HttpResponse& response);
    /// Told by the screen that handled an answer whether a battle came of it; an answer to the battle request that
    /// brought none lets the next battle request through.
    void settleFight(std::string_view request, bool battleStarted);

    Tables tables;

    // From the host.
    std::string uin;
    /// Ends in "/"; set with `setResRoot`.
    std::string resRoot;
    std::string chatHost;
    std::atomic<bool> shaken{false};

    // From the login answer.
    std::string server;
    std::unique_ptr<VUser> user;
    std::vector<_msg_> msgs;
    /// Seconds of the branch-quest and training timers, -1 when none runs.
    int zhixian = -1;
    int xiulian = -1;
    /// What the login answer gives the town's display; it takes them when it is built.
    struct DisplayStart {
        std::optional<int> first;
        std::optional<int> gift;
        /// An online reward is pending ("seat").
        bool onlineReward = false;
        int onlineRewardCount = 0;
        std::optional<int> rcvTime;
        std::optional<std::string> dropId;
    } displayStart;

    // Where the player is and what the screens share.
    std::string sceneId;
    std::string fubenId = "0";
    std::string fubenTeamId;
    int lostHint = 0;
    bool autoWalking = false;

    // One-at-a-time gates, main thread only.
    bool canFight = true;
    bool guiding = false;
    bool dialogShowing = false;
    bool musicOn = true;

private:
    /// Sends the body with the session id; the body as it went out.
    std::string post(std::string body);

    mutable std::mutex sessionLock_;
    std::string uid_;
    std::string sessionid_;
    std::string serverBase_;

    std::atomic<engine::HttpClient*> http_{nullptr};
    bool waiting_ = false;
    /// The body of the battle request that is outstanding, as it went out, or empty.
    std::string fightRequest_;
};

/// The session, shortly.
inline DataManager& dataManager() {
    return Singleton<DataManager>::getInstance();
}

}  // namespace rpg
