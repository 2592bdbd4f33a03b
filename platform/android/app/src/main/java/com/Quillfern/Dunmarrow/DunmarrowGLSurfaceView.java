package com.Quillfern.Dunmarrow;

import android.content.Context;
import android.view.KeyEvent;
import android.view.MotionEvent;
import android.opengl.GLSurfaceView;

// An OpenGL ES 2.0 view that keeps its context while the app is away where
// the device can (where it cannot, the engine rebuilds everything on the new
// one), and which hands every touch and the back key to the GL thread, where
// the game runs. Every other key goes on to the system: the volume keys
// still set the volume.
final class DunmarrowGLSurfaceView extends GLSurfaceView {
    private final DunmarrowRenderer renderer = new DunmarrowRenderer();

    DunmarrowGLSurfaceView(Context context) {
        super(context);
        setEGLContextClientVersion(2);
        setPreserveEGLContextOnPause(true);
        setRenderer(renderer);
        setFocusableInTouchMode(true);
        requestFocus();
    }

    @Override
    protected void onSizeChanged(int w, int h, int oldw, int oldh) {
        super.onSizeChanged(w, h, oldw, oldh);
        queueEvent(() -> renderer.setSize(w, h));
    }

    @Override
    public void onPause() {
        queueEvent(renderer::handlePause);
        super.onPause();
    }

    @Override
    public void onResume() {
        super.onResume();
        queueEvent(renderer::handleResume);
    }

    // The system is short of memory: the game frees what it can rebuild.
    void releaseMemory() {
        queueEvent(renderer::handleLowMemory);
    }

    @Override
    public boolean onTouchEvent(MotionEvent event) {
        // Read everything now: the event is recycled once this returns.
        final int count = event.getPointerCount();
        final int[] ids = new int[count];
        final float[] xs = new float[count];
        final float[] ys = new float[count];
        for (int i = 0; i < count; ++i) {
            ids[i] = event.getPointerId(i);
            xs[i] = event.getX(i);
            ys[i] = event.getY(i);
        }
        final int index = event.getActionIndex();
        final int id = ids[index];
        final float x = xs[index];
        final float y = ys[index];
        switch (event.getActionMasked()) {
            case MotionEvent.ACTION_DOWN:
            case MotionEvent.ACTION_POINTER_DOWN:
                queueEvent(() -> nativeTouchesBegin(id, x, y));
                break;
            case MotionEvent.ACTION_MOVE:
                queueEvent(() -> nativeTouchesMove(ids, xs, ys));
                break;
            case MotionEvent.ACTION_UP:
            case MotionEvent.ACTION_POINTER_UP:
                queueEvent(() -> nativeTouchesEnd(id, x, y));
                break;
            case MotionEvent.ACTION_CANCEL:
                queueEvent(() -> nativeTouchesCancel(ids, xs, ys));
                break;
            default:
                break;
        }
        return true;
    }

    @Override
    public boolean onKeyDown(int keyCode, KeyEvent event) {
        if (keyCode != KeyEvent.KEYCODE_BACK) return super.onKeyDown(keyCode, event);
        // A held key repeats: only its first press is a press.
        if (event == null || event.getRepeatCount() == 0) backPressed();
        return true;
    }

    // The back key, or the back gesture where the system reports it apart.
    void backPressed() {
        queueEvent(() -> nativeKeyDown(KeyEvent.KEYCODE_BACK));
    }

    static native void nativeTouchesBegin(int id, float x, float y);

    static native void nativeTouchesMove(int[] ids, float[] xs, float[] ys);

    static native void nativeTouchesEnd(int id, float x, float y);

    static native void nativeTouchesCancel(int[] ids, float[] xs, float[] ys);

    static native boolean nativeKeyDown(int keyCode);
}
