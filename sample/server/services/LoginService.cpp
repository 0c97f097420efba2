// The login road: the account check, role creation and the login with the whole player; and the little requests
// of the town that belong to the session: the keep-alive, the others in an area, and the level-32 gift.

#include <algorithm>

#include "engine/base/Strings.h"
#include "sample/server/Rules.h"
#include "sample/server/Services.h"
#include "sample/server/Texts.h"

namespace server {

namespace {

// checkUser compares this as text with the second value of the request, and any other code is
// refused as an old client.
constexpr const char* kClientCode = "947";
constexpr const char* kServerName = "sample";
constexpr int kFirstRole = 40001;
constexpr int kLastRole = 40006;
// Counted in bytes, not characters: 24 ASCII letters fit, but only eight characters of three bytes
// each.
constexpr std::size_t kLongestName = 24;  // bytes
constexpr int kHighGiftLevel = 32;
constexpr const char* kHighGiftDrop = "259013";

struct Notice {
    const char* title;
    const char* content;
};

// Each login sends the whole list, in this order.
constexpr Notice kNotices[] = {
    {"Welcome", "The roads between the eight towns are open. Speak to the elders to begin."},
    {"Estate", "Send the boat out and put your prisoners to work to raise your hall."},
};

// Tells whether a name can be stored and shown; length and uniqueness are left to createUser. The
// '|' is barred because answers such as the lake map join the name with other fields by it, and a
// name holding one would shift the fields after it.
bool acceptableName(std::string_view name) {
    const bool plain = std::ranges::none_of(name, [](char c) {
        // Without the cast, a platform with signed char would see bytes from 0x80 up as negative,
        // thus below 0x20, and refuse every name outside ASCII.
        return static_cast<unsigned char>(c) < 0x20 || c == '^' || c == ',' || c == '|' || c == '\x7f';
    });
    // Other players' screens show the name: it must be whole UTF-8.
    const auto characters = engine::utf8Characters(name);
    // UTF-8 spends at least two bytes on a character outside ASCII, so a lone byte of 0x80 or more
    // belongs to a broken sequence.
    const bool whole = std::ranges::none_of(characters, [](std::string_view character) {
        return character.size() == 1 && static_cast<unsigned char>(character[0]) >= 0x80;
    });
    // An empty name passes both scans, so it needs its own test.
    return !name.empty() && plain && whole;
}

/// The members with which the client builds a character that walks the town.
void writeWalker(const World& world, const Player& player, JsonOut& out) {
    // Both login and getUserRound send these members, so one added here is also shown to other
    // players; what only the owner may see belongs in login.
    out.set("name", player.name)
        .set("id", player.uid)
        .set("mid", player.mid)
        .set("level", std::to_string(player.level))
        .set("zhanli", combatPower(world.tables(), player))
        .set("story", player.story)
        .set("car", player.car)
        .set("vip", std::to_string(player.vip));
}

void checkUser(Exchange& ex) {
    if (ex.value(0).empty()) return ex.refuse(text::kBadRequest);
    if (ex.value(1) != kClientCode) return ex.refuse(text::kOldClient);
    // A closed server gives an ordinary answer, not a refusal, and returns before an account is
    // looked up or a session opened.
    if (!ex.world.settings().closedNotice.empty()) {
        ex.out().set("flagopen", 1).set("remind", ex.world.settings().closedNotice);
        return;
    }
    Player& player = ex.world.account(ex.value(0));
    // The "has" member picks the next request: createUser refuses an account with a role, login
    // one without.
    ex.out().set("sessionid", ex.world.openSession(player)).set("uid", player.uid).set("has", player.hasRole() ? 1 : 0);
}

void createUser(Exchange& ex) {
    Player& me = ex.me();
    if (me.hasRole()) return ex.refuse(text::kRoleExists);
    const int role = engine::toInt(ex.value(1));
    // The text must also match the number's own spelling, so 040001 is refused even when it reads
    // as 40001.
    if (role < kFirstRole || role > kLastRole || ex.value(1) != std::to_string(role))
        return ex.refuse(text::kBadRequest);
    // A name that cannot be had comes back as a notice, which sends the player back to the name field.
    const std::string& name = ex.value(2);
    if (!acceptableName(name)) {
        ex.out().set("notice", text::kNameInvalid);
        return;
    }
    if (name.size() > kLongestName) {
        ex.out().set("notice", text::kNameTooLong);
        return;
    }
    if (ex.world.nameTaken(name)) {
        ex.out().set("notice", text::kNameTaken);
        return;
    }
    ex.world.createRole(me, std::to_string(role), name);
}

void login(Exchange& ex) {
    Player& me = ex.me();
    if (!me.hasRole()) return ex.refuse(text::kNoRole);
    // Read once, so that all the countdowns below start from the same moment.
    const std::int64_t now = ex.world.now();
    JsonOut& out = ex.out();
    writeWalker(ex.world, me, out);
    // The two flags at the end run opposite ways: "first" is 1 until the first recharge, "gift" is
    // 1 once the gift is taken.
    out.set("exp", std::to_string(me.exp))
        .set("gold", std::to_string(me.gold))
        .set("silver", std::to_string(me.silver))
        .set("physical", std::to_string(me.physical))
        .set("power", std::to_string(me.power))
        .set("social", std::to_string(me.social))
        .set("ganwu", std::to_string(me.ganwu))
        .set("server", kServerName)
        .array("activitis",
               [](JsonOut& list) {
                   for (const Notice& notice : kNotices) {
                       list.pushObject(
                           [&](JsonOut& one) { one.set("title", notice.title).set("content", notice.content); });
                   }
               })
        .set("first", me.firstRecharge ? 0 : 1)
        .set("gift", me.highGiftTaken ? 1 : 0);
    // A negative end means there is nothing to count and the member is left out; an end already
    // past is sent as 0. With an end of 1000, a clock of 940 gives 60 and one of 1010 gives 0.
    if (me.branchEnd >= 0) out.set("zhixian", static_cast<int>(std::max<std::int64_t>(0, me.branchEnd - now)));
    if (me.studyKind > 0) out.set("xiulian", static_cast<int>(std::max<std::int64_t>(0, me.studyEnd - now)));
    // Past step 8 none of these three members is sent.
    if (me.onlineStep <= 8) {
        const std::int64_t wait = me.onlineReadyAt - now;
        // A wait that is over goes out as -1, not 0 as in the countdowns above.
        out.set("seat", std::to_string(me.onlineStep))
            .set("rcvTime", static_cast<int>(wait > 0 ? wait : -1))
            .set("gmid", ex.world.onlineRow(me.onlineStep));
    }
}

void refresh(Exchange&) {}

void getUserRound(Exchange& ex) {
    Player& me = ex.me();
    // Entering comes first, because the list below is asked for with me.area.
    ex.world.enter(me, ex.value(1));
    ex.out().array("user", [&](JsonOut& list) {
        for (const Player* walker : ex.world.walkersIn(me.area, me)) {
            list.pushObject([&](JsonOut& one) { writeWalker(ex.world, *walker, one); });
        }
    });
}

void getHighGift(Exchange& ex) {
    Player& me = ex.me();
    if (me.level < kHighGiftLevel) return ex.refuse(text::kLevelLow);
    if (me.highGiftTaken) return ex.refuse(text::kTaken);
    // This flag is what limits the gift to one a player, and login reports it as "gift".
    me.highGiftTaken = true;
    ex.out().object(
        "info", [&](JsonOut& info) { grant(ex.world.tables(), me, rewardOf(ex.world.tables(), kHighGiftDrop), info); });
}

// The account check comes before any session, so anyone may call it. createUser and login need
// only an account, which may still lack a role, and so they test hasRole themselves.
const Registration kLogin("LoginService", {
                                              {"checkUser", {checkUser, Access::Anyone}},
                                              {"createUser", {createUser, Access::Account}},
                                              {"login", {login, Access::Account}},
                                              {"refresh", refresh},
                                              {"getUserRound", getUserRound},
                                              {"getHighGift", getHighGift},
                                          });

}  // namespace

}  // namespace server
