#pragma once

#include <memory>

namespace ui {
class View;
}

class OVLoadDataFailView;
class OVWaitingView;

// The faces the section state rows lay over their whole content view.
namespace StateRowFaces {

// Pins the face to the four edges of the row's content view.
void fill(ui::View& content, const std::shared_ptr<ui::View>& face);
std::shared_ptr<OVWaitingView> waiting();
// The load-failed look that leaves taps to the row.
std::shared_ptr<OVLoadDataFailView> loadFailed();

} // namespace StateRowFaces
