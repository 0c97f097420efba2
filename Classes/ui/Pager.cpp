/*
 * Keeps the page number within the list: setCount and setPage clamp it, while back and forward
 * check before they step.
 */
#include "ui/Pager.h"

#include <algorithm>

#include "engine/widgets/MenuItem.h"

namespace rpg {

void Pager::setCount(int count) {
    count_ = std::max(0, count);
    // Clamps the old page to the new count: at 10 a page, page 3 of 35 entries becomes page 1 when
    // 12 remain.
    setPage(page_);
}

void Pager::setPage(int page) {
    page_ = std::clamp(page, 0, std::max(0, pageCount() - 1));
}

bool Pager::back() {
    if (!canGoBack()) return false;
    --page_;
    return true;
}

bool Pager::forward() {
    if (!canGoForward()) return false;
    ++page_;
    return true;
}

int Pager::shown() const {
    // The last page may be short: 12 entries at 10 a page leave 12 - 10 = 2 on page 1.
    return std::clamp(count_ - first(), 0, perPage_);
}

std::string Pager::label() const {
    if (pageCount() == 0) return {};
    return std::to_string(page_ + 1) + "/" + std::to_string(pageCount());
}

void Pager::applyTo(engine::MenuItem* backArrow, engine::MenuItem* forwardArrow) const {
    if (backArrow != nullptr) backArrow->setEnabled(canGoBack());
    if (forwardArrow != nullptr) forwardArrow->setEnabled(canGoForward());
}

}  // namespace rpg
