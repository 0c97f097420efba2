// The pack generator as a program: the same pack every run, and one clear line for what it cannot use.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <tuple>

#include <gmock/gmock.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/base/Files.h"
#include "engine/render/Image.h"
#include "support/BuildTree.h"
#include "support/PackContents.h"

namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;

struct Finished {
    // Stays -1 when the pipe can't be opened or the shell was ended by a signal, so a check for
    // status 0 fails then too.
    int status = -1;
    std::string output;
};

/// Runs rpg-pack with `arguments` (already quoted for the shell), its error stream joined to its output.
Finished pack(const std::string& arguments) {
    // popen passes on only the standard output, so the shell has to join the error stream to it;
    // otherwise the messages under test would never reach the output.
    const std::string command = support::programPath("rpg-pack") + " " + arguments + " 2>&1";
    Finished run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe)) run.output += buffer;
    // pclose waits for the child and returns a wait status, not an exit code: on Linux an exit
    // code of 1 arrives here as 256, and WEXITSTATUS turns it back into 1.
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// Gives each test an empty folder under the system's temporary one and removes it afterwards.
// Output folders and made-up sources both live below it, so no test sees what another one wrote.
class PackGenerator : public testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs that run at the same time apart. Tests within one
        // process share the name, so the folder is cleared before use as well as after.
        folder_ = fs::temp_directory_path() / ("rpg-pack-test-" + std::to_string(getpid()));
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    /// A new source folder with one table file and one art list.
    std::string sources(const std::string& tableRows, const std::string& artLines) {
        // Counting up gives each call its own folder, sources1, then sources2, so one test can
        // prepare several sources before it runs any of them.
        const fs::path root = folder_ / ("sources" + std::to_string(++made_));
        fs::create_directories(root / "tables" / "text");
        fs::create_directories(root / "art");
        // Sets three columns for the table: the row t^1^One has the note t, the id 1 and the
        // content One. Each stream is a temporary that closes at the end of its statement, so the
        // files are complete before the path is handed out.
        std::ofstream(root / "tables" / "text" / "columns.txt") << "note^id^content\n";
        std::ofstream(root / "tables" / "text" / "core.txt") << tableRows;
        std::ofstream(root / "art" / "core.txt") << artLines;
        return root.string();
    }

    fs::path folder_;
    int made_ = 0;
};

TEST_F(PackGenerator, DrawsTheSamePackEveryRun) {
    const auto& built = support::PackContents::generated();
    ASSERT_FALSE(built.empty());
    const std::string again = (folder_ / "again").string();
    // No --sources here: the run has to draw from the program's default sources to be comparable
    // with the generated pack.
    const Finished run = pack(again);
    ASSERT_EQ(run.status, 0) << run.output;
    const support::PackContents redrawn(again);
    EXPECT_EQ(redrawn.files(), built.files());
    for (const auto& file : built.files()) {
        const auto a = engine::readFile(built.root() + "/" + file);
        const auto b = engine::readFile(again + "/" + file);
        // A file that can't be read on either side counts as a difference, and testing both
        // results first keeps an empty one from being dereferenced.
        EXPECT_TRUE(a && b && *a == *b) << file << " differs between two runs";
    }
}

TEST_F(PackGenerator, RemovesWhatAnEarlierPackHadAndThisOneLacks) {
    const std::string out = (folder_ / "out").string();
    ASSERT_EQ(pack(out + " --sources " + sources("t^1^One\n", "files\nold.png 8x8 fill red\n")).status, 0);
    // Proves that the first run wrote the picture; without this, its absence after the second run
    // would say nothing.
    ASSERT_TRUE(engine::isReadableFile(out + "/old.png"));
    ASSERT_EQ(pack(out + " --sources " + sources("t^1^One\n", "files\nnew.png 8x8 fill red\n")).status, 0);
    EXPECT_FALSE(fs::exists(out + "/old.png"));
    EXPECT_TRUE(engine::isReadableFile(out + "/new.png"));
    EXPECT_TRUE(support::PackContents(out).hasFile("config/text.txt"));
}

TEST_F(PackGenerator, TakesATonePaintedWhereverItStandsAmongThePicturesWords) {
    const std::string out = (folder_ / "out").string();
    // Each group of three holds the same picture with its tone as the last word, with the tone
    // ahead of another word, and with no tone at all.
    const std::string art =
        "files\n"
        "toned.png 64x64 panel dark @indigo\n"
        "first.png 64x64 panel @indigo dark\n"
        "plain.png 64x64 panel dark\n"
        "wheel.png 64x64 emblem o disc @gold\n"
        "wheel-first.png 64x64 emblem @gold o disc\n"
        "wheel-plain.png 64x64 emblem o disc\n";
    const Finished run = pack(out + " --sources " + sources("t^1^One\n", art));
    ASSERT_EQ(run.status, 0) << run.output;
    // A picture that can't be loaded gives an empty pixel list instead of stopping the test inside
    // the lambda.
    const auto pixels = [&](const std::string& name) {
        const auto image = engine::loadImage(out + "/" + name);
        return image ? image->pixels : decltype(image->pixels){};
    };
    for (const auto& [late, early, without] : {std::tuple{"toned.png", "first.png", "plain.png"},
                                               std::tuple{"wheel.png", "wheel-first.png", "wheel-plain.png"}}) {
        // Two pictures that failed to load would compare equal, so emptiness is ruled out before
        // the comparison.
        ASSERT_FALSE(pixels(late).empty()) << late;
        EXPECT_TRUE(pixels(late) == pixels(early)) << late << " is drawn otherwise than " << early;
        // Equality alone would also hold if the tone were dropped in both places; differing from
        // the untoned picture shows that it was painted.
        EXPECT_TRUE(pixels(late) != pixels(without)) << late << " ignores its tone";
    }
}

TEST_F(PackGenerator, RefusesBadArgumentsAndBadSourcesWithOneLine) {
    const std::string out = (folder_ / "out").string();
    const struct {
        std::string arguments;
        std::string message;
    } cases[] = {
        {"", "missing the output folder"},
        {out + " " + out + "2", "one output folder only"},
        {out + " --colour", "unknown option --colour"},
        {out + " --sources", "--sources needs a folder"},
        {out + " --sources " + sources("t^1^^One\n", ""), "tables/text/core.txt:1: an empty cell (write 0)"},
        {out + " --sources " + sources("t^1^One\nt^1^Two\n", ""), "core.txt:2: the id 1 is there twice"},
        {out + " --sources " + sources("t^1\n", ""), "core.txt:1: 2 cells for 3 columns"},
        {out + " --sources " + sources("t^1^One\n", "files\nx.png 8x8 sparkle\n"),
         "art/core.txt:2: no painter sparkle"},
        {out + " --sources " + sources("t^1^One\n", "files\nx.png 8by8 fill\n"), "art/core.txt:2: bad size 8by8"},
        {out + " --sources " + sources("t^1^One\n", "sheet a.plist\nx.png 8x8 fill\nsheet b.plist\nx.png 8x8 fill\n"),
         "the frame x.png is in both a.plist and b.plist"},
        // A start-up frame that one screen's sheet draws afresh may stand in that sheet alone.
        {out + " --sources " +
             sources("t^1^One\n",
                     "sheet ui/ui.plist\ngrid_china.png 8x8 fill\nsheet ui/b.plist\ngrid_china.png 8x8 fill\n"),
         "the frame grid_china.png is in both"},
    };
    for (const auto& c : cases) {
        const Finished run = pack(c.arguments);
        // A run that never started has the status -1 and would pass this check; the message check
        // below catches it.
        EXPECT_NE(run.status, 0) << c.arguments;
        EXPECT_THAT(run.output, HasSubstr(c.message)) << c.arguments;
        // One line break means one complete line: a second error or a usage text after the message
        // would fail here.
        EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1) << run.output;
    }
    // Asking for help is no error: it succeeds without an output folder, whereas the empty
    // argument list above must fail.
    const Finished help = pack("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_THAT(help.output, HasSubstr("usage: rpg-pack OUT"));
}

}  // namespace
