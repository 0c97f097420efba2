/*
 * Builds the whole pack from a source folder: it reads the art lists and tables, paints pictures
 * and animations, writes the sounds, copies the font, and records what it wrote in a manifest.
 * buildPack hands over to a Builder, whose build method runs the steps in a fixed order and stops
 * at the first that returns false. Models and areas are drawn on several threads, each piece
 * filling its own Output, and these are merged into the Builder's main Output afterwards. Only
 * when the steps have succeeded are files of the previous pack that are no longer listed removed
 * and the new manifest written.
 */
#include "Pack.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <thread>

#include "ArtList.h"
#include "Figure.h"
#include "Painters.h"
#include "Sheet.h"
#include "Sound.h"
#include "Tables.h"

namespace pack {

namespace {

namespace fs = std::filesystem;

/// Frames that every town area's sheet and the battle sheet hold under the same names, by design.
const std::set<std::string> kSharedFrameNames{"bg.png", "md.png", "ft.png"};

/// A start-up frame that one screen's own sheet draws afresh, for what that screen writes on it: while the screen's
/// sheet is loaded its picture is the one found by the name, and the start-up one comes back when it goes.
struct OwnFrame {
    const char* name;
    const char* sheet;
};
constexpr OwnFrame kOwnFrames[] = {
    {"grid_china.png", "ui/mr_popup.plist"},  // the events' pale step rows
};
constexpr const char* kStartUpSheet = "ui/ui.plist";

// The two sheets may come in either order, but one of them must be the start-up sheet. Two other
// sheets that share a listed name still count as a clash.
bool isOwnFrame(const std::string& name, const std::string& a, const std::string& b) {
    return std::ranges::any_of(kOwnFrames, [&](const OwnFrame& own) {
        return name == own.name && ((a == kStartUpSheet && b == own.sheet) || (b == kStartUpSheet && a == own.sheet));
    });
}

// The suffix is appended to the model's id to name the animation. The frame count also sets the
// step in phase: 4 frames are drawn at 0, 0.25, 0.5 and 0.75.
struct Clip {
    Motion motion;
    const char* suffix;
    int frames;
    double delay;
};

constexpr Clip kTownClips[] = {{Motion::Stand, "stand", 4, 0.22},
                               {Motion::Run, "run", 6, 0.09},
                               {Motion::Stop, "stop", 2, 0.5},
                               {Motion::Drive, "drive", 4, 0.12}};
constexpr Clip kBattleClips[] = {{Motion::Run, "run", 6, 0.08},      {Motion::Fight, "pk", 4, 0.16},
                                 {Motion::Attack, "attack", 5, 0.1}, {Motion::Skill, "skill", 6, 0.12},
                                 {Motion::Hurt, "hurt", 3, 0.12},    {Motion::Die, "die", 4, 0.15}};

constexpr int kTownWidth = 120;
constexpr int kTownHeight = 170;
// Battle figures are drawn at 1.35 pixels per unit, so 150 units take 202.5 pixels. With 4 pixels
// kept below the feet, a frame of 240 leaves about 33 above an upright figure.
constexpr int kBattleWidth = 210;
constexpr int kBattleHeight = 240;
constexpr int kMountWidth = 210;
constexpr int kMountHeight = 140;

struct Animation {
    std::string name;
    double delay;
    std::vector<std::string> frames;
};

/// What one piece of work adds to the pack; pieces drawn side by side each fill their own.
struct Output {
    Manifest manifest;
    // A multimap, so that a name held by two sheets keeps both entries until uniqueFrames compares
    // them; a plain map would drop the second one unseen.
    std::multimap<std::string, std::string> sheetOfFrame;
    std::string error;

    // Returns false so that a caller can record the message and leave in one statement.
    bool fail(const std::string& message) {
        error = message;
        return false;
    }
    void merge(const Output& other) {
        manifest.merge(other.manifest);
        sheetOfFrame.insert(other.sheetOfFrame.begin(), other.sheetOfFrame.end());
    }
};

/// Runs `job(i, output)` for i below `count` on a few threads; false with `error` set when any job failed.
template <typename Job>
bool inParallel(std::size_t count, Output& into, Job job) {
    constexpr std::size_t kThreads = 3;
    // Sized in full before the threads start, so no element moves while a job holds a reference to
    // it.
    std::vector<Output> outputs(count);
    std::vector<char> done(count, 0);  // not vector<bool>: each thread writes its own element
    std::mutex lock;
    std::size_t next = 0;
    auto worker = [&] {
        for (;;) {
            std::size_t i;
            {
                // The lock covers only the taking of an index, so the jobs themselves run side by
                // side.
                std::lock_guard guard(lock);
                if (next == count) return;
                i = next++;
            }
            done[i] = job(i, outputs[i]);
        }
    };
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < std::min(kThreads, count); ++t) threads.emplace_back(worker);
    for (auto& thread : threads) thread.join();
    // Merging starts after the threads have joined and goes by index, so neither the merged result
    // nor the error reported depends on which thread finished first. With failures at 2 and 5, the
    // message is that of 2.
    for (std::size_t i = 0; i < count; ++i) {
        if (!done[i]) return into.fail(outputs[i].error);
        into.merge(outputs[i]);
    }
    return true;
}

class Builder {
public:
    Builder(std::string sources, std::string out) : sources_(std::move(sources)), out_(std::move(out)) {}

    bool run(const std::string& font, std::string& error) {
        const bool ok = build(font);
        error = main_.error;
        return ok;
    }

private:
    bool build(const std::string& font) {
        std::error_code failure;
        fs::create_directories(out_, failure);
        if (failure) return main_.fail("cannot create " + out_);
        // Has to be read before the new manifest is written to the same path, or the list of the
        // earlier pack would be lost.
        const auto previous = Manifest::filesIn(out_ + "/manifest.txt");
        if (!readArt(sources_ + "/art", art_, main_.error)) return false;
        if (!joinTables(sources_, out_, tables_, main_.manifest, main_.error)) return false;
        if (const auto text = tables_.find("text"); text != tables_.end()) {
            for (const auto& id : text->second.ids) main_.manifest.text(id);
        }
        // Filled before any painting, because pictures look costumes up by model id and the model
        // threads then only read this map. If two models share an id, the later one's costume
        // stays.
        for (const auto& model : art_.models) costumes_[model.id] = costumeOf(model);
        // The order matters: files checks its names against what is already in the manifest, and
        // plaques skips the names that earlier steps have written.
        if (!sheets() || !files() || !models() || !mounts() || !effects() || !areas() || !plaques() || !sounds()) {
            return false;
        }
        if (!copy(font, "fzlb.ttf") || !uniqueFrames()) return false;
        // Reached only after the other steps have succeeded, so a failed build removes nothing of
        // the earlier pack. A listed path containing two dots in a row is left alone, since it
        // could lead out of the output folder.
        for (const auto& stale : previous) {
            if (!main_.manifest.hasFile(stale) && stale.find("..") == std::string::npos) {
                // The error code is not looked at, so a stale file that is already gone does not
                // fail the build.
                fs::remove(out_ + "/" + stale, failure);
            }
        }
        if (!main_.manifest.write(out_ + "/manifest.txt")) return main_.fail("cannot write the manifest");
        return true;
    }

    // The path is relative to the output folder, and it enters the manifest only once the picture
    // is written. Results go to the Output passed in, which lets the model threads use this
    // method.
    bool writeFile(Output& o, const std::string& path, Canvas& canvas) const {
        if (!makeParent(out_, path) || !canvas.write(out_ + "/" + path)) return o.fail("cannot write " + path);
        o.manifest.file(path);
        return true;
    }

    bool copy(const std::string& from, const std::string& to) {
        std::error_code failure;
        fs::copy_file(from, out_ + "/" + to, fs::copy_options::overwrite_existing, failure);
        if (failure) return main_.fail("cannot copy " + from + " to " + to);
        main_.manifest.file(to);
        return true;
    }

    bool sheet(Output& o, const std::string& plist, std::vector<Frame>& frames) const {
        // Names are noted for each sheet here, so sheets written through this method all take part
        // in the check in uniqueFrames.
        for (const auto& frame : frames) o.sheetOfFrame.emplace(frame.name, plist);
        return writeSheet(out_, plist, frames, o.manifest, o.error);
    }

    // Reports to main_.error, so it belongs to the steps that run one after the other, not to jobs
    // of inParallel.
    bool painted(const Picture& picture, std::unique_ptr<Canvas>& canvas) {
        canvas = std::make_unique<Canvas>(picture.width, picture.height);
        return paintPicture(*canvas, picture, PaintContext{&costumes_}, main_.error);
    }

    bool sheets() {
        for (auto& [plist, pictures] : art_.sheets) {
            std::vector<Frame> frames;
            for (const auto& picture : pictures) {
                Frame frame{picture.name, nullptr};
                if (!painted(picture, frame.canvas)) return false;
                // The canvases stay alive in this list until the sheet is written, because the
                // sheet is put together from all its frames at once.
                frames.push_back(std::move(frame));
            }
            if (!sheet(main_, plist, frames)) return false;
        }
        return true;
    }

    bool files() {
        for (const auto& picture : art_.files) {
            if (main_.manifest.hasFile(picture.name)) {
                return main_.fail(picture.where + ": " + picture.name + " is there twice");
            }
            std::unique_ptr<Canvas> canvas;
            if (!painted(picture, canvas) || !writeFile(main_, picture.name, *canvas)) return false;
        }
        return true;
    }

    bool writeAnimations(Output& o, const std::string& description, const std::string& plist,
                         const std::vector<Animation>& animations) const {
        std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<animations>\n<plist>" +
                          fs::path(plist).filename().string() + "</plist>\n";
        for (const auto& animation : animations) {
            xml += "<animation>\n<name>" + animation.name + "</name>\n<delay>" + std::to_string(animation.delay) +
                   "</delay>\n<flipX>false</flipX>\n<flipY>false</flipY>\n";
            for (const auto& frame : animation.frames) xml += "<spriteFrame>" + frame + "</spriteFrame>\n";
            xml += "</animation>\n";
            o.manifest.animation(animation.name, description);
        }
        xml += "</animations>\n";
        if (!makeParent(out_, description)) return o.fail("cannot write " + description);
        std::ofstream file(out_ + "/" + description);
        file << xml;
        // A file that could not be opened also fails here, since the stream keeps its failed state
        // through the write.
        if (!file.flush()) return o.fail("cannot write " + description);
        o.manifest.file(description);
        return true;
    }

    template <std::size_t N>
    static void clips(const std::string& id, const Costume& costume, const Clip (&list)[N], const char* letter,
                      int width, int height, double unit, std::vector<Frame>& frames,
                      std::vector<Animation>& animations) {
        for (const auto& clip : list) {
            Animation animation{id + clip.suffix, clip.delay, {}};
            for (int i = 0; i < clip.frames; ++i) {
                // Numbers run on through the clips that share a list: for the town, stand takes 1
                // to 4, run 5 to 10, stop 11 and 12, drive 13 to 16. Battle frames have a list of
                // their own and start again at 1, kept apart by the letter.
                Frame frame{id + letter + " (" + std::to_string(frames.size() + 1) + ").png",
                            std::make_unique<Canvas>(width, height), true};
                cairo_t* cr = frame.canvas->cr();
                // Moves the origin to where the feet stand, 4 pixels above the lower edge. A town
                // frame 120 wide puts it at 54, a battle frame 210 wide at 105.
                cairo_translate(cr, width * (letter[0] == 'z' ? 0.45 : 0.5), height - 4);
                // Dividing by the frame count keeps the phase below 1, so a looping motion does
                // not show its first pose twice in a row.
                drawFigure(cr, costume, clip.motion, static_cast<double>(i) / clip.frames, unit);
                // The name is copied before the frame is moved away in the next statement.
                animation.frames.push_back(frame.name);
                frames.push_back(std::move(frame));
            }
            animations.push_back(std::move(animation));
        }
    }

    /// A model: its town and battle frames with their animations, its icon, its portrait and its town picture.
    bool model(const Look& look, Output& o) const {
        // Unlike operator[], at never inserts, so several threads can look costumes up in the
        // shared map at once.
        const Costume& costume = costumes_.at(look.id);
        std::vector<Frame> frames;
        std::vector<Animation> animations;
        std::vector<Frame> battle;
        clips(look.id, costume, kTownClips, "z", kTownWidth, kTownHeight, 1.0, frames, animations);
        clips(look.id, costume, kBattleClips, "p", kBattleWidth, kBattleHeight, 1.35, battle, animations);
        // Both sets go into one sheet. The animations refer to frames by name, so moving the
        // frames leaves them valid.
        for (auto& frame : battle) frames.push_back(std::move(frame));
        const std::string plist = "npc/animation/" + look.id + ".plist";
        if (!sheet(o, plist, frames) || !writeAnimations(o, "npc/animation/" + look.id + ".xml", plist, animations)) {
            return false;
        }
        Canvas icon(64, 64);
        paintIcon(icon, costume, look.id);
        Canvas big(360, 420);
        paintBigPortrait(big, costume);
        Canvas stand(170, 210);
        paintStanding(stand, costume);
        return writeFile(o, "npc/icon/" + look.id + ".png", icon) && writeFile(o, "npc/big/" + look.id + ".png", big) &&
               writeFile(o, "npc/stand/npc_" + look.id + ".png", stand);
    }

    bool models() {
        return inParallel(art_.models.size(), main_,
                          [this](std::size_t i, Output& o) { return model(art_.models[i], o); });
    }

    bool mounts() {
        for (const auto& mount : art_.mounts) {
            std::vector<Frame> frames;
            std::vector<Animation> animations;
            const struct {
                const char* suffix;
                int count;
                bool running;
                double delay;
            } clipsOfMount[] = {{"stand", 2, false, 0.5}, {"run", 6, true, 0.08}};
            for (const auto& clip : clipsOfMount) {
                Animation animation{mount.id + clip.suffix, clip.delay, {}};
                for (int i = 0; i < clip.count; ++i) {
                    Frame frame{mount.id + "s (" + std::to_string(frames.size() + 1) + ").png",
                                std::make_unique<Canvas>(kMountWidth, kMountHeight), true};
                    cairo_translate(frame.canvas->cr(), kMountWidth * 0.55 - 6, kMountHeight - 4);
                    drawMount(frame.canvas->cr(), mount, static_cast<double>(i) / clip.count, clip.running);
                    animation.frames.push_back(frame.name);
                    frames.push_back(std::move(frame));
                }
                animations.push_back(std::move(animation));
            }
            const std::string plist = "ma/" + mount.id + ".plist";
            if (!sheet(main_, plist, frames) || !writeAnimations(main_, "ma/" + mount.id + ".xml", plist, animations)) {
                return false;
            }
            // The icon stands under both folders: the mount screen and the item lists look in different places.
            Canvas icon(80, 80);
            roundedRect(icon.cr(), 2, 2, 76, 76, 10);
            fillVertical(icon.cr(), 0, 80, palette::parchment, palette::parchmentDeep);
            setColour(icon.cr(), palette::ink);
            cairo_set_line_width(icon.cr(), 2);
            // Strokes the same rounded path that fillVertical has kept, and does so before the
            // scaling below, which would otherwise thin the border.
            cairo_stroke(icon.cr());
            cairo_translate(icon.cr(), 38, 72);
            cairo_scale(icon.cr(), 0.48, 0.48);
            drawMount(icon.cr(), mount, 0, false);
            if (!writeFile(main_, "ma/icon/" + mount.id + ".png", icon) ||
                !writeFile(main_, "matter/" + mount.id + ".png", icon)) {
                return false;
            }
        }
        return true;
    }

    bool effects() {
        for (const auto& effect : art_.effects) {
            std::vector<Frame> frames;
            Animation animation{effect.animation, 0.08, {}};
            for (int i = 0; i < effect.frames; ++i) {
                // File numbers start at 1 while paintEffect receives the index from 0.
                Frame frame{effect.prefix + " (" + std::to_string(i + 1) + ").png",
                            std::make_unique<Canvas>(effect.width, effect.height)};
                if (!paintEffect(*frame.canvas, effect, i, main_.error)) return false;
                animation.frames.push_back(frame.name);
                frames.push_back(std::move(frame));
            }
            // Cuts off the extension, so ui/pk_load.xml leads to ui/pk_load.plist beside it. A
            // description without a dot is kept whole.
            const std::string base = effect.description.substr(0, effect.description.rfind('.'));
            if (!sheet(main_, base + ".plist", frames) ||
                !writeAnimations(main_, effect.description, base + ".plist", {animation})) {
                return false;
            }
        }
        return true;
    }

    bool areas() {
        return inParallel(art_.areas.size(), main_, [this](std::size_t i, Output& o) {
            std::vector<Frame> frames;
            frames.push_back({"bg.png", std::make_unique<Canvas>(1024, 290)});
            frames.push_back({"md.png", std::make_unique<Canvas>(1024, 220)});
            frames.push_back({"ft.png", std::make_unique<Canvas>(1024, 110)});
            // The icon alone names the sheet, so areas need distinct icons; two equal ones would
            // have their jobs write the same files.
            return paintArea(*frames[0].canvas, *frames[1].canvas, *frames[2].canvas, art_.areas[i], o.error) &&
                   sheet(o, "scene/SC_" + art_.areas[i].icon + ".plist", frames);
        });
    }

    /// Every area of the scene table gets the plaque that its neighbours' portals show.
    bool plaques() {
        const auto scene = tables_.find("scene");
        if (scene == tables_.end()) return true;
        for (const auto& id : scene->second.ids) {
            const std::string path = "scene/" + id + ".png";
            // A picture already recorded under this name takes precedence over the painted plaque.
            if (main_.manifest.hasFile(path)) continue;
            Canvas canvas(150, 44);
            paintPlaque(canvas, scene->second.rows.at(id).at("name"));
            if (!writeFile(main_, path, canvas)) return false;
        }
        return true;
    }

    /// One after the other: the encoder fills tables of its own on first use.
    bool sounds() {
        for (const auto& sound : art_.sounds) {
            if (!makeParent(out_, sound.file) ||
                !writeSound(out_ + "/" + sound.file, sound.style, sound.music, main_.error)) {
                // The argument is built as a new string before fail overwrites main_.error, so the
                // original message survives behind the place it came from.
                return main_.fail(sound.where + ": " + main_.error);
            }
            main_.manifest.file(sound.file);
        }
        return true;
    }

    /// A name that two sheets hold is found in whichever of them loaded last, so a screen would show another
    /// sheet's picture by chance: apart from the sceneries and the screens' own frames, a name has one sheet.
    bool uniqueFrames() {
        std::map<std::string, std::string> owner;
        // The first sheet seen for a name becomes its owner, and later entries are compared with
        // that one. A name repeated inside one sheet passes, because both entries give the same
        // sheet.
        for (const auto& [name, plist] : main_.sheetOfFrame) {
            if (kSharedFrameNames.contains(name)) continue;
            const auto [at, inserted] = owner.emplace(name, plist);
            if (!inserted && at->second != plist && !isOwnFrame(name, at->second, plist)) {
                return main_.fail("the frame " + name + " is in both " + at->second + " and " + plist);
            }
        }
        return true;
    }

    std::string sources_;
    std::string out_;
    Art art_;
    std::map<std::string, TableRows> tables_;
    std::map<std::string, Costume> costumes_;
    // Touched only by the calling thread: jobs of inParallel fill their own Output, which is
    // merged in here once they have ended.
    Output main_;
};

}  // namespace

bool buildPack(const std::string& sources, const std::string& out, const std::string& font, std::string& error) {
    // Each call gets a fresh Builder, because its manifest, costumes and frame names pile up
    // during a build and would mix with those of a second one.
    return Builder(sources, out).run(font, error);
}

}  // namespace pack
