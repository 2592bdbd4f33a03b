#pragma once
// The one JVM a test process may create (a second JNI_CreateJavaVM fails),
// with the class path and system properties a test gives. Every VM leaves the
// process's signals to the sanitizers (-Xrs) and writes no performance-data
// file, which it would otherwise leave in the temporary folder per run.
#include <jni.h>

#include <string>
#include <vector>

namespace testjvm {

// Null when the VM cannot be created.
inline JavaVM* create(std::vector<std::string> settings) {
    settings.emplace_back("-XX:-UsePerfData");
    settings.emplace_back("-Xrs");
    std::vector<JavaVMOption> options;
    for (auto& s : settings) options.push_back({s.data(), nullptr});
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_6;
    args.nOptions = static_cast<jint>(options.size());
    args.options = options.data();
    JavaVM* vm = nullptr;
    JNIEnv* env = nullptr;
    if (JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&env), &args) != JNI_OK) return nullptr;
    return vm;
}

}  // namespace testjvm
