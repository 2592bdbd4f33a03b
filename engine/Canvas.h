#pragma once
// What a drawing backend implements. Every coordinate handed to a canvas is a
// design point of the 800 x 480 window, origin bottom-left; the backend maps
// the design area onto its pixels.
#include <string>

#include "Types.h"

namespace engine {

class Texture2D;
class Label;

struct Vertex {
    Vec2 position;  // design points
    Vec2 uv;        // 0..1 across the texture, v = 0 at the texture's top
    Color4B color;
};

class Canvas {
public:
    virtual ~Canvas() = default;
    // A textured quad: the texture rectangle (pixels, top-left origin) is
    // mapped onto the corners bottom-left, bottom-right, top-right, top-left.
    virtual void drawQuad(Texture2D* texture, const Rect& texRect, const Vec2 corners[4], Color4B tint,
                          BlendMode blend) = 0;
    // Triangles (3 vertices each) from one texture; texture may be null for solid colour.
    virtual void drawTriangles(Texture2D* texture, const Vertex* vertices, int count, BlendMode blend) = 0;
    virtual void fillQuad(const Vec2 corners[4], Color4B color) = 0;
    // Text inside its local box (0, 0)-(size), mapped to the screen by `toScreen`.
    virtual void drawText(const Label& label, const AffineTransform& toScreen, Color4B color) = 0;
    // Axis-aligned screen rectangle that limits drawing until popClip.
    virtual void pushClip(const Rect& screenRect) = 0;
    virtual void popClip() = 0;
};

}  // namespace engine
