// Comments and the video XML record.
#include "sandbox/Endpoints.h"

namespace sandbox {

void addCommentEndpoints(Endpoints& e)
{
    (void)e;
}

} // namespace sandbox
