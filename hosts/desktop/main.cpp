// rpg: the game in a window. The mouse is the finger, Escape the back key and F2 a shake; typing goes to the text
// field that holds the keyboard, and minimising the window sends the game to the background.

#include <chrono>
#include <string>
#include <thread>

#include <SDL.h>

#include "engine/audio/Audio.h"
#include "engine/base/CommandLine.h"
#include "engine/base/Log.h"
#include "engine/input/Input.h"
#include "engine/scene/Director.h"
#include "hosts/common/GameRunner.h"

namespace {

using engine::TouchPhase;

// Takes what the game asks of the desktop. `main` registers it before it makes the runner and
// unregisters it after the runner is gone, so the engine's pointer stays valid for the game's
// whole life.
class DesktopHost final : public engine::Host {
public:
    // Only sets a flag. `run` reads it at the top of its loop, so the turn in progress still
    // finishes its frame.
    void closeGame() override { closing = true; }
    void buyGold(int package) override {
        engine::logMessage("payment asked for package ", package, "; the desktop has no payment service");
    }

    bool closing = false;
};

// Owns SDL, the window and its context. The constructor stops at the first step that fails and
// leaves the later members null, so `ready` has to be checked before any other use.
class Window {
public:
    Window(int width, int height) {
        SDL_SetHint(SDL_HINT_OPENGL_ES_DRIVER, "1");
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return;
        // SDL reads these attributes while it creates the window and the context, so they have to
        // be set first.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        window_ = SDL_CreateWindow("rpg", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                   SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (window_ == nullptr) return;
        context_ = SDL_GL_CreateContext(window_);
        if (context_ == nullptr) return;
        SDL_GL_MakeCurrent(window_, context_);
        SDL_GL_SetSwapInterval(1);
    }
    ~Window() {
        // The context goes before its window, and SDL_Quit comes last. The null checks cover a
        // constructor that stopped early.
        if (context_ != nullptr) SDL_GL_DeleteContext(context_);
        if (window_ != nullptr) SDL_DestroyWindow(window_);
        SDL_Quit();
    }
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    bool ready() const { return context_ != nullptr; }
    SDL_Window* get() const { return window_; }

    /// The drawable's size in pixels, which a high-density screen makes larger than the window's.
    void drawableSize(int& width, int& height) const { SDL_GL_GetDrawableSize(window_, &width, &height); }

    /// A mouse position, in window points, as drawable pixels.
    engine::WindowTouch finger(int x, int y) const {
        int width = 0;
        int height = 0;
        int pixelsWide = 0;
        int pixelsHigh = 0;
        SDL_GetWindowSize(window_, &width, &height);
        drawableSize(pixelsWide, pixelsHigh);
        // Mouse events come in points. With a window 1024 wide and a drawable 2048 wide, `sx` is 2
        // and x = 100 becomes 200. A zero size falls back to a scale of 1 instead of a division by
        // zero.
        const float sx = width > 0 ? static_cast<float>(pixelsWide) / static_cast<float>(width) : 1;
        const float sy = height > 0 ? static_cast<float>(pixelsHigh) / static_cast<float>(height) : 1;
        return {0, static_cast<float>(x) * sx, static_cast<float>(y) * sy};
    }

private:
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
};

void sendTouch(const Window& window, TouchPhase phase, int x, int y) {
    const engine::WindowTouch finger = window.finger(x, y);
    engine::handleTouches(phase, std::span(&finger, 1));
}

// Runs the game until it ends or the window closes.
void run(Window& window, host::GameRunner& runner, DesktopHost& desktop) {
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    // Keeps the touch phases in order: Moved and Ended are sent only after a Began, and a second
    // press is ignored while the finger is down.
    bool fingerDown = false;
    bool quit = false;
    engine::setTextInputListener([](bool active) {
        if (active) {
            SDL_StartTextInput();
        } else {
            SDL_StopTextInput();
        }
    });
    // The launch may have given a field the keyboard before the listener was set, so the present
    // state is applied by hand. The else branch matters too, as SDL on a desktop starts with text
    // input on.
    if (engine::isTextInputActive()) {
        SDL_StartTextInput();
    } else {
        SDL_StopTextInput();
    }

    while (!quit && !desktop.closing && !runner.hasEnded()) {
        SDL_Event event;
        while (SDL_PollEvent(&event) != 0) {
            switch (event.type) {
                case SDL_QUIT: quit = true; break;
                case SDL_MOUSEBUTTONDOWN:
                    if (event.button.button == SDL_BUTTON_LEFT && !fingerDown) {
                        fingerDown = true;
                        sendTouch(window, TouchPhase::Began, event.button.x, event.button.y);
                    }
                    break;
                case SDL_MOUSEMOTION:
                    if (fingerDown) sendTouch(window, TouchPhase::Moved, event.motion.x, event.motion.y);
                    break;
                case SDL_MOUSEBUTTONUP:
                    if (event.button.button == SDL_BUTTON_LEFT && fingerDown) {
                        fingerDown = false;
                        sendTouch(window, TouchPhase::Ended, event.button.x, event.button.y);
                    }
                    break;
                case SDL_KEYDOWN:
                    // A held key repeats its event. Only Backspace may repeat, to go on deleting;
                    // a held Escape counts as one back key. This break leaves the switch, not the
                    // event loop.
                    if (event.key.repeat != 0 && event.key.keysym.sym != SDLK_BACKSPACE) break;
                    if (event.key.keysym.sym == SDLK_ESCAPE) engine::handleBackKey();
                    if (event.key.keysym.sym == SDLK_F2) runner.application().onShake();
                    if (event.key.keysym.sym == SDLK_BACKSPACE) engine::handleDeleteBackward();
                    break;
                case SDL_TEXTINPUT: engine::handleTextInput(event.text.text); break;
                case SDL_WINDOWEVENT:
                    switch (event.window.event) {
                        case SDL_WINDOWEVENT_MINIMIZED:
                        case SDL_WINDOWEVENT_HIDDEN: runner.enterBackground(); break;
                        case SDL_WINDOWEVENT_RESTORED:
                        case SDL_WINDOWEVENT_SHOWN:
                            runner.enterForeground();
                            // Restarts the clock, so the next step covers only the time since the
                            // return and not the rest of the turn before it.
                            last = Clock::now();
                            break;
                        case SDL_WINDOWEVENT_SIZE_CHANGED: {
                            int width = 0;
                            int height = 0;
                            // The event's own numbers are window points, while the runner works in
                            // pixels, so the drawable is asked for its size.
                            window.drawableSize(width, height);
                            runner.resize(width, height);
                            break;
                        }
                        default: break;
                    }
                    break;
                default: break;
            }
        }

        const auto now = Clock::now();
        const float seconds = std::chrono::duration<float>(now - last).count();
        last = now;
        // Called in the background too; only the drawing and the swap are left out there.
        runner.step(seconds);
        if (!runner.inBackground()) {
            runner.draw();
            SDL_GL_SwapWindow(window.get());
        }
        // Aim at the game's frame interval; the swap may have waited for the screen already.
        const auto interval = std::chrono::duration<double>(engine::Director::instance().getAnimationInterval());
        // Counted from the start of the frame, so the work is part of the interval: at 1/30 s, 20
        // ms of work leaves about 13 ms to sleep. After an overrun the next turn starts at once.
        const auto next = now + std::chrono::duration_cast<Clock::duration>(interval);
        if (Clock::now() < next) std::this_thread::sleep_until(next);
    }
    engine::setTextInputListener({});
}

}  // namespace

int main(int argc, char** argv) {
    host::GameValues values;
    int width = 1024;
    int height = 576;
    bool mute = false;
    engine::CommandLine line("rpg", "Plays the game in a window.");
    line.required("--resources DIR", "the resource folder", engine::CommandLine::folder(values.resources));
    line.required("--server URL", "the game server's base address", engine::CommandLine::into(values.server));
    line.required("--chat IPV4", "the chat server's address", engine::CommandLine::into(values.chat));
    line.required("--user ID", "the platform user id", engine::CommandLine::into(values.userId));
    line.option("--size WxH", "the window in pixels, 1024x576 unless given",
                [&](std::string_view text) { return host::parseSize(text, width, height); });
    line.option("--mute", "no music or effects", engine::CommandLine::flag(mute));
    if (const auto status = line.parse(argc, argv)) return *status;

    int status = 0;
    {
        // The nested blocks fix the order of the end: the runner goes first, while its host is
        // registered and the context exists, then the host, then the window with its context, and
        // the services last.
        Window window(width, height);
        if (!window.ready()) return line.fail(std::string("cannot open a window with GL ES 2: ") + SDL_GetError());
        engine::Audio::instance().setMuted(mute);
        DesktopHost desktop;
        engine::setHost(&desktop);
        {
            host::GameRunner runner(engine::createApplication());
            runner.handOver(values);
            int pixelsWide = 0;
            int pixelsHigh = 0;
            // On a high-density screen this is larger than the size asked for, and the launch
            // needs real pixels.
            window.drawableSize(pixelsWide, pixelsHigh);
            if (runner.launch(pixelsWide, pixelsHigh)) {
                run(window, runner, desktop);
            } else {
                status = line.fail("the game could not start; the log says why");
            }
        }
        engine::setHost(nullptr);
    }
    host::stopServices();
    return status;
}
