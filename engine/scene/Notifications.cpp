/*
 * Keeps a flat list of observers and calls those whose name matches a posted one. Removal marks
 * entries dead, and they are erased only when no post is running, so the indexes `post` walks by
 * stay valid.
 */
#include "engine/scene/Notifications.h"

#include <algorithm>

namespace engine {

NotificationCenter& NotificationCenter::instance() {
    static NotificationCenter* const center = new NotificationCenter;  // never destroyed: observers may outlive main
    return *center;
}

void NotificationCenter::observe(std::string name, const void* owner, std::function<void()> call) {
    // Duplicates are kept: observing a name twice with one owner means two calls per post.
    if (call) observers_.push_back({std::move(name), owner, std::move(call)});
}

void NotificationCenter::remove(std::string_view name, const void* owner) {
    for (Observer& observer : observers_) {
        if (observer.owner == owner && observer.name == name) observer.dead = true;
    }
    if (!posting_) std::erase_if(observers_, [](const Observer& observer) { return observer.dead; });
}

void NotificationCenter::removeAll(const void* owner) {
    for (Observer& observer : observers_) {
        if (observer.owner == owner) observer.dead = true;
    }
    if (!posting_) std::erase_if(observers_, [](const Observer& observer) { return observer.dead; });
}

void NotificationCenter::post(std::string_view name) {
    // A depth and not a flag, as a call may post again; only the outermost post, back at 0,
    // erases.
    ++posting_;
    const std::size_t count = observers_.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Tested just before each call, so an observer removed earlier in the same post is
        // skipped.
        if (observers_[i].dead || observers_[i].name != name) continue;
        // Copied, as the call may add observers and move the list.
        const std::function<void()> call = observers_[i].call;
        call();
    }
    if (--posting_ == 0) std::erase_if(observers_, [](const Observer& observer) { return observer.dead; });
}

void NotificationCenter::clear() {
    if (posting_) {
        for (Observer& observer : observers_) observer.dead = true;
    } else {
        observers_.clear();
    }
}

}  // namespace engine
