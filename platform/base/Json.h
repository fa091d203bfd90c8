#pragma once

// The whole JSON library, for code that builds, walks or copies values.
#include <nlohmann/json.hpp>

#include "platform/base/Value.h"
