/*
 * Makes the faces that state rows lay over their content: a waiting face that starts hidden, and a
 * load-failed face in style 1 with its own tap removed. fill pins either face to all four edges.
 */
#include "app/playing/StateRowFaces.h"

#include "app/foundation/OVLoadDataFailView.h"
#include "app/foundation/OVWaitingView.h"
#include "platform/ui/Constraint.h"

namespace StateRowFaces {

void fill(ui::View& content, const std::shared_ptr<ui::View>& face)
{
    content.addSubview(face);
    face->makeConstraints([&](ui::ConstraintMaker& make) { make.edges.equalTo(content); });
}

std::shared_ptr<OVWaitingView> waiting()
{
    auto view = std::make_shared<OVWaitingView>();
    view->setHidden(true);
    return view;
}

std::shared_ptr<OVLoadDataFailView> loadFailed()
{
    auto view = std::make_shared<OVLoadDataFailView>();
    view->setFailStyle(1);
    view->removeFailViewTapGesture();
    return view;
}

} // namespace StateRowFaces
