#pragma once

// The buttons that a menu holds: pictures from frames or nodes, or a label.

#include <functional>
#include <string>

#include "engine/scene/Node.h"

namespace engine {

/// Called with the item that fired.
using MenuCallback = std::function<void(Node* sender)>;

/// An item anchored at its lower-left corner; its content size is that of its normal image. It shows its selected
/// image while a finger is on it and its disabled image while disabled; without one, the normal image stays.
class MenuItem : public Node {
public:
    static Ref<MenuItem> create(MenuCallback callback = {});
    MenuItem();

    void setCallback(MenuCallback callback) { callback_ = std::move(callback); }
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    bool isSelected() const { return selected_; }
    virtual void selected();
    virtual void unselected();
    /// Fires the call-back (when enabled).
    virtual void activate();
    /// The box a finger must hit, in the item's own space.
    virtual Rect hitBox() const;

private:
    MenuCallback callback_;
    bool enabled_ = true;
    bool selected_ = false;
};

/// An item of up to three nodes: normal, selected and disabled.
class MenuItemSprite : public MenuItem {
public:
    static Ref<MenuItemSprite> create(Ref<Node> normal, Ref<Node> selected, Ref<Node> disabled = nullptr,
                                      MenuCallback callback = {});
    static Ref<MenuItemSprite> create(Ref<Node> normal, Ref<Node> selected, MenuCallback callback);

    void setEnabled(bool enabled) override;
    void selected() override;
    void unselected() override;

    void setNormalImage(Ref<Node> image);
    void setSelectedImage(Ref<Node> image);
    void setDisabledImage(Ref<Node> image);
    Node* getNormalImage() const { return normal_.get(); }
    Node* getSelectedImage() const { return selected_.get(); }
    Node* getDisabledImage() const { return disabled_.get(); }

private:
    void replace(Ref<Node>& slot, Ref<Node> image);
    void showState();

    Ref<Node> normal_;
    Ref<Node> selected_;
    Ref<Node> disabled_;
};

/// An item of frames from the frame cache by name; an empty name means no such image. Null when the normal frame
/// is missing.
class MenuItemImage : public MenuItemSprite {
public:
    static Ref<MenuItemImage> create(const std::string& normal, const std::string& selected,
                                     const std::string& disabled, MenuCallback callback);
    static Ref<MenuItemImage> create(const std::string& normal, const std::string& selected, MenuCallback callback);
    /// The name of the normal frame, which a scripted driver presses buttons by.
    const std::string& getNormalName() const { return normalName_; }

private:
    std::string normalName_;
};

/// An item that is a label (or any node): it greys out while disabled.
class MenuItemLabel : public MenuItem {
public:
    static Ref<MenuItemLabel> create(Ref<Node> label, MenuCallback callback = {});

    void setEnabled(bool enabled) override;
    Node* getLabel() const { return label_.get(); }

private:
    Ref<Node> label_;
    Color3 color_;
};

/// An item that steps through sub-items, one shown at a time, each press moving to the next.
class MenuItemToggle : public MenuItem {
public:
    static Ref<MenuItemToggle> create(std::vector<Ref<MenuItem>> items, MenuCallback callback = {});

    void setEnabled(bool enabled) override;
    void selected() override;
    void unselected() override;
    void activate() override;
    int getSelectedIndex() const { return index_; }
    void setSelectedIndex(int index);
    MenuItem* getSelectedItem() const;

private:
    std::vector<Ref<MenuItem>> items_;
    int index_ = 0;
};

}  // namespace engine
