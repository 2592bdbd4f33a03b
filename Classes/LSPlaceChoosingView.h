#pragma once
#include "engine/Engine.h"

// The scene of the place-choosing screen.
class LSPlaceChoosingView {
public:
    static engine::Scene* scene();
};
