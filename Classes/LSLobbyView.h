#pragma once
#include "engine/Engine.h"

// The scene of the lobby (level select).
class LSLobbyView {
public:
    static engine::Scene* scene();
};
