// Recharging: what the payment service tells the game server once a package is paid for. The sample server takes
// the package's index from the player's own session, as a stand-in for the payment service, and credits its gold.

#include <array>

#include "engine/base/Strings.h"
#include "sample/server/Services.h"
#include "sample/server/Texts.h"

namespace server {

namespace {

/// The gold of the eight packages, by the index that the client hands to the host.
constexpr std::array<int, 8> kPackageGold = {50, 105, 215, 330, 1100, 2300, 6000, 25000};

void recharge(Exchange& ex) {
    const std::string& value = ex.value(1);
    const int package = engine::toInt(value);
    if (value.empty() || package < 0 || package >= static_cast<int>(kPackageGold.size()))
        return ex.refuse(text::kBadRequest);
    Player& me = ex.me();
    me.gold += kPackageGold[static_cast<std::size_t>(package)];
    me.firstRecharge = true;
    ex.out().set("gold", me.gold);
}

const Registration kRecharge("GoldService", {{"recharge", recharge}});

}  // namespace

}  // namespace server
