#include <chrono>
#include <ctime>
#include <thread>

#include <arpa/inet.h>
#include <fcntl.h>
#include <gmock/gmock.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include "Served.h"
#include "engine/base/Strings.h"
#include "support/BuildTree.h"

namespace servertest {

namespace {

/// rpg-server as a child, with its standard output and error on one pipe.
class Child {
public:
    explicit Child(std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), support::programPath("rpg-server"));
        int pipe[2];
        EXPECT_EQ(::pipe(pipe), 0);
        pid_ = fork();
        if (pid_ == 0) {
            dup2(pipe[1], 1);
            dup2(pipe[1], 2);
            close(pipe[0]);
            std::vector<char*> argv;
            for (std::string& argument : arguments) argv.push_back(argument.data());
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            _exit(127);
        }
        close(pipe[1]);
        output_ = pipe[0];
    }

    ~Child() {
        if (pid_ > 0 && !exited_) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
        close(output_);
    }

    /// The next line it writes, without its line feed; "" once it has closed its output.
    std::string line() {
        std::string text;
        char c;
        while (read(output_, &c, 1) == 1 && c != '\n') text += c;
        return text;
    }

    int exitStatus() {
        int status = 0;
        waitpid(pid_, &status, 0);
        exited_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    pid_t pid_ = -1;
    int output_ = -1;
    bool exited_ = false;
};

/// A loopback address of this test's own, since the chat always takes the same port.
std::string ownLoopback() {
    const int pid = static_cast<int>(getpid());
    return engine::concat("127.77.", pid / 250 % 250 + 1, '.', pid % 250 + 1);
}

/// A chat connection that has said who it is.
class ChatClient {
public:
    ChatClient(const std::string& host, const std::string& uid) {
        socket_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(8890);
        inet_pton(AF_INET, host.c_str(), &address.sin_addr);
        EXPECT_EQ(connect(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        say("3-," + uid + "-,sample-,0^0\n");
    }
    ~ChatClient() { close(socket_); }

    void say(const std::string& line) {
        EXPECT_EQ(send(socket_, line.data(), line.size(), MSG_NOSIGNAL), static_cast<ssize_t>(line.size())) << line;
    }

    /// Takes the next line that starts with `prefix`, and those before it, waiting up to `waits` times 50 ms; ""
    /// when none comes.
    std::string lineStartingWith(const std::string& prefix, int waits) {
        for (int wait = 0; wait < waits; ++wait) {
            for (std::size_t end; (end = pending.find('\n')) != std::string::npos;) {
                const std::string line = pending.substr(0, end);
                pending.erase(0, end + 1);
                if (line.starts_with(prefix)) return line;
            }
            pollfd ready{socket_, POLLIN, 0};
            if (poll(&ready, 1, 50) == 1) {
                char bytes[512];
                const ssize_t got = recv(socket_, bytes, sizeof bytes, 0);
                if (got <= 0) return {};
                pending.append(bytes, static_cast<std::size_t>(got));
            }
        }
        return {};
    }

    /// The next line, within two seconds or `waits` times 50 ms.
    std::string next(int waits = 40) { return lineStartingWith("", waits); }

private:
    int socket_ = -1;
    std::string pending;
};

/// Form posts to a child server's game.
class GameClient {
public:
    explicit GameClient(const std::string& address) : client_(address) {}

    rapidjson::Document post(const std::string& body) {
        rapidjson::Document document;
        const auto answer = client_.Post("/php/game/index.php", body, "application/x-www-form-urlencoded");
        document.Parse(answer ? answer->body.c_str() : "{}");
        return document;
    }
    rapidjson::Document call(const Role& role, const std::string& method, const std::string& values) {
        return post("type=" + method + "&value=" + values + "&sid=" + role.sid);
    }
    Role role(const std::string& uin, const std::string& name) {
        const auto check = post("type=LoginService.checkUser&value=" + uin + ",947");
        const Role made{text(check, "uid"), text(check, "sessionid")};
        call(made, "LoginService.createUser", made.uid + ",40001," + name);
        return made;
    }

private:
    httplib::Client client_;
};

}  // namespace

TEST(Program, PrintsItsAddressWhenReadyAndServesTheGameAndTheChat) {
    const std::string tables = writeTables();
    const std::string host = ownLoopback();
    Child server({"--resources", tables, "--host", host, "--port", "0", "--seed", "5"});
    const std::string address = server.line();
    ASSERT_THAT(address, testing::StartsWith("http://" + host + ":"));
    ASSERT_THAT(address.substr(address.rfind(':') + 1), testing::MatchesRegex("[0-9]+"));

    httplib::Client client(address);
    const auto answer = client.Post("/php/game/index.php", "type=LoginService.checkUser&value=phone-1,947",
                                    "application/x-www-form-urlencoded");
    ASSERT_TRUE(answer);
    EXPECT_THAT(answer->body, testing::HasSubstr("\"has\":0"));

    // A player who enters a town area is announced on the chat to those who are connected.
    GameClient game(address);
    const Role watcher = game.role("phone-2", "Watcher");
    const Role walker = game.role("phone-3", "Walker");
    // The sign-in page shows the server's time as today's date: seconds since the epoch.
    const auto gifts = game.call(watcher, "GiftService.getGiftInfo", watcher.uid);
    ASSERT_TRUE(gifts.IsObject() && gifts.HasMember("time") && gifts["time"].IsString());
    EXPECT_NEAR(static_cast<double>(engine::toInt64(gifts["time"].GetString())),
                static_cast<double>(std::time(nullptr)), 60);
    ChatClient chat(host, watcher.uid);
    // The relay reads the handshake on its own time, and tells only of a change of area: the walker goes back and
    // forth between two areas until the watcher hears of it.
    std::string move;
    for (int attempt = 0; attempt < 40 && move.empty(); ++attempt) {
        const char* area = attempt % 2 == 0 ? "10000" : "20000";
        game.call(walker, "LoginService.getUserRound", walker.uid + "," + area);
        move = chat.lineStartingWith("7^", 5);
    }
    EXPECT_THAT(move,
                testing::AllOf(testing::HasSubstr(walker.uid + "|40001|1|0|Walker"), testing::HasSubstr("10000")));

    // A second server on the same port says so and ends.
    Child second({"--resources", tables, "--host", host, "--port", address.substr(address.rfind(':') + 1)});
    EXPECT_THAT(second.line(), testing::HasSubstr("cannot serve on " + host + ":"));
    EXPECT_NE(second.exitStatus(), 0);
}

TEST(Program, TheChatRelayTakesTheGamesWordOnWhoIsInATeamAndWhoLeadsIt) {
    const std::string host = ownLoopback();
    Child server({"--resources", writeTables(), "--host", host, "--port", "0"});
    GameClient game(server.line());
    const Role leader = game.role("phone-1", "Leader");
    const Role member = game.role("phone-2", "Member");
    const Role outsider = game.role("phone-3", "Outsider");
    ChatClient leaders(host, leader.uid), members(host, member.uid), outsiders(host, outsider.uid);
    // Each is on the relay once its own line comes back; then all have heard all three.
    const std::pair<ChatClient*, const char*> everyone[] = {
        {&leaders, "Leader"}, {&members, "Member"}, {&outsiders, "Outsider"}};
    for (const auto& [chat, name] : everyone) {
        chat->say(engine::concat("0-,1^1^", name, "^here^0\n"));
        ASSERT_NE(chat->lineStartingWith(engine::concat("1^1^", name, "^here"), 100), "") << name;
    }
    for (ChatClient* chat : {&leaders, &members, &outsiders}) {
        while (!chat->next(4).empty()) {
        }
    }

    const std::string team = text(game.call(leader, "FubenService.createFuben", leader.uid + ",20001")["list"], "id");
    const std::string room = "f" + team;
    leaders.say("1-," + room + "-,f20001-,0-,1-,0-,3^0\n");
    ASSERT_EQ(text(game.call(member, "FubenService.joinFuben", member.uid + "," + team)["list"], "id"), team);
    members.say("1-," + room + "-,f20001-,1-,0-,0-,4^0\n");
    EXPECT_EQ(leaders.next(), "4") << "the leader hears of its new member";

    // The outsider claims the team's room and pushes to it whatever it likes, and tries to remove the member; the
    // member tries to remove its leader, and the leader a member whom the game still counts in the team.
    outsiders.say("1-," + room + "-,f20001-,0-,0-,0-,-5^0-,3^0-,6^0-,7^0-,99999^0\n");
    outsiders.say("2-," + room + "-,0-,0-,0-,0-,6^0\n");
    outsiders.say("5-," + room + "-,6^0\n");
    outsiders.say("4-,f20001-," + room + "-," + member.uid + "-,4^0-,3^0\n");
    members.say("4-,f20001-," + room + "-," + leader.uid + "-,4^0-,3^0\n");
    leaders.say("4-,f20001-," + room + "-," + member.uid + "-,4^0-,3^0\n");
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    // The leader's own line passes the lobby's push alone, to the member, who is still in the team's room.
    leaders.say("1-," + room + "-," + room + "-,0-,0-,0-,7^0-,99999^0-,4^0\n");
    EXPECT_EQ(members.next(), "4");
    EXPECT_EQ(members.next(6), "");
    EXPECT_EQ(leaders.next(6), "");
    EXPECT_EQ(outsiders.next(6), "");

    // Once the game has taken the member out at the leader's request, the leader's line moves it to the dungeon.
    EXPECT_EQ(text(game.call(leader, "FubenService.removeFubenNpc", member.uid + "," + team), "id"), member.uid);
    leaders.say("4-,f20001-," + room + "-," + member.uid + "-,4^0-,3^0\n");
    EXPECT_EQ(members.next(), "3");
    leaders.say("1-," + room + "-," + room + "-,0-,0-,0-,4^0\n");
    leaders.say("1-,f20001-," + room + "-,0-,0-,0-,3^0\n");
    EXPECT_EQ(members.next(), "3") << "the team's push no longer reaches it, the dungeon's does";
    EXPECT_EQ(outsiders.next(6), "");
}

TEST(Program, ABadStartIsOneClearLine) {
    const std::vector<std::string> cases[] = {
        {"--resources", "/nonexistent/resources"},
        {"--port", "0"},
        {"--resources", writeTables(), "--port", "70000"},
        {"--resources", "/tmp"},  // a folder without tables
    };
    for (const auto& arguments : cases) {
        Child server(arguments);
        const std::string line = server.line();
        EXPECT_THAT(line, testing::StartsWith("rpg-server: ")) << arguments[0];
        EXPECT_EQ(server.line(), "") << line;
        EXPECT_NE(server.exitStatus(), 0) << line;
    }
    Child help({"--help"});
    EXPECT_THAT(help.line(), testing::StartsWith("usage: rpg-server --resources DIR"));
    std::string text;
    for (std::string line = help.line(); !line.empty() || text.empty(); line = help.line()) text += line + ' ';
    EXPECT_THAT(text, testing::HasSubstr("for play on machines you trust, not a public service"));
}

}  // namespace servertest
