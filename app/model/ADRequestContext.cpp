#include "app/model/ADRequestContext.h"

namespace {
std::shared_ptr<ADRequestContext> g_current;
} // namespace

ADRequestContext::~ADRequestContext() = default;

std::shared_ptr<ADRequestContext> ADRequestContext::current()
{
    return g_current;
}

void ADRequestContext::setCurrent(std::shared_ptr<ADRequestContext> context)
{
    g_current = std::move(context);
}
