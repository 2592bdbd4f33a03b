// The Android build's status bridge: each code goes to the host's
// callBackPlayerStatus(int) on the calling (main) thread.
#include "HostBridge.h"
#include "LSAdHandler.h"

void LSAdHandler::callAndroidFunction(int code) {
    using namespace dunmarrow::android;
    const HostStatusBridge host([] { return envForThisThread(HostJavaVm::get()); });
    host.send(code);
}
