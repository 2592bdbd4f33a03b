#pragma once
// A GLES 2.0 context without any display, for the headless runner and the
// tests: EGL on Mesa's surfaceless platform (or a device platform), drawing
// into a framebuffer object whose pixels can be read back.
//
// The EGL display is initialised once per process and never terminated:
// eglTerminate unloads the driver, and the few bytes it leaves behind belong
// to a module that is gone, which the leak checker reports as a leak.
#include <EGL/egl.h>
#include <GLES2/gl2.h>

#include <memory>
#include <string>
#include <vector>

namespace engine::gles2 {

// The current framebuffer's `width` x `height` pixels as RGB, row 0 at the
// top (GL's rows flipped); empty when nothing can be read.
std::vector<unsigned char> readFramebufferRgb(int width, int height);
// The same written as an RGB PNG; false (and logged) when it cannot be.
bool writeFramebufferPng(const std::string& path, int width, int height);

class EglOffscreen {
public:
    // Makes a context with a `width` x `height` framebuffer and makes it
    // current; isValid() is false (and the reason logged) when EGL or the
    // driver cannot.
    EglOffscreen(int width, int height);
    ~EglOffscreen();
    EglOffscreen(const EglOffscreen&) = delete;
    EglOffscreen& operator=(const EglOffscreen&) = delete;

    bool isValid() const { return context_ != EGL_NO_CONTEXT; }
    int width() const { return width_; }
    int height() const { return height_; }

    // Destroys the context with everything in it, as a phone does when the
    // app goes to the background, then makes a fresh one current.
    bool recreateContext();

    std::vector<unsigned char> readRgb() const { return readFramebufferRgb(width_, height_); }
    bool writePng(const std::string& path) const { return writeFramebufferPng(path, width_, height_); }

private:
    bool createContext();
    void destroyContext();
    int width_, height_;
    EGLDisplay display_ = EGL_NO_DISPLAY;
    EGLContext context_ = EGL_NO_CONTEXT;
    GLuint framebuffer_ = 0, colour_ = 0;
};

}  // namespace engine::gles2
