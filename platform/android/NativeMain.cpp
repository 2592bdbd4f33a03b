// The native entry points the host's Java side calls: the library's load,
// the renderer's surface creation and frames, and the activity going to the
// background and back. The drawing backend for GLES is not part of this
// library yet, so the context-reload steps are left empty here.
#include <jni.h>

#include <chrono>

#include "AppDelegate.h"
#include "HostBridge.h"
#include "RendererGlue.h"

namespace {

using dunmarrow::android::RendererGlue;

RendererGlue& glue() {
    static RendererGlue instance([] { return std::make_unique<AppDelegate>(); }, {});
    return instance;
}

// Seconds since the previous frame; the first frame counts as one interval.
double frameSeconds() {
    using Clock = std::chrono::steady_clock;
    static Clock::time_point last{};
    const Clock::time_point now = Clock::now();
    const double seconds = last == Clock::time_point{} ? engine::Director::instance().getAnimationInterval()
                                                       : std::chrono::duration<double>(now - last).count();
    last = now;
    return seconds;
}

}  // namespace

extern "C" {

JNIEXPORT jint JNI_OnLoad(JavaVM* vm, void* /*reserved*/) {
    dunmarrow::android::HostJavaVm::set(vm);
    return JNI_VERSION_1_6;
}

JNIEXPORT void JNICALL Java_com_Quillfern_Dunmarrow_DunmarrowRenderer_nativeInit(JNIEnv* /*env*/, jclass /*cls*/,
                                                                                 jint width, jint height) {
    glue().surfaceCreated(width, height);
}

JNIEXPORT void JNICALL Java_com_Quillfern_Dunmarrow_DunmarrowRenderer_nativeRender(JNIEnv* /*env*/, jclass /*cls*/) {
    glue().drawFrame(frameSeconds());
}

JNIEXPORT void JNICALL Java_com_Quillfern_Dunmarrow_DunmarrowRenderer_nativeOnPause(JNIEnv* /*env*/, jclass /*cls*/) {
    glue().enterBackground();
}

JNIEXPORT void JNICALL Java_com_Quillfern_Dunmarrow_DunmarrowRenderer_nativeOnResume(JNIEnv* /*env*/, jclass /*cls*/) {
    glue().enterForeground();
}

}  // extern "C"
