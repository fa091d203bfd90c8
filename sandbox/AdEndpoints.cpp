// Ads.
#include "sandbox/Endpoints.h"

namespace sandbox {

void addAdEndpoints(Endpoints& e)
{
    (void)e;
}

} // namespace sandbox
