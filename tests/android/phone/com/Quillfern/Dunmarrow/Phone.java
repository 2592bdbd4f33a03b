package com.Quillfern.Dunmarrow;

import android.app.Activity;
import android.media.AudioManager;
import android.media.SoundPool;
import android.os.Vibrator;
import android.util.Log;
import android.view.KeyEvent;
import android.view.MotionEvent;

// Plays the phone around the host app: creates the activity, calls its
// renderer as the GL thread would (on the caller's thread, which holds the
// EGL context), and feeds the GL view touches in the host's pixels and the
// back key. Positions are given in design points (800 x 480, origin
// bottom-left) and turned into the surface's pixels (origin top-left).
public final class Phone {
    private static Dunmarrow activity;
    private static DunmarrowGLSurfaceView view;
    private static int width;
    private static int height;

    private Phone() {}

    public static void launch(int surfaceWidth, int surfaceHeight) {
        width = surfaceWidth;
        height = surfaceHeight;
        activity = new Dunmarrow();
        activity.onCreate(null);
        // The effects load while the game starts; the tests read the sound
        // events after it, in one order.
        try {
            DunmarrowSound.preloader.join();
        } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
        }
        soundEvents();
        activity.onResume();
        view = (DunmarrowGLSurfaceView) activity.contentView();
        view.sizeChanged(width, height);
    }

    private static boolean contextMade;

    // As the GL view does: a new EGL context is made current (the old one, if
    // any, destroyed with everything in it), then the surface is created and
    // sized. False when this machine has no GLES 2.0 without a display; the
    // game then runs undrawn.
    public static boolean surfaceCreated() {
        boolean drawn = contextMade ? PhoneEgl.recreate() : PhoneEgl.create(width, height);
        contextMade = true;
        view.renderer().onSurfaceCreated(null, null);
        view.renderer().onSurfaceChanged(null, width, height);
        return drawn;
    }

    // The last frame's pixels, RGB, row 0 at the top.
    public static byte[] frame() {
        return PhoneEgl.frameRgb();
    }

    private static long worstFrameNanos;

    // Frames at the display's pace, so each step is the real time between them.
    public static void frames(int count) throws InterruptedException {
        for (int i = 0; i < count; ++i) {
            final long start = System.nanoTime();
            view.renderer().onDrawFrame(null);
            worstFrameNanos = Math.max(worstFrameNanos, System.nanoTime() - start);
            Thread.sleep(16);
        }
    }

    // The longest frame since the last call, in microseconds.
    public static int worstFrameMicros() {
        final int worst = (int) (worstFrameNanos / 1000);
        worstFrameNanos = 0;
        return worst;
    }

    public static void tap(float x, float y) throws InterruptedException {
        touch(MotionEvent.ACTION_DOWN, x, y);
        frames(1);
        touch(MotionEvent.ACTION_UP, x, y);
        frames(1);
    }

    public static void touch(int action, float x, float y) {
        event(action, 0, new int[] {0}, new float[] {x}, new float[] {y});
    }

    // One finger held (the host's pointer 3) while a second (pointer 7) taps,
    // both moving a little; then the held one is cancelled, as when the system
    // takes the gesture over.
    public static void secondFingerTap(float holdX, float holdY, float tapX, float tapY) throws InterruptedException {
        final int[] one = {3};
        final int[] two = {3, 7};
        event(MotionEvent.ACTION_DOWN, 0, one, new float[] {holdX}, new float[] {holdY});
        frames(1);
        event(MotionEvent.ACTION_POINTER_DOWN, 1, two, new float[] {holdX, tapX}, new float[] {holdY, tapY});
        frames(1);
        event(MotionEvent.ACTION_MOVE, 0, two, new float[] {holdX + 2, tapX + 1}, new float[] {holdY, tapY + 1});
        frames(1);
        event(MotionEvent.ACTION_POINTER_UP, 1, two, new float[] {holdX + 2, tapX + 1}, new float[] {holdY, tapY + 1});
        frames(1);
        event(MotionEvent.ACTION_CANCEL, 0, one, new float[] {holdX + 2}, new float[] {holdY});
        frames(2);
    }

    private static void event(int action, int index, int[] ids, float[] xs, float[] ys) {
        final float[] px = new float[xs.length];
        final float[] py = new float[ys.length];
        for (int i = 0; i < xs.length; ++i) {
            px[i] = xs[i] * width / 800f;
            py[i] = height - ys[i] * height / 480f;
        }
        view.onTouchEvent(new MotionEvent(action, index, ids, px, py));
    }

    public static void back() {
        view.onKeyDown(KeyEvent.KEYCODE_BACK, new KeyEvent(KeyEvent.ACTION_DOWN, KeyEvent.KEYCODE_BACK, 0));
    }

    // A key as the system delivers it, `repeat` being its auto-repeat count;
    // true when the host consumed it.
    public static boolean key(int code, int repeat) {
        return view.onKeyDown(code, new KeyEvent(KeyEvent.ACTION_DOWN, code, repeat));
    }

    // The back gesture of Android 13 and later; false when the host asked for none.
    public static boolean backGesture() {
        return activity.getOnBackInvokedDispatcher().gesture();
    }

    public static void windowFocus(boolean hasFocus) {
        activity.onWindowFocusChanged(hasFocus);
    }

    public static int systemUi() {
        return activity.getWindow().getDecorView().getSystemUiVisibility();
    }

    // The bars come back (a swipe from the edge, a dialog).
    public static void showSystemBars() {
        activity.getWindow().getDecorView().setSystemUiVisibility(0);
    }

    public static int volumeStream() {
        return activity.volumeControlStream();
    }

    public static boolean preservesContext() {
        return view.getPreserveEGLContextOnPause();
    }

    // What the activity was asked to do with itself (leave, share).
    public static String activityDone() throws InterruptedException {
        Activity.drainUiThread();
        return Activity.done();
    }

    public static void audioFocus(int change) {
        AudioManager.changeFocus(change);
    }


    public static void pause() {
        activity.onPause();
    }

    public static void resume() {
        activity.onResume();
    }

    // What the host did with the status codes: its log lines, and the vibrations.
    public static String hostLog() throws InterruptedException {
        Activity.drainUiThread();
        return Log.lines();
    }

    public static String vibrations() throws InterruptedException {
        Activity.drainUiThread();
        return Vibrator.vibrations();
    }

    public static String soundEvents() {
        SoundPool.completeLoads();
        return SoundPool.events();
    }

    public static int windowFlags() {
        return activity.getWindow().flags();
    }
}
