#pragma once

#include "platform/media/AudioOutput.h"
#include "platform/media/PlayerBackend.h"

namespace testsupport {

// Players made from here on decode with the real backend, and their sound goes nowhere.
inline void useRealMediaSilently()
{
    media::PlayerBackend::setCurrent(nullptr);
    media::AudioOutput::shared().setMode(media::AudioOutput::Mode::Silent);
}

} // namespace testsupport
