// The pavilion: the player's girl works for silver and performs for insight, each a few times a day with a rest
// after, and is raised to her next level for silver.
//
// A girl's parameter row (9121 to 9125; its id is also her figure) gives: param_2 the silver of a work, param_3 the
// insight of each of her favourite pictures in a performance, param_4 and param_7 the rests after a work and a
// performance in seconds, param_5 and param_6 the works and performances a day, param_8 the silver of the next
// level (0 at the top), param_9 the player level it needs, param_10 the next level's row.

#include <algorithm>
#include <random>
#include <string>

#include "sample/server/Rules.h"
#include "sample/server/Services.h"
#include "sample/server/Texts.h"

namespace server {

namespace {

constexpr const char* kFirstGirl = "9121";
constexpr int kPictures = 5;
constexpr std::int64_t kDay = 24 * 3600;

constexpr const char* kNoWorks = "49811";   // no works left today
constexpr const char* kTired = "49812";     // she rests after her work
constexpr const char* kResting = "42037";   // she rests after her performance
constexpr const char* kNoShows = "49813";   // no performances left today
constexpr const char* kTopLevel = "49814";  // she is at her top level
constexpr const char* kNoSilver = "49803";

rpg::Row girlRow(const World& world, Player& player) {
    if (player.girl.empty()) player.girl = kFirstGirl;
    return world.tables().param.find(player.girl);
}

void newDay(const World& world, Player& player) {
    const std::int64_t day = world.now() / kDay;
    if (player.girlDay == day) return;
    player.girlDay = day;
    player.girlWorks = player.girlShows = 0;
}

int restLeft(const World& world, std::int64_t readyAt) {
    return static_cast<int>(std::max<std::int64_t>(0, readyAt - world.now()));
}

void writeGirl(Exchange& ex) {
    Player& me = ex.me();
    newDay(ex.world, me);
    (void)girlRow(ex.world, me);
    ex.out().object("girl", [&](JsonOut& girl) {
        girl.set("mid", me.girl)
            .set("amcount", std::to_string(me.girlWorks))
            .set("yycount", std::to_string(me.girlShows))
            .set("amcold", restLeft(ex.world, me.girlWorkReadyAt))
            .set("yycold", restLeft(ex.world, me.girlShowReadyAt));
    });
}

void getGirlInfo(Exchange& ex) {
    writeGirl(ex);
}

void girlWork(Exchange& ex) {
    Player& me = ex.me();
    newDay(ex.world, me);
    const rpg::Row row = girlRow(ex.world, me);
    if (me.girlWorks >= row.integer("param_5")) return ex.refuse(kNoWorks);
    if (restLeft(ex.world, me.girlWorkReadyAt) > 0) return ex.refuse(kTired);
    ++me.girlWorks;
    const int rest = row.integer("param_4");
    me.girlWorkReadyAt = ex.world.now() + rest;
    Reward pay;
    pay.silver = row.integer("param_2");
    ex.out().set("cold", rest).object("info", [&](JsonOut& info) { grant(ex.world.tables(), me, pay, info); });
}

void girlYanyi(Exchange& ex) {
    Player& me = ex.me();
    newDay(ex.world, me);
    const rpg::Row row = girlRow(ex.world, me);
    if (restLeft(ex.world, me.girlShowReadyAt) > 0) return ex.refuse(kResting);
    if (me.girlShows >= row.integer("param_6")) return ex.refuse(kNoShows);
    ++me.girlShows;
    const int rest = row.integer("param_7");
    me.girlShowReadyAt = ex.world.now() + rest;
    std::uniform_int_distribution<int> draw(0, kPictures);
    const int hits = draw(ex.world.random());
    const int insight = (hits + 1) * row.integer("param_3");
    me.ganwu += insight;
    ex.out().object("info", [&](JsonOut& info) { info.set("ganwu", insight); });
    ex.out().object("yanyi", [&](JsonOut& show) { show.set("num", hits).set("cold", rest); });
}

void girlUp(Exchange& ex) {
    Player& me = ex.me();
    const rpg::Row row = girlRow(ex.world, me);
    const std::int64_t price = row.integer("param_8");
    const std::string next = row.text("param_10");
    if (price <= 0 || !ex.world.tables().param.find(next)) return ex.refuse(kTopLevel);
    if (me.level < ex.world.tables().param.find(next).integer("param_9")) return ex.refuse(text::kLevelLow);
    if (me.silver < price) return ex.refuse(kNoSilver);
    me.silver -= price;
    me.girl = next;
    writeGirl(ex);
    ex.out().object("info", [&](JsonOut& info) { info.set("silver", -price); });
}

const Registration kGirl("GirlService", {{"getGirlInfo", getGirlInfo},
                                         {"girlWork", girlWork},
                                         {"girlYanyi", girlYanyi},
                                         {"girlUp", girlUp}});

}  // namespace

}  // namespace server
