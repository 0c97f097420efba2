/*
 * Parses an animation file into records and applies them to the engine's two caches. The XML
 * events drive a small reader: a start tag selects a field, and the end tag delivers its text to
 * the latest record. Loading and unloading each read the file anew, since nothing is remembered
 * between them, so unloading undoes only what the file says at that time. Sheets must be loaded
 * before animations, which look their frames up by name.
 */
#include "ui/AnimatePacker.h"

#include <memory>

#include "engine/base/Files.h"
#include "engine/base/Strings.h"
#include "engine/base/Xml.h"
#include "engine/render/SpriteFrameCache.h"

namespace rpg {

namespace {

/// What the text of an element means while it is open.
enum class Field { None, Plist, Animation, Name, Delay, FlipX, FlipY, SpriteFrame };

struct Element {
    std::string_view name;
    Field field;
};

constexpr Element kElements[] = {
    {"plist", Field::Plist},
    {"animation", Field::Animation},
    {"name", Field::Name},
    {"delay", Field::Delay},
    {"flipX", Field::FlipX},
    {"flipY", Field::FlipY},
    {"spriteFrame", Field::SpriteFrame},
};

// Names must match exactly, including case. An unknown element gives None, and its text is then
// ignored.
Field fieldOf(std::string_view element) {
    for (const auto& [name, field] : kElements)
        if (name == element) return field;
    return Field::None;
}

/// Reads the file's events: an element opens a field, any end closes it, and the text of an open field is its value.
/// Nesting is not checked.
class Reader {
public:
    // The record is added at the start tag, so the fields that follow have a place to go. For an
    // animation holding a name "walk" and a delay "0.1", the record comes first, then "walk" and
    // 0.1 are filled in as their elements end.
    void open(std::string_view element) {
        field_ = fieldOf(element);
        if (field_ == Field::Animation) file_.animates.emplace_back();
    }

    void close(std::string_view text) {
        // The text arrives with the end tag; it belongs to the open field only when no other tag came between.
        if (field_ != Field::None && !text.empty()) take(text);
        // Without this reset, the blanks before the parent's end tag could be taken as a second
        // value for the field just closed.
        field_ = Field::None;
    }

    // Callable only on an expiring reader, because it moves the result out and leaves the reader
    // spent.
    AnimateFile file() && { return std::move(file_); }

private:
    void take(std::string_view text) {
        if (field_ == Field::Plist) {
            file_.plists.emplace_back(text);
            return;
        }
        // Sheets are handled above this check because they belong to the file and need no record.
        if (file_.animates.empty()) return;  // an animation's field before any animation
        AnimateRecord& last = file_.animates.back();
        switch (field_) {
            case Field::Name: last.name = text; break;
            case Field::Delay: last.delay = static_cast<float>(engine::toDouble(text)); break;
            // Only the exact text "true" sets a flag; "1" or "True" leaves it false.
            case Field::FlipX: last.flipX = text == "true"; break;
            case Field::FlipY: last.flipY = text == "true"; break;
            case Field::SpriteFrame: last.spriteFrames.emplace_back(text); break;
            default: break;
        }
    }

    AnimateFile file_;
    Field field_ = Field::None;
};

}  // namespace

std::optional<AnimateFile> AnimateFile::parse(std::string_view xml) {
    Reader reader;
    engine::XmlHandlers handlers;
    handlers.onStart = [&](std::string_view name, const engine::XmlAttributes&) { reader.open(name); };
    handlers.onEnd = [&](std::string_view, std::string_view text) { reader.close(text); };
    // A result that tests true reports an error. What was read up to that point is discarded, so
    // callers never see half a file.
    if (engine::parseXml(xml, handlers)) return std::nullopt;
    return std::move(reader).file();
}

void AnimatePacker::loadAnimations(const std::string& path) {
    const auto xml = engine::readFile(path);
    if (!xml) return;
    const auto file = AnimateFile::parse(*xml);
    if (!file) return;

    auto& frames = engine::SpriteFrameCache::instance();
    // Sheet names are resolved beside the XML file, not against the working directory.
    for (const auto& sheet : file->plists) frames.addSpriteFramesWithFile(engine::siblingPath(path, sheet));

    // An animation is registered even if none of its frames was found; it then has an empty frame
    // list.
    for (const auto& record : file->animates) {
        auto animation = std::make_shared<engine::Animation>();
        animation->delay = record.delay;
        for (const auto& name : record.spriteFrames)
            if (auto frame = frames.spriteFrameByName(name)) animation->frames.push_back(std::move(frame));
        engine::AnimationCache::instance().addAnimation(std::move(animation), record.name);
    }
}

void AnimatePacker::unloadAnimations(const std::string& path) {
    const auto xml = engine::readFile(path);
    if (!xml) return;
    const auto file = AnimateFile::parse(*xml);
    if (!file) return;
    // Removal goes by name alone, so it takes whichever animation holds that name now.
    for (const auto& record : file->animates) engine::AnimationCache::instance().removeAnimationByName(record.name);
    auto& frames = engine::SpriteFrameCache::instance();
    for (const auto& sheet : file->plists) frames.removeSpriteFramesFromFile(engine::siblingPath(path, sheet));
}

engine::Ref<engine::Animate> AnimatePacker::getAnimate(std::string_view name) const {
    const auto& cache = engine::AnimationCache::instance();
    // An unknown name is answered here, before the cache is asked for an animation it doesn't
    // have.
    if (!cache.contains(name)) return nullptr;
    return engine::Animate::create(cache.animationByName(name));
}

}  // namespace rpg
