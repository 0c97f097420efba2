// The feedback form's messages: kept as they were typed, each with a word of thanks.

#include <string>

#include "sample/server/Services.h"

namespace server {

namespace {

constexpr const char* kThanks = "49631";
constexpr const char* kEmpty = "49632";  // nothing was written

void insertSuggest(Exchange& ex) {
    const std::string& message = ex.value(1);
    if (message.empty()) return ex.refuse(kEmpty);
    ex.me().suggestions.push_back(message);
    ex.out().set("notice", kThanks);
}

const Registration kSuggest("SuggestService", {{"insertSuggest", insertSuggest}});

}  // namespace

}  // namespace server
