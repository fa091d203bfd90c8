// Audio programmes and topics.
#include "sandbox/Endpoints.h"

namespace sandbox {

void addAudioTopicEndpoints(Endpoints& e)
{
    (void)e;
}

} // namespace sandbox
