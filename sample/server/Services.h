#pragma once

// The services, one file each, found by "Service.method". A service's file registers its methods itself:
//
//     const Registration kBoat("BoatService", {{"getBoatInfo", getBoatInfo}, {"boatWork", boatWork}});

#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "sample/server/Call.h"
#include "sample/server/Json.h"
#include "sample/server/World.h"

namespace server {

/// What a method is given: the world, the request, the caller, and the answer to fill.
struct Exchange {
    World& world;
    const Call& call;
    Player* caller;  // null only for methods open to anyone
    Answer& answer;

    Player& me() { return *caller; }
    JsonOut& out() { return answer.out(); }
    const std::string& value(std::size_t index) const { return call.value(index); }
    void refuse(std::string_view textId) { answer.refuse(textId); }
};

using Handler = void (*)(Exchange&);

/// Who may call a method.
enum class Access {
    Anyone,   // the login check, before there is a session
    Account,  // a session whose player is the first value; the role may be missing
    Player,   // a session whose player is the first value and has a role
    Session,  // a session with a role, whatever the values are
};

struct Method {
    Method(Handler handler, Access access = Access::Player) : handler(handler), access(access) {}  // NOLINT

    Handler handler;
    Access access;
};

class Services {
public:
    static void add(std::string name, Method method);
    static const Method* find(std::string_view name);
};

struct Registration {
    Registration(std::string_view service, std::initializer_list<std::pair<const char*, Method>> methods);
};

}  // namespace server
