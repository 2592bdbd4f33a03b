#pragma once
// The story intro of the first launch, typed one character per frame.
#include <string>

#include "engine/Engine.h"

class HelloWorld : public engine::Layer {
public:
    static engine::Scene* scene();
    static HelloWorld* create();
    HelloWorld();
    ~HelloWorld() override;
    bool init() override;
    void update(float dt) override;  // the typing tick
    void onTouchesBegan(const engine::TouchList& touches) override;
    void updateEffect(float dt);

    const std::string& getStoryText() const { return storyText; }
    engine::Label* getTextLabel() const { return textLabel; }

private:
    void stopTyping();

    int pageStart = 0;
    int typedCount = 0;
    int pageLength = 0;
    std::string storyText;
    engine::Label* textLabel = nullptr;
};
