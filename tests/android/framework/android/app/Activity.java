package android.app;

import android.content.ComponentCallbacks2;
import android.content.Context;
import android.content.Intent;
import android.media.AudioManager;
import android.content.res.AssetManager;
import android.os.Bundle;
import android.os.Vibrator;
import android.view.View;
import android.view.Window;
import android.window.OnBackInvokedDispatcher;
import java.io.File;
import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;
import java.util.concurrent.TimeUnit;

// The package's assets and files directory come from the system properties
// "standin.assets" and "standin.files"; the UI thread is one thread of its own.
public class Activity extends Context implements ComponentCallbacks2 {
    public static final String UI_THREAD_NAME = "standin-ui";
    private static final ExecutorService uiThread = Executors.newSingleThreadExecutor(r -> {
        Thread t = new Thread(r, UI_THREAD_NAME);
        t.setDaemon(true);
        return t;
    });

    private final Window window = new Window();
    private final Vibrator vibrator = new Vibrator();
    private final AudioManager audio = new AudioManager();
    private final OnBackInvokedDispatcher backDispatcher = new OnBackInvokedDispatcher();
    private static final java.util.List<String> done = new java.util.ArrayList<>();
    private View content;
    private int volumeStream = -1;

    protected void onCreate(Bundle savedInstanceState) {}

    protected void onPause() {}

    protected void onResume() {}

    @Override
    public void onTrimMemory(int level) {}

    protected void onDestroy() {}

    public void onBackPressed() {}

    public void onWindowFocusChanged(boolean hasFocus) {}

    public OnBackInvokedDispatcher getOnBackInvokedDispatcher() {
        return backDispatcher;
    }

    public final void setVolumeControlStream(int stream) {
        volumeStream = stream;
    }

    public boolean moveTaskToBack(boolean nonRoot) {
        record("moved to the back on " + Thread.currentThread().getName());
        return true;
    }

    public void startActivity(Intent intent) {
        record("started " + intent + " on " + Thread.currentThread().getName());
    }

    public boolean requestWindowFeature(int feature) {
        return true;
    }

    public Window getWindow() {
        return window;
    }

    public AssetManager getAssets() {
        return new AssetManager(System.getProperty("standin.assets", ""));
    }

    public File getFilesDir() {
        return new File(System.getProperty("standin.files", "."));
    }

    public void setContentView(View view) {
        content = view;
    }

    public final void runOnUiThread(Runnable action) {
        uiThread.execute(action);
    }

    @Override
    public Object getSystemService(String name) {
        if (AUDIO_SERVICE.equals(name)) return audio;
        return VIBRATOR_SERVICE.equals(name) ? vibrator : null;
    }

    // ---- for the tests ----

    public View contentView() {
        return content;
    }

    public int volumeControlStream() {
        return volumeStream;
    }

    private static void record(String line) {
        synchronized (done) {
            done.add(line);
        }
    }

    // What the activity was asked to do with itself, in order.
    public static String done() {
        synchronized (done) {
            return String.join(",", done);
        }
    }

    // Waits until everything handed to the UI thread so far has run.
    public static void drainUiThread() throws InterruptedException {
        java.util.concurrent.CountDownLatch done = new java.util.concurrent.CountDownLatch(1);
        uiThread.execute(done::countDown);
        done.await(10, TimeUnit.SECONDS);
    }
}
