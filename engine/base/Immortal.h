#pragma once

namespace engine {

/// Holds a static object that is never destroyed, so that a thread which outlives `main` may still use it.
template <class T>
class Immortal {
public:
    Immortal() : value_() {}
    ~Immortal() {}  // NOLINT(modernize-use-equals-default): a defaulted one would be deleted.
    Immortal(const Immortal&) = delete;
    Immortal& operator=(const Immortal&) = delete;

    T& operator*() { return value_; }
    T* operator->() { return &value_; }

private:
    union {
        T value_;
    };
};

}  // namespace engine
