#pragma once
// The one-way bridge to the host app's Java side: status codes handed to a
// static Java method, through the Java native interface.
#include <jni.h>

#include <functional>

namespace dunmarrow::android {

// The JNIEnv of the calling thread. A thread the VM does not know yet is
// attached, and detached again when it ends. Null (with one log line) when
// there is no VM or it refuses.
JNIEnv* envForThisThread(JavaVM* vm);

// The VM the library was loaded into, kept from JNI_OnLoad.
class HostJavaVm {
public:
    static void set(JavaVM* vm) { vm_ = vm; }
    static JavaVM* get() { return vm_; }

private:
    static JavaVM* vm_;
};

struct StaticJavaMethod {
    const char* className;  // slash-separated, e.g. "com/Quillfern/Dunmarrow/Dunmarrow"
    const char* name;
    const char* signature;
};

inline constexpr StaticJavaMethod kPlayerStatusMethod{"com/Quillfern/Dunmarrow/Dunmarrow", "callBackPlayerStatus",
                                                      "(I)V"};

// Calls a static `void method(int)` on the host for each code, synchronously.
// The method is looked up on every call. A missing class or method calls
// nothing and logs one line. Whatever happens, no Java exception is left
// pending afterwards: a host that throws does not break the next call.
class HostStatusBridge {
public:
    using EnvProvider = std::function<JNIEnv*()>;
    explicit HostStatusBridge(EnvProvider env, StaticJavaMethod method = kPlayerStatusMethod);

    // True when the host method ran and returned normally.
    bool send(int code) const;

private:
    EnvProvider env_;
    StaticJavaMethod method_;
};

}  // namespace dunmarrow::android
