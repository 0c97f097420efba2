// The team dungeons: the open teams of each dungeon, their four seats, and the battle that a team's leader starts.
// The lobbies of a team hear of each change through the chat relay; this service only keeps the teams.

#include <algorithm>
#include <array>
#include <map>
#include <random>

#include "engine/base/Strings.h"
#include "sample/server/Battle.h"
#include "sample/server/Lobby.h"
#include "sample/server/Services.h"
#include "sample/server/Texts.h"

namespace server {

namespace {

// The dungeons are the parameter rows from this id up: param_1 the name, param_2 the level that opens it, param_3 its
// stamina, param_4 to param_7 the foes' npc rows (0 for none), param_8 their level, param_9 the reward set of a win,
// param_11 and param_12 the items it is known for.
constexpr int kFirstDungeon = 20001;
constexpr std::size_t kSeats = 4;

constexpr const char* kNoDungeon = "49301";  // no such dungeon, or not open at the player's level
constexpr const char* kNoTeam = "49302";     // the team has gone, or the player is not in it
constexpr const char* kTeamFull = "49303";
constexpr const char* kNotLeader = "49304";  // only the team's leader may do that
constexpr const char* kNoReport = "49305";   // no battle of the player's team waits to be watched
constexpr const char* kTeamTired = "49306";  // a member has too little stamina

struct Team {
    std::string id;
    int dungeon = 0;
    /// Player ids by seat; empty for a free seat. Seat 0 is the leader's.
    std::array<std::string, kSeats> seats;

    std::size_t taken() const { return static_cast<std::size_t>(std::ranges::count_if(seats, &std::string::size)); }
};

/// A fought battle, kept for each member until that member fetches it.
struct Fought {
    std::vector<std::string> members;
    std::vector<std::string> foes;
    int foeLevel = 1;
    unsigned seed = 0;
    std::string reward;
};

struct Lobby {
    std::map<std::string, Team, std::less<>> teams;      // by team id
    std::map<std::string, Fought, std::less<>> reports;  // by player id
    int lastTeam = 0;
};

Lobby& lobby(World& world) {
    return world.serviceState<Lobby>();
}

rpg::Row dungeonRow(const World& world, int dungeon) {
    return world.tables().param.find(std::to_string(dungeon));
}

/// The highest dungeon that the player's level opens; the first one is always open.
int highestOpen(const World& world, const Player& player) {
    int highest = kFirstDungeon;
    for (int id = kFirstDungeon + 1;; ++id) {
        const rpg::Row row = dungeonRow(world, id);
        if (row.text("param_1").empty() || row.integer("param_2") > player.level) break;
        highest = id;
    }
    return highest;
}

bool isOpen(const World& world, const Player& player, int dungeon) {
    return dungeon >= kFirstDungeon && dungeon <= highestOpen(world, player);
}

Team* teamOf(World& world, std::string_view teamId) {
    auto& teams = lobby(world).teams;
    const auto found = teams.find(teamId);
    return found == teams.end() ? nullptr : &found->second;
}

Team* teamWith(World& world, std::string_view uid) {
    for (auto& [id, team] : lobby(world).teams)
        if (std::ranges::find(team.seats, uid) != team.seats.end()) return &team;
    return nullptr;
}

/// Takes the player out of any team; a leader who leaves closes the team. Whether a team closed.
bool leaveAnyTeam(World& world, std::string_view uid) {
    Team* team = teamWith(world, uid);
    if (team == nullptr) return false;
    if (team->seats[0] == uid) {
        lobby(world).teams.erase(team->id);
        return true;
    }
    *std::ranges::find(team->seats, uid) = std::string();
    return false;
}

void writeTeams(World& world, int dungeon, JsonOut& out) {
    out.array("teams", [&](JsonOut& list) {
        for (const auto& [id, team] : lobby(world).teams) {
            if (team.dungeon != dungeon || team.taken() >= kSeats) continue;
            const Player* leader = world.find(team.seats[0]);
            list.pushObject([&](JsonOut& one) { one.set("id", team.id).set("name", leader ? leader->name : ""); });
        }
    });
}

void writeDungeon(World& world, int dungeon, JsonOut& out) {
    writeTeams(world, dungeon, out);
    out.set("mid", std::to_string(dungeon)).set("count", dungeonRow(world, dungeon).text("param_3"));
}

void writeList(World& world, const Team& team, JsonOut& out) {
    out.object("list", [&](JsonOut& list) {
        list.set("id", team.id);
        for (std::size_t seat = 0; seat < kSeats; ++seat) {
            const std::string key = "seat" + std::to_string(seat + 1);
            const Player* member = team.seats[seat].empty() ? nullptr : world.find(team.seats[seat]);
            if (member == nullptr) {
                list.set(key, "");
                continue;
            }
            list.object(key, [&](JsonOut& one) {
                one.set("id", member->uid)
                    .set("mid", member->mid)
                    .set("name", member->name)
                    .set("level", std::to_string(member->level));
            });
        }
    });
}

bool hasStamina(const World& world, Player& player, int dungeon) {
    world.catchUp(player);
    return player.physical >= dungeonRow(world, dungeon).integer("param_3");
}

void getFubenInfo(Exchange& ex) {
    writeDungeon(ex.world, highestOpen(ex.world, ex.me()), ex.out());
}

void getFubenSelectInfo(Exchange& ex) {
    const int dungeon = engine::toInt(ex.value(1));
    if (!isOpen(ex.world, ex.me(), dungeon)) return ex.refuse(kNoDungeon);
    writeDungeon(ex.world, dungeon, ex.out());
}

void createFuben(Exchange& ex) {
    Player& me = ex.me();
    const int dungeon = engine::toInt(ex.value(1));
    if (!isOpen(ex.world, me, dungeon)) return ex.refuse(kNoDungeon);
    if (!hasStamina(ex.world, me, dungeon)) return ex.refuse(text::kNoStamina);
    leaveAnyTeam(ex.world, me.uid);
    Lobby& rooms = lobby(ex.world);
    Team team;
    team.id = std::to_string(++rooms.lastTeam);
    team.dungeon = dungeon;
    team.seats[0] = me.uid;
    writeList(ex.world, rooms.teams.emplace(team.id, team).first->second, ex.out());
}

void joinFuben(Exchange& ex) {
    Player& me = ex.me();
    Team* team = teamOf(ex.world, ex.value(1));
    if (team == nullptr) return ex.refuse(kNoTeam);
    if (std::ranges::find(team->seats, me.uid) == team->seats.end()) {
        if (!isOpen(ex.world, me, team->dungeon)) return ex.refuse(kNoDungeon);
        if (!hasStamina(ex.world, me, team->dungeon)) return ex.refuse(text::kNoStamina);
        if (team->taken() >= kSeats) return ex.refuse(kTeamFull);
        if (team->seats[0] == me.uid) return ex.refuse(kNoTeam);
        const std::string id = team->id;
        leaveAnyTeam(ex.world, me.uid);
        team = teamOf(ex.world, id);  // leaving another team never closes this one, but look again all the same
        if (team == nullptr) return ex.refuse(kNoTeam);
        *std::ranges::find(team->seats, std::string()) = me.uid;
    }
    writeList(ex.world, *team, ex.out());
}

/// The player leaves the team named: "exit" 1 when the team closed with it (the leader left), else 0.
void leave(Exchange& ex) {
    Player& me = ex.me();
    Team* team = teamOf(ex.world, ex.value(1));
    if (team == nullptr || std::ranges::find(team->seats, me.uid) == team->seats.end()) return ex.refuse(kNoTeam);
    const int dungeon = team->dungeon;
    const bool closed = leaveAnyTeam(ex.world, me.uid);
    ex.out().set("id", ex.value(1)).set("exit", closed ? 1 : 0);
    if (ex.call.method == "exitFuben") writeDungeon(ex.world, dungeon, ex.out());
}

void getFubenList(Exchange& ex) {
    Team* team = teamOf(ex.world, ex.value(1));
    if (team == nullptr || std::ranges::find(team->seats, ex.me().uid) == team->seats.end()) return ex.refuse(kNoTeam);
    writeList(ex.world, *team, ex.out());
}

/// The request names the member first and the team second; the caller is the session's player, who must lead it.
void removeFubenNpc(Exchange& ex) {
    Team* team = teamOf(ex.world, ex.value(1));
    if (team == nullptr || team->seats[0] != ex.me().uid) return ex.refuse(kNotLeader);
    const auto seat = std::ranges::find(team->seats, ex.value(0));
    if (seat == team->seats.begin() || seat == team->seats.end()) return ex.refuse(kNoTeam);
    *seat = std::string();
    writeList(ex.world, *team, ex.out());
    ex.out().set("id", ex.value(0));
}

void pkFuben(Exchange& ex) {
    Player& me = ex.me();
    Team* team = teamOf(ex.world, ex.value(1));
    if (team == nullptr || team->seats[0] != me.uid) return ex.refuse(kNotLeader);
    const rpg::Row row = dungeonRow(ex.world, team->dungeon);
    const std::int64_t cost = row.integer("param_3");
    std::vector<Player*> members;
    for (const auto& uid : team->seats) {
        if (uid.empty()) continue;
        Player* member = ex.world.find(uid);
        if (member == nullptr) continue;
        ex.world.catchUp(*member);
        if (member->physical < cost) return ex.refuse(kTeamTired);
        members.push_back(member);
    }
    Fought fought;
    for (Player* member : members) {
        member->physical -= cost;
        fought.members.push_back(member->uid);
    }
    for (const char* column : {"param_4", "param_5", "param_6", "param_7"})
        if (row.integer(column) > 0) fought.foes.push_back(row.text(column));
    fought.foeLevel = std::max(1, row.integer("param_8"));
    fought.seed = static_cast<unsigned>(ex.world.random()());
    fought.reward = row.text("param_9");
    for (const auto& uid : fought.members) lobby(ex.world).reports[uid] = fought;
    ex.out().set("id", team->id);
    lobby(ex.world).teams.erase(team->id);
}

/// Every member watches the same battle: it is fought again from its seed, and each member takes the reward of a win
/// on fetching it.
void getFubenReport(Exchange& ex) {
    Player& me = ex.me();
    auto& reports = lobby(ex.world).reports;
    const auto found = reports.find(me.uid);
    if (found == reports.end()) return ex.refuse(kNoReport);
    const Fought fought = found->second;
    reports.erase(found);

    const Tables& tables = ex.world.tables();
    std::vector<Fighter> left;
    for (const auto& uid : fought.members) {
        const Player* member = ex.world.find(uid);
        if (member == nullptr) continue;
        auto line = lineUp(tables, *member);
        if (line.empty()) continue;
        Fighter lead = line.front();
        lead.id = uid + "-" + lead.id;  // hero ids are per player
        left.push_back(std::move(lead));
    }
    std::vector<Fighter> right;
    for (std::size_t i = 0; i < fought.foes.size(); ++i)
        right.push_back(foe(tables, fought.foes[i], fought.foeLevel, "foe" + std::to_string(i + 1)));
    std::mt19937 random(fought.seed);
    const bool won = dungeonFight(std::move(left), std::move(right), random, ex.out());
    if (won) ex.out().object("drop", [&](JsonOut& drop) { grant(tables, me, rewardOf(tables, fought.reward), drop); });
}

const Registration kFuben("FubenService", {
                                              {"getFubenInfo", getFubenInfo},
                                              {"getFubenSelectInfo", getFubenSelectInfo},
                                              {"createFuben", createFuben},
                                              {"joinFuben", joinFuben},
                                              {"exitFuben", leave},
                                              {"deleteFuben", leave},
                                              {"getFubenList", getFubenList},
                                              {"removeFubenNpc", {removeFubenNpc, Access::Session}},
                                              {"pkFuben", pkFuben},
                                              {"getFubenReport", getFubenReport},
                                          });

}  // namespace

LobbyRoom lobbyRoom(World& world, std::string_view id) {
    LobbyRoom room;
    if (const Team* team = teamOf(world, id)) {
        room.team = true;
        for (const auto& uid : team->seats) {
            if (!uid.empty()) room.members.push_back(uid);
        }
        return room;
    }
    // As for the lobby's requests, the first dungeon is always there.
    const int dungeon = engine::toInt(id);
    room.dungeon =
        std::to_string(dungeon) == id &&
        (dungeon == kFirstDungeon || (dungeon > kFirstDungeon && !dungeonRow(world, dungeon).text("param_1").empty()));
    return room;
}

}  // namespace server
