// Every reader of outside bytes, fed its seeds, the findings that fuzzing turned up, and a seeded run of mutations
// of the seeds. RPG_FUZZ_MUTATIONS sets how many mutations each reader gets (300 unless set) and RPG_FUZZ_SEED the
// seed (a new one each run unless set); the seed is printed first, so that a crash can be run again.

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "engine/base/Log.h"
#include "fuzz/Readers.h"

namespace fuzz {

namespace {

// The raw pieces join with nothing between them into one line of JSON. The first step string in
// "reports" is also a seed of its own in seedsOf, because readReport hands the whole input to
// VPKStep as well.
const char* kDuel =
    R"({"type":"rankFight","pk":{"win":1,"drop":{"oriexp":"120","silver":50,"matter1":"100001"},)"
    R"("left":[{"id":"1","name":"Ada","iconId":"m1","level":"10","position":"1","hp":1000,"hp_all":1000,)"
    R"("skill":["2101"]}],"right":[{"id":"2","name":"Cai","iconId":"m2","level":"9","position":"2","hp":700,)"
    R"("hp_all":700,"skill":[]}],"reports":[{"info":{"left":{"id":"1","name":"Ada","iconId":"m1","level":"10",)"
    R"("position":"1","hp":1000,"hp_all":1000,"skill":[]},"right":{"id":"2","name":"Cai","iconId":"m2",)"
    R"("level":"9","position":"2","hp":700,"hp_all":700,"skill":[]}},"pk":["1,1000,700,0,1|1|100^1|0|0,2,1",)"
    R"("0,700,650,2101,1|3|350^0|2|0,2.5,3"]}]}})";

const char* kFuben =
    R"({"type":"getFubenReport","win":1,"left":[{"id":"1","mid":"31101","level":"10","name":"Ada"}],)"
    R"("right":[{"id":"2","mid":"42003","level":"12","name":"Wolf"}],"report":[[{"left":"1","right":"2",)"
    R"("leftHp":900,"rightHp":400,"leftAll":1000,"rightAll":800,"leftRest":900,"rightRest":400}]]})";

// The two frames differ on purpose in shape: a.png has every key and is not rotated, b.png is
// rotated and leaves out offset and sourceSize.
const char* kPlist = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict><key>frames</key><dict>
<key>a.png</key><dict><key>frame</key><string>{{2,2},{30,26}}</string><key>offset</key><string>{0,0}</string>
<key>rotated</key><false/><key>sourceSize</key><string>{30,26}</string></dict>
<key>b.png</key><dict><key>frame</key><string>{{34,2},{30,26}}</string><key>rotated</key><true/></dict>
</dict><key>metadata</key><dict><key>textureFileName</key><string>missing.png</string></dict></dict></plist>)";

const char* kAnimation = R"(<?xml version="1.0"?>
<root><plists><plist>sheet.plist</plist></plists><animations><animation><name>walk</name><delay>0.1</delay>
<flipX>false</flipX><spriteFrame>a.png</spriteFrame><spriteFrame>b.png</spriteFrame></animation></animations></root>)";

// Each kind needs at least one seed, since mutate picks by a remainder of their count.
std::vector<std::string> seedsOf(Input input) {
    switch (input) {
        case Input::Chat:
            return {"1^1^Anna^hello^0\n2^news^0\n", "7^3|40001|20|0|Bo^A1^A2\n8^robbed\0003^x\n", "1^x",
                    "6^team\n5^\n4^1"};
        case Input::Report: return {kDuel, kFuben, "1,1000,700,0,1|1|100^1|0|0,2,1", "{}"};
        case Input::Table:
            return {"c^id^name^param_1\nx^1^one^10\nx^2^two^-3\n", "c^id\n^^^\nx^^\n", "c^id^name\r\nx^9^nine\r\n"};
        case Input::Sheet: return {kPlist, "<plist><dict><key>frames</key><array/></dict></plist>"};
        case Input::Animation: return {kAnimation, "<root><animation><name>x</name></animation></root>"};
    }
    return {};
}

/// What fuzzing found, kept so that it stays mended.
struct Finding {
    Input input;
    std::string bytes;
    const char* what;
};

// Each finding goes only to the reader of its own kind. In the first, 'x' is byte 120 and the
// input is 2008 bytes long, so readChat cuts at 120 % 2009 = 120 and the long message arrives in
// two pieces.
const std::vector<Finding>& findings() {
    static const std::vector<Finding> kept = {
        {Input::Chat, std::string(2000, 'x') + "\n1^1^a^b", "a message longer than the framer keeps"},
        {Input::Table, "c^id\nx^1\nx^1\n", "a row given twice in one file"},
        {Input::Report, R"({"pk":{"left":[{}],"right":[],"reports":[{"pk":[",,,,,,"]}]}})", "empty fields"},
        {Input::Report, "\"(", "a string cut short as the JSON reader's stack takes its first byte"},
    };
    return kept;
}

// Applies one to eight random edits to a copy of a seed. Every choice is drawn from the one
// generator, so adding, dropping or reordering a draw changes what a noted seed replays.
std::string mutate(const std::vector<std::string>& seeds, std::mt19937& random) {
    std::string bytes = seeds[random() % seeds.size()];
    const int edits = 1 + static_cast<int>(random() % 8);
    for (int e = 0; e < edits; ++e) {
        // The position may equal the size, which lets insertions append: 10 bytes give 0 to 10.
        // erase and insert accept that position but throw beyond it; overwriting has no byte
        // there, hence the check in case 0.
        const std::size_t at = bytes.empty() ? 0 : random() % (bytes.size() + 1);
        switch (random() % 6) {
            case 0:
                if (at < bytes.size()) bytes[at] = static_cast<char>(random());
                break;
            case 1: bytes.insert(at, 1, static_cast<char>(random())); break;
            case 2: bytes.erase(at, random() % 16); break;
            // Repeats a slice of up to 63 bytes from the input itself; substr copies it first, so
            // the insertion does not disturb its source.
            case 3: bytes.insert(at, bytes.substr(random() % (bytes.size() + 1), random() % 64)); break;
            case 4: bytes.insert(at, seeds[random() % seeds.size()].substr(0, random() % 128)); break;
            default: {
                // Separators and brackets hit the structure of the formats more often than random
                // bytes do; the long number exceeds 64 bits.
                static const char* const kTokens[] = {
                    "^",      "|",      ",",  "\n",  "\"", "{", "}", "[", "]", "-1", "99999999999999999999",
                    "<dict>", "</key>", "\0", "null"};
                bytes.insert(at, kTokens[random() % std::size(kTokens)]);
            }
        }
    }
    return bytes;
}

// Text that is not a number gives seed 0, as strtoul returns 0 for it.
std::uint32_t seed() {
    if (const char* given = std::getenv("RPG_FUZZ_SEED"))
        return static_cast<std::uint32_t>(std::strtoul(given, nullptr, 10));
    return std::random_device{}();
}

// With 0, or text that is not a number, only the seeds and findings are read.
int mutations() {
    if (const char* given = std::getenv("RPG_FUZZ_MUTATIONS")) return std::atoi(given);
    return 300;
}

class Readers : public testing::TestWithParam<Input> {
protected:
    void SetUp() override {
        engine::setLogSink([](std::string_view) {});
    }
    void TearDown() override { engine::setLogSink({}); }
};

}  // namespace

// There are no expectations on results: a crash or an escaping exception is the failure. The seed
// is printed before the first mutation because a crash would never reach the scoped trace, which
// appears only with failures that the test framework reports. One generator serves the whole loop,
// so replaying a late mutation means running all those before it, with a count at least as high.
TEST_P(Readers, TakeSeedsFindingsAndMutationsWithoutHarm) {
    const Input input = GetParam();
    for (const std::string& bytes : seedsOf(input)) read(input, bytes);
    for (const Finding& finding : findings()) {
        if (finding.input == input) read(input, finding.bytes);
    }
    const std::uint32_t start = seed();
    std::fprintf(stderr, "mutations seeded with RPG_FUZZ_SEED=%u\n", start);
    SCOPED_TRACE("RPG_FUZZ_SEED=" + std::to_string(start));
    std::mt19937 random(start);
    const auto seeds = seedsOf(input);
    for (int i = 0; i < mutations(); ++i) read(input, mutate(seeds, random));
}

// The enum value is the index, so kNames must keep the order of Input and gain a name with each
// new enumerator, or the lookup runs past the end.
std::string inputName(const testing::TestParamInfo<Input>& info) {
    static const char* const kNames[] = {"Chat", "Report", "Table", "Sheet", "Animation"};
    return kNames[static_cast<int>(info.param)];
}

// Makes one test for each element of kInputs; a kind left out of that array is not run.
INSTANTIATE_TEST_SUITE_P(Fuzz, Readers, testing::ValuesIn(kInputs), inputName);

}  // namespace fuzz
