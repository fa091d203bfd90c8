// Requests whose replies the client ignores or only tests for success: statistics
// lines, push registration, the recommendation-engine log (the ad reports are with
// the ads). They are accepted and kept in the request log.
#include "sandbox/Endpoints.h"
#include "platform/base/Json.h"

namespace sandbox {

namespace {

Reply sinkEndpointsEmptyObject(const Call&)
{
    return Reply::text("{}", "application/javascript");
}

} // namespace

void addSinkEndpoints(Endpoints& e)
{
    // The client reads the reply as JSON and only tests for success.
    e.add(Role::Push, "register",
          [](const Call&) { return Reply::text(R"({"code":"200","msg":"success"})", "application/json"); });
    e.add(Role::Stat, "appsta.js", sinkEndpointsEmptyObject);
    e.add(Role::Stat, "apperr.js", sinkEndpointsEmptyObject);
    e.add(Role::Stat2, "appsta.js", sinkEndpointsEmptyObject);
    e.add(Role::Api, "api/submitAction", sinkEndpointsEmptyObject);
}

} // namespace sandbox
