/*
 * Registers the player pages with the screen router, one maker per kind, each building a new
 * controller on every call. It also installs the feed's route to the on-demand page. install has
 * to run before the router or the feed asks for any of these pages.
 */
#include "app/playing/PlayingInstall.h"

#include "app/home/OVHomeViewController.h"
#include "app/model/OVHomeInfo.h"
#include "app/player/OVPlayerView.h"
#include "app/player/PlayItemInfo.h"
#include "app/playing/OVFMPlayerViewController.h"
#include "app/playing/OVFullPlayerViewController.h"
#include "app/playing/OVTopicPlayerViewController.h"
#include "app/playing/OVVodPlayerViewController.h"
#include "app/shell/RouterScreens.h"
#include "app/shell/ViewControllerBase.h"

namespace PlayingInstall {

void install()
{
    RouterScreens::setMaker(RouterScreens::Kind::VodPlayer,
                            [] { return ui::ViewController::make<OVVodPlayerViewController>(); });
    RouterScreens::setMaker(RouterScreens::Kind::TopicPlayer,
                            [] { return ui::ViewController::make<OVTopicPlayerViewController>(); });
    RouterScreens::setMaker(RouterScreens::Kind::FullPlayer,
                            [] { return ui::ViewController::make<OVFullPlayerViewController>(); });
    RouterScreens::setMaker(RouterScreens::Kind::FMPlayer,
                            [] { return ui::ViewController::make<OVFMPlayerViewController>(); });
    OVHomeViewController::setPlayerScreenRouter([](ui::ViewController& from, const std::shared_ptr<base::Object>& item,
                                                   const std::shared_ptr<OVPlayerView>& player, bool isComment) {
        // An item that is not a home feed entry is ignored, and no page opens.
        if (!std::dynamic_pointer_cast<OVHomeInfo>(item))
            return;
        auto page = ui::ViewController::make<OVVodPlayerViewController>();
        page->setIsScrollComment(isComment);
        // The shared play record gets the item before either prepare call.
        PlayItemInfo::shareObject()->playVideo = item;
        // With a running list player, the page takes that player over; without one, it prepares
        // playback from the item.
        if (player)
            page->prepareVodPlayWithPlayerView(player);
        else
            page->prepareVodPlayInfo(item);
        // Pushed without animation.
        ViewControllerBase::pushViewController(from, page, false);
    });
}

} // namespace PlayingInstall
