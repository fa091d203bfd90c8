#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/ui/View.h"

namespace ui {

enum class ProgressHudMode { Indeterminate, Determinate, Text };

// The progress overlay: a dark rounded box with a spinner (or a progress ring) and a
// text, in the middle of its bounds, which it fills. While shown it takes every touch
// in its bounds. The app sets its frame and background (a dim colour, say) itself.
class ProgressHud : public View {
public:
    ProgressHud();
    explicit ProgressHud(const Rect& frame);
    ~ProgressHud() override;

    // Made over the view, filling it, and shown; removed from it when hidden.
    static std::shared_ptr<ProgressHud> showAddedTo(View& view, bool animated);
    // Hides the topmost overlay on the view; false when there is none.
    static bool hideFor(View& view, bool animated);
    static std::shared_ptr<ProgressHud> hudFor(View& view);

    ProgressHudMode mode() const { return m_mode; }
    void setMode(ProgressHudMode mode);
    const std::string& labelText() const { return m_label; }
    void setLabelText(const std::string& text);
    const std::string& detailsLabelText() const { return m_details; }
    void setDetailsLabelText(const std::string& text);
    // 0...1, drawn in the determinate mode.
    double progress() const { return m_progress; }
    void setProgress(double progress);
    bool removeFromSuperViewOnHide() const { return m_removeOnHide; }
    void setRemoveFromSuperViewOnHide(bool remove) { m_removeOnHide = remove; }
    void setCompletion(std::function<void()> completion) { m_completion = std::move(completion); }

    void show(bool animated);
    void hide(bool animated);
    void hide(bool animated, double afterDelay);
    bool isShowing() const { return m_showing; }

    // The box in the middle (bounds coordinates).
    Rect boxRect() const;

    void draw(GraphicsContext& ctx, const Rect& rect) override;

    static constexpr double kAnimationDuration = 0.3;

private:
    void finishHide();

    ProgressHudMode m_mode = ProgressHudMode::Indeterminate;
    std::string m_label;
    std::string m_details;
    double m_progress = 0;
    bool m_removeOnHide = false;
    bool m_showing = false;
    uint64_t m_timer = 0;
    uint64_t m_generation = 0;
    std::function<void()> m_completion;
};

} // namespace ui
