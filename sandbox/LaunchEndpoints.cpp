// Launch and configuration: launch information, client update, web recommendations,
// tab-bar skin, function switches, ad configuration and news channels. Each reply
// is a content document as it stands.
#include "sandbox/Endpoints.h"
#include "platform/base/Json.h"

namespace sandbox {

namespace {

Handler document(const std::string& name, const std::string& contentType = "application/json; charset=utf-8")
{
    return [name, contentType](const Call& call) {
        if (!call.content.has(name))
            return Reply::notFound();
        return Reply::json(call.content.get(name), contentType);
    };
}

} // namespace

void addLaunchEndpoints(Endpoints& e)
{
    e.add(Role::Api, "api/launchApp", document("launch"));
    e.add(Role::Api, "api/updateClient", document("update"));
    e.add(Role::Api, "api/webRecommendInfo", document("web_recommend"));
    e.add(Role::Api, "api/tabbarUpdate", document("tabbar"));
    // The two configuration files are scripts on the publisher's static hosts.
    e.add(Role::Config, "appData/video/config_iPhone.js", document("config_iPhone", "application/javascript"));
    e.add(Role::AdConfig, "pdt/cfg/vm_iphone.js", document("ad_config", "application/javascript"));
    e.add(Role::NewsClient, "totalProfile", document("news_channels"));
}

} // namespace sandbox
