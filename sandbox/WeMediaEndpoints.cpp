// Self-media.
#include "sandbox/Endpoints.h"

namespace sandbox {

void addWeMediaEndpoints(Endpoints& e)
{
    (void)e;
}

} // namespace sandbox
