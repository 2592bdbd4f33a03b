/*
 * Builds sprites from an image file, an atlas frame or a texture, and draws each as one textured
 * quad. The creation paths meet in initWithTexture, which sets the texture, its pixel rectangle
 * and the content size together; the file and frame paths then record their name. Drawing takes
 * the source from the stored rectangle and the target from the content size.
 */
#include "Sprite.h"

#include "Canvas.h"

namespace engine {

namespace {

// Corners run (0,0), (w,0), (w,h), (0,h) in node space; the flip in draw relies on this order.
void contentCorners(const Size& size, const AffineTransform& toScreen, Vec2 corners[4]) {
    corners[0] = toScreen.apply({0, 0});
    corners[1] = toScreen.apply({size.width, 0});
    corners[2] = toScreen.apply({size.width, size.height});
    corners[3] = toScreen.apply({0, size.height});
}

}  // namespace

Sprite* Sprite::create(const std::string& file) {
    return createWith<Sprite>([&](Sprite& s) { return s.initWithFile(file.c_str()); });
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& frameName) {
    return createWith<Sprite>([&](Sprite& s) { return s.initWithSpriteFrameName(frameName); });
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    return createWith<Sprite>([&](Sprite& s) { return s.initWithSpriteFrame(frame); });
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    return createWith<Sprite>([&](Sprite& s) {
        return texture != nullptr && s.initWithTexture(texture, Rect(Vec2(), texture->getContentSize()));
    });
}

Sprite::Sprite() { setAnchorPoint({0.5f, 0.5f}); }

// With no texture and a zero size, draw skips the sprite until a picture is set.
bool Sprite::init() { return initWithTexture(nullptr, Rect()); }

bool Sprite::initWithFile(const char* file) {
    if (file == nullptr) return false;
    Texture2D* texture = TextureCache::instance().addImage(file);
    if (texture == nullptr) return false;
    if (!initWithTexture(texture, Rect(Vec2(), texture->getContentSize()))) return false;
    fileName_ = file;
    return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    if (frame == nullptr || !initWithTexture(frame->getTexture(), frame->getRect())) return false;
    frame_ = frame;
    frameName_ = frame->getName();
    return true;
}

bool Sprite::initWithSpriteFrameName(const std::string& frameName) {
    // An unknown name arrives as a null frame and fails there; the virtual call also lets an
    // override check frames found by name.
    return initWithSpriteFrame(SpriteFrameCache::instance().spriteFrameByName(frameName));
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rectInPixels) {
    if (!Node::init()) return false;
    texture_ = texture;
    textureRect_ = rectInPixels;
    setContentSize(rectInPixels.size);
    return true;
}

void Sprite::setDisplayFrame(SpriteFrame* frame) {
    if (frame == nullptr) return;
    frame_ = frame;
    frameName_ = frame->getName();
    fileName_.clear();
    texture_ = frame->getTexture();
    textureRect_ = frame->getRect();
    setContentSize(textureRect_.size);
}

bool Sprite::setSpriteFrame(const std::string& frameName) {
    SpriteFrame* frame = SpriteFrameCache::instance().spriteFrameByName(frameName);
    if (frame == nullptr) return false;
    setDisplayFrame(frame);
    return true;
}

void Sprite::draw(Canvas& canvas, const AffineTransform& toScreen, std::uint8_t opacity) {
    if (!texture_) return;
    Vec2 corners[4];
    contentCorners(getContentSize(), toScreen, corners);
    // Swapping left and right corners while textureRect_ stays put mirrors the picture: a 40 by 20
    // sprite's corners become (40,0), (0,0), (0,20), (40,20) before the transform.
    if (flipX_) {
        std::swap(corners[0], corners[1]);
        std::swap(corners[2], corners[3]);
    }
    const Color3B& c = getColor();
    canvas.drawQuad(texture_.get(), textureRect_, corners, Color4B{c.r, c.g, c.b, opacity}, blend_);
}

SpriteBatchNode* SpriteBatchNode::create(const std::string& textureFile) {
    return createWith<SpriteBatchNode>([&](SpriteBatchNode& batch) {
        // Loading here makes a missing image fail the creation; the node keeps just the name.
        if (TextureCache::instance().addImage(textureFile) == nullptr || !batch.init()) return false;
        batch.file_ = textureFile;
        return true;
    });
}

}  // namespace engine
