#pragma once

// Calls from a lower folder up to a higher one. The lower folder declares an interface of the few operations it needs,
// with bodies that do nothing; the higher folder installs its implementation when it starts. Until then the calls
// land on the do-nothing base, so there is never a null instance to test for.

namespace rpg {

/// `Upcall<Messages>::get().showWord(id)` from core; `Upcall<Messages>::install(&dialogs)` from ui. Main thread only.
template <class Interface>
class Upcall {
public:
    static Interface& get() { return *slot(); }

    /// The implementation must outlive its installation; null puts the do-nothing base back.
    static void install(Interface* implementation) { slot() = implementation != nullptr ? implementation : &idle(); }

private:
    static Interface& idle() {
        static Interface nothing;
        return nothing;
    }
    static Interface*& slot() {
        static Interface* current = &idle();
        return current;
    }
};

}  // namespace rpg
