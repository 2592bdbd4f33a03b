#include "HostBridge.h"

#include <utility>

#include "engine/Services.h"

namespace dunmarrow::android {

JavaVM* HostJavaVm::vm_ = nullptr;

namespace {

// Detaches a thread that envForThisThread attached, when the thread ends.
class AttachedThread {
public:
    void attachedTo(JavaVM* vm) { vm_ = vm; }
    ~AttachedThread() {
        if (vm_) vm_->DetachCurrentThread();
    }

private:
    JavaVM* vm_ = nullptr;
};

// Owns a local reference, so a long native frame (a whole rendered frame on
// the GL thread) never fills the VM's local reference table.
class LocalClass {
public:
    LocalClass(JNIEnv* env, jclass cls) : env_(env), cls_(cls) {}
    ~LocalClass() {
        if (cls_) env_->DeleteLocalRef(cls_);
    }
    LocalClass(const LocalClass&) = delete;
    LocalClass& operator=(const LocalClass&) = delete;
    jclass get() const { return cls_; }

private:
    JNIEnv* env_;
    jclass cls_;
};

// Lookups fail with a pending NoClassDefFoundError or NoSuchMethodError;
// the one log line of the caller says all that matters.
void dropPendingException(JNIEnv* env) {
    if (env->ExceptionCheck()) env->ExceptionClear();
}

void reportAndDropPendingException(JNIEnv* env) {
    if (!env->ExceptionCheck()) return;
    env->ExceptionDescribe();
    env->ExceptionClear();
}

}  // namespace

JNIEnv* envForThisThread(JavaVM* vm) {
    if (!vm) {
        engine::log("JNI: no Java VM to call the host through");
        return nullptr;
    }
    void* env = nullptr;
    const jint state = vm->GetEnv(&env, JNI_VERSION_1_6);
    if (state == JNI_OK) return static_cast<JNIEnv*>(env);
    if (state == JNI_EDETACHED) {
        JNIEnv* attached = nullptr;
#if defined(__ANDROID__)
        const jint result = vm->AttachCurrentThread(&attached, nullptr);
#else
        const jint result = vm->AttachCurrentThread(reinterpret_cast<void**>(&attached), nullptr);
#endif
        if (result == JNI_OK) {
            thread_local AttachedThread thread;
            thread.attachedTo(vm);
            return attached;
        }
    }
    engine::log("JNI: cannot get a JNIEnv for this thread (error %d)", static_cast<int>(state));
    return nullptr;
}

HostStatusBridge::HostStatusBridge(EnvProvider env, StaticJavaMethod method) : env_(std::move(env)), method_(method) {}

bool HostStatusBridge::send(int code) const {
    JNIEnv* env = env_ ? env_() : nullptr;
    if (!env) return false;
    // Someone else's leftover exception would make every call below undefined.
    reportAndDropPendingException(env);
    const LocalClass host(env, env->FindClass(method_.className));
    if (!host.get()) {
        dropPendingException(env);
        engine::log("JNI: host class %s not found; status %d not sent", method_.className, code);
        return false;
    }
    const jmethodID method = env->GetStaticMethodID(host.get(), method_.name, method_.signature);
    if (!method) {
        dropPendingException(env);
        engine::log("JNI: static method %s%s not found on %s; status %d not sent", method_.name, method_.signature,
                    method_.className, code);
        return false;
    }
    env->CallStaticVoidMethod(host.get(), method, static_cast<jint>(code));
    if (env->ExceptionCheck()) {
        reportAndDropPendingException(env);
        engine::log("JNI: the host threw while taking status %d", code);
        return false;
    }
    return true;
}

}  // namespace dunmarrow::android
