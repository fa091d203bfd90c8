// Live channels: live_channels.json is the reply as it stands ({"liveInfo": [...]}).
#include "sandbox/Endpoints.h"

namespace sandbox {

void addLiveEndpoints(Endpoints& e)
{
    e.add(Role::Api, "api/liveAddress", [](const Call& call) {
        return call.content.has("live_channels") ? Reply::json(call.content.get("live_channels")) : Reply::notFound();
    });
}

} // namespace sandbox
