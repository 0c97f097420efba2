/*
 * Pins the text of request bodies: one type field and one value field, whose values are joined by
 * commas and encoded one by one. The tests build bodies, add values to them and read the method
 * and values back, with the player's id taken from the shared session where needed.
 */
#include <gmock/gmock.h>

#include "core/DataManager.h"
#include "core/Request.h"

namespace rpg {
namespace {

TEST(Request, ValuesAreEncodedAsFormFields) {
    // Encoding works byte by byte, so one character of three bytes gives three percent codes. The
    // entry with a zero byte states its length of 4, as the text would otherwise end at that byte.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"10023", "10023"},
        {"aZ09-_.*", "aZ09-_.*"},
        {"Li Bai&", "Li+Bai%26"},
        {"a,b=c+d", "a%2Cb%3Dc%2Bd"},
        {"江", "%E6%B1%9F"},
        {std::string_view("\0/\n%", 4), "%00%2F%0A%25"},
        {"", ""},
    };
    for (const auto& [value, encoded] : cases) EXPECT_EQ(Request::encode(value), encoded) << value;
}

TEST(Request, BodyHasOneTypeAndOneValueField) {
    const auto body = Request::of("LoginService.createUser", "u7", 40005, "Li Bai&type=x").body();
    EXPECT_EQ(body, "type=LoginService.createUser&value=u7,40005,Li+Bai%26type%3Dx");
    // The first and last ampersand are the same one, so a value cannot smuggle in another field.
    EXPECT_EQ(body.find('&'), body.rfind('&'));
    EXPECT_EQ(Request::of("TowerService.getTowerInfo").body(), "type=TowerService.getTowerInfo&value=");
    // An empty value that was given still counts, hence the leading comma.
    EXPECT_EQ(Request::of("X.y", "").add("b").body(), "type=X.y&value=,b");
}

TEST(Request, ForPlayerStartsWithThePlayerId) {
    auto& session = dataManager();
    session.setUid("1001");
    EXPECT_EQ(Request::forPlayer("BoatService.getBoatInfo").body(), "type=BoatService.getBoatInfo&value=1001");
    EXPECT_EQ(Request::forPlayer("RankPKService.rankFight", 42).body(), "type=RankPKService.rankFight&value=1001,42");
    // With no player id the value field is empty.
    session.setUid("");
    EXPECT_EQ(Request::forPlayer("LoginService.refresh").body(), "type=LoginService.refresh&value=");
}

TEST(Request, MethodIsReadBackFromABody) {
    EXPECT_EQ(Request::methodOf("type=HeroService.getFight&value=1&sid=s"), "HeroService.getFight");
    EXPECT_EQ(Request::methodOf("value=1"), "");
    // An empty value field read from a body counts as no values, so the first added one gets no
    // comma.
    EXPECT_EQ(Request::fromBody("type=A.b&value=").add("1").body(), "type=A.b&value=1");
    EXPECT_EQ(Request::fromBody("type=A.b&value=1").add("2").body(), "type=A.b&value=1,2");
}

TEST(Request, ValuesAreReadBackDecoded) {
    const std::string body = Request::of("HallService.doWork", "1001", "a,b & c", 2).body() + "&sid=s";
    // Values are split at bare commas before decoding, so the encoded comma stays inside its
    // value; the session field is not part of the list.
    EXPECT_THAT(Request::valuesOf(body), ::testing::ElementsAre("1001", "a,b & c", "2"));
    EXPECT_THAT(Request::valuesOf("type=A.b&value=&sid=s"), ::testing::IsEmpty());
    EXPECT_THAT(Request::valuesOf("type=A.b"), ::testing::IsEmpty());
    // Broken percent codes are kept as they stand, and a plus becomes a space.
    EXPECT_THAT(Request::valuesOf("type=A.b&value=1,%4,%zz,+"), ::testing::ElementsAre("1", "%4", "%zz", " "));
}

}  // namespace
}  // namespace rpg
