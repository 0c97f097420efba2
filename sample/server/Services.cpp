/*
 * Maps each "Service.method" name to its handler and access level, filled by Registration objects
 * and read through Services::find().
 */
#include "sample/server/Services.h"

#include "engine/base/Immortal.h"

namespace server {

namespace {

// The function-local static is built on first call, so Registration objects in other files can add
// to it whatever order they are constructed in.
std::map<std::string, Method, std::less<>>& registry() {
    // Filled while the program starts, before any request thread exists.
    static engine::Immortal<std::map<std::string, Method, std::less<>>> methods;
    return *methods;
}

}  // namespace

void Services::add(std::string name, Method method) {
    // A name registered twice keeps the later method.
    registry().insert_or_assign(std::move(name), method);
}

const Method* Services::find(std::string_view name) {
    const auto found = registry().find(name);
    return found == registry().end() ? nullptr : &found->second;
}

Registration::Registration(std::string_view service, std::initializer_list<std::pair<const char*, Method>> methods) {
    for (const auto& [name, method] : methods) Services::add(std::string(service) + "." + name, method);
}

}  // namespace server
