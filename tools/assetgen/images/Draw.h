// Small RAII layer over cairo plus the drawing vocabulary shared by every
// picture: outlined shapes, gradients and outlined captions. Everything is
// drawn in pixel units with the origin at the top-left corner.
#pragma once

#include <cairo.h>

#include <memory>
#include <string>

namespace assetgen {

struct Color {
    double r = 0, g = 0, b = 0, a = 1;
};

Color hex(unsigned rgb, double alpha = 1.0);
Color fromBytes(int r, int g, int b, double alpha = 1.0);
Color mix(Color a, Color b, double t);
// Positive amounts lighten towards white, negative ones darken towards black.
Color shade(Color c, double amount);
Color withAlpha(Color c, double alpha);

// An ARGB32 cairo surface that owns its pixels.
class Image {
public:
    Image(int width, int height);
    int width() const { return width_; }
    int height() const { return height_; }
    cairo_surface_t* surface() const { return surface_.get(); }
    void writePng(const std::string& path) const;

private:
    struct SurfaceDeleter {
        void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
    };
    int width_;
    int height_;
    std::unique_ptr<cairo_surface_t, SurfaceDeleter> surface_;
};

// A drawing context on an Image; restores nothing on exit, it just frees.
class Pen {
public:
    explicit Pen(const Image& target);
    cairo_t* cr() const { return cr_.get(); }
    operator cairo_t*() const { return cr_.get(); }

private:
    struct ContextDeleter {
        void operator()(cairo_t* c) const { cairo_destroy(c); }
    };
    std::unique_ptr<cairo_t, ContextDeleter> cr_;
};

// Saves the cairo state for the lifetime of the object.
class Saved {
public:
    explicit Saved(cairo_t* cr) : cr_(cr) { cairo_save(cr_); }
    ~Saved() { cairo_restore(cr_); }
    Saved(const Saved&) = delete;
    Saved& operator=(const Saved&) = delete;

private:
    cairo_t* cr_;
};

void setColor(cairo_t* cr, Color c);
void roundRect(cairo_t* cr, double x, double y, double w, double h, double r);
void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry);
// Fills the current path with `fill`, then strokes it with `line`.
void fillStroke(cairo_t* cr, Color fill, Color line, double lineWidth);
// Fills the current path with a vertical (top to bottom) gradient, then strokes it.
void gradientStroke(cairo_t* cr, double y0, double y1, Color top, Color bottom, Color line, double lineWidth);
void verticalGradient(cairo_t* cr, double y0, double y1, Color top, Color bottom);
void radialGlow(cairo_t* cr, double cx, double cy, double radius, Color inner, Color outer);
// A thick line segment with round caps drawn as an outlined capsule.
void limb(cairo_t* cr, double x0, double y0, double x1, double y1, double width, Color fill, Color line,
          double lineWidth);

enum class Weight { Normal, Bold };
// Centred caption with an outline, the way every button label is written.
void caption(cairo_t* cr, const std::string& text, double cx, double cy, double size, Color fill, Color outline,
             double outlineWidth, Weight weight = Weight::Bold);
// Shrinks the font until the text fits `maxWidth`, then draws it like caption().
void fittedCaption(cairo_t* cr, const std::string& text, double cx, double cy, double size, double maxWidth, Color fill,
                   Color outline, double outlineWidth);
// Left-aligned text whose vertical centre is at cy.
void leftText(cairo_t* cr, const std::string& text, double x, double cy, double size, Color fill, Color outline,
              double outlineWidth, Weight weight = Weight::Bold);

// A star-shaped muzzle burst centred on (cx, cy).
void burst(cairo_t* cr, double cx, double cy, double rOuter, double rInner, int points, double rotation, Color fill,
           Color line, double lineWidth);

// Deterministic pseudo-random numbers, so every run draws the same pictures.
class Dice {
public:
    explicit Dice(unsigned seed) : state_(seed * 2654435761u + 12345u) {}
    unsigned next();
    double uniform();                    // [0, 1)
    double range(double lo, double hi);  // [lo, hi)
    int pick(int n);                     // 0 .. n-1

private:
    unsigned state_;
};

}  // namespace assetgen
