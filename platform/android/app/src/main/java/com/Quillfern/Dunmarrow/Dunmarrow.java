package com.Quillfern.Dunmarrow;

import android.app.Activity;
import android.content.Context;
import android.os.Bundle;
import android.os.Vibrator;
import android.util.Log;
import android.view.Window;
import android.view.WindowManager;

// The game's activity: full screen, landscape (the manifest), the screen kept
// on, one GL view drawn by the native library. It is also the host class the
// game reports its status codes to.
public class Dunmarrow extends Activity {
    static {
        System.loadLibrary("dunmarrow");
    }

    private DunmarrowGLSurfaceView view;

    @Override
    protected void onCreate(Bundle savedInstanceState) {
        super.onCreate(savedInstanceState);
        requestWindowFeature(Window.FEATURE_NO_TITLE);
        getWindow().setFlags(WindowManager.LayoutParams.FLAG_FULLSCREEN, WindowManager.LayoutParams.FLAG_FULLSCREEN);
        getWindow().addFlags(WindowManager.LayoutParams.FLAG_KEEP_SCREEN_ON);

        DunmarrowSound.init(getAssets());
        // The engine promises a writable path that ends with a separator.
        nativeSetContext(getAssets(), getFilesDir().getAbsolutePath() + "/");
        PlayerStatus.attach(new ActivityHost(this));

        view = new DunmarrowGLSurfaceView(this);
        setContentView(view);
    }

    @Override
    protected void onPause() {
        super.onPause();
        view.onPause();
    }

    @Override
    protected void onResume() {
        super.onResume();
        view.onResume();
    }

    @Override
    protected void onDestroy() {
        PlayerStatus.attach(null);
        super.onDestroy();
    }

    // The game owns the back key (the GL view hands it over); the activity
    // does not close on it by itself.
    @Override
    public void onBackPressed() {}

    // Called by the game on its GL thread, never on the UI thread.
    public static void callBackPlayerStatus(int code) {
        PlayerStatus.handle(code);
    }

    static native void nativeSetContext(android.content.res.AssetManager assets, String filesDir);

    // What the status codes may touch of the activity.
    private static final class ActivityHost implements PlayerStatus.Host {
        private final Activity activity;

        ActivityHost(Activity activity) {
            this.activity = activity;
        }

        @Override
        public void runOnUiThread(Runnable work) {
            activity.runOnUiThread(work);
        }

        @Override
        public void vibrate(long milliseconds) {
            Vibrator vibrator = (Vibrator) activity.getSystemService(Context.VIBRATOR_SERVICE);
            if (vibrator != null && vibrator.hasVibrator()) vibrator.vibrate(milliseconds);
        }

        @Override
        public void log(String line) {
            Log.i(PlayerStatus.TAG, line);
        }
    }
}
