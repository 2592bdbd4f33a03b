#pragma once
// The engine's Canvas on an SDL_Renderer. Design points are mapped onto the
// renderer's output with exact fit (each axis its own factor, y flipped).
//
// Submission: SDL's software renderer blits upright rectangles far faster
// than it rasterises triangles (on this machine RenderGeometry costs 3-8 x a
// plain copy for the same sprite, RenderCopyEx about 2 x), so with it every
// quad that is a rectangle on screen goes out as a copy (RenderCopyExF when
// rotated or mirrored) and only shapes a copy cannot express (triangles,
// sheared quads) are gathered into one RenderGeometry call per run of equal
// texture and blend mode; opaque pictures at full opacity (backgrounds) are
// copied without blending. A GPU renderer gets everything as geometry runs.
#include <SDL.h>

#include <optional>
#include <vector>

#include "../../Canvas.h"

namespace engine::sdl {

class RendererResources;
struct TriangleQuad;

struct SubmissionStats {
    int copies = 0;         // SDL_RenderCopyF
    int rotatedCopies = 0;  // SDL_RenderCopyExF (rotated or mirrored)
    int geometryCalls = 0;  // SDL_RenderGeometry
    int geometryTriangles = 0;
    int fills = 0;   // SDL_RenderFillRectF
    int clears = 0;  // SDL_RenderClear (none when the first picture covers the target)
};

enum class SubmissionPolicy {
    PreferCopies,   // software renderer
    BatchGeometry,  // GPU renderer
};

// How a quad, given by its corners in output pixels (bottom-left,
// bottom-right, top-right, top-left of the texture), can go out as a copy.
struct CopyPlan {
    SDL_FRect dst{};
    double angle = 0;  // degrees, clockwise on screen
    SDL_RendererFlip flip = SDL_FLIP_NONE;
    bool needsEx() const { return angle != 0 || flip != SDL_FLIP_NONE; }
};
// Null when the quad is not a rectangle on screen (sheared or distorted).
std::optional<CopyPlan> planCopy(const SDL_FPoint corners[4]);
bool isDegenerate(const SDL_FPoint corners[4]);

// Where a label's rendered text goes: its texture, the part of it shown and
// the corners of that part in output pixels (as a quad's).
struct PlacedText {
    SDL_Texture* texture = nullptr;
    Size textureSize;
    SDL_Rect src{};
    SDL_FPoint corners[4]{};
};

class SdlCanvas : public Canvas {
public:
    SdlCanvas(RendererResources& resources, Size designSize);
    SdlCanvas(RendererResources& resources, Size designSize, SubmissionPolicy policy);
    ~SdlCanvas() override;
    SdlCanvas(const SdlCanvas&) = delete;
    SdlCanvas& operator=(const SdlCanvas&) = delete;

    void drawQuad(Texture2D* texture, const Rect& texRect, const Vec2 corners[4], Color4B tint,
                  BlendMode blend) override;
    void drawTriangles(Texture2D* texture, const Vertex* vertices, int count, BlendMode blend) override;
    void fillQuad(const Vec2 corners[4], Color4B color) override;
    void drawText(const Label& label, const AffineTransform& toScreen, Color4B color) override;
    void pushClip(const Rect& screenRect) override;
    void popClip() override;

    // The frame starts cleared to `color`: the clear is issued before the
    // first thing drawn, or not at all when that is an opaque picture
    // covering the whole target (a battle's background), which sets every
    // pixel anyway. An opaque fill of the whole target is taken as the clear.
    void clearFirst(Color4B color);
    // Submits the pending geometry run (and a clear nothing has drawn over
    // yet); SDL still queues until it presents.
    void flush();
    const SubmissionStats& stats() const { return stats_; }
    // Renders the label's text (cached) and places it; null when nothing shows.
    std::optional<PlacedText> placeText(const Label& label, const AffineTransform& toScreen, Color4B color) const;
    SDL_FPoint toPixels(Vec2 designPoint) const;

private:
    struct Run {
        SDL_Texture* texture = nullptr;
        BlendMode blend = BlendMode::Normal;
        std::vector<SDL_Vertex> vertices;
        std::vector<int> indices;
    };

    struct Picture {
        SDL_Texture* texture;
        Size size;    // pixels
        bool opaque;  // no pixel lets anything through
    };
    void submitQuad(const Picture& picture, const SDL_Rect& src, const SDL_FPoint px[4], Color4B tint, BlendMode blend);
    void drawQuadOfTriangles(const Picture& picture, const TriangleQuad& quad, BlendMode blend);
    void appendTriangle(SDL_Texture* texture, const Vertex* v, BlendMode blend);
    void copy(const Picture& picture, const SDL_Rect& src, const CopyPlan& plan, Color4B tint, BlendMode blend);
    void appendQuadGeometry(const Picture& picture, const SDL_Rect& src, const SDL_FPoint px[4], Color4B tint,
                            BlendMode blend);
    Run& runFor(SDL_Texture* texture, BlendMode blend);
    void applyClip();
    void submitRun();
    void clearNow();
    static void snapToPixels(PlacedText& placed);
    bool coversTarget(const Picture& picture, const CopyPlan& plan, Color4B tint, BlendMode blend) const;
    bool coversTarget(const CopyPlan& plan) const;
    bool drawingSuppressed() const { return clippedAway_; }

    RendererResources& resources_;
    SDL_Renderer* renderer_;
    SubmissionPolicy policy_;
    float designHeight_, scaleX_, scaleY_;
    int pixelWidth_ = 0, pixelHeight_ = 0;
    std::optional<Color4B> pendingClear_;
    Run run_;
    std::vector<SDL_Rect> clips_;
    bool clippedAway_ = false;
    SubmissionStats stats_;
};

SDL_BlendMode toSdlBlend(BlendMode blend);

// Draws the Director's running scene through an SdlCanvas onto black.
SubmissionStats drawRunningScene(RendererResources& resources);

}  // namespace engine::sdl
