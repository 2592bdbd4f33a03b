package com.Quillfern.Dunmarrow;

import android.opengl.GLSurfaceView;
import javax.microedition.khronos.egl.EGLConfig;
import javax.microedition.khronos.opengles.GL10;

// Runs on the GL view's thread: every call into the game comes from here or
// from events the view queued onto this thread.
final class DunmarrowRenderer implements GLSurfaceView.Renderer {
    private int width;
    private int height;

    // The view's size, known before the first surface is created.
    void setSize(int newWidth, int newHeight) {
        width = newWidth;
        height = newHeight;
    }

    @Override
    public void onSurfaceCreated(GL10 unused, EGLConfig config) {
        // The first time the game launches; later (a new context after the
        // app was away) the engine rebuilds what the old context held.
        nativeInit(width, height);
    }

    @Override
    public void onSurfaceChanged(GL10 unused, int newWidth, int newHeight) {
        setSize(newWidth, newHeight);
        nativeResize(newWidth, newHeight);
    }

    @Override
    public void onDrawFrame(GL10 unused) {
        nativeRender();
    }

    void handlePause() {
        nativeOnPause();
    }

    void handleResume() {
        nativeOnResume();
    }

    void handleLowMemory() {
        nativeOnLowMemory();
    }

    static native void nativeInit(int width, int height);

    static native void nativeResize(int width, int height);

    static native void nativeRender();

    static native void nativeOnPause();

    static native void nativeOnResume();

    static native void nativeOnLowMemory();
}
