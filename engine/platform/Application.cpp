/*
 * Keeps one atomic pointer to the current host and puts a host with empty methods in place of
 * null, so `host()` can return a reference.
 */
#include "engine/platform/Application.h"

#include <atomic>

namespace engine {

namespace {

class AbsentHost final : public Host {
public:
    void closeGame() override {}
    void buyGold(int) override {}
};

AbsentHost absentHost;
std::atomic<Host*> installed{&absentHost};

}  // namespace

Host& host() {
    return *installed.load();
}

void setHost(Host* host) {
    installed.store(host != nullptr ? host : &absentHost);
}

}  // namespace engine
