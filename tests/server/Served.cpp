/*
 * Runs a game server on a thread of the test and talks to it over real HTTP. writeTables() lays
 * out a small resource root, makeWorld() loads it, and the constructor binds a port before the
 * thread starts serving. Requests then go from newRole() and call() through post(), which hands
 * back a JSON object even after a failure. The test thread and the server thread share the world
 * and the clock, the latter being atomic.
 */
#include "Served.h"

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "support/Scratch.h"

namespace servertest {

namespace {

// The stream is a temporary, so the file is flushed and closed by the end of the statement, before
// a server can read it.
void write(const std::filesystem::path& path, const std::string& content) {
    std::ofstream(path, std::ios::binary) << content;
}

server::World makeWorld(server::Settings settings, const std::string& root) {
    std::string error;
    auto tables = server::Tables::load(root, error);
    EXPECT_TRUE(tables) << error;
    return server::World(std::move(*tables), std::move(settings));
}

}  // namespace

std::string writeTables() {
    // The server reads them while the test runs, and a test may start several.
    const std::filesystem::path root = support::scratchFolderUntilExit("rpg-server-test");
    // Must come before the first write, since an ofstream creates a file but not its folder.
    std::filesystem::create_directories(root / "config");
    const auto config = root / "config";
    // The first column of every file is a comment.
    write(config / "story.txt",
          "c^id^target^guide^drop^kind\n"
          "s^30001^1001^500001^0^talk\n"
          "s^30002^1002^500010^7001^fight\n"
          "s^30003^1003^500020^0^fight\n");
    // Ids tie the tables together: story step 30002 names target 1002, whose team 30002 is the
    // Bandit row of npc.txt, and its drop 7001 is a row of drop.txt.
    write(config / "target.txt",
          "c^id^ui^x^name^iconId^level^team^boss\n"
          "t^1001^10000^900^Elder^30001^1^0^0\n"
          "t^1002^10000^1500^Bandit^30002^1^30002^1\n"
          "t^1003^10000^2000^Chief^30003^30^30003|30003^1\n");
    write(config / "npc.txt",
          "c^id^name^iconId^grade^type^attack^defense^hp\n"
          "n^40001^Hero^40001^1^1^60^20^500\n"
          "n^40002^Heroine^40002^1^2^60^20^500\n"
          "n^41001^Swordsman^41001^2^3^50^20^400\n"
          "n^41002^Monk^41002^2^1^40^30^500\n"
          "n^30002^Bandit^30002^1^2^20^5^150\n"
          "n^30003^Chief^30003^3^2^300^120^6000\n");
    write(config / "level.txt", "c^id^exp\nl^1^40\nl^2^200\nl^3^300\nl^4^0\n");
    write(config / "drop.txt", "c^id^exp^silver^gold\nd^7001^50^300^0\nd^7002^0^0^20\n");
    // Row 6001 names 6002 in its last column, which links the two hall levels; row 7001 names drop
    // 7002, worth 20 gold.
    write(config / "param.txt",
          "c^id^param_1^param_2^param_3^param_7^param_8^param_9^param_10\n"
          "p^8100^0^2^0^0^0^0^0\n"
          "p^6001^1^5^0^300^0^0^6002\n"
          "p^6002^2^6^0^0^0^0^0\n"
          "p^7001^0^60^7002^0^0^0^0\n");
    write(config / "name.txt", "Li^Wang\nBai^Feng\nYue^Lan\n");
    return root.string();
}

Served::Served(server::Settings settings, const std::string& tables) : game_(makeWorld(std::move(settings), tables)) {
    // Set before the thread starts, so that no request is served on another clock. The lambda
    // reads a member declared ahead of game_, which therefore outlives it.
    game_.world().setClock([this] { return clock_.load(); });
    const auto port = game_.bind("127.0.0.1", 0);
    EXPECT_TRUE(port);
    // A failed bind has already been recorded as a test failure; 1 merely gives the client a port
    // number to be built with.
    port_ = port.value_or(1);
    thread_ = std::thread([this] { game_.run(); });
    client_ = std::make_unique<httplib::Client>("127.0.0.1", port_);
}

// run() has to return before the members go: destroying a std::thread that is still joinable ends
// the process.
Served::~Served() {
    game_.stop();
    thread_.join();
}

rapidjson::Document Served::post(const std::string& body) {
    rapidjson::Document answer;
    const auto response = client_->Post("/php/game/index.php", body, "application/x-www-form-urlencoded");
    if (!response) {
        ADD_FAILURE() << "no answer to " << body;
        answer.SetObject();
        return answer;
    }
    answer.Parse(response->body.c_str());
    EXPECT_FALSE(answer.HasParseError()) << response->body;
    EXPECT_TRUE(answer.IsObject()) << response->body;
    // Callers look members up at once, and RapidJSON asserts on a lookup in anything but an
    // object.
    if (!answer.IsObject()) answer.SetObject();
    return answer;
}

// The values go into the form body as they are, so a caller must encode any '&', '=' or '%' that
// belongs to a value.
rapidjson::Document Served::call(const Role& role, const std::string& method, const std::string& values) {
    return post("type=" + method + "&value=" + values + "&sid=" + role.sid);
}

// The login check yields the id and session that role creation needs; 40001 is the Hero row of
// npc.txt.
Role Served::newRole(const std::string& uin, const std::string& name) {
    const auto check = post("type=LoginService.checkUser&value=" + uin + ",947");
    Role role{text(check, "uid"), text(check, "sessionid")};
    const auto created = call(role, "LoginService.createUser", role.uid + ",40001," + name);
    EXPECT_FALSE(created.HasMember("notice") || created.HasMember("msg")) << name;
    return role;
}

// A number counts as missing too: {"gold":5} gives "<missing>" for "gold", so tests read such
// members with GetInt().
std::string text(const rapidjson::Value& object, const char* member) {
    if (!object.IsObject() || !object.HasMember(member) || !object[member].IsString()) return "<missing>";
    return object[member].GetString();
}

}  // namespace servertest
