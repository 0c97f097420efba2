/*
 * Replaces the global new and delete operators with ones built on malloc and aligned_alloc, and
 * counts the requests of a thread that has counting on. The switch and the tally are both per
 * thread, so the count must be read on the thread that turned it on.
 */
#include "bench/Allocations.h"

#include <cstdlib>
#include <new>

namespace bench {

namespace {

// Only the thread that turned counting on counts; the network worker allocates on its own time.
thread_local bool counting = false;
// Stays as it was when counting stops, so it can be read afterwards.
thread_local long counted = 0;

void* allocate(std::size_t size) {
    if (counting) ++counted;
    // malloc may answer a request for zero bytes with null, which would pass for a failure here,
    // so one byte is asked for instead.
    if (void* block = std::malloc(size == 0 ? 1 : size)) return block;
    throw std::bad_alloc();
}

void* allocateAligned(std::size_t size, std::align_val_t alignment) {
    if (counting) ++counted;
    const auto align = static_cast<std::size_t>(alignment);
    // aligned_alloc wants a multiple of the alignment: 100 bytes at alignment 64 become (100 + 63)
    // / 64 * 64 = 128.
    if (void* block = std::aligned_alloc(align, (size + align - 1) / align * align)) return block;
    throw std::bad_alloc();
}

}  // namespace

void countAllocations(bool on) {
    // Only turning counting on resets the tally; turning it on twice starts again from zero.
    if (on) counted = 0;
    counting = on;
}

long allocationsCounted() {
    return counted;
}

}  // namespace bench

// Every replaceable form, so that whatever allocates through any of them frees through the matching one here.
void* operator new(std::size_t size) {
    return bench::allocate(size);
}
void* operator new[](std::size_t size) {
    return bench::allocate(size);
}
void* operator new(std::size_t size, std::align_val_t alignment) {
    return bench::allocateAligned(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return bench::allocateAligned(size, alignment);
}
// A failure comes back as null, without an exception, and has been counted by then.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    if (bench::counting) ++bench::counted;
    return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
    // Forwards without counting, so that one request adds one.
    return operator new(size, tag);
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    if (bench::counting) ++bench::counted;
    const auto align = static_cast<std::size_t>(alignment);
    return std::aligned_alloc(align, (size + align - 1) / align * align);
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t& tag) noexcept {
    return operator new(size, alignment, tag);
}
void operator delete(void* block, const std::nothrow_t&) noexcept {
    // free takes blocks from malloc and aligned_alloc alike, so no form of delete needs the size
    // or the alignment.
    std::free(block);
}
void operator delete[](void* block, const std::nothrow_t&) noexcept {
    std::free(block);
}
void operator delete(void* block, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(block);
}
void operator delete[](void* block, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(block);
}
void operator delete(void* block) noexcept {
    std::free(block);
}
void operator delete[](void* block) noexcept {
    std::free(block);
}
void operator delete(void* block, std::size_t) noexcept {
    std::free(block);
}
void operator delete[](void* block, std::size_t) noexcept {
    std::free(block);
}
void operator delete(void* block, std::align_val_t) noexcept {
    std::free(block);
}
void operator delete[](void* block, std::align_val_t) noexcept {
    std::free(block);
}
void operator delete(void* block, std::size_t, std::align_val_t) noexcept {
    std::free(block);
}
void operator delete[](void* block, std::size_t, std::align_val_t) noexcept {
    std::free(block);
}
