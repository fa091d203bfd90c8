#pragma once

#include <memory>
#include <string>

namespace ui {
class View;
}

// The live views with the channels and recommendations the servers give, for a look by
// eye (the app shows them with --gallery live): the channel strip over the recommendation
// list, the list's placeholder in each state, and the programme bill panel over the first
// channel's days. Needs the object store open and the layout table (see prepare()).
namespace LiveGallery {

// A state holder with the layout table, and the object store; false (and the reason) when
// the store cannot be opened.
bool prepare(std::string* error = nullptr);
// The pages one under the other in a scrolling view; the lists fill in, and the panel
// opens, as the replies come.
std::shared_ptr<ui::View> makeRoot();

} // namespace LiveGallery
