// The status bridge against a real JVM running a stand-in for the host app.
#include <gtest/gtest.h>
#include <jni.h>

#include <string>
#include <thread>
#include <vector>

#include "HostBridge.h"
#include "LSAdHandler.h"
#include "TestJvm.h"
#include "engine/Services.h"

using namespace dunmarrow::android;

namespace {

constexpr int kRefusedCode = 4242;  // the stand-in host throws on it

// One VM per process (a VM cannot be created twice), with the stand-in
// host's classes on its class path.
JavaVM* testVm() {
    static JavaVM* vm = testjvm::create({std::string("-Djava.class.path=") + TEST_HOST_CLASSES});
    return vm;
}

JNIEnv* testEnv() { return envForThisThread(testVm()); }

std::string callHostString(const char* method) {
    JNIEnv* env = testEnv();
    jclass host = env->FindClass("com/Quillfern/Dunmarrow/Dunmarrow");
    jmethodID id = env->GetStaticMethodID(host, method, "()Ljava/lang/String;");
    auto text = static_cast<jstring>(env->CallStaticObjectMethod(host, id));
    const char* chars = env->GetStringUTFChars(text, nullptr);
    std::string result = chars;
    env->ReleaseStringUTFChars(text, chars);
    env->DeleteLocalRef(text);
    env->DeleteLocalRef(host);
    return result;
}

class HostBridgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(testVm(), nullptr) << "no JVM";
        HostJavaVm::set(testVm());
        engine::Trace::setSink([this](const std::string& line) {
            if (line.rfind("log ", 0) == 0) logLines.push_back(line);
        });
        JNIEnv* env = testEnv();
        jclass host = env->FindClass("com/Quillfern/Dunmarrow/Dunmarrow");
        env->CallStaticVoidMethod(host, env->GetStaticMethodID(host, "forget", "()V"));
        env->DeleteLocalRef(host);
    }
    void TearDown() override { engine::Trace::setSink(nullptr); }

    static std::string received() { return callHostString("received"); }
    static bool exceptionPending() { return testEnv()->ExceptionCheck() == JNI_TRUE; }

    std::vector<std::string> logLines;
};

TEST_F(HostBridgeTest, StatusCodesReachTheHostInOrder) {
    for (const int code : {6, 7, 6, 11000}) LSAdHandler::callAndroidFunction(code);
    EXPECT_EQ(received(), "6,7,6,11000");
    EXPECT_FALSE(exceptionPending());
    EXPECT_TRUE(logLines.empty());
}

TEST_F(HostBridgeTest, HostThatThrowsDoesNotBreakTheNextCall) {
    const HostStatusBridge bridge(testEnv);
    EXPECT_FALSE(bridge.send(kRefusedCode));
    EXPECT_FALSE(exceptionPending());
    EXPECT_TRUE(bridge.send(8));
    LSAdHandler::callAndroidFunction(9);
    EXPECT_EQ(received(), "4242,8,9");
    EXPECT_EQ(logLines.size(), 1u);
}

TEST_F(HostBridgeTest, ThreadUnknownToTheVmIsAttached) {
    std::thread caller([] { LSAdHandler::callAndroidFunction(5); });
    caller.join();
    EXPECT_EQ(received(), "5");
}

TEST_F(HostBridgeTest, MissingHostClassOrMethodCallsNothingAndLogsOneLine) {
    const struct {
        const char* what;
        StaticJavaMethod method;
    } cases[] = {
        {"class not on the class path", {"com/Quillfern/Dunmarrow/Absent", "callBackPlayerStatus", "(I)V"}},
        {"only an instance method", {"com/Quillfern/Dunmarrow/WithoutCallback", "callBackPlayerStatus", "(I)V"}},
        {"other signature", {"com/Quillfern/Dunmarrow/Dunmarrow", "callBackPlayerStatus", "(J)V"}},
        {"other name", {"com/Quillfern/Dunmarrow/Dunmarrow", "callBackPlayerState", "(I)V"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        logLines.clear();
        EXPECT_FALSE(HostStatusBridge(testEnv, c.method).send(3));
        EXPECT_FALSE(exceptionPending());
        EXPECT_EQ(logLines.size(), 1u);
    }
    EXPECT_EQ(received(), "");
    LSAdHandler::callAndroidFunction(2);
    EXPECT_EQ(received(), "2");
}

TEST_F(HostBridgeTest, NoVmSendsNothing) {
    const HostStatusBridge bridge([] { return envForThisThread(nullptr); });
    EXPECT_FALSE(bridge.send(4));
    EXPECT_EQ(logLines.size(), 1u);
    EXPECT_EQ(received(), "");
}

}  // namespace
