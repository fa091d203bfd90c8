/*
 * Holds the installed request client in one process-wide shared pointer; setCurrent replaces it
 * and current hands it out.
 */
#include "app/model/ADRequestContext.h"

namespace {
std::shared_ptr<ADRequestContext> g_adRequestContextCurrent;
} // namespace

ADRequestContext::~ADRequestContext() = default;

std::shared_ptr<ADRequestContext> ADRequestContext::current()
{
    return g_adRequestContextCurrent;
}

void ADRequestContext::setCurrent(std::shared_ptr<ADRequestContext> context)
{
    g_adRequestContextCurrent = std::move(context);
}
