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

// What the pages need when the app shows them before its start-up is built: a state holder
// with the layout table, and the object store. Keeps what is already there; false (and
// the reason) when the store cannot be opened.
bool prepare(std::string* error = nullptr);
// Writes every page as "playing-<page>.png" into the folder; the files written.
std::vector<std::string> writePages(const std::string& folder);
// Every page, laid out at the current screen's size.
std::vector<Page> pages();
// The pages one under the other in a scrolling view.
std::shared_ptr<ui::View> makeRoot();

} // namespace PlayingGallery
