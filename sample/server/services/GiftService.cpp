// Gifts. The online reward: eight steps, each taken after its waiting time in the town.

#include "engine/base/Strings.h"
#include "sample/server/Rules.h"
#include "sample/server/Services.h"
#include "sample/server/Texts.h"

namespace server {

namespace {

// A player whose step has passed this, at 9, has taken the whole run.
constexpr int kLastStep = 8;

void onlinePrise(Exchange& ex) {
    Player& me = ex.me();
    if (me.onlineStep > kLastStep) return ex.refuse(text::kTaken);
    // The step goes up with each grant, so a repeated request for step 3 finds 4 here and is
    // refused.
    if (engine::toInt(ex.value(1)) != me.onlineStep) return ex.refuse(text::kTaken);
    if (ex.world.now() < me.onlineReadyAt) return ex.refuse(text::kNotYet);

    // Read before the step goes up, since the reward belongs to the step being claimed.
    const std::string drop = ex.world.tables().param.find(ex.world.onlineRow(me.onlineStep)).text("param_3");
    ex.out().object("info",
                    [&](JsonOut& info) { grant(ex.world.tables(), me, rewardOf(ex.world.tables(), drop), info); });
    ++me.onlineStep;
    ex.out().set("seat", std::to_string(me.onlineStep));
    // After step 8 the reply carries seat "9" alone, with no wait or row.
    if (me.onlineStep <= kLastStep) {
        const std::int64_t wait = ex.world.onlineWait(me.onlineStep);
        // The next wait runs from this claim, so claiming late delays the later steps too.
        me.onlineReadyAt = ex.world.now() + wait;
        ex.out().set("rcvTime", static_cast<int>(wait)).set("gmid", ex.world.onlineRow(me.onlineStep));
    }
}

const Registration kGift("GiftService", {{"onlinePrise", onlinePrise}});

}  // namespace

}  // namespace server
