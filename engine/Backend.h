#pragma once
// Everything a platform backend provides to the engine, in one place. The
// engine's core calls these hooks and never includes a backend; a backend
// (headless, SDL2, GLES 2.0, Android) fills in the ones it has:
//
//   drawing   Canvas                    one per frame, handed to Director::drawScene
//   textures  Texture2D's backend slot  the backend's own copy of a picture
//             TextureUploader           uploads a decoded picture ahead of its first use
//   text      TextMeasurer              label sizes (Label::setMeasurer)
//             TextRasteriser            label pictures, for backends that draw text as textures
//   sound     AudioBackend              music and effects (AudioEngine::setBackend)
//
// Every hook is called on the engine's main thread, one call at a time; none
// may throw. A hook that cannot do its work (no device, unreadable file)
// does nothing, logs once and lets the game go on.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Types.h"

namespace engine {

class Texture2D;
class Label;

// ---- Drawing -------------------------------------------------------------------
//
// Every coordinate handed to a canvas is a design point of the 800 x 480
// window, origin bottom-left; the backend maps the design area onto its
// pixels (exact fit: each axis its own factor). Calls arrive in painter's
// order: a later call draws over an earlier one. Colours are straight (not
// premultiplied) RGBA; a texture's pixels are multiplied by the tint.
// Normal blending is  dst = src * srcAlpha + dst * (1 - srcAlpha),
// additive blending   dst = src * srcAlpha + dst (destination alpha kept).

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
    // A texture whose pixels cannot be read draws nothing.
    virtual void drawQuad(Texture2D* texture, const Rect& texRect, const Vec2 corners[4], Color4B tint,
                          BlendMode blend) = 0;
    // Triangles (3 vertices each; a trailing remainder is ignored) from one
    // texture; texture may be null for solid colour.
    virtual void drawTriangles(Texture2D* texture, const Vertex* vertices, int count, BlendMode blend) = 0;
    // A solid quad, blended normally.
    virtual void fillQuad(const Vec2 corners[4], Color4B color) = 0;
    // The label's text inside its local box (0, 0)-(content size), mapped to
    // the screen by `toScreen`, in `color`. A label may be drawn several times
    // in one frame (a shadow, then the text).
    virtual void drawText(const Label& label, const AffineTransform& toScreen, Color4B color) = 0;
    // Axis-aligned screen rectangle (design points) that limits drawing until
    // the matching popClip; nested clips intersect, an empty one draws nothing.
    virtual void pushClip(const Rect& screenRect) = 0;
    virtual void popClip() = 0;
};

// ---- Textures --------------------------------------------------------------------
//
// Texture2D (Texture.h) carries one slot for the drawing backend's own object:
//   void* Texture2D::backendHandle            the backend's object, null until it uploads
//   void (*Texture2D::backendRelease)(void*)  called with the handle when the Texture2D dies
// A backend finding another backend's release function in the slot leaves
// the slot alone. Texture2D::pixels() gives RGBA8, row 0 at the top (decoded
// on demand); once uploaded, a backend may call releasePixels() and later
// pixels() decodes the file again (after a lost GPU context, say).
//
// The texture cache decodes a scene's pictures on worker threads, then hands
// each one to the installed uploader on the main thread before the scene's
// first frame (TextureCache::setUploader; none, as headless, turns preloading
// off). The uploader makes the texture ready to draw from its decoded pixels
// (an SDL texture, a GL texture) and may release the pixels after.
class TextureUploader {
public:
    virtual ~TextureUploader() = default;
    virtual void uploadAhead(Texture2D& texture) = 0;
    // Uploads the texture's next rows, about `bytes` of its decoded pixels,
    // so that a large picture can spread over several frames; true once the
    // whole picture is in. Until then it is not held and cannot be drawn:
    // drawing it (or uploadAhead) first finishes it. One in bands keeps its
    // decoded pixels until its last band.
    virtual bool uploadRows(Texture2D& texture, std::size_t bytes) {
        static_cast<void>(bytes);
        uploadAhead(texture);
        return true;
    }
    // Whether the texture is ready to draw already (then it needs no decode).
    virtual bool holds(const Texture2D& texture) const = 0;
};

// ---- Text ------------------------------------------------------------------------

enum class TextAlignment { Left, Center, Right };

// The size in design points of unboxed text ('\n' breaks lines) in a font
// (the game's names: "Verdana", "Arial") at a size in points. Installed with
// Label::setMeasurer; without one the engine estimates from the font size.
using TextMeasurer = std::function<Size(const std::string& text, const std::string& font, float size)>;

struct TextRequest {
    std::string text;                                 // UTF-8, '\n' breaks lines
    std::string fontName;                             // the game's font name
    int pixelSize = 0;                                // the font's size in output pixels
    int wrapWidth = 0;                                // output pixels; 0 breaks at '\n' only
    TextAlignment alignment = TextAlignment::Center;  // of the lines within the picture
    bool operator==(const TextRequest&) const = default;
};

// A picture of text: RGBA8, row 0 at the top, white glyphs whose alpha is
// their coverage (straight alpha), so that a tint gives any colour.
struct TextImage {
    int width = 0, height = 0;  // pixels
    std::vector<std::uint8_t> rgba;
    bool empty() const { return width <= 0 || height <= 0 || rgba.empty(); }
};

// Draws text with the platform's fonts (desktop: SDL_ttf; phone: the host's
// text renderer), for backends that show text as textures. One picture's
// size and line layout must match what the same platform's TextMeasurer
// reports, so labels sit where the game measured them.
class TextRasteriser {
public:
    virtual ~TextRasteriser() = default;
    // An empty image when nothing can be drawn (empty text, no font).
    virtual TextImage rasterise(const TextRequest& request) = 0;
};

// ---- Sound -----------------------------------------------------------------------
//
// `path` is a full file path the engine has already found; an unplayable
// file is logged once by the backend and then ignored. Effect ids are the
// AudioEngine's (from 1), unique for the process.

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // Loads the music ahead of its first play.
    virtual void preloadMusic(const std::string& path) = 0;
    // Replaces whatever music plays, from its start.
    virtual void playMusic(const std::string& path, bool loop) = 0;
    virtual void stopMusic() = 0;
    // Pause keeps the position; resume continues from it (nothing if stopped).
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    // Effects mix over each other and over the music; a looping one plays
    // until stopped. Too many at once may drop the oldest.
    virtual void playEffect(unsigned id, const std::string& path, bool loop) = 0;
    // An id that has ended or never played is ignored.
    virtual void stopEffect(unsigned id) = 0;
    virtual void stopAllEffects() = 0;
    // Stops everything and frees the device; later calls do nothing.
    virtual void shutdown() = 0;
};

}  // namespace engine
