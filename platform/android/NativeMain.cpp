// The native entry points the host's Java side calls, each named for the
// host class that declares it: the activity hands over its package's assets
// and files directory; the renderer, on the GL thread, creates and resizes
// the surface, draws frames and passes the activity's pause and resume; the
// GL view passes touches and keys on the GL thread as well. Everything here
// therefore runs on the one thread the engine calls its main thread.
#include <android/asset_manager_jni.h>
#include <android/keycodes.h>
#include <jni.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "AndroidLog.h"
#include "AppDelegate.h"
#include "AssetManagerSource.h"
#include "FrameClock.h"
#include "GlesRenderer.h"
#include "HostBridge.h"
#include "JavaSound.h"
#include "PhoneText.h"
#include "PointerSlots.h"
#include "RendererGlue.h"
#include "engine/Engine.h"

namespace {

using namespace dunmarrow::android;

JNIEnv* gameThreadEnv() { return envForThisThread(HostJavaVm::get()); }

class Phone {
public:
    Phone()
        : glue_([] { return std::make_unique<AppDelegate>(); },
                // The view keeps its context where the device can; where it
                // was lost anyway every GL name is gone, and the renderer
                // builds them all again.
                {[this] { renderer_->contextLost(); }, [this] { renderer_->restoreContext(); }, {}, {}}) {}

    // A later activity of the same process (recreated by the system) brings
    // the same package and directory; the engine keeps reading through the
    // first manager, so that one is kept for the whole process.
    void setContext(JNIEnv* env, jobject assets, jstring filesDir) {
        if (assets_) return;
        assets_ = assets ? env->NewGlobalRef(assets) : nullptr;  // the manager lives as long as this
        manager_ = assets_ ? AAssetManager_fromJava(env, assets_) : nullptr;
        filesDir_ = stringOf(env, filesDir);
    }

    void surfaceCreated(int width, int height) {
        if (!glue_.application()) {
            configureEngine();
            renderer_ = std::make_unique<engine::gles2::GlesRenderer>(std::make_shared<PhoneTextRasteriser>(fonts_));
            // As on the desktop: pictures decode on worker threads from the
            // moment the game asks for them, and each scene's are uploaded
            // before its first frame, so no frame of play decodes one.
            engine::TextureCache& textures = engine::Director::instance().getTextureCache();
            textures.setDecodeOnAdd(true);
            textures.setUploader(renderer_.get());
        }
        surface_ = {static_cast<float>(width), static_cast<float>(height)};
        clock_.restart();
        glue_.surfaceCreated(width, height);
    }

    void surfaceChanged(int width, int height) {
        surface_ = {static_cast<float>(width), static_cast<float>(height)};
        engine::Director::instance().setFrameSize(surface_);
    }

    void drawFrame() {
        glue_.drawFrame(clock_.next(engine::Director::instance().getAnimationInterval()));
        if (!renderer_ || !renderer_->isValid()) return;
        const std::size_t ready = renderer_->textureCount();
        renderer_->drawRunningScene(static_cast<int>(surface_.width), static_cast<int>(surface_.height));
        // Every picture is uploaded before the frame that first shows it; one
        // decoded here makes that frame late.
        if (const std::size_t late = renderer_->textureCount(); late > ready)
            engine::log("a frame decoded and uploaded %zu pictures on first use", late - ready);
    }

    void pause() {
        // Fingers still down when the app leaves would otherwise never end.
        cancelAll();
        paused_ = true;
        glue_.enterBackground();
    }

    void resume() {
        paused_ = false;
        clock_.restart();  // the time spent in the background is no game time
        glue_.enterForeground();
    }

    // The decoded pictures kept for a new context go; they are decoded again when needed.
    void lowMemory() {
        if (renderer_) renderer_->releaseKeptPixels();
    }

    void touchBegan(int pointer, engine::Vec2 at) {
        if (paused_) return;
        if (const auto id = pointers_.press(pointer))
            engine::TouchDispatcher::instance().touchesBegan({{*id, toDesign(at.x, at.y)}});
    }

    void touchesMoved(const std::vector<int>& pointers, const std::vector<float>& xs, const std::vector<float>& ys) {
        std::vector<engine::TouchInput> moved;
        for (std::size_t i = 0; i < pointers.size(); ++i)
            if (const auto id = pointers_.find(pointers[i])) moved.push_back({*id, toDesign(xs[i], ys[i])});
        if (!moved.empty()) engine::TouchDispatcher::instance().touchesMoved(moved);
    }

    void touchEnded(int pointer, engine::Vec2 at) {
        if (const auto id = pointers_.release(pointer))
            engine::TouchDispatcher::instance().touchesEnded({{*id, toDesign(at.x, at.y)}});
    }

    void touchesCancelled(const std::vector<int>& pointers, const std::vector<float>& xs,
                          const std::vector<float>& ys) {
        std::vector<engine::TouchInput> cancelled;
        for (std::size_t i = 0; i < pointers.size(); ++i)
            if (const auto id = pointers_.release(pointers[i])) cancelled.push_back({*id, toDesign(xs[i], ys[i])});
        if (!cancelled.empty()) engine::TouchDispatcher::instance().touchesCancelled(cancelled);
    }

    bool keyDown(int keyCode) {
        if (keyCode != AKEYCODE_BACK) return false;
        if (!paused_) engine::KeypadDispatcher::instance().dispatchBackKey();
        return true;
    }

private:
    static std::string stringOf(JNIEnv* env, jstring text) {
        if (!text) return {};
        const char* chars = env->GetStringUTFChars(text, nullptr);
        if (!chars) return {};
        std::string copy(chars);
        env->ReleaseStringUTFChars(text, chars);
        return copy;
    }

    // The engine's services as a phone has them, before the game launches.
    void configureEngine() {
        routeLogToPlatform();
        engine::FileUtils& files = engine::FileUtils::instance();
        if (filesDir_.empty()) engine::log("the host gave no files directory; saving beside the process");
        files.setWritablePath(filesDir_);
        if (manager_)
            files.setAssetSource(std::make_unique<AssetManagerSource>(manager_));
        else
            engine::log("the host gave no asset manager; every asset is missing");
        fonts_ = std::make_shared<PhoneFonts>();
        installPhoneTextMeasurer(fonts_);
        auto sound = std::make_unique<JavaSound>(gameThreadEnv);
        if (sound->isConnected()) engine::AudioEngine::instance().setBackend(std::move(sound));
    }

    // Host pixels (origin top-left) to design points (origin bottom-left),
    // each axis stretched by its own factor as the design resolution is.
    engine::Vec2 toDesign(float x, float y) const {
        const engine::Size design = engine::Director::instance().getWinSize();
        if (surface_.width <= 0 || surface_.height <= 0) return {x, y};
        return {x * design.width / surface_.width, (surface_.height - y) * design.height / surface_.height};
    }

    void cancelAll() {
        std::vector<engine::TouchInput> held;
        for (const int id : pointers_.releaseAll()) held.push_back({id, {}});
        if (!held.empty()) engine::TouchDispatcher::instance().touchesCancelled(held);
    }

    RendererGlue glue_;
    std::shared_ptr<PhoneFonts> fonts_;
    std::unique_ptr<engine::gles2::GlesRenderer> renderer_;  // made with the first context
    PointerSlots pointers_;
    FrameClock clock_;
    engine::Size surface_{800, 480};
    jobject assets_ = nullptr;
    AAssetManager* manager_ = nullptr;
    std::string filesDir_;
    bool paused_ = false;
};

// The phone's process ends by being killed, never by tearing the game down;
// nothing of it may run at exit either, when the VM may already be gone.
Phone& phone() {
    static Phone* const instance = std::make_unique<Phone>().release();
    return *instance;
}

// The touches of one event, copied out of the host's arrays; pointers beyond
// the shortest array are dropped.
struct TouchArrays {
    std::vector<int> ids;
    std::vector<float> xs, ys;
};

TouchArrays copyTouches(JNIEnv* env, jintArray ids, jfloatArray xs, jfloatArray ys) {
    TouchArrays out;
    if (!ids || !xs || !ys) return out;
    const jsize n = std::min({env->GetArrayLength(ids), env->GetArrayLength(xs), env->GetArrayLength(ys)});
    if (n <= 0) return out;
    std::vector<jint> rawIds(static_cast<std::size_t>(n));
    out.xs.resize(static_cast<std::size_t>(n));
    out.ys.resize(static_cast<std::size_t>(n));
    env->GetIntArrayRegion(ids, 0, n, rawIds.data());
    env->GetFloatArrayRegion(xs, 0, n, out.xs.data());
    env->GetFloatArrayRegion(ys, 0, n, out.ys.data());
    out.ids.assign(rawIds.begin(), rawIds.end());
    return out;
}

}  // namespace

extern "C" {

JNIEXPORT jint JNI_OnLoad(JavaVM* vm, void* /*reserved*/) {
    HostJavaVm::set(vm);
    return JNI_VERSION_1_6;
}

// ---- the activity ----

JNIEXPORT void JNICALL Java_com_Quillfern_Dunmarrow_Dunmarrow_nativeSetContext(JNIEnv* env, jclass /*cls*/,
                                                                               jobject assets, jstring filesDir) {
    phone().setContext(env, assets, filesDir);
}

// ---- the renderer ----

JNIEXPORT void JNICALL Java_com_Quillfern_Dunmarrow_DunmarrowRenderer_nativeInit(JNIEnv* /*env*/, jclass /*cls*/,
                                                                                 jint width, jint height) {
    phone().surfaceCreated(width, height);
}

JNIEXPORT void JNICALL Java_com_Quillfern_Dunmarrow_DunmarrowRenderer_nativeResize(JNIEnv* /*env*/, jclass /*cls*/,
                                                                                   jint width, jint height) {
    phone().surfaceChanged(width, height);
}

JNIEXPORT void JNICALL Java_com_Quillfern_Dunmarrow_DunmarrowRenderer_nativeRender(JNIEnv* /*env*/, jclass /*cls*/) {
    phone().drawFrame();
}

JNIEXPORT void JNICALL Java_com_Quillfern_Dunmarrow_DunmarrowRenderer_nativeOnPause(JNIEnv* /*env*/, jclass /*cls*/) {
    phone().pause();
}

JNIEXPORT void JNICALL Java_com_Quillfern_Dunmarrow_DunmarrowRenderer_nativeOnResume(JNIEnv* /*env*/, jclass /*cls*/) {
    phone().resume();
}

JNIEXPORT void JNICALL Java_com_Quillfern_Dunmarrow_DunmarrowRenderer_nativeOnLowMemory(JNIEnv* /*env*/,
                                                                                        jclass /*cls*/) {
    phone().lowMemory();
}

// ---- the GL view ----

JNIEXPORT void JNICALL Java_com_Quillfern_Dunmarrow_DunmarrowGLSurfaceView_nativeTouchesBegin(JNIEnv* /*env*/,
                                                                                              jclass /*cls*/, jint id,
                                                                                              jfloat x, jfloat y) {
    phone().touchBegan(id, {x, y});
}

JNIEXPORT void JNICALL Java_com_Quillfern_Dunmarrow_DunmarrowGLSurfaceView_nativeTouchesMove(
    JNIEnv* env, jclass /*cls*/, jintArray ids, jfloatArray xs, jfloatArray ys) {
    const TouchArrays touches = copyTouches(env, ids, xs, ys);
    phone().touchesMoved(touches.ids, touches.xs, touches.ys);
}

JNIEXPORT void JNICALL Java_com_Quillfern_Dunmarrow_DunmarrowGLSurfaceView_nativeTouchesEnd(JNIEnv* /*env*/,
                                                                                            jclass /*cls*/, jint id,
                                                                                            jfloat x, jfloat y) {
    phone().touchEnded(id, {x, y});
}

JNIEXPORT void JNICALL Java_com_Quillfern_Dunmarrow_DunmarrowGLSurfaceView_nativeTouchesCancel(
    JNIEnv* env, jclass /*cls*/, jintArray ids, jfloatArray xs, jfloatArray ys) {
    const TouchArrays touches = copyTouches(env, ids, xs, ys);
    phone().touchesCancelled(touches.ids, touches.xs, touches.ys);
}

JNIEXPORT jboolean JNICALL Java_com_Quillfern_Dunmarrow_DunmarrowGLSurfaceView_nativeKeyDown(JNIEnv* /*env*/,
                                                                                             jclass /*cls*/,
                                                                                             jint keyCode) {
    return phone().keyDown(keyCode) ? JNI_TRUE : JNI_FALSE;
}

}  // extern "C"
