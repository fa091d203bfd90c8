/*
 * Turns the paged container into a screen: loadView builds the container and makes this controller
 * both its data source and delegate. Pages that are view controllers become children when their
 * view enters the page area and leave when it is removed, while appearance calls follow only the
 * current page, and only while this screen is itself on screen.
 */
#include "platform/ui/PageContainerController.h"

namespace ui {

PageContainerController::PageContainerController() = default;
PageContainerController::~PageContainerController() = default;

void PageContainerController::loadView()
{
    // The container needs the root view made by the base first.
    ViewController::loadView();
    auto root = viewIfLoaded();
    m_container = std::make_shared<PageContainer>(root->bounds());
    m_container->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
    root->addSubview(m_container);
    auto self = std::dynamic_pointer_cast<PageContainerController>(shared_from_this());
    // Weak pointers, so the container does not keep its controller alive.
    m_container->setDataSource(std::weak_ptr<PageContainerDataSource>(self));
    m_container->setDelegate(std::weak_ptr<PageContainerDelegate>(self));
}

std::shared_ptr<PageContainer> PageContainerController::container()
{
    // Forces loadView, which creates m_container.
    view();
    return m_container;
}

std::shared_ptr<ViewController> PageContainerController::currentViewController()
{
    return std::dynamic_pointer_cast<ViewController>(container()->currentPage());
}

int PageContainerController::currentIndex()
{
    return container()->currentIndex();
}

std::shared_ptr<View> PageContainerController::viewForPage(PageContainer& c, base::Object& page)
{
    // A controller page shows its own view, loading it if needed.
    if (auto* vc = dynamic_cast<ViewController*>(&page))
        return vc->view();
    return PageContainerDataSource::viewForPage(c, page);
}

bool PageContainerController::onScreen() const
{
    auto s = appearanceState();
    return s == AppearanceState::Appeared || s == AppearanceState::Appearing;
}

void PageContainerController::pageViewAdded(PageContainer&, base::Object& page, int)
{
    auto vc = std::dynamic_pointer_cast<ViewController>(page.shared_from_this());
    if (!vc || vc->parentViewController() == this)
        return;
    // a child from here on; it moves in (and appears) when it becomes the current page
    addChildViewController(vc);
}

void PageContainerController::pageViewRemoved(PageContainer&, base::Object& page, int)
{
    auto vc = std::dynamic_pointer_cast<ViewController>(page.shared_from_this());
    if (!vc || vc->parentViewController() != this)
        return;
    // Removal order for a child: announce the move to no parent, then detach.
    vc->willMoveToParentViewController(nullptr);
    vc->removeFromParentViewController();
}

void PageContainerController::pageDidAppear(PageContainer&, base::Object& page, int)
{
    auto vc = std::dynamic_pointer_cast<ViewController>(page.shared_from_this());
    if (!vc)
        return;
    // Completes the child move started in pageViewAdded.
    if (vc->parentViewController() == this)
        vc->didMoveToParentViewController(this);
    if (!onScreen())
        return;
    vc->beginAppearanceTransition(true, false);
    // While this screen is still appearing the child's transition is only begun.
    if (appearanceState() == AppearanceState::Appeared)
        vc->endAppearanceTransition();
}

void PageContainerController::pageDidDisappear(PageContainer&, base::Object& page, int)
{
    auto vc = std::dynamic_pointer_cast<ViewController>(page.shared_from_this());
    // Skips pages already reported gone, so a page never gets two disappear calls.
    if (!vc || vc->appearanceState() == AppearanceState::Disappeared)
        return;
    vc->beginAppearanceTransition(false, false);
    vc->endAppearanceTransition();
}

std::vector<std::shared_ptr<ViewController>> PageContainerController::childrenForAppearance() const
{
    std::vector<std::shared_ptr<ViewController>> out;
    // Null before the view is loaded; then there are no children to pass appearance to.
    if (!m_container)
        return out;
    if (auto vc = std::dynamic_pointer_cast<ViewController>(m_container->currentPage()))
        out.push_back(vc);
    return out;
}

} // namespace ui
