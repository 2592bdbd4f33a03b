package com.Quillfern.Dunmarrow;

// What a phone's GLSurfaceView does with EGL, done for the test on its own
// thread by a test-only part of the desktop's build of the library: a
// GLES 2.0 context made current, destroyed and made again, and the
// picture read back.
final class PhoneEgl {
    private PhoneEgl() {}

    static native boolean create(int width, int height);

    static native boolean recreate();

    static native byte[] frameRgb();
}
