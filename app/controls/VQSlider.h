#pragma once

#include "platform/ui/Slider.h"

// The player's progress slider: its own thumb and two stretchable track pictures.
class VQSlider : public ui::Slider {
public:
    VQSlider();
    ~VQSlider() override;
};
