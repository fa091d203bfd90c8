#include "app/player/VRLibrary.h"

VRLibrary::VRLibrary(const VRConfig& config)
    : m_config(config)
    , m_display(config.displayMode)
    , m_interactive(config.interactive)
{
}

void VRLibrary::switchDisplayMode(VRDisplayMode mode)
{
    m_display = mode;
    ++m_displaySwitches;
}

void VRLibrary::switchInteractiveMode(VRInteractiveMode mode)
{
    m_interactive = mode;
    ++m_interactiveSwitches;
}
