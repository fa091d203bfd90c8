#pragma once

#include <functional>
#include <memory>

#include "platform/ui/View.h"

namespace ui {

class Screen;
class ViewController;

enum class StatusBarStyle { Default, LightContent };

// Window levels: higher ones are shown above lower ones.
inline constexpr double WindowLevelNormal = 0;
inline constexpr double WindowLevelStatusBar = 1000;
inline constexpr double WindowLevelAlert = 2000;

// The root of a view tree shown by a host: key window state, the root view that fills
// it, the status bar the renderer draws over it, and a dirty flag the host polls.
class Window : public View {
public:
    Window();
    explicit Window(const Rect& frame);
    ~Window() override;

    // The root view fills the window (and follows its size).
    void setRootView(const std::shared_ptr<View>& view);
    std::shared_ptr<View> rootView() const { return m_rootView.lock(); }
    // The controller whose view is the root view. Setting another one moves the
    // appearance calls from the old controller to the new one while the window shows.
    void setRootViewController(std::shared_ptr<ViewController> controller);
    std::shared_ptr<ViewController> rootViewController() const { return m_rootViewController; }

    void makeKeyAndVisible();
    // A window is on the screen once shown (made key and visible, or unhidden) and leaves
    // it when hidden.
    void setHidden(bool hidden) override;
    void makeKeyWindow();
    bool isKeyWindow() const;
    static std::shared_ptr<Window> keyWindow();

    // Window level: higher levels are shown above lower ones (alerts, panels).
    double windowLevel() const { return m_windowLevel; }
    void setWindowLevel(double level) { m_windowLevel = level; }

    bool statusBarHidden() const { return m_statusBarHidden; }
    void setStatusBarHidden(bool hidden);
    StatusBarStyle statusBarStyle() const { return m_statusBarStyle; }
    void setStatusBarStyle(StatusBarStyle style);
    // Height of the status bar in points (20 unless hidden).
    double statusBarHeight() const { return m_statusBarHidden ? 0 : 20; }

    // Something changed that needs drawing (or layout); hosts render when set.
    bool isDirty() const { return m_dirty; }
    void markDirty();
    void clearDirty() { m_dirty = false; }
    // Called whenever the window turns dirty (hosts wake their loop).
    void setDirtyHandler(std::function<void()> handler) { m_dirtyHandler = std::move(handler); }

    void layoutSubviews() override;

    // Between screen points and the window's own coordinates.
    Point convertPointFromScreen(Point p) const;
    Point convertPointToScreen(Point p) const;

private:
    // The root controller appears when the window is shown and disappears when hidden.
    void rootViewControllerDidShow();
    void rootViewControllerDidHide();

    std::weak_ptr<View> m_rootView;
    std::shared_ptr<ViewController> m_rootViewController;
    double m_windowLevel = 0;
    bool m_statusBarHidden = false;
    StatusBarStyle m_statusBarStyle = StatusBarStyle::Default;
    bool m_dirty = true;
    std::function<void()> m_dirtyHandler;
};

} // namespace ui
