#pragma once

// Notices by name between parts that do not know each other, such as "event_come_to_foreground".

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Observers are called at once, on the posting thread (the main thread), in the order they began observing. An
/// observer may stop observing, or add others, from inside its call; those added are called from the next post.
class NotificationCenter {
public:
    static NotificationCenter& instance();

    /// `owner` only identifies the observer, for `remove`.
    void observe(std::string name, const void* owner, std::function<void()> call);
    void remove(std::string_view name, const void* owner);
    void removeAll(const void* owner);
    void post(std::string_view name);
    void clear();

private:
    struct Observer {
        std::string name;
        const void* owner;
        std::function<void()> call;
        bool dead = false;
    };
    std::vector<Observer> observers_;
    int posting_ = 0;
};

/// Posted when the GL surface has been made again and the textures reloaded.
inline constexpr std::string_view kComeToForeground = "event_come_to_foreground";

}  // namespace engine
