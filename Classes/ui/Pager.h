#pragma once

// The paging of a list shown a fixed number of entries at a time: which page shows, how many there are, which arrows
// may be pressed and what the page label reads.

#include <cstddef>
#include <string>

namespace engine {
class MenuItem;
}  // namespace engine

namespace rpg {

/// The page stays within the list: a new count pulls it back onto the last page, and an empty list shows page 0 of
/// none, with both arrows disabled.
class Pager {
public:
    explicit Pager(int perPage) : perPage_(perPage > 0 ? perPage : 1) {}

    int perPage() const { return perPage_; }
    int page() const { return page_; }
    int count() const { return count_; }
    /// The count divided by the page size, rounded up; 0 for an empty list.
    int pageCount() const { return (count_ + perPage_ - 1) / perPage_; }

    /// A new number of entries; the page is kept where it can be.
    void setCount(int count);
    /// Shows the page, held within the list.
    void setPage(int page);
    bool canGoBack() const { return page_ > 0; }
    bool canGoForward() const { return (page_ + 1) * perPage_ < count_; }
    /// Whether the page moved.
    bool back();
    bool forward();

    /// The index of the first entry of the page.
    int first() const { return page_ * perPage_; }
    /// How many entries the page shows.
    int shown() const;
    /// The index in the whole list of the page's entry `slot`, counting from 0.
    std::size_t entry(int slot) const { return static_cast<std::size_t>(first()) + static_cast<std::size_t>(slot); }

    /// "page/pages", counting from 1; empty for an empty list.
    std::string label() const;
    /// Enables each arrow as far as the list lets it go.
    void applyTo(engine::MenuItem* backArrow, engine::MenuItem* forwardArrow) const;

private:
    int perPage_;
    int page_ = 0;
    int count_ = 0;
};

}  // namespace rpg
