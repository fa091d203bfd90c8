#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/base/Object.h"
#include "platform/ui/gfx/Geometry.h"

namespace ui {

class Image;
class View;

enum class BarButtonItemStyle { Plain, Bordered, Done };

// An item of a navigation bar: a title, an image, a view of the app's own, or a fixed
// or flexible space (a negative fixed space pulls the next item towards the edge).
class BarButtonItem : public base::Object {
public:
    using Action = std::function<void(BarButtonItem&)>;

    BarButtonItem() = default;
    ~BarButtonItem() override;

    static std::shared_ptr<BarButtonItem> withTitle(const std::string& title,
                                                    BarButtonItemStyle style = BarButtonItemStyle::Plain,
                                                    Action action = {});
    static std::shared_ptr<BarButtonItem> withImage(std::shared_ptr<Image> image,
                                                    BarButtonItemStyle style = BarButtonItemStyle::Plain,
                                                    Action action = {});
    static std::shared_ptr<BarButtonItem> withCustomView(std::shared_ptr<View> view);
    static std::shared_ptr<BarButtonItem> fixedSpace(double width);
    static std::shared_ptr<BarButtonItem> flexibleSpace();

    const std::string& title() const { return m_title; }
    void setTitle(const std::string& title);
    std::shared_ptr<Image> image() const { return m_image; }
    void setImage(std::shared_ptr<Image> image);
    std::shared_ptr<View> customView() const { return m_customView; }
    void setCustomView(std::shared_ptr<View> view);
    // Width of a fixed space (may be negative), or of a button (0: its natural width).
    double width() const { return m_width; }
    void setWidth(double width);
    BarButtonItemStyle style() const { return m_style; }
    void setStyle(BarButtonItemStyle style);
    // Unset: the bar's tint.
    const std::optional<Color>& tintColor() const { return m_tintColor; }
    void setTintColor(std::optional<Color> color);
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    long tag() const { return m_tag; }
    void setTag(long tag) { m_tag = tag; }
    bool isFixedSpace() const { return m_kind == Kind::FixedSpace; }
    bool isFlexibleSpace() const { return m_kind == Kind::FlexibleSpace; }

    // The action runs when the item's button is tapped; with a target it is skipped once
    // the target is gone.
    void setAction(Action action);
    void setTarget(const std::shared_ptr<base::Object>& target, Action action);
    // Runs the action as a tap does.
    void trigger();

    // Told when something shown changes (the bar that shows the item).
    void setChangeHandler(std::function<void()> handler) { m_changed = std::move(handler); }

private:
    enum class Kind { Button, FixedSpace, FlexibleSpace };
    void changed();

    Kind m_kind = Kind::Button;
    std::string m_title;
    std::shared_ptr<Image> m_image;
    std::shared_ptr<View> m_customView;
    double m_width = 0;
    BarButtonItemStyle m_style = BarButtonItemStyle::Plain;
    std::optional<Color> m_tintColor;
    bool m_enabled = true;
    long m_tag = 0;
    Action m_action;
    std::weak_ptr<base::Object> m_target;
    bool m_hasTarget = false;
    std::function<void()> m_changed;
};

} // namespace ui
