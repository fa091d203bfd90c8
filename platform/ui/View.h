#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/gfx/AffineTransform.h"
#include "platform/ui/gfx/ContentMode.h"
#include "platform/ui/gfx/Geometry.h"
#include "platform/ui/Responder.h"

namespace ui {

class GraphicsContext;
class Window;
class GestureRecognizer;
class ConstraintMaker;
class ConstraintItem;
class Constraint;
class LayerAnimation;
class LayoutEngine;

// Options of View::animate (bit flags as on the phone platform).
enum AnimationOptions : unsigned {
    AnimationOptionNone = 0,
    AnimationOptionLayoutSubviews = 1 << 0,
    AnimationOptionAllowUserInteraction = 1 << 1,
    AnimationOptionBeginFromCurrentState = 1 << 2,
    AnimationOptionRepeat = 1 << 3,
    AnimationOptionAutoreverse = 1 << 4,
    AnimationOptionCurveEaseInOut = 0 << 16,
    AnimationOptionCurveEaseIn = 1 << 16,
    AnimationOptionCurveEaseOut = 2 << 16,
    AnimationOptionCurveLinear = 3 << 16,
};

// How a frame-laid view follows its superview's size (bits as on the phone platform).
enum AutoresizingMask : unsigned {
    AutoresizingNone = 0,
    AutoresizingFlexibleLeftMargin = 1u << 0,
    AutoresizingFlexibleWidth = 1u << 1,
    AutoresizingFlexibleRightMargin = 1u << 2,
    AutoresizingFlexibleTopMargin = 1u << 3,
    AutoresizingFlexibleHeight = 1u << 4,
    AutoresizingFlexibleBottomMargin = 1u << 5,
};

// Only the layout engine can make one: it opens a view's solver state to the engine alone.
class LayoutSolverKey {
    LayoutSolverKey() = default;
    friend class LayoutEngine;
};

// What the layout engine keeps on a view between and during its passes.
struct LayoutSolverState {
    // Per axis (x, y): the pass it was last solved in and how that went (the engine's codes).
    uint64_t pass[2] = {0, 0};
    uint8_t state[2] = {0, 0};
    // A cycle, conflict or unsettled layout was logged; cleared when the constraints change.
    bool problemReported = false;
};

// A rectangle of the tree with its layer properties, subviews (back to front),
// layout (frames set directly or by constraints), touches and gesture recognisers.
// Views are always held by std::shared_ptr (use View::make or std::make_shared).
class View : public Responder {
public:
    View();
    explicit View(const Rect& frame);
    ~View() override;

    template <class T = View, class... Args> static std::shared_ptr<T> make(Args&&... args)
    {
        return std::make_shared<T>(std::forward<Args>(args)...);
    }

    // --- geometry -------------------------------------------------------------------
    // The frame in the superview's coordinates: the bounding box of bounds around centre
    // under the transform.
    Rect frame() const;
    void setFrame(const Rect& frame);
    const Rect& bounds() const { return m_bounds; }
    void setBounds(const Rect& bounds);
    Point center() const { return m_center; }
    void setCenter(Point center);
    const AffineTransform& transform() const { return m_transform; }
    void setTransform(const AffineTransform& transform);

    // Views without constraints follow the superview's size by their mask.
    unsigned autoresizingMask() const { return m_autoresizingMask; }
    void setAutoresizingMask(unsigned mask) { m_autoresizingMask = mask; }
    bool autoresizesSubviews() const { return m_autoresizesSubviews; }
    void setAutoresizesSubviews(bool value) { m_autoresizesSubviews = value; }

    // --- appearance -----------------------------------------------------------------
    double alpha() const { return m_alpha; }
    void setAlpha(double alpha);
    bool isHidden() const { return m_hidden; }
    virtual void setHidden(bool hidden);
    const Color& backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(const Color& color);
    bool clipsToBounds() const { return m_clipsToBounds; }
    void setClipsToBounds(bool clips);
    bool isOpaque() const { return m_opaque; }
    void setOpaque(bool opaque) { m_opaque = opaque; }
    ContentMode contentMode() const { return m_contentMode; }
    void setContentMode(ContentMode mode);
    const Color& tintColor() const { return m_tintColor; }
    void setTintColor(const Color& color);

    // --- layer ------------------------------------------------------------------------
    double cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(double radius);
    double borderWidth() const { return m_borderWidth; }
    void setBorderWidth(double width);
    const Color& borderColor() const { return m_borderColor; }
    void setBorderColor(const Color& color);
    const Color& shadowColor() const { return m_shadowColor; }
    void setShadowColor(const Color& color);
    double shadowOpacity() const { return m_shadowOpacity; }
    void setShadowOpacity(double opacity);
    Size shadowOffset() const { return m_shadowOffset; }
    void setShadowOffset(Size offset);
    double shadowRadius() const { return m_shadowRadius; }
    void setShadowRadius(double radius);
    // The layer's masksToBounds: the same flag as clipsToBounds.
    bool masksToBounds() const { return m_clipsToBounds; }
    void setMasksToBounds(bool masks) { setClipsToBounds(masks); }

    // Layer animations (rotation "transform.rotation.z" is the one the app uses). The
    // model transform is not touched; presentationRotation() gives the angle now.
    void addAnimation(const std::string& key, std::shared_ptr<LayerAnimation> animation);
    std::shared_ptr<LayerAnimation> animationForKey(const std::string& key) const;
    void removeAnimationForKey(const std::string& key);
    void removeAllAnimations();
    std::vector<std::string> animationKeys() const;
    // Layer time: speed 0 with a time offset pauses the layer's animations in place.
    double layerSpeed() const { return m_layerSpeed; }
    void setLayerSpeed(double speed);
    double layerTimeOffset() const { return m_layerTimeOffset; }
    void setLayerTimeOffset(double offset);
    double layerBeginTime() const { return m_layerBeginTime; }
    void setLayerBeginTime(double begin);
    // The layer's local time for a media time (the clock's monotonic seconds).
    double convertMediaTime(double mediaTime) const;
    static double currentMediaTime();
    // Pause and resume by speed and time offset, as the phone platform's recipe does.
    void pauseLayer();
    void resumeLayer();
    bool isLayerPaused() const { return m_layerSpeed == 0; }
    // Extra rotation of the layer's content drawn now by running animations (radians).
    double presentationRotation() const;

    // --- identity and interaction -----------------------------------------------------
    long tag() const { return m_tag; }
    void setTag(long tag) { m_tag = tag; }
    // The view itself or the first descendant (depth first) with the tag.
    std::shared_ptr<View> viewWithTag(long tag);
    bool isUserInteractionEnabled() const { return m_userInteractionEnabled; }
    void setUserInteractionEnabled(bool enabled) { m_userInteractionEnabled = enabled; }
    bool isExclusiveTouch() const { return m_exclusiveTouch; }
    void setExclusiveTouch(bool exclusive) { m_exclusiveTouch = exclusive; }
    bool isMultipleTouchEnabled() const { return m_multipleTouchEnabled; }
    void setMultipleTouchEnabled(bool enabled) { m_multipleTouchEnabled = enabled; }
    // A name for logs and tests.
    const std::string& debugName() const { return m_debugName; }
    void setDebugName(std::string name) { m_debugName = std::move(name); }

    // --- hierarchy --------------------------------------------------------------------
    std::shared_ptr<View> superview() const;
    View* superviewPtr() const { return m_superview; }
    const std::vector<std::shared_ptr<View>>& subviews() const { return m_subviews; }
    // The window at the root of the tree, or null when the tree is not in a window.
    Window* window() const;
    void addSubview(const std::shared_ptr<View>& view);
    void insertSubview(const std::shared_ptr<View>& view, size_t index);
    void insertSubviewAbove(const std::shared_ptr<View>& view, const std::shared_ptr<View>& sibling);
    void insertSubviewBelow(const std::shared_ptr<View>& view, const std::shared_ptr<View>& sibling);
    void bringSubviewToFront(const std::shared_ptr<View>& view);
    void sendSubviewToBack(const std::shared_ptr<View>& view);
    void exchangeSubviews(size_t index1, size_t index2);
    void removeFromSuperview();
    bool isDescendantOf(const View* view) const;

    // Called around changes of the tree, for subclasses.
    virtual void willMoveToSuperview(View* newSuperview);
    virtual void didMoveToSuperview();
    virtual void willMoveToWindow(Window* newWindow);
    virtual void didMoveToWindow();
    virtual void didAddSubview(View* subview);
    virtual void willRemoveSubview(View* subview);

    // --- coordinates ------------------------------------------------------------------
    // Between this view's bounds and another view's (null: the window's), through transforms.
    Point convertPointTo(Point p, const View* view) const;
    Point convertPointFrom(Point p, const View* view) const;
    Rect convertRectTo(const Rect& r, const View* view) const;
    Rect convertRectFrom(const Rect& r, const View* view) const;

    // --- hit testing ------------------------------------------------------------------
    // The deepest visible, interactive descendant (or this view) containing p, given in
    // this view's coordinates; null when none. Override to let touches pass.
    virtual std::shared_ptr<View> hitTest(Point p, const Event* event);
    virtual bool pointInside(Point p, const Event* event) const;

    // --- layout -----------------------------------------------------------------------
    // Lays out the subviews: by default applies nothing beyond the constraints, which the
    // layout pass solves before calling it. Override to place subviews by frame.
    virtual void layoutSubviews();
    void setNeedsLayout();
    bool needsLayout() const { return m_needsLayout; }
    // Runs the pending layout of this view's tree now (constraints first).
    void layoutIfNeeded();
    void setNeedsUpdateConstraints();
    bool needsUpdateConstraints() const { return m_needsUpdateConstraints; }
    void updateConstraintsIfNeeded();
    // Called by the layout pass after setNeedsUpdateConstraints; overriders call the base.
    virtual void updateConstraints();

    // The natural size of the content ({-1, -1}: none; one -1 component: none on that axis).
    virtual Size intrinsicContentSize() const;
    // The natural height for a given width (multi-line text); defaults to the intrinsic height.
    virtual double intrinsicHeightForWidth(double width) const;
    void invalidateIntrinsicContentSize();
    virtual Size sizeThatFits(const Size& size) const;
    void sizeToFit();

    // --- constraints ------------------------------------------------------------------
    // view->makeConstraints([&](ConstraintMaker& make) { make.left.equalTo(parent).offset(10); });
    void makeConstraints(const std::function<void(ConstraintMaker&)>& block);
    // Changes the constants of existing constraints (matched by attribute, relation and
    // target); constraints not found are added.
    void updateConstraints(const std::function<void(ConstraintMaker&)>& block);
    // Removes every constraint this view installed, then makes the new ones.
    void remakeConstraints(const std::function<void(ConstraintMaker&)>& block);
    void removeAllConstraints();
    const std::vector<std::shared_ptr<Constraint>>& installedConstraints() const { return m_constraints; }
    bool hasConstraints() const { return !m_constraints.empty(); }

    // Attribute handles for the right-hand side of constraints: make.top.equalTo(other->bottomAnchor()).
    ConstraintItem leftAnchor();
    ConstraintItem rightAnchor();
    ConstraintItem topAnchor();
    ConstraintItem bottomAnchor();
    ConstraintItem leadingAnchor();
    ConstraintItem trailingAnchor();
    ConstraintItem widthAnchor();
    ConstraintItem heightAnchor();
    ConstraintItem centerXAnchor();
    ConstraintItem centerYAnchor();

    // The solver's bookkeeping on this view, for the layout engine.
    LayoutSolverState& layoutSolverState(LayoutSolverKey) { return m_solver; }

    // --- drawing ----------------------------------------------------------------------
    // Called by the renderer with the context translated to the bounds' origin.
    virtual void draw(GraphicsContext& ctx, const Rect& rect);
    // Marks the window as changed so the host renders again.
    void setNeedsDisplay();

    // --- gestures ---------------------------------------------------------------------
    void addGestureRecognizer(const std::shared_ptr<GestureRecognizer>& recognizer);
    void removeGestureRecognizer(const GestureRecognizer* recognizer);
    const std::vector<std::shared_ptr<GestureRecognizer>>& gestureRecognizers() const { return m_gestureRecognizers; }
    // Asked before a recogniser on this view begins; false keeps it from beginning.
    virtual bool gestureRecognizerShouldBegin(GestureRecognizer& recognizer);
    // Asked of the views between a touched view and an ancestor whose recogniser is about
    // to begin: controls keep their own taps (a button inside a tappable view gets the tap).
    virtual bool preventsAncestorGestureRecognizer(const GestureRecognizer& recognizer) const;

    // --- responder --------------------------------------------------------------------
    // The controller whose root view this is, if any (set by view controllers).
    void setOwningResponder(std::weak_ptr<Responder> responder) { m_owningResponder = std::move(responder); }
    std::shared_ptr<Responder> owningResponder() const { return m_owningResponder.lock(); }
    Responder* nextResponder() const override;

    // --- animation --------------------------------------------------------------------
    // changes() runs at once (model values change now); completion(finished) runs on the
    // main run loop after delay + duration, with false when a later animation of the
    // same property of the same view cut it short.
    static void animate(double duration, double delay, unsigned options, const std::function<void()>& changes,
                        std::function<void(bool)> completion = {});
    static void animate(double duration, const std::function<void()>& changes,
                        std::function<void(bool)> completion = {});
    static void animateSpring(double duration, double delay, double damping, double initialVelocity, unsigned options,
                              const std::function<void()>& changes, std::function<void(bool)> completion = {});
    // Runs changes with animations off (no recording).
    static void performWithoutAnimation(const std::function<void()>& changes);
    static bool areAnimationsEnabled();
    static void setAnimationsEnabled(bool enabled);

protected:
    // Subclasses call this when their appearance changes.
    void boundsSizeDidChange();

private:
    friend class Window;
    friend class Constraint;

    void attachChild(const std::shared_ptr<View>& view, size_t index);
    void detachFromSuperview(bool notify);
    void notifyWindowChange(Window* oldWindow, Window* newWindow);
    void notifyDependents();
    void geometryWillChange(int property);
    void resizeSubviews(Size oldSize);
    void layoutPass();
    void installConstraint(const std::shared_ptr<Constraint>& constraint);
    void uninstallConstraint(Constraint* constraint);
    void constraintsDidChange();
    void markAncestorsForLayout();
    void dropConstraintsLeaving();

    View* m_superview = nullptr;
    std::vector<std::shared_ptr<View>> m_subviews;
    Rect m_bounds;
    Point m_center;
    AffineTransform m_transform;
    double m_alpha = 1;
    bool m_hidden = false;
    bool m_clipsToBounds = false;
    bool m_opaque = true;
    bool m_userInteractionEnabled = true;
    bool m_exclusiveTouch = false;
    bool m_multipleTouchEnabled = false;
    bool m_needsLayout = true;
    bool m_needsUpdateConstraints = false;
    bool m_laidOutOnce = false;
    Color m_backgroundColor = Color::clear();
    Color m_tintColor = Color::rgb(0x007aff);
    ContentMode m_contentMode = ContentMode::ScaleToFill;
    long m_tag = 0;
    unsigned m_autoresizingMask = AutoresizingNone;
    bool m_autoresizesSubviews = true;
    std::string m_debugName;

    double m_cornerRadius = 0;
    double m_borderWidth = 0;
    Color m_borderColor = Color::black();
    Color m_shadowColor = Color::black();
    double m_shadowOpacity = 0;
    Size m_shadowOffset{0, -3};
    double m_shadowRadius = 3;
    std::vector<std::pair<std::string, std::shared_ptr<LayerAnimation>>> m_animations;
    double m_layerSpeed = 1;
    double m_layerTimeOffset = 0;
    double m_layerBeginTime = 0;

    std::vector<std::shared_ptr<Constraint>> m_constraints;
    // Views whose constraints refer to this view (they lay out again when it moves).
    std::vector<std::weak_ptr<View>> m_dependents;
    LayoutSolverState m_solver;
    bool m_descendantNeedsLayout = false;

    std::vector<std::shared_ptr<GestureRecognizer>> m_gestureRecognizers;
    std::weak_ptr<Responder> m_owningResponder;
};

} // namespace ui
