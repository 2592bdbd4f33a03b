#pragma once
// The engine's Canvas on OpenGL ES 2.0. The renderer owns no window and no
// context: it draws into whatever context and framebuffer are current (the
// host's GL view on a phone, SDL's GL ES context in the desktop window, an
// EGL context with a framebuffer object in tests).
//
// A frame is recorded first and submitted once: every vertex of the frame
// goes into one array, streamed into one buffer with a single upload, and
// each run of triangles sharing texture, blend mode and clip becomes one
// draw call. Textures are uploaded once (RGBA, their own size, clamp to edge,
// linear, no mipmaps); text comes from the platform's TextRasteriser, one
// texture per text, font, size and wrap, tinted by the label's colour.
//
// After the context is lost (a phone in the background), contextLost()
// forgets every GL name without touching GL, and restoreContext(), with the
// new context current, builds the shaders and buffer again. The pictures the
// scene showed lately come back from decoded pixels the renderer keeps for
// this, within a memory budget (released on the platform's memory warning;
// those of an old scene go when a new one shows); any other the scene shows
// is decoded on the texture cache's workers for the first frame, and the
// rest follows over the frames after it. The game never notices.
#include <GLES2/gl2.h>

#include <chrono>
#include <cstdint>
#include <list>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "../../Backend.h"
#include "../../Texture.h"

namespace engine::gles2 {

struct FrameStats {
    int drawCalls = 0;
    int bufferUploads = 0;   // glBufferData of vertex data
    int textureBinds = 0;    // glBindTexture while submitting
    int textureUploads = 0;  // pictures and text made into textures during the frame
    int triangles = 0;
    // Time spent submitting, nearly all of it inside GL calls (the driver's share).
    std::chrono::nanoseconds glTime{0};
};

struct GlesTextureSlot;

class GlesRenderer : public TextureUploader {
public:
    // Builds the shaders and the buffer in the current context; isValid()
    // says whether that worked (the reason is logged once). Destroy it while
    // that context is still current, or after contextLost().
    explicit GlesRenderer(std::shared_ptr<TextRasteriser> text);
    ~GlesRenderer() override;
    GlesRenderer(const GlesRenderer&) = delete;
    GlesRenderer& operator=(const GlesRenderer&) = delete;

    bool isValid() const { return program_ != 0; }

    // Uploads a picture ahead of drawing (a preloader's last step, on the GL
    // thread); false when its pixels cannot be read. Its decoded pixels are
    // released once uploaded.
    bool prepare(Texture2D& texture);
    // The texture cache's preloader hands each decoded picture here.
    void uploadAhead(Texture2D& texture) override { prepare(texture); }
    bool uploadRows(Texture2D& texture, std::size_t bytes) override;
    bool holds(const Texture2D& texture) const override;

    // The most bytes of decoded pixels kept to rebuild a lost context from
    // (0 keeps none). Enough for what a battle shows: a background, its
    // cover, the enemies', weapons', HUD's and helicopter's atlases.
    static constexpr std::size_t kDefaultKeptBudget = std::size_t{20} << 20;
    void setKeptBudget(std::size_t bytes);
    std::size_t keptBytes() const { return keptBytes_; }
    // Whether the texture's decoded pixels are kept (not still decoding).
    bool keeps(const Texture2D& texture) const;
    // The platform is short of memory: the kept pixels go, and none are kept
    // again until another scene shows.
    void releaseKeptPixels();

    // Clears the current framebuffer to black and draws the Director's
    // running scene over `pixelWidth` x `pixelHeight` pixels.
    FrameStats drawRunningScene(int pixelWidth, int pixelHeight);

    // The context is gone with everything in it: forget every GL name.
    void contextLost();
    // With a fresh context current: shaders and buffer again, the running
    // scene's pictures decoding for the next frame and the other textures
    // still in use handed to the cache to upload over the frames after it
    // (when this renderer is its uploader). False when the shaders cannot
    // be built.
    bool restoreContext();

    std::size_t textureCount() const { return slots_.size(); }
    std::size_t textCacheSize() const { return text_.size(); }

    // ---- used by GlesCanvas while a frame is recorded ----
    struct Picture {
        GLuint name = 0;  // 0: nothing to draw
        int width = 0, height = 0;
    };
    Picture pictureFor(Texture2D& texture);
    // What a label asks for, looked at where it lies: every label is looked
    // up every frame, and the cache copies the strings only for a new text.
    struct TextKey {
        std::string_view text, fontName;
        int pixelSize = 0, wrapWidth = 0;
        TextAlignment alignment = TextAlignment::Center;
        bool operator==(const TextKey&) const = default;
    };
    Picture pictureForText(const TextKey& key);
    Picture whitePicture() const { return {white_, 1, 1}; }
    void forget(GlesTextureSlot* slot);

private:
    friend class GlesCanvas;
    static TextKey keyOf(const TextKey& key) { return key; }
    static TextKey keyOf(const TextRequest& r) { return {r.text, r.fontName, r.pixelSize, r.wrapWidth, r.alignment}; }
    struct TextRequestHash {
        using is_transparent = void;
        std::size_t operator()(const TextKey& key) const;
        std::size_t operator()(const TextRequest& r) const { return (*this)(keyOf(r)); }
    };
    struct TextRequestEqual {
        using is_transparent = void;
        template <class A, class B>
        bool operator()(const A& a, const B& b) const {
            return keyOf(a) == keyOf(b);
        }
    };
    struct TextEntry {
        TextRequest request;
        Picture picture;
    };
    static constexpr std::size_t kTextCapacity = 96;

    bool buildObjects();
    void dropTextCache(bool deleteNames);
    GlesTextureSlot* slotFor(Texture2D& texture);
    void complete(GlesTextureSlot& slot);
    bool startUpload(GlesTextureSlot& slot, bool whole);
    void addRows(GlesTextureSlot& slot, int rows);
    void finishUpload(GlesTextureSlot& slot);
    void keepShownPictures();
    void takeFinishedKeepingDecodes();
    void forgetOldScenesPictures();
    void keepRecentlyDrawn();
    void dropKept(GlesTextureSlot& slot);
    void giveKeptPixelsBack();

    std::shared_ptr<TextRasteriser> rasteriser_;
    GLuint program_ = 0, buffer_ = 0, white_ = 0;
    GLint scaleUniform_ = -1, textureUniform_ = -1;
    GLint maxTextureSize_ = 2048;
    GLint positionAttrib_ = -1, uvAttrib_ = -1, colorAttrib_ = -1;
    std::vector<GlesTextureSlot*> slots_;
    std::list<TextEntry> text_;  // most recently used first
    std::unordered_map<TextRequest, std::list<TextEntry>::iterator, TextRequestHash, TextRequestEqual> textIndex_;
    int uploadsThisFrame_ = 0;
    // The last frame's recording sizes: the next frame reserves them at once
    // instead of growing to them again, an allocation and a copy a step (in
    // the browser build a large copy is a call out to the page's script).
    std::size_t lastVertices_ = 0, lastRuns_ = 0;
    bool reportedBuildFailure_ = false;
    std::uint64_t frame_ = 0;  // frames recorded, for when each picture was last drawn
    std::size_t keptBudget_ = kDefaultKeptBudget;
    std::size_t keptBytes_ = 0;        // kept, or decoding on a worker to be kept
    const void* keptScene_ = nullptr;  // the scene the kept pixels are for (compared, never used)
    bool keepingPaused_ = false;       // after a memory warning, until another scene shows
};

// One frame's recording. Submit() (or the destructor) sends it to GL.
class GlesCanvas : public Canvas {
public:
    GlesCanvas(GlesRenderer& renderer, Size designSize, int pixelWidth, int pixelHeight);
    ~GlesCanvas() override;
    GlesCanvas(const GlesCanvas&) = delete;
    GlesCanvas& operator=(const GlesCanvas&) = delete;

    void drawQuad(Texture2D* texture, const Rect& texRect, const Vec2 corners[4], Color4B tint,
                  BlendMode blend) override;
    void drawTriangles(Texture2D* texture, const Vertex* vertices, int count, BlendMode blend) override;
    void fillQuad(const Vec2 corners[4], Color4B color) override;
    void drawText(const Label& label, const AffineTransform& toScreen, Color4B color) override;
    void pushClip(const Rect& screenRect) override;
    void popClip() override;

    // Clears to black and draws everything recorded; returns the frame's figures.
    FrameStats submit();

private:
    struct GlVertex {
        float x, y, u, v;
        std::uint8_t r, g, b, a;
    };
    struct Scissor {
        GLint x = 0, y = 0;
        GLsizei width = 0, height = 0;
    };
    struct Run {
        GLuint texture;
        BlendMode blend;
        int scissor;  // index into scissors_, -1: none
        int first, count;
    };
    void appendQuad(const GlesRenderer::Picture& picture, const Rect& texRect, const Vec2 corners[4], Color4B tint,
                    BlendMode blend);
    Run& runFor(GLuint texture, BlendMode blend);
    void snapToPixels(Vec2 corners[4]) const;
    bool clippedAway() const {
        return !clipStack_.empty() && (clipStack_.back().width <= 0 || clipStack_.back().height <= 0);
    }
    void useTopClip();
    void applyBlend(BlendMode blend);
    void sendToGl();

    GlesRenderer& renderer_;
    Size design_;
    int pixelWidth_, pixelHeight_;
    float scaleX_, scaleY_;  // pixels per design point
    std::vector<GlVertex> vertices_;
    std::vector<Run> runs_;
    std::vector<Scissor> scissors_;
    std::vector<Scissor> clipStack_;  // intersected, innermost last
    int currentScissor_ = -1;
    bool submitted_ = false;
    FrameStats stats_;
};

}  // namespace engine::gles2
