// Gold, which comes from recharging: the client asks for the balance after a payment.

#include "sample/server/Services.h"

namespace server {

namespace {

void getGoldNumber(Exchange& ex) {
    ex.out().set("gold", ex.me().gold);
}

const Registration kGold("GoldService", {{"getGoldNumber", getGoldNumber}});

}  // namespace

}  // namespace server
