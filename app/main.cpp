#include "platform/base/AppHome.h"

#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--help")) {
            std::printf("usage: lanyu [--headless --shots DIR] [--profile WxH]\n");
            return 0;
        }
    }
    std::printf("lanyu: app home %s\n", base::AppHome::root().c_str());
    std::printf("lanyu: the window and screens are not built yet; nothing to show.\n");
    return 0;
}
