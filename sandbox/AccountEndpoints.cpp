// User centre.
#include "sandbox/Endpoints.h"

namespace sandbox {

void addAccountEndpoints(Endpoints& e)
{
    (void)e;
}

} // namespace sandbox
