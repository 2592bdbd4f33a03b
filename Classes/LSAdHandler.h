#pragma once
// Reports the player's situation to the host app as integer status codes.
class LSAdHandler {
public:
    LSAdHandler() = default;
    ~LSAdHandler() = default;
    static void callAndroidFunction(int code);
};
