// rpg-pack OUT: draws the sample resource root into OUT.

#include <cstdio>
#include <string>
#include <string_view>

#include "Pack.h"

namespace {

constexpr const char* kUsage =
    "usage: rpg-pack OUT [--sources DIR]\n"
    "\n"
    "Draws the sample resource pack into the folder OUT: configuration tables, sprite sheets, pictures,\n"
    "frame animations, music, sounds and the font. The same sources always give the same pack.\n"
    "\n"
    "  OUT            the resource root to write (created when missing)\n"
    "  --sources DIR  the folder with tables/ and art/ (default: the one this program was built from)\n"
    "  --help         shows this text\n";

// Returns 2 for a wrong command line, which a calling script can tell from the 1 of a pack that
// failed to build.
int usageError(const std::string& message) {
    std::fprintf(stderr, "rpg-pack: %s (try --help)\n", message.c_str());
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string out;
    // The default folder is set at compile time through a macro; --sources replaces it, and the
    // last one given counts.
    std::string sources = RPG_PACK_SOURCES;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Arguments are handled from left to right, so help ends the program before later ones are
        // checked, but not before an earlier fault is reported.
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (arg == "--sources") {
            if (i + 1 >= argc) return usageError("--sources needs a folder");
            // The next argument is taken as the folder whatever it looks like, and the increment
            // keeps the loop from reading it again.
            sources = argv[++i];
        } else if (arg.starts_with("-")) {
            return usageError("unknown option " + std::string(arg));
        } else if (out.empty()) {
            out = arg;
        } else {
            return usageError("one output folder only, not also " + std::string(arg));
        }
    }
    if (out.empty()) return usageError("missing the output folder OUT");
    std::string error;
    // On failure the reason is in `error`, printed with the program's name in front.
    if (!pack::buildPack(sources, out, RPG_PACK_FONT, error)) {
        std::fprintf(stderr, "rpg-pack: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
