// The protocol document against the client and the sample server: every request the client's sources name has its
// lines in docs/protocol.md, and the sample server, on the sample pack's tables, gives each documented request of a
// level-60 veteran a JSON object of the method's own "type" that no access check refused. A request whose only value
// is the player id (the screens' opening requests among them) is answered without a refusal, unless it acts on
// something the veteran has not begun.

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include <gmock/gmock.h>

#include "Served.h"
#include "sample/server/Services.h"
#include "sample/server/Texts.h"
#include "support/BuildTree.h"

namespace servertest {

namespace {

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

/// "Service.method" of each heading of docs/protocol.md, with the values that the heading lists. A heading names
/// `Service.method` whole, or `method` under a section whose title names the service.
std::map<std::string, std::string> documented() {
    std::map<std::string, std::string> methods;
    std::istringstream doc(readFile(std::filesystem::path(RPG_SOURCE_DIR) / "docs/protocol.md"));
    const std::regex service(R"((\w+Service))");
    const std::regex name("`([A-Za-z0-9_.]+)`");
    std::string section;
    for (std::string line; std::getline(doc, line);) {
        if (line.starts_with("## ")) {
            std::smatch found;
            section = std::regex_search(line, found, service) ? found[1].str() : "";
        } else if (line.starts_with("### ")) {
            const std::size_t dash = line.find(" — ");
            const std::string head = line.substr(0, dash);
            const std::string values = dash == std::string::npos ? "" : line.substr(dash + std::string(" — ").size());
            for (auto it = std::sregex_iterator(head.begin(), head.end(), name); it != std::sregex_iterator(); ++it) {
                const std::string method = (*it)[1].str();
                if (method.find('.') != std::string::npos) {
                    methods.emplace(method, values);
                } else if (!section.empty()) {
                    methods.emplace(section + "." + method, values);
                }
            }
        }
    }
    return methods;
}

/// Each "Service.method" string of the game's sources, with the first file that names it.
std::map<std::string, std::string> sentByTheClient() {
    std::map<std::string, std::string> methods;
    const std::regex request(R"re("([A-Z]\w*Service\.\w+)")re");
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(std::filesystem::path(RPG_SOURCE_DIR) / "Classes")) {
        if (!entry.is_regular_file()) continue;
        const std::string source = readFile(entry.path());
        for (auto it = std::sregex_iterator(source.begin(), source.end(), request); it != std::sregex_iterator();
             ++it) {
            methods.emplace((*it)[1].str(), entry.path().filename().string());
        }
    }
    return methods;
}

/// Requests of the player id alone that a veteran who has begun nothing is refused, and rightly.
const std::set<std::string> kAwaitSomethingBegun = {
    "BranchService.finish",                // no quest under way
    "BranchService.getGift",               // no quest under way
    "ChoujiangService.getYesterdayGift",   // no spins yesterday
    "ExpressService.finishExpress",        // no convoy on the road
    "FubenService.getFubenReport",         // no dungeon team
    "GateService.playGate",                // no pass entered
    "JiefuService.giftJiefu",              // no rich man chosen
    "JiefuService.pkJiefu",                // no rich man chosen
    "MengzhuService.giftMengzhu",          // no seat held
    "StudyService.finishStudy",            // no cultivation under way
    "StudyService.reduceStudy",            // no cultivation under way
    "VipUserService.receiveDailyVipGift",  // no VIP level
};

}  // namespace

TEST(Protocol, EveryRequestTheClientSendsIsDocumentedAndServed) {
    const auto doc = documented();
    const auto sent = sentByTheClient();
    ASSERT_GT(sent.size(), 100u) << "the client's sources were not found";
    for (const auto& [method, file] : sent) {
        EXPECT_TRUE(doc.contains(method)) << method << " (sent by " << file << ") has no lines in docs/protocol.md";
    }
    for (const auto& [method, values] : doc) {
        EXPECT_NE(server::Services::find(method), nullptr) << method << " is documented but not served";
    }
}

TEST(Protocol, TheSampleServerAnswersEachDocumentedRequestOfAVeteran) {
    server::Settings settings;
    settings.startLevel = 60;
    settings.seed = 7;
    Served served(settings, support::resourceFolder());
    const Role veteran = served.newRole("phone-1", "Veteran");

    const auto doc = documented();
    ASSERT_GT(doc.size(), 100u);
    for (const auto& [method, values] : doc) {
        const auto answer = served.call(veteran, method, veteran.uid);
        EXPECT_EQ(text(answer, "type"), method.substr(method.find('.') + 1)) << method;
        const std::string msg = text(answer, "msg");
        EXPECT_THAT(msg, testing::Not(testing::AnyOf(server::text::kUnknownRequest, server::text::kSessionLost,
                                                     server::text::kNoRole)))
            << method;
        if (values == "values: player id" && !kAwaitSomethingBegun.contains(method)) {
            EXPECT_EQ(msg, "<missing>") << method << " refused a veteran";
        }
    }
}

}  // namespace servertest
