#pragma once

// What the dialogs ask of the tutorial's step machine, which installs the real one when it is built. Until then no
// step is ever active and the calls do nothing.

#include "core/Upcall.h"

namespace rpg {

class Tutorial {
public:
    /// The step that reads as "none yet".
    static constexpr int kNoStep = -2;

    virtual ~Tutorial() = default;
    /// The guide-table id of the current step; 0 once the tutorial is over.
    virtual int currentStep() const { return kNoStep; }
    /// Writes the current step without drawing it; a screen draws it when it next redraws the tutorial.
    virtual void setCurrentStep(int /*step*/) {}
    /// Draws step `id`: 0 ends the tutorial, -1 redraws the current step.
    virtual void startGuide(int /*id*/) {}
    /// Completes the current step and moves on to the next.
    virtual void playGuide() {}
};

inline Tutorial& tutorial() {
    return Upcall<Tutorial>::get();
}

}  // namespace rpg
