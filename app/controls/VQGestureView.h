#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/controls/VQProgressView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

// The seek bubble shown while a horizontal drag seeks: an arrow, "position/duration" with
// the position in red, and a progress bar. It takes no touches of its own.
class VQGestureView : public ui::View {
public:
    VQGestureView();

    // true: the backward arrow, false: the forward one.
    void setIsLeftImage(bool left);
    // The text with its first `length` characters (UTF-16 units) in red, and the progress.
    void setTimeValue(const std::string& text, size_t length, double progress);

    std::shared_ptr<ui::ImageView> bgImageView;
    std::shared_ptr<VQProgressView> progress;
    std::shared_ptr<ui::ImageView> iconView;
    std::shared_ptr<ui::Label> timeLabel;

    void touchesBegan(const ui::TouchSet& touches, const ui::Event& event) override;
    void touchesMoved(const ui::TouchSet& touches, const ui::Event& event) override;
    void touchesEnded(const ui::TouchSet& touches, const ui::Event& event) override;
    void touchesCancelled(const ui::TouchSet& touches, const ui::Event& event) override;
};

// The brightness panel: a title, a sun and a row of 16 cells that show the level.
class VQGestureBrightnessView : public ui::View {
public:
    static constexpr int kCells = 16;
    VQGestureBrightnessView();

    // One step up or down: the cells show the level before the step, then the screen's
    // brightness moves by 0.05 (to the end when within 0.1 of it).
    void addBrightness();
    void lessenBrightness();
    // Cells lit for a brightness: ⌈1.6 × n⌉ with n the tenths, cut.
    static int litCells(double brightness);

    std::shared_ptr<ui::Label> brightnessLabel;
    std::shared_ptr<ui::View> brightnessBlackView;
    std::shared_ptr<ui::ImageView> iconImageView;
    std::vector<std::shared_ptr<ui::Label>> brightnessQueue;

private:
    void showCells(int count);
};
