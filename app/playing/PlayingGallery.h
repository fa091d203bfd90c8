#pragma once

#include <memory>
#include <string>
#include <vector>

namespace ui {
class View;
}

// The detail page's views with sample content, one screen-sized page per group, for a
// look by eye: the app shows them with --gallery playing, the tests write them as PNGs.
// Needs the object store open (the sample videos and ads are unsaved rows).
namespace PlayingGallery {

struct Page {
    std::string name;
    std::shared_ptr<ui::View> view;
};

// Every page, laid out at the current screen's size.
std::vector<Page> pages();
// The pages one under the other in a scrolling view.
std::shared_ptr<ui::View> makeRoot();

} // namespace PlayingGallery
