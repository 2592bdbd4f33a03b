#pragma once
#include "engine/Engine.h"

// The scene of the opening (title) screen.
class LSOpeningView {
public:
    static engine::Scene* scene();
};
