#include "SdlCanvas.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "../../Director.h"
#include "../../Label.h"
#include "../../Texture.h"
#include "RendererResources.h"

namespace engine::sdl {

namespace {

// Off by less than this (pixels), a quad still counts as a rectangle; so a
// small particle keeps its cheap copy when the window is stretched unevenly.
constexpr float kRectTolerance = 0.5f;
// Edges within this (pixels) of the axes make an upright rectangle.
constexpr float kAxisTolerance = 0.01f;

float length(SDL_FPoint v) { return std::hypot(v.x, v.y); }
SDL_FPoint minus(SDL_FPoint a, SDL_FPoint b) { return {a.x - b.x, a.y - b.y}; }

// The size is rounded by itself, not from the far edge, so a width in texels does not depend on
// where the rectangle starts: x 10.4 with width 5.4 gives 10 and 5.
SDL_Rect roundedRect(const Rect& r) {
    return {static_cast<int>(std::lround(r.origin.x)), static_cast<int>(std::lround(r.origin.y)),
            static_cast<int>(std::lround(r.size.width)), static_cast<int>(std::lround(r.size.height))};
}

SDL_Color toSdl(Color4B c) { return {c.r, c.g, c.b, c.a}; }

}  // namespace

SDL_BlendMode toSdlBlend(BlendMode blend) {
    return blend == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
}

// Sums the shoelace terms, which give twice the signed area; the absolute value lets mirrored
// quads through. Below 0.02, that is a hundredth of a square pixel, nothing would show: a quad of
// 0.1 by 0.05 pixels sums to 0.01 and is dropped.
bool isDegenerate(const SDL_FPoint c[4]) {
    float twiceArea = 0;
    for (int i = 0; i < 4; ++i) {
        // A NaN has to be caught here, because the area comparison at the end would be false for
        // it and let the quad pass.
        if (!std::isfinite(c[i].x) || !std::isfinite(c[i].y)) return true;
        const SDL_FPoint& a = c[i];
        const SDL_FPoint& b = c[(i + 1) % 4];
        twiceArea += a.x * b.y - b.x * a.y;
    }
    return std::fabs(twiceArea) < 0.02f;
}

// Works from the two edges that meet at the bottom-left corner. For corners (10,50), (30,50),
// (30,10), (10,10), along is (20,0) and up is (0,-40), so the result is an unflipped dst at
// (10,10), 20 wide and 40 high.
std::optional<CopyPlan> planCopy(const SDL_FPoint c[4]) {
    const SDL_FPoint along = minus(c[1], c[0]);  // the texture's left-to-right
    const SDL_FPoint up = minus(c[3], c[0]);     // the texture's bottom-to-top
    const float w = length(along), h = length(up);
    if (w <= 0 || h <= 0) return std::nullopt;
    // In a parallelogram the two edges added to the first corner land on the opposite one; a
    // trapezoid or a perspective shape misses it.
    const bool closesParallelogram = std::fabs(c[0].x + along.x + up.x - c[2].x) <= kRectTolerance &&
                                     std::fabs(c[0].y + along.y + up.y - c[2].y) <= kRectTolerance;
    // Dividing the dot product by w gives how far the top leans along the bottom edge, in pixels.
    // The limit is thus a distance and not an angle: a lean of 0.4 passes for a quad 4 pixels high
    // as well as for one of 400.
    const bool square = std::fabs(along.x * up.x + along.y * up.y) / w <= kRectTolerance;
    if (!closesParallelogram || !square) return std::nullopt;

    CopyPlan plan;
    if (std::fabs(along.y) <= kAxisTolerance && std::fabs(up.x) <= kAxisTolerance) {
        plan.dst = {std::min(c[0].x, c[1].x), std::min(c[0].y, c[3].y), std::fabs(along.x), std::fabs(up.y)};
        // Both flips together make a half turn, so a picture rotated by 180 degrees still needs no
        // angle. A quarter turn has along.x near zero and takes the rotated path below.
        int flip = SDL_FLIP_NONE;
        if (along.x < 0) flip |= SDL_FLIP_HORIZONTAL;
        if (up.y > 0) flip |= SDL_FLIP_VERTICAL;  // screen y grows downwards
        plan.flip = static_cast<SDL_RendererFlip>(flip);
        return plan;
    }
    // Upright, the texture's right points along +x and its top along -y;
    // a mirrored picture turns the other way round.
    const bool mirrored = along.x * up.y - along.y * up.x > 0;
    // The horizontal flip already reverses the bottom edge, so the angle of a mirrored picture is
    // measured from the opposite of along. Unmirrored example: along (0,20) and up (40,0) have a
    // cross product of -800, and atan2(20,0) gives 90 degrees, a clockwise quarter turn.
    const double radians = mirrored ? std::atan2(-along.y, -along.x) : std::atan2(along.y, along.x);
    plan.angle = radians * 180.0 / std::numbers::pi;
    plan.flip = mirrored ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE;
    // SDL turns a copy about the middle of dst when it gets no centre, so dst is the unrotated w
    // by h rectangle placed around the midpoint of the diagonal.
    const SDL_FPoint centre{(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
    plan.dst = {centre.x - w / 2, centre.y - h / 2, w, h};
    return plan;
}

// ---- SdlCanvas ------------------------------------------------------------------

SdlCanvas::SdlCanvas(RendererResources& resources, Size designSize)
    : SdlCanvas(resources, designSize,
                resources.isSoftware() ? SubmissionPolicy::PreferCopies : SubmissionPolicy::BatchGeometry) {}

SdlCanvas::SdlCanvas(RendererResources& resources, Size designSize, SubmissionPolicy policy)
    : resources_(resources), renderer_(resources.renderer()), policy_(policy), designHeight_(designSize.height) {
    SDL_GetRendererOutputSize(renderer_, &pixelWidth_, &pixelHeight_);
    scaleX_ = designSize.width > 0 ? static_cast<float>(pixelWidth_) / designSize.width : 1.0f;
    scaleY_ = designSize.height > 0 ? static_cast<float>(pixelHeight_) / designSize.height : 1.0f;
    SDL_RenderSetClipRect(renderer_, nullptr);
}

SdlCanvas::~SdlCanvas() {
    // The pending run was gathered under the current clip, so it goes out before the clip is
    // lifted.
    flush();
    if (!clips_.empty()) SDL_RenderSetClipRect(renderer_, nullptr);
}

void SdlCanvas::clearFirst(Color4B color) { pendingClear_ = color; }

void SdlCanvas::clearNow() {
    if (!pendingClear_) return;
    const Color4B c = *pendingClear_;
    pendingClear_.reset();
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_RenderClear(renderer_);  // the whole target, whatever the clip
    ++stats_.clears;
}

// Every pixel of the target is written, and with no blending: an upright
// opaque picture at full opacity, unclipped, reaching past every edge.
bool SdlCanvas::coversTarget(const Picture& picture, const CopyPlan& plan, Color4B tint, BlendMode blend) const {
    return picture.opaque && blend == BlendMode::Normal && tint.a == 255 && coversTarget(plan);
}

bool SdlCanvas::coversTarget(const CopyPlan& plan) const {
    if (plan.angle != 0 || !clips_.empty()) return false;
    const SDL_FRect& d = plan.dst;
    return d.x <= 0 && d.y <= 0 && d.x + d.w >= static_cast<float>(pixelWidth_) &&
           d.y + d.h >= static_cast<float>(pixelHeight_);
}

// With a 480 x 320 design on a 960 x 640 output both factors are 2, and the point (10,300) lands
// on pixel (20,40).
SDL_FPoint SdlCanvas::toPixels(Vec2 p) const { return {p.x * scaleX_, (designHeight_ - p.y) * scaleY_}; }

// texRect counts texture pixels from the top left, unlike the uv of drawTriangles, which are
// fractions of the texture. Corners run bottom-left, bottom-right, top-right, top-left.
void SdlCanvas::drawQuad(Texture2D* texture, const Rect& texRect, const Vec2 corners[4], Color4B tint,
                         BlendMode blend) {
    if (drawingSuppressed() || !texture || tint.a == 0) return;
    const UploadedTexture uploaded = resources_.textures().textureFor(*texture);
    if (!uploaded.texture) return;
    const SDL_Rect src = roundedRect(texRect);
    if (src.w <= 0 || src.h <= 0) return;
    SDL_FPoint px[4];
    for (int i = 0; i < 4; ++i) px[i] = toPixels(corners[i]);
    submitQuad({uploaded.texture, texture->getContentSize(), uploaded.opaque}, src, px, tint, blend);
}

void SdlCanvas::submitQuad(const Picture& picture, const SDL_Rect& src, const SDL_FPoint px[4], Color4B tint,
                           BlendMode blend) {
    if (isDegenerate(px)) return;
    if (policy_ == SubmissionPolicy::PreferCopies) {
        if (const auto plan = planCopy(px)) {
            submitRun();
            if (pendingClear_ && coversTarget(picture, *plan, tint, blend)) pendingClear_.reset();
            clearNow();
            copy(picture, src, *plan, tint, blend);
            return;
        }
    }
    appendQuadGeometry(picture, src, px, tint, blend);
}

void SdlCanvas::copy(const Picture& picture, const SDL_Rect& src, const CopyPlan& plan, Color4B tint, BlendMode blend) {
    SDL_Texture* texture = picture.texture;
    // SDL records the texture's modulation with each queued copy. An opaque
    // picture drawn normally at full opacity (the backgrounds) needs no
    // blending, which the software blitter does several times faster.
    SDL_SetTextureColorMod(texture, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(texture, tint.a);
    // Without blending the copy overwrites what lies beneath, so all three conditions are needed.
    // The tint's colour does not matter, since it leaves alpha alone.
    const bool plain = picture.opaque && blend == BlendMode::Normal && tint.a == 255;
    SDL_SetTextureBlendMode(texture, plain ? SDL_BLENDMODE_NONE : toSdlBlend(blend));
    if (plan.needsEx()) {
        SDL_RenderCopyExF(renderer_, texture, &src, &plan.dst, plan.angle, nullptr, plan.flip);
        ++stats_.rotatedCopies;
    } else {
        SDL_RenderCopyF(renderer_, texture, &src, &plan.dst);
        ++stats_.copies;
    }
}

SdlCanvas::Run& SdlCanvas::runFor(SDL_Texture* texture, BlendMode blend) {
    clearNow();
    if (!run_.vertices.empty() && (run_.texture != texture || run_.blend != blend)) submitRun();
    run_.texture = texture;
    run_.blend = blend;
    return run_;
}

void SdlCanvas::appendQuadGeometry(const Picture& picture, const SDL_Rect& src, const SDL_FPoint px[4], Color4B tint,
                                   BlendMode blend) {
    Run& run = runFor(picture.texture, blend);
    // The lower limit of 1 keeps an empty size from dividing by zero. In a 128 x 64 picture, src
    // {32, 0, 32, 64} gives u from 0.25 to 0.5 and v from 0 to 1.
    const float tw = std::max(1.0f, picture.size.width), th = std::max(1.0f, picture.size.height);
    const float u0 = static_cast<float>(src.x) / tw, u1 = static_cast<float>(src.x + src.w) / tw;
    const float v0 = static_cast<float>(src.y) / th, v1 = static_cast<float>(src.y + src.h) / th;
    // Row 0 of a texture is its top, so the two bottom corners, which come first, take the larger
    // v.
    const SDL_FPoint uv[4] = {{u0, v1}, {u1, v1}, {u1, v0}, {u0, v0}};
    const int base = static_cast<int>(run.vertices.size());
    for (int i = 0; i < 4; ++i) run.vertices.push_back({px[i], toSdl(tint), uv[i]});
    // Both triangles share the diagonal from corner 0 to corner 2. Indices count from the start of
    // the run: with four vertices already there they are 4, 5, 6, 4, 6, 7.
    for (const int i : {0, 1, 2, 0, 2, 3}) run.indices.push_back(base + i);
}

// The engine hands particles and bars over as quads split into two triangles
// (a, b, c, a, c, d) with one colour and an upright texture rectangle. Those
// can go out as copies; anything else stays triangles.
struct TriangleQuad {
    // In the order drawQuad uses, so they can go to submitQuad once mapped to pixels.
    Vec2 corners[4];
    // Fractions of the texture, with the origin at the top-left corner.
    Rect uv;
    Color4B color;
};

namespace {

// Reads six vertices, which the caller must have. Comparison is exact: the repeated corners have
// to be equal in position and uv, so two triangles that merely touch stay triangles.
std::optional<TriangleQuad> asQuad(const Vertex* v) {
    if (!(v[3].position == v[0].position) || !(v[4].position == v[2].position)) return std::nullopt;
    if (!(v[3].uv == v[0].uv) || !(v[4].uv == v[2].uv)) return std::nullopt;
    const Vertex& bl = v[0];
    const Vertex& br = v[1];
    const Vertex& tr = v[2];
    const Vertex& tl = v[5];
    for (const Vertex* corner : {&br, &tr, &tl})
        if (!(corner->color == bl.color)) return std::nullopt;
    // The strict comparisons also turn away mirrored or empty uv, which a source rectangle of
    // positive size cannot express.
    const bool uprightUv = bl.uv.x == tl.uv.x && br.uv.x == tr.uv.x && bl.uv.y == br.uv.y && tl.uv.y == tr.uv.y &&
                           bl.uv.x < br.uv.x && tl.uv.y < bl.uv.y;
    if (!uprightUv) return std::nullopt;
    return TriangleQuad{{bl.position, br.position, tr.position, tl.position},
                        Rect(tl.uv.x, tl.uv.y, br.uv.x - tl.uv.x, br.uv.y - tl.uv.y),
                        bl.color};
}

}  // namespace

// Without a texture the triangles show their vertex colours alone. With one that has no uploaded
// counterpart nothing is drawn, rather than untextured shapes.
void SdlCanvas::drawTriangles(Texture2D* texture, const Vertex* vertices, int count, BlendMode blend) {
    if (drawingSuppressed() || !vertices || count < 3) return;
    Picture picture{nullptr, {1, 1}, false};
    if (texture) {
        const UploadedTexture uploaded = resources_.textures().textureFor(*texture);
        if (!uploaded.texture) return;
        picture = {uploaded.texture, texture->getContentSize(), uploaded.opaque};
    }
    // A trailing incomplete triangle is ignored: 8 vertices are used as 6.
    const int used = count - count % 3;
    for (int first = 0; first < used;) {
        // When six vertices are no quad, only one triangle is consumed and the test is repeated
        // from the next, so a quad that follows a lone triangle is still found.
        if (picture.texture && policy_ == SubmissionPolicy::PreferCopies && first + 6 <= used) {
            if (const auto quad = asQuad(vertices + first)) {
                drawQuadOfTriangles(picture, *quad, blend);
                first += 6;
                continue;
            }
        }
        appendTriangle(picture.texture, vertices + first, blend);
        first += 3;
    }
}

void SdlCanvas::drawQuadOfTriangles(const Picture& picture, const TriangleQuad& quad, BlendMode blend) {
    if (quad.color.a == 0) return;
    const Size& size = picture.size;
    // Scales fractions to texture pixels: an origin of 0.25 and a width of 0.5 in a picture 64
    // wide become 16 and 32.
    const Rect texRect(quad.uv.origin.x * size.width, quad.uv.origin.y * size.height, quad.uv.size.width * size.width,
                       quad.uv.size.height * size.height);
    const SDL_Rect src = roundedRect(texRect);
    if (src.w <= 0 || src.h <= 0) return;
    SDL_FPoint px[4];
    for (int i = 0; i < 4; ++i) px[i] = toPixels(quad.corners[i]);
    // The software blitter's modulated additive copy costs nearly twice a
    // plain one; a burst draws hundreds of particles in one colour, so that
    // colour is multiplied into a copy of the picture once instead.
    const Color4B& c = quad.color;
    const bool modulated = c.r != 255 || c.g != 255 || c.b != 255 || c.a != 255;
    if (policy_ == SubmissionPolicy::PreferCopies && blend == BlendMode::Additive && modulated) {
        // A null result is no failure of the draw; the quad then goes out below with ordinary
        // modulation.
        if (SDL_Texture* tinted = resources_.textures().tinted(picture.texture, src, toSdl(c))) {
            const Picture tintedPicture{tinted, {static_cast<float>(src.w), static_cast<float>(src.h)}, false};
            // The tinted texture is src.w by src.h, so its source starts at 0,0, and the tint is
            // full white because the colour must not be applied twice.
            submitQuad(tintedPicture, {0, 0, src.w, src.h}, px, {255, 255, 255, 255}, blend);
            return;
        }
    }
    submitQuad(picture, src, px, quad.color, blend);
}

// Each vertex keeps its own colour, so gradients survive here. The indices simply count up; they
// are needed because quads in the same run share vertices.
void SdlCanvas::appendTriangle(SDL_Texture* texture, const Vertex* v, BlendMode blend) {
    Run& run = runFor(texture, blend);
    const int base = static_cast<int>(run.vertices.size());
    for (int i = 0; i < 3; ++i) {
        run.vertices.push_back({toPixels(v[i].position), toSdl(v[i].color), {v[i].uv.x, v[i].uv.y}});
        run.indices.push_back(base + i);
    }
}

void SdlCanvas::fillQuad(const Vec2 corners[4], Color4B color) {
    if (drawingSuppressed() || color.a == 0) return;
    SDL_FPoint px[4];
    for (int i = 0; i < 4; ++i) px[i] = toPixels(corners[i]);
    if (isDegenerate(px)) return;
    if (policy_ == SubmissionPolicy::PreferCopies) {
        const auto plan = planCopy(px);
        // An opaque fill of the whole target (a scene's backdrop colour) is
        // the frame's clear, left out like it under a covering picture.
        if (plan && color.a == 255 && coversTarget(*plan)) {
            submitRun();
            pendingClear_ = color;
            return;
        }
        if (plan && plan->angle == 0) {
            submitRun();
            clearNow();
            SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
            SDL_SetRenderDrawBlendMode(renderer_, color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            SDL_RenderFillRectF(renderer_, &plan->dst);
            ++stats_.fills;
            return;
        }
    }
    Run& run = runFor(nullptr, BlendMode::Normal);
    const int base = static_cast<int>(run.vertices.size());
    for (int i = 0; i < 4; ++i) run.vertices.push_back({px[i], toSdl(color), {0, 0}});
    for (const int i : {0, 1, 2, 0, 2, 3}) run.indices.push_back(base + i);
}

void SdlCanvas::flush() {
    submitRun();
    clearNow();
}

void SdlCanvas::submitRun() {
    if (run_.vertices.empty()) return;
    const SDL_BlendMode mode = toSdlBlend(run_.blend);
    if (run_.texture) {
        // Geometry is coloured by its vertices alone.
        SDL_SetTextureColorMod(run_.texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(run_.texture, 255);
        SDL_SetTextureBlendMode(run_.texture, mode);
    }
    SDL_SetRenderDrawBlendMode(renderer_, mode);
    SDL_RenderGeometry(renderer_, run_.texture, run_.vertices.data(), static_cast<int>(run_.vertices.size()),
                       run_.indices.data(), static_cast<int>(run_.indices.size()));
    ++stats_.geometryCalls;
    stats_.geometryTriangles += static_cast<int>(run_.indices.size() / 3);
    run_.vertices.clear();
    run_.indices.clear();
}

std::optional<PlacedText> SdlCanvas::placeText(const Label& label, const AffineTransform& toScreen,
                                               Color4B color) const {
    if (color.a == 0 || label.getString().empty() || label.getFontSize() <= 0) return std::nullopt;
    const SDL_FPoint origin = toPixels(toScreen.apply({0, 0}));
    const float unitX = length(minus(toPixels(toScreen.apply({1, 0})), origin));
    const float unitY = length(minus(toPixels(toScreen.apply({0, 1})), origin));
    if (!(unitX > 1e-4f) || !(unitY > 1e-4f)) return std::nullopt;

    TextCache& cache = resources_.text();
    const Size box = label.getDimensions();
    // Only a box with both sides set is a box (an unset side measures the text).
    const bool wraps = box.width > 0 && box.height > 0;
    const bool clipsHeight = wraps;
    TextKey key;
    key.text = label.getString();
    key.fontPath = cache.fonts().pathFor(label.getFontName());
    if (key.fontPath.empty()) return std::nullopt;
    // Rendered at the size it covers on screen, so stretched windows stay sharp.
    key.pixelSize = std::clamp(static_cast<int>(std::lround(label.getFontSize() * unitY)), 1, 1024);
    key.color = {color.r, color.g, color.b};
    key.wrapWidth = wraps ? std::max(1, static_cast<int>(std::lround(box.width * unitX))) : 0;
    key.alignment = label.getAlignment();
    const RenderedText* text = cache.render(key);
    if (!text) return std::nullopt;

    const Size local = label.getContentSize();
    PlacedText placed;
    placed.texture = text->texture;
    placed.textureSize = {static_cast<float>(text->width), static_cast<float>(text->height)};
    SDL_Rect& src = placed.src;
    src = {0, 0, text->width, text->height};
    if (wraps) src.w = std::min(src.w, static_cast<int>(std::ceil(local.width * unitX)));
    if (clipsHeight) src.h = std::min(src.h, static_cast<int>(std::ceil(local.height * unitY)));
    if (src.w <= 0 || src.h <= 0) return std::nullopt;
    const float drawnW = static_cast<float>(src.w) / unitX, drawnH = static_cast<float>(src.h) / unitY;

    float x = (local.width - drawnW) / 2;
    src.x = (text->width - src.w) / 2;
    if (key.alignment == TextAlignment::Left) x = 0, src.x = 0;
    if (key.alignment == TextAlignment::Right) x = local.width - drawnW, src.x = text->width - src.w;
    // A box fills from its top; a single line sits centred in its own size.
    const float y = wraps ? local.height - drawnH : (local.height - drawnH) / 2;
    const Vec2 corners[4] = {{x, y}, {x + drawnW, y}, {x + drawnW, y + drawnH}, {x, y + drawnH}};
    for (int i = 0; i < 4; ++i) placed.corners[i] = toPixels(toScreen.apply(corners[i]));
    snapToPixels(placed);
    return placed;
}

// The text is rasterised at the size it covers, so upright it is a blit of
// one texture pixel per screen pixel. Its corners go onto whole pixels at
// exactly the texture part's size: float error in a scaled label's corners
// (115.9999 pixels wide) would otherwise have SDL scale it down a pixel and
// drop a column of every glyph. The top-left corner is truncated, as SDL
// truncates a copy's position.
void SdlCanvas::snapToPixels(PlacedText& placed) {
    SDL_FPoint* c = placed.corners;  // bottom-left, bottom-right, top-right, top-left
    const bool upright =
        std::fabs(c[0].y - c[1].y) < 1e-3f && std::fabs(c[0].x - c[3].x) < 1e-3f && c[1].x > c[0].x && c[3].y < c[0].y;
    if (!upright) return;
    constexpr float kSlack = 1e-3f;  // a corner a hair short of a whole pixel is on it
    const float left = std::floor(c[3].x + kSlack), top = std::floor(c[3].y + kSlack);
    const auto w = static_cast<float>(placed.src.w), h = static_cast<float>(placed.src.h);
    c[0] = {left, top + h};
    c[1] = {left + w, top + h};
    c[2] = {left + w, top};
    c[3] = {left, top};
}

void SdlCanvas::drawText(const Label& label, const AffineTransform& toScreen, Color4B color) {
    if (drawingSuppressed()) return;
    const auto placed = placeText(label, toScreen, color);
    if (!placed) return;
    submitQuad({placed->texture, placed->textureSize, false}, placed->src, placed->corners, {255, 255, 255, color.a},
               BlendMode::Normal);
}

void SdlCanvas::pushClip(const Rect& screenRect) {
    const SDL_FPoint a = toPixels({screenRect.getMinX(), screenRect.getMaxY()});
    const SDL_FPoint b = toPixels({screenRect.getMaxX(), screenRect.getMinY()});
    const int x0 = static_cast<int>(std::lround(std::min(a.x, b.x)));
    const int x1 = static_cast<int>(std::lround(std::max(a.x, b.x)));
    const int y0 = static_cast<int>(std::lround(std::min(a.y, b.y)));
    const int y1 = static_cast<int>(std::lround(std::max(a.y, b.y)));
    SDL_Rect clip{x0, y0, x1 - x0, y1 - y0};
    if (!clips_.empty()) {
        SDL_Rect inner{};
        clip = SDL_IntersectRect(&clips_.back(), &clip, &inner) ? inner : SDL_Rect{0, 0, 0, 0};
    }
    submitRun();
    clips_.push_back(clip);
    applyClip();
}

void SdlCanvas::popClip() {
    if (clips_.empty()) return;
    submitRun();
    clips_.pop_back();
    applyClip();
}

void SdlCanvas::applyClip() {
    // SDL reads an empty clip rectangle as "no clipping", so an empty
    // intersection is kept here and simply draws nothing.
    clippedAway_ = !clips_.empty() && (clips_.back().w <= 0 || clips_.back().h <= 0);
    // While everything is clipped away SDL keeps its former rectangle, and the drawing methods
    // return early through drawingSuppressed instead.
    if (clips_.empty())
        SDL_RenderSetClipRect(renderer_, nullptr);
    else if (!clippedAway_)
        SDL_RenderSetClipRect(renderer_, &clips_.back());
}

SubmissionStats drawRunningScene(RendererResources& resources) {
    SdlCanvas canvas(resources, Director::instance().getWinSize());
    canvas.clearFirst({0, 0, 0, 255});
    Director::instance().drawScene(canvas);
    canvas.flush();
    return canvas.stats();
}

}  // namespace engine::sdl
