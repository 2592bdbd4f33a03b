#include "GlesRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <functional>
#include <future>
#include <string>

#include "../../Director.h"
#include "../../Label.h"
#include "../../Services.h"
#include "../../Texture.h"

namespace engine::gles2 {

// Lives in Texture2D::backendHandle: the texture's GL name in one renderer,
// and the decoded pixels kept to make it again after a lost context.
struct GlesTextureSlot {
    GlesRenderer* owner = nullptr;
    Texture2D* texture = nullptr;
    GlesRenderer::Picture picture;
    int rowsIn = 0;       // of picture.height; drawn only once every row is in
    bool failed = false;  // pixels unreadable: not tried again until the context is rebuilt
    std::uint64_t lastDrawn = 0;
    Texture2D::Pixels kept;
    std::future<Texture2D::Decoded> keeping;  // a decode on a worker, to be kept
    bool keepAfterUpload = false;             // the texture uploads from pixels that were kept
    std::size_t keptBytes = 0;                // counted in the budget: kept, decoding or given back
    bool complete() const { return failed || (picture.name != 0 && rowsIn >= picture.height); }
};

namespace {

// u_scale is 2 divided by the design size, so design points map to GL's -1..1 range: at a design
// width of 480, x = 240 gives 240 * 2 / 480 - 1 = 0.
constexpr const char* kVertexShader = R"(#version 100
attribute vec2 a_position;
attribute vec2 a_uv;
attribute vec4 a_color;
uniform vec2 u_scale;
varying vec2 v_uv;
varying vec4 v_color;
void main() {
    gl_Position = vec4(a_position * u_scale - 1.0, 0.0, 1.0);
    v_uv = a_uv;
    v_color = a_color;
}
)";

// Atlases are up to 2048 pixels wide: texture coordinates want highp where
// the fragment stage has it.
constexpr const char* kFragmentShader = R"(#version 100
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
uniform sampler2D u_texture;
varying vec2 v_uv;
varying vec4 v_color;
void main() {
    gl_FragColor = texture2D(u_texture, v_uv) * v_color;
}
)";

// Adds the time between construction and the end of its scope to the total. It measures the
// processor's time in the GL calls, not the GPU's work.
class GlTimer {
public:
    explicit GlTimer(std::chrono::nanoseconds& total) : total_(total), start_(std::chrono::steady_clock::now()) {}
    ~GlTimer() { total_ += std::chrono::steady_clock::now() - start_; }
    GlTimer(const GlTimer&) = delete;
    GlTimer& operator=(const GlTimer&) = delete;

private:
    std::chrono::nanoseconds& total_;
    std::chrono::steady_clock::time_point start_;
};

std::string shaderLog(GLuint shader) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // The reported length includes the terminating zero and may be 0 when there is no log, so at
    // least one byte is allocated.
    std::string text(static_cast<std::size_t>(std::max(length, 1)), '\0');
    glGetShaderInfoLog(shader, length, nullptr, text.data());
    return text;
}

// Returns 0 on failure with the driver's message in error; on success the caller owns the shader.
GLuint compile(GLenum kind, const char* source, std::string& error) {
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) return shader;
    error = shaderLog(shader);
    glDeleteShader(shader);
    return 0;
}

GLuint link(std::string& error) {
    const GLuint vertex = compile(GL_VERTEX_SHADER, kVertexShader, error);
    // Skipped when the vertex shader failed, so that error keeps the first message.
    const GLuint fragment = vertex ? compile(GL_FRAGMENT_SHADER, kFragmentShader, error) : 0;
    if (!fragment) {
        if (vertex) glDeleteShader(vertex);
        return 0;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    glDeleteShader(vertex);  // kept alive by the program
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok == GL_TRUE) return program;
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    error.assign(static_cast<std::size_t>(std::max(length, 1)), '\0');
    glGetProgramInfoLog(program, length, nullptr, error.data());
    glDeleteProgram(program);
    return 0;
}

// Leaves the new texture bound, so code that tracks the binding cannot assume the earlier one is
// still there.
GLuint makeTexture(int width, int height, const void* rgba) {
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // ES 2.0 samples a texture whose sides are not powers of two only with clamped edges and no
    // mipmap filter; otherwise it reads as black.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return name;
}

void releaseSlot(void* handle) {
    std::unique_ptr<GlesTextureSlot> slot(static_cast<GlesTextureSlot*>(handle));
    // Taken off the renderer's list before the slot is freed at the end of this function; slots_
    // would otherwise keep a dangling pointer.
    if (slot->owner) slot->owner->forget(slot.get());
    // The renderer outlives no context of its own; a texture dying while
    // the renderer lives is deleted in the renderer's (current) context.
    if (slot->picture.name != 0) glDeleteTextures(1, &slot->picture.name);
}

float length(Vec2 v) { return std::hypot(v.x, v.y); }

}  // namespace

// ---- GlesRenderer ----------------------------------------------------------------

GlesRenderer::GlesRenderer(std::shared_ptr<TextRasteriser> text) : rasteriser_(std::move(text)) { buildObjects(); }

GlesRenderer::~GlesRenderer() {
    // Only clears the uploader if it is still this renderer; another one may have taken its place.
    // The director may already be gone, hence the null test.
    if (Director* director = Director::existing(); director && director->getTextureCache().getUploader() == this)
        director->getTextureCache().setUploader(nullptr);
    for (GlesTextureSlot* slot : slots_) {
        const std::unique_ptr<GlesTextureSlot> owned(slot);  // the texture no longer frees it
        if (slot->picture.name != 0) glDeleteTextures(1, &slot->picture.name);
        // Both fields are cleared because the slot is freed here; the texture would otherwise hand
        // a dead pointer to releaseSlot().
        slot->texture->backendHandle = nullptr;
        slot->texture->backendRelease = nullptr;
    }
    dropTextCache(true);
    if (program_) glDeleteProgram(program_);
    if (buffer_) glDeleteBuffers(1, &buffer_);
    if (white_) glDeleteTextures(1, &white_);
}

// Needs a current context. Used by the constructor and again after a context loss, so a build
// failure is logged once per renderer and not at each attempt.
bool GlesRenderer::buildObjects() {
    std::string error;
    program_ = link(error);
    if (!program_) {
        if (!reportedBuildFailure_) log("GLES 2.0 renderer: cannot build its shaders: %s", error.c_str());
        reportedBuildFailure_ = true;
        return false;
    }
    positionAttrib_ = glGetAttribLocation(program_, "a_position");
    uvAttrib_ = glGetAttribLocation(program_, "a_uv");
    colorAttrib_ = glGetAttribLocation(program_, "a_color");
    scaleUniform_ = glGetUniformLocation(program_, "u_scale");
    textureUniform_ = glGetUniformLocation(program_, "u_texture");
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTextureSize_);
    glGenBuffers(1, &buffer_);
    // One white pixel lets untextured shapes use the same shader: white times the vertex colour is
    // the vertex colour.
    const std::uint8_t opaqueWhite[4] = {255, 255, 255, 255};
    white_ = makeTexture(1, 1, opaqueWhite);
    return true;
}

GlesTextureSlot* GlesRenderer::slotFor(Texture2D& texture) {
    if (!texture.backendHandle) {
        auto slot = std::make_unique<GlesTextureSlot>();
        slot->owner = this;
        slot->texture = &texture;
        texture.backendHandle = slot.get();
        texture.backendRelease = &releaseSlot;
        slots_.push_back(slot.release());
    }
    // Another backend's object in the slot is left alone.
    if (texture.backendRelease != &releaseSlot) return nullptr;
    auto* slot = static_cast<GlesTextureSlot*>(texture.backendHandle);
    return slot->owner == this ? slot : nullptr;
}

bool GlesRenderer::prepare(Texture2D& texture) {
    GlesTextureSlot* slot = slotFor(texture);
    if (!slot) return false;
    complete(*slot);
    return slot->picture.name != 0;
}

bool GlesRenderer::uploadRows(Texture2D& texture, std::size_t bytes) {
    GlesTextureSlot* slot = slotFor(texture);
    if (!slot) return true;
    if (slot->picture.name == 0 && !slot->failed && !startUpload(*slot, false)) return true;
    if (!slot->complete()) {
        const std::size_t rowBytes = static_cast<std::size_t>(slot->picture.width) * 4;
        addRows(*slot, static_cast<int>(std::max<std::size_t>(1, bytes / rowBytes)));
    }
    return slot->complete();
}

bool GlesRenderer::holds(const Texture2D& texture) const {
    if (texture.backendRelease != &releaseSlot || !texture.backendHandle) return false;
    const auto* slot = static_cast<const GlesTextureSlot*>(texture.backendHandle);
    return slot->owner == this && slot->complete();
}

GlesRenderer::Picture GlesRenderer::pictureFor(Texture2D& texture) {
    GlesTextureSlot* slot = slotFor(texture);
    if (!slot) return {};
    slot->lastDrawn = frame_;
    complete(*slot);
    return slot->failed ? Picture{} : slot->picture;
}

// Uploaded whole now, or the rows a banded upload has not put in yet.
void GlesRenderer::complete(GlesTextureSlot& slot) {
    if (slot.failed) return;
    if (slot.picture.name == 0)
        startUpload(slot, true);
    else if (slot.rowsIn < slot.picture.height)
        addRows(slot, slot.picture.height - slot.rowsIn);
}

// Makes the GL texture, with every row when `whole`, else with none yet.
// False (the slot failed) when the pixels cannot be read or are too large.
bool GlesRenderer::startUpload(GlesTextureSlot& slot, bool whole) {
    Texture2D& texture = *slot.texture;
    const unsigned char* pixels = texture.pixels();
    const int w = texture.getPixelsWide(), h = texture.getPixelsHigh();
    slot.failed = true;
    if (!pixels || w <= 0 || h <= 0) return false;
    if (w > maxTextureSize_ || h > maxTextureSize_) {
        log("cannot upload %s: %d x %d is over this GPU's %d", texture.getPath().c_str(), w, h, maxTextureSize_);
        return false;
    }
    slot.failed = false;
    slot.picture = {makeTexture(w, h, whole ? pixels : nullptr), w, h};
    slot.rowsIn = whole ? h : 0;
    ++uploadsThisFrame_;
    if (whole) finishUpload(slot);
    return true;
}

void GlesRenderer::addRows(GlesTextureSlot& slot, int rows) {
    // Still decoded: a banded upload lets its pixels go only after its last band.
    const unsigned char* pixels = slot.texture->pixels();
    const int w = slot.picture.width;
    if (!pixels) {
        glDeleteTextures(1, &slot.picture.name);
        slot.picture = {};
        slot.failed = true;
        return;
    }
    rows = std::min(rows, slot.picture.height - slot.rowsIn);
    glBindTexture(GL_TEXTURE_2D, slot.picture.name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, slot.rowsIn, w, rows, GL_RGBA, GL_UNSIGNED_BYTE,
                    pixels + static_cast<std::size_t>(slot.rowsIn) * static_cast<std::size_t>(w) * 4);
    slot.rowsIn += rows;
    if (slot.rowsIn >= slot.picture.height) finishUpload(slot);
}

// GL keeps its own copy: the decoded one goes, unless it came from the kept
// pixels, which are kept again for the next lost context.
void GlesRenderer::finishUpload(GlesTextureSlot& slot) {
    if (!slot.keepAfterUpload) {
        slot.texture->releasePixels();
        return;
    }
    slot.keepAfterUpload = false;
    slot.kept = slot.texture->takePixels();
    if (!slot.kept) dropKept(slot);
}

void GlesRenderer::forget(GlesTextureSlot* slot) {
    keptBytes_ -= slot->keptBytes;
    std::erase(slots_, slot);
}

std::size_t GlesRenderer::TextRequestHash::operator()(const TextKey& r) const {
    std::size_t h = std::hash<std::string_view>{}(r.text);
    const auto mix = [&h](std::size_t v) { h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); };
    mix(std::hash<std::string_view>{}(r.fontName));
    mix(static_cast<std::size_t>(r.pixelSize));
    mix(static_cast<std::size_t>(r.wrapWidth));
    mix(static_cast<std::size_t>(r.alignment));
    return h;
}

namespace {

// A picture of text too wide or tall for the GPU, made smaller by a whole
// factor (each texel the mean of a square of pixels) until it fits. It is
// drawn over the same place, a little softer, instead of not at all: a
// story page can be wider than a phone GPU's limit on a large screen.
TextImage fitToTextureSize(const TextImage& image, int maxSize) {
    const int factor = (std::max(image.width, image.height) + maxSize - 1) / maxSize;
    TextImage smaller;
    smaller.width = (image.width + factor - 1) / factor;
    smaller.height = (image.height + factor - 1) / factor;
    smaller.rgba.assign(static_cast<std::size_t>(smaller.width) * smaller.height * 4, 0);
    for (int y = 0; y < smaller.height; ++y)
        for (int x = 0; x < smaller.width; ++x)
            for (int c = 0; c < 4; ++c) {
                int sum = 0, n = 0;
                for (int sy = y * factor; sy < std::min(image.height, (y + 1) * factor); ++sy)
                    for (int sx = x * factor; sx < std::min(image.width, (x + 1) * factor); ++sx, ++n)
                        sum += image.rgba[(static_cast<std::size_t>(sy) * image.width + sx) * 4 + c];
                smaller.rgba[(static_cast<std::size_t>(y) * smaller.width + x) * 4 + c] =
                    static_cast<std::uint8_t>(sum / std::max(1, n));
            }
    return smaller;
}

}  // namespace

GlesRenderer::Picture GlesRenderer::pictureForText(const TextKey& key) {
    if (const auto hit = textIndex_.find(key); hit != textIndex_.end()) {
        text_.splice(text_.begin(), text_, hit->second);
        return hit->second->picture;
    }
    const TextRequest request{std::string(key.text), std::string(key.fontName), key.pixelSize, key.wrapWidth,
                              key.alignment};
    Picture picture;
    if (rasteriser_) {
        const TextImage image = rasteriser_->rasterise(request);
        if (!image.empty()) {
            // The picture keeps the text's own size; only its texture may be smaller.
            const bool fits = image.width <= maxTextureSize_ && image.height <= maxTextureSize_;
            const TextImage smaller = fits ? TextImage{} : fitToTextureSize(image, maxTextureSize_);
            const TextImage& texels = fits ? image : smaller;
            picture = {makeTexture(texels.width, texels.height, texels.rgba.data()), image.width, image.height};
            ++uploadsThisFrame_;
        }
    }
    text_.push_front({request, picture});
    textIndex_.emplace(request, text_.begin());
    while (text_.size() > kTextCapacity) {
        const TextEntry& oldest = text_.back();
        if (oldest.picture.name != 0) glDeleteTextures(1, &oldest.picture.name);
        textIndex_.erase(oldest.request);
        text_.pop_back();
    }
    return picture;
}

// Pass false once the context is lost: the old numbers mean nothing in a new context and could
// match names given out there.
void GlesRenderer::dropTextCache(bool deleteNames) {
    if (deleteNames)
        for (const TextEntry& entry : text_)
            if (entry.picture.name != 0) glDeleteTextures(1, &entry.picture.name);
    text_.clear();
    textIndex_.clear();
}

void GlesRenderer::contextLost() {
    for (GlesTextureSlot* slot : slots_) {
        slot->picture = {};
        slot->rowsIn = 0;
        slot->failed = false;
    }
    dropTextCache(false);  // text is rasterised again when next drawn
    program_ = buffer_ = white_ = 0;
}

// Nothing is uploaded here. The pictures whose pixels were kept get them
// back, to upload without a decode; any other the scene shows decodes at
// once on the texture cache's workers, side by side; the first frame
// uploads what it draws, and every other picture follows over the next
// frames, one (or one band of a large one) each.
bool GlesRenderer::restoreContext() {
    if (!buildObjects()) return false;
    giveKeptPixelsBack();
    Director* director = Director::existing();
    if (director == nullptr) return true;
    TextureCache& cache = director->getTextureCache();
    if (const Scene* scene = director->getRunningScene()) cache.decodeAhead(texturesIn(*scene));
    if (cache.getUploader() == this) {
        std::vector<Texture2D*> held;
        held.reserve(slots_.size());
        for (GlesTextureSlot* slot : slots_) held.push_back(slot->texture);
        cache.preloadOverFrames(held, true);
    }
    return true;
}

FrameStats GlesRenderer::drawRunningScene(int pixelWidth, int pixelHeight) {
    GlesCanvas canvas(*this, Director::instance().getWinSize(), pixelWidth, pixelHeight);
    Director::instance().drawScene(canvas);
    const FrameStats stats = canvas.submit();
    keepShownPictures();
    return stats;
}

// ---- Pixels kept for a lost context ---------------------------------------------
//
// A lost context comes back in the middle of play (a phone back from the
// background), and the player expects the battle at once and whole. The
// pictures drawn lately are decoded once more on a worker, one at a time
// and only once the launch's own decodes are done, and kept within the
// budget; a picture not drawn for ten seconds, or not shown by a new scene,
// is let go.

namespace {
constexpr std::uint64_t kForgetAfterFrames = 600;
std::size_t pixelBytes(const Texture2D& texture) {
    return static_cast<std::size_t>(texture.getPixelsWide()) * static_cast<std::size_t>(texture.getPixelsHigh()) * 4;
}
}  // namespace

bool GlesRenderer::keeps(const Texture2D& texture) const {
    if (texture.backendRelease != &releaseSlot || !texture.backendHandle) return false;
    const auto* slot = static_cast<const GlesTextureSlot*>(texture.backendHandle);
    return slot->owner == this && slot->kept != nullptr;
}

void GlesRenderer::setKeptBudget(std::size_t bytes) {
    keptBudget_ = bytes;
    if (keptBytes_ > keptBudget_)
        for (GlesTextureSlot* slot : slots_) dropKept(*slot);
}

void GlesRenderer::releaseKeptPixels() {
    for (GlesTextureSlot* slot : slots_) dropKept(*slot);
    keepingPaused_ = true;
}

void GlesRenderer::dropKept(GlesTextureSlot& slot) {
    slot.kept.reset();
    slot.keeping = {};  // the worker finishes and frees it
    slot.keepAfterUpload = false;
    keptBytes_ -= slot.keptBytes;
    slot.keptBytes = 0;
}

void GlesRenderer::giveKeptPixelsBack() {
    for (GlesTextureSlot* slot : slots_) {
        if (!slot->kept) continue;
        slot->texture->givePixels(std::move(slot->kept));
        slot->keepAfterUpload = true;
    }
}

void GlesRenderer::keepShownPictures() {
    Director* director = Director::existing();
    if (director == nullptr || keptBudget_ == 0) return;
    takeFinishedKeepingDecodes();
    const Scene* scene = director->getRunningScene();
    if (scene != keptScene_) {
        keptScene_ = scene;
        keepingPaused_ = false;
        forgetOldScenesPictures();
    }
    if (keepingPaused_ || director->getTextureCache().waitingToUpload() > 0) return;
    keepRecentlyDrawn();
}

void GlesRenderer::takeFinishedKeepingDecodes() {
    for (GlesTextureSlot* slot : slots_) {
        if (!slot->keeping.valid() || slot->keeping.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
            continue;
        Texture2D::Decoded decoded = slot->keeping.get();
        const Texture2D& texture = *slot->texture;
        if (decoded.data && decoded.width == texture.getPixelsWide() && decoded.height == texture.getPixelsHigh())
            slot->kept = std::move(decoded.data);
        else
            dropKept(*slot);
    }
}

// Called on the new scene's first frame: what it does not draw goes.
void GlesRenderer::forgetOldScenesPictures() {
    for (GlesTextureSlot* slot : slots_)
        if (slot->lastDrawn != frame_) dropKept(*slot);
}

void GlesRenderer::keepRecentlyDrawn() {
    bool decoding = false;
    for (const GlesTextureSlot* slot : slots_) decoding = decoding || slot->keeping.valid();
    for (GlesTextureSlot* slot : slots_) {
        if (slot->lastDrawn + kForgetAfterFrames < frame_) {
            dropKept(*slot);
            continue;
        }
        if (decoding || slot->keptBytes != 0 || slot->failed || slot->lastDrawn != frame_) continue;
        const std::size_t bytes = pixelBytes(*slot->texture);
        if (keptBytes_ + bytes > keptBudget_) continue;
        slot->keeping = Director::instance().getTextureCache().decodeCopy(*slot->texture);
        if (!slot->keeping.valid()) return;  // no worker threads: nothing is kept
        slot->keptBytes = bytes;
        keptBytes_ += bytes;
        decoding = true;
    }
}

// ---- GlesCanvas -------------------------------------------------------------------

GlesCanvas::GlesCanvas(GlesRenderer& renderer, Size designSize, int pixelWidth, int pixelHeight)
    : renderer_(renderer),
      design_(designSize),
      pixelWidth_(pixelWidth),
      pixelHeight_(pixelHeight),
      scaleX_(designSize.width > 0 ? static_cast<float>(pixelWidth) / designSize.width : 1.0f),
      scaleY_(designSize.height > 0 ? static_cast<float>(pixelHeight) / designSize.height : 1.0f) {
    renderer_.uploadsThisFrame_ = 0;
    ++renderer_.frame_;
    vertices_.reserve(renderer_.lastVertices_);
    runs_.reserve(renderer_.lastRuns_);
}

GlesCanvas::~GlesCanvas() {
    // A canvas dropped without submit() still sends its frame.
    if (!submitted_) submit();
}

// Only the last run is extended, which keeps the drawing order: textures A, A, B, A give three
// runs, not two. Call it before adding vertices, as a new run starts at the current end of
// vertices_; the caller then raises count by what it adds.
GlesCanvas::Run& GlesCanvas::runFor(GLuint texture, BlendMode blend) {
    if (runs_.empty() || runs_.back().texture != texture || runs_.back().blend != blend ||
        runs_.back().scissor != currentScissor_)
        runs_.push_back({texture, blend, currentScissor_, static_cast<int>(vertices_.size()), 0});
    return runs_.back();
}

// corners run bottom-left, bottom-right, top-right, top-left, while texRect is in texture pixels
// counted from the top. In a 64 x 64 picture, (16,0,32,16) gives u from 0.25 to 0.75 and v from 0
// to 0.25.
void GlesCanvas::appendQuad(const GlesRenderer::Picture& picture, const Rect& texRect, const Vec2 corners[4],
                            Color4B tint, BlendMode blend) {
    const float tw = static_cast<float>(std::max(1, picture.width));
    const float th = static_cast<float>(std::max(1, picture.height));
    const float u0 = texRect.getMinX() / tw, u1 = texRect.getMaxX() / tw;
    const float v0 = texRect.getMinY() / th, v1 = texRect.getMaxY() / th;
    // The bottom corners take the larger v, because row 0 of the picture is its top.
    const Vec2 uv[4] = {{u0, v1}, {u1, v1}, {u1, v0}, {u0, v0}};
    Run& run = runFor(picture.name, blend);
    // Two triangles that share the diagonal from corner 0 to corner 2.
    for (const int i : {0, 1, 2, 0, 2, 3})
        vertices_.push_back({corners[i].x, corners[i].y, uv[i].x, uv[i].y, tint.r, tint.g, tint.b, tint.a});
    run.count += 6;
}

void GlesCanvas::drawQuad(Texture2D* texture, const Rect& texRect, const Vec2 corners[4], Color4B tint,
                          BlendMode blend) {
    // Tested before pictureFor(), so a quad that cannot be seen does not cause an upload.
    if (clippedAway() || !texture || tint.a == 0) return;
    if (texRect.size.width <= 0 || texRect.size.height <= 0) return;
    const GlesRenderer::Picture picture = renderer_.pictureFor(*texture);
    if (picture.name == 0) return;
    appendQuad(picture, texRect, corners, tint, blend);
}

// Unlike drawQuad(), the texture coordinates are passed on as given, so they must already be
// fractions of the texture. Without a texture the white pixel is used and the vertex colours show
// alone.
void GlesCanvas::drawTriangles(Texture2D* texture, const Vertex* vertices, int count, BlendMode blend) {
    if (clippedAway() || !vertices || count < 3) return;
    const GlesRenderer::Picture picture = texture ? renderer_.pictureFor(*texture) : renderer_.whitePicture();
    if (picture.name == 0) return;
    // Leftover vertices that form no whole triangle are dropped: 8 become 6. A stray one would
    // shift the grouping of every later triangle in the run.
    const int used = count - count % 3;
    Run& run = runFor(picture.name, blend);
    for (int i = 0; i < used; ++i) {
        const Vertex& v = vertices[i];
        vertices_.push_back({v.position.x, v.position.y, v.uv.x, v.uv.y, v.color.r, v.color.g, v.color.b, v.color.a});
    }
    run.count += used;
}

void GlesCanvas::fillQuad(const Vec2 corners[4], Color4B color) {
    if (clippedAway() || color.a == 0) return;
    appendQuad(renderer_.whitePicture(), Rect(0, 0, 1, 1), corners, color, BlendMode::Normal);
}

// Upright text lands on whole pixels, as a blit puts it (its top-left
// corner truncated to the pixel): linear filtering would otherwise smear a
// label at a half-pixel position.
void GlesCanvas::snapToPixels(Vec2 corners[4]) const {
    // Corners 0 and 1 must share a height and corners 0 and 3 a left edge, within a small
    // tolerance; rotated or skewed text keeps its exact place.
    const bool upright =
        std::fabs(corners[0].y - corners[1].y) < 1e-3f && std::fabs(corners[0].x - corners[3].x) < 1e-3f;
    if (!upright) return;
    const float left = std::min(corners[0].x, corners[1].x) * scaleX_;
    const float top = std::max(corners[0].y, corners[3].y) * scaleY_;
    // y grows upwards, so truncating from the top means rounding up. At scale 2, left 10.3 is
    // pixel 20.6 and moves to 20, a shift of -0.3; top 5.2 is pixel 10.4 and moves to 11, a shift
    // of +0.3.
    const Vec2 shift((std::floor(left) - left) / scaleX_, (std::ceil(top) - top) / scaleY_);
    for (int i = 0; i < 4; ++i) corners[i] += shift;
}

// Placed as the SDL canvas places its text, so both show the same words in
// the same places: rasterised at the size it covers on screen, a box filled
// from its top and cut to the box, a single line centred in its own size.
void GlesCanvas::drawText(const Label& label, const AffineTransform& toScreen, Color4B color) {
    if (clippedAway() || color.a == 0 || label.getString().empty() || label.getFontSize() <= 0) return;
    const Vec2 origin = toScreen.apply({0, 0});
    const auto toPixels = [this](Vec2 d) { return Vec2(d.x * scaleX_, d.y * scaleY_); };
    const float unitX = length(toPixels(toScreen.apply({1, 0}) - origin));
    const float unitY = length(toPixels(toScreen.apply({0, 1}) - origin));
    if (!(unitX > 1e-4f) || !(unitY > 1e-4f)) return;

    const Size box = label.getDimensions();
    const bool wraps = box.width > 0 && box.height > 0;
    GlesRenderer::TextKey request;
    request.text = label.getString();
    request.fontName = label.getFontName();
    request.pixelSize = std::clamp(static_cast<int>(std::lround(label.getFontSize() * unitY)), 1, 1024);
    request.wrapWidth = wraps ? std::max(1, static_cast<int>(std::lround(box.width * unitX))) : 0;
    request.alignment = label.getAlignment();
    const GlesRenderer::Picture picture = renderer_.pictureForText(request);
    if (picture.name == 0) return;

    const Size local = label.getContentSize();
    int srcW = picture.width, srcH = picture.height;
    if (wraps) {
        srcW = std::min(srcW, static_cast<int>(std::ceil(local.width * unitX)));
        srcH = std::min(srcH, static_cast<int>(std::ceil(local.height * unitY)));
    }
    if (srcW <= 0 || srcH <= 0) return;
    const float drawnW = static_cast<float>(srcW) / unitX, drawnH = static_cast<float>(srcH) / unitY;
    float x = (local.width - drawnW) / 2;
    int srcX = (picture.width - srcW) / 2;
    if (request.alignment == TextAlignment::Left) x = 0, srcX = 0;
    if (request.alignment == TextAlignment::Right) x = local.width - drawnW, srcX = picture.width - srcW;
    const float y = wraps ? local.height - drawnH : (local.height - drawnH) / 2;
    Vec2 corners[4] = {toScreen.apply({x, y}), toScreen.apply({x + drawnW, y}),
                       toScreen.apply({x + drawnW, y + drawnH}), toScreen.apply({x, y + drawnH})};
    snapToPixels(corners);
    const Rect src(static_cast<float>(srcX), 0, static_cast<float>(srcW), static_cast<float>(srcH));
    appendQuad(picture, src, corners, color, BlendMode::Normal);
}

void GlesCanvas::pushClip(const Rect& screenRect) {
    // Rounded as the SDL canvas rounds, counted from the top, then turned
    // into GL's rows from the bottom.
    const auto px = [](float v) { return static_cast<GLint>(std::lround(v)); };
    const GLint x0 = px(screenRect.getMinX() * scaleX_), x1 = px(screenRect.getMaxX() * scaleX_);
    // With a design height of 320, scale 2 and 640 pixels, y from 100 to 200 gives rows 240 and
    // 440 from the top, which become a scissor at y = 200 with height 200.
    const GLint top0 = px((design_.height - screenRect.getMaxY()) * scaleY_);
    const GLint top1 = px((design_.height - screenRect.getMinY()) * scaleY_);
    Scissor clip{std::min(x0, x1), pixelHeight_ - std::max(top0, top1), std::abs(x1 - x0), std::abs(top1 - top0)};
    // Cut by the enclosing clip, so the top of the stack is already the intersection of all open
    // clips. Clips that do not meet give a size of 0, not a negative one, which glScissor would
    // reject.
    if (!clipStack_.empty()) {
        const Scissor& outer = clipStack_.back();
        const GLint left = std::max(clip.x, outer.x), bottom = std::max(clip.y, outer.y);
        const GLint right = std::min(clip.x + clip.width, outer.x + outer.width);
        const GLint top = std::min(clip.y + clip.height, outer.y + outer.height);
        clip = {left, bottom, std::max(0, right - left), std::max(0, top - bottom)};
    }
    // An empty clip is pushed as well, so each popClip() still matches its push.
    clipStack_.push_back(clip);
    useTopClip();
}

void GlesCanvas::popClip() {
    if (clipStack_.empty()) return;
    clipStack_.pop_back();
    useTopClip();
}

// Adds a new entry even when an outer clip returns, because recorded runs refer to scissors_ by
// index and earlier entries must not change.
void GlesCanvas::useTopClip() {
    if (clipStack_.empty() || clippedAway()) {
        // -1 stands for no scissor. With an empty clip it is not used for drawing, as the draw
        // methods return early on clippedAway().
        currentScissor_ = -1;
        return;
    }
    scissors_.push_back(clipStack_.back());
    currentScissor_ = static_cast<int>(scissors_.size()) - 1;
}

// Colours are not premultiplied, so the source is weighted by its alpha here. Alpha has its own
// factors: Normal over an opaque target stays opaque (0.5 + 1 * 0.5 = 1), and Additive leaves the
// target's alpha as it was.
void GlesCanvas::applyBlend(BlendMode blend) {
    if (blend == BlendMode::Additive)
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    else
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

FrameStats GlesCanvas::submit() {
    submitted_ = true;
    renderer_.lastVertices_ = vertices_.size();
    renderer_.lastRuns_ = runs_.size();
    stats_.textureUploads = renderer_.uploadsThisFrame_;
    if (renderer_.isValid()) {
        const GlTimer timer(stats_.glTime);
        sendToGl();
    }
    return stats_;
}

void GlesCanvas::sendToGl() {
    // The host may have changed any state since the last frame.
    glViewport(0, 0, pixelWidth_, pixelHeight_);
    // Must be off before the clear, since glClear is limited by the scissor.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // Placed after the clear, so a scene that draws nothing gives a black frame and not the
    // previous one.
    if (runs_.empty()) return;

    glUseProgram(renderer_.program_);
    // The lower bound of 1 avoids dividing by zero for an empty design size.
    glUniform2f(renderer_.scaleUniform_, 2.0f / std::max(1.0f, design_.width), 2.0f / std::max(1.0f, design_.height));
    glUniform1i(renderer_.textureUniform_, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindBuffer(GL_ARRAY_BUFFER, renderer_.buffer_);
    // The whole frame goes up in one call; the runs below select their ranges by first vertex and
    // count.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(GlVertex)), vertices_.data(),
                 GL_STREAM_DRAW);
    ++stats_.bufferUploads;
    const auto stride = static_cast<GLsizei>(sizeof(GlVertex));
    // With a buffer bound, GL reads the pointer argument as a byte offset into it.
    const auto at = [](std::size_t offset) { return reinterpret_cast<const void*>(offset); };  // NOLINT
    glEnableVertexAttribArray(static_cast<GLuint>(renderer_.positionAttrib_));
    glEnableVertexAttribArray(static_cast<GLuint>(renderer_.uvAttrib_));
    glEnableVertexAttribArray(static_cast<GLuint>(renderer_.colorAttrib_));
    glVertexAttribPointer(static_cast<GLuint>(renderer_.positionAttrib_), 2, GL_FLOAT, GL_FALSE, stride,
                          at(offsetof(GlVertex, x)));
    glVertexAttribPointer(static_cast<GLuint>(renderer_.uvAttrib_), 2, GL_FLOAT, GL_FALSE, stride,
                          at(offsetof(GlVertex, u)));
    // Normalised, so a byte of 255 reaches the shader as 1.0.
    glVertexAttribPointer(static_cast<GLuint>(renderer_.colorAttrib_), 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          at(offsetof(GlVertex, r)));
    glEnable(GL_BLEND);

    GLuint boundTexture = 0;
    // The tracked values below are not GL's real state yet, so the first run sets texture, blend
    // and scissor regardless; later runs set only what differs.
    bool firstRun = true;
    BlendMode blend = BlendMode::Normal;
    int scissor = -1;
    for (const Run& run : runs_) {
        if (run.count == 0) continue;
        if (firstRun || run.texture != boundTexture) {
            glBindTexture(GL_TEXTURE_2D, run.texture);
            boundTexture = run.texture;
            ++stats_.textureBinds;
        }
        if (firstRun || run.blend != blend) applyBlend(blend = run.blend);
        if (firstRun || run.scissor != scissor) {
            scissor = run.scissor;
            if (scissor < 0) {
                glDisable(GL_SCISSOR_TEST);
            } else {
                const Scissor& s = scissors_[static_cast<std::size_t>(scissor)];
                glEnable(GL_SCISSOR_TEST);
                glScissor(s.x, s.y, s.width, s.height);
            }
        }
        firstRun = false;
        glDrawArrays(GL_TRIANGLES, run.first, run.count);
        ++stats_.drawCalls;
        stats_.triangles += run.count / 3;
    }
    // Left off, so a scissor from the last run does not limit what the host draws next.
    glDisable(GL_SCISSOR_TEST);
}

}  // namespace engine::gles2
