package android.app;

import android.content.Context;
import android.content.res.AssetManager;
import android.os.Bundle;
import android.os.Vibrator;
import android.view.View;
import android.view.Window;
import java.io.File;
import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;
import java.util.concurrent.TimeUnit;

// The package's assets and files directory come from the system properties
// "standin.assets" and "standin.files"; the UI thread is one thread of its own.
public class Activity extends Context {
    public static final String UI_THREAD_NAME = "standin-ui";
    private static final ExecutorService uiThread = Executors.newSingleThreadExecutor(r -> {
        Thread t = new Thread(r, UI_THREAD_NAME);
        t.setDaemon(true);
        return t;
    });

    private final Window window = new Window();
    private final Vibrator vibrator = new Vibrator();
    private View content;

    protected void onCreate(Bundle savedInstanceState) {}

    protected void onPause() {}

    protected void onResume() {}

    protected void onDestroy() {}

    public void onBackPressed() {}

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
        return VIBRATOR_SERVICE.equals(name) ? vibrator : null;
    }

    // ---- for the tests ----

    public View contentView() {
        return content;
    }

    // Waits until everything handed to the UI thread so far has run.
    public static void drainUiThread() throws InterruptedException {
        java.util.concurrent.CountDownLatch done = new java.util.concurrent.CountDownLatch(1);
        uiThread.execute(done::countDown);
        done.await(10, TimeUnit.SECONDS);
    }
}
