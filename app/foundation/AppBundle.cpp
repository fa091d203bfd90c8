#include "app/foundation/AppBundle.h"

namespace AppBundle {

std::string bundleIdentifier()
{
    return "cn.lanyu.video";
}

std::string shortVersion()
{
    return "7.3.0";
}

} // namespace AppBundle
