#pragma once
// Scenes and the shrink-and-grow transition live with the layers.
#include "Layer.h"
