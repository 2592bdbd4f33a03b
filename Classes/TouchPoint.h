#pragma once
#include <map>

#include "engine/Ref.h"

// The last known location of one finger.
class TouchPoint : public engine::Ref {
public:
    TouchPoint(float x_, float y_) : x(x_), y(y_) {}
    float getX() const { return x; }
    float getY() const { return y; }
    void setX(float v) { x = v; }
    void setY(float v) { y = v; }

private:
    float x, y;
};

// Fingers being tracked, by the engine's touch id.
using TouchPointMap = std::map<int, engine::RefPtr<TouchPoint>>;
