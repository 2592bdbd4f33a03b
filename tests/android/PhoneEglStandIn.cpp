// The test-only natives of PhoneEgl: an EGL context without a display,
// current on the calling thread, as the phone's GL view makes one.
#include <jni.h>

#include <memory>

#include "EglOffscreen.h"

namespace {

std::unique_ptr<engine::gles2::EglOffscreen>& surface() {
    static std::unique_ptr<engine::gles2::EglOffscreen> egl;
    return egl;
}

}  // namespace

extern "C" {

JNIEXPORT jboolean JNICALL Java_com_Quillfern_Dunmarrow_PhoneEgl_create(JNIEnv* /*env*/, jclass /*cls*/, jint width,
                                                                        jint height) {
    surface() = std::make_unique<engine::gles2::EglOffscreen>(width, height);
    return surface()->isValid() ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT jboolean JNICALL Java_com_Quillfern_Dunmarrow_PhoneEgl_recreate(JNIEnv* /*env*/, jclass /*cls*/) {
    return surface() && surface()->recreateContext() ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT jbyteArray JNICALL Java_com_Quillfern_Dunmarrow_PhoneEgl_frameRgb(JNIEnv* env, jclass /*cls*/) {
    if (!surface()) return nullptr;
    const std::vector<unsigned char> rgb = surface()->readRgb();
    jbyteArray out = env->NewByteArray(static_cast<jsize>(rgb.size()));
    if (out)
        env->SetByteArrayRegion(out, 0, static_cast<jsize>(rgb.size()), reinterpret_cast<const jbyte*>(rgb.data()));
    return out;
}

}  // extern "C"
