#pragma once
#include <string>

#include "Node.h"
#include "Texture.h"

namespace engine {

class Sprite : public Node {
public:
    // Each returns null (the missing name is logged once) when the picture is missing.
    static Sprite* create(const std::string& file);
    static Sprite* createWithSpriteFrameName(const std::string& frameName);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    static Sprite* createWithTexture(Texture2D* texture);

    Sprite();
    const char* kind() const override { return "Sprite"; }
    bool init() override;  // an empty sprite
    // Virtual so that game sprites can check their arguments first.
    virtual bool initWithFile(const char* file);
    virtual bool initWithSpriteFrame(SpriteFrame* frame);
    bool initWithSpriteFrameName(const std::string& frameName);
    bool initWithTexture(Texture2D* texture, const Rect& rectInPixels);

    // Changes the picture (and the content size) to another frame.
    void setDisplayFrame(SpriteFrame* frame);
    bool setSpriteFrame(const std::string& frameName);  // false when the frame is unknown
    SpriteFrame* displayFrame() const { return frame_.get(); }
    const std::string& getFrameName() const { return frameName_; }  // "" for image files
    const std::string& getFileName() const { return fileName_; }    // "" for atlas frames

    Texture2D* getTexture() const { return texture_.get(); }
    const Rect& getTextureRect() const { return textureRect_; }
    BlendMode getBlendMode() const { return blend_; }
    void setBlendMode(BlendMode b) { blend_ = b; }
    bool isFlipX() const { return flipX_; }
    void setFlipX(bool f) { flipX_ = f; }

    void draw(Canvas& canvas, const AffineTransform& toScreen, std::uint8_t opacity) override;

private:
    RefPtr<Texture2D> texture_;
    RefPtr<SpriteFrame> frame_;
    Rect textureRect_;
    std::string frameName_, fileName_;
    BlendMode blend_ = BlendMode::Normal;
    bool flipX_ = false;
};

// A parent for sprites drawn from one texture; drawing batches them anyway,
// so this only fixes the texture name for the tree dump.
class SpriteBatchNode : public Node {
public:
    static SpriteBatchNode* create(const std::string& textureFile);
    const char* kind() const override { return "SpriteBatchNode"; }
    const std::string& getTextureFile() const { return file_; }

private:
    std::string file_;
};

}  // namespace engine
