package com.Quillfern.Dunmarrow;

import android.app.Activity;
import android.content.ComponentCallbacks2;
import android.content.Context;
import android.content.Intent;
import android.media.AudioManager;
import android.os.Build;
import android.os.Bundle;
import android.os.Vibrator;
import android.util.Log;
import android.view.View;
import android.view.Window;
import android.view.WindowManager;
import android.window.OnBackInvokedDispatcher;

// The game's activity: the whole screen, either landscape (the manifest),
// the screen kept on, one GL view drawn by the native library. It is also the
// host class the game reports its status codes to.
public class Dunmarrow extends Activity {
    static {
        System.loadLibrary("dunmarrow");
    }

    // Status and navigation bars hidden; a swipe from the edge shows them for
    // a moment over the game instead of becoming a key in the middle of a drag.
    static final int IMMERSIVE_STICKY = View.SYSTEM_UI_FLAG_IMMERSIVE_STICKY | View.SYSTEM_UI_FLAG_HIDE_NAVIGATION
            | View.SYSTEM_UI_FLAG_FULLSCREEN | View.SYSTEM_UI_FLAG_LAYOUT_STABLE
            | View.SYSTEM_UI_FLAG_LAYOUT_HIDE_NAVIGATION | View.SYSTEM_UI_FLAG_LAYOUT_FULLSCREEN;

    private DunmarrowGLSurfaceView view;

    @Override
    protected void onCreate(Bundle savedInstanceState) {
        super.onCreate(savedInstanceState);
        requestWindowFeature(Window.FEATURE_NO_TITLE);
        getWindow().setFlags(WindowManager.LayoutParams.FLAG_FULLSCREEN, WindowManager.LayoutParams.FLAG_FULLSCREEN);
        getWindow().addFlags(WindowManager.LayoutParams.FLAG_KEEP_SCREEN_ON);
        // The volume keys set the game's loudness, not the ringer's.
        setVolumeControlStream(AudioManager.STREAM_MUSIC);

        DunmarrowSound.init(getAssets(), (AudioManager) getSystemService(Context.AUDIO_SERVICE));
        DunmarrowSound.preloadEffectsInBackground();
        // The engine promises a writable path that ends with a separator.
        nativeSetContext(getAssets(), getFilesDir().getAbsolutePath() + "/");
        PlayerStatus.attach(new ActivityHost(this));

        view = new DunmarrowGLSurfaceView(this);
        setContentView(view);
        hideSystemBars();
        // From Android 13 on, a back gesture reaches an app that asks for it
        // this way; an app targeting Android 16 gets no back key otherwise.
        if (Build.VERSION.SDK_INT >= 33) {
            getOnBackInvokedDispatcher().registerOnBackInvokedCallback(
                    OnBackInvokedDispatcher.PRIORITY_DEFAULT, view::backPressed);
        }
    }

    @Override
    public void onWindowFocusChanged(boolean hasFocus) {
        super.onWindowFocusChanged(hasFocus);
        // A dialog, the notification shade or a swipe brought the bars back.
        if (hasFocus) hideSystemBars();
    }

    private void hideSystemBars() {
        getWindow().getDecorView().setSystemUiVisibility(IMMERSIVE_STICKY);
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

    // Hidden, the game keeps what rebuilds its pictures quickly when the
    // player comes straight back; short of memory, or cached, it lets it go.
    @Override
    public void onTrimMemory(int level) {
        super.onTrimMemory(level);
        if (level != ComponentCallbacks2.TRIM_MEMORY_UI_HIDDEN) view.releaseMemory();
    }

    @Override
    protected void onDestroy() {
        PlayerStatus.attach(null);
        super.onDestroy();
    }

    // The game owns the back key (the GL view hands it over); leaving the
    // app is the game's decision (status code 1).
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
        public void leave() {
            activity.moveTaskToBack(true);
        }

        @Override
        public void share() {
            final Intent send = new Intent(Intent.ACTION_SEND);
            send.setType("text/plain");
            send.putExtra(Intent.EXTRA_TEXT,
                    "Dunmarrow: a sniper, twenty levels and a kidnapped official to bring home. Come and play!");
            activity.startActivity(Intent.createChooser(send, null));
        }

        @Override
        public void log(String line) {
            Log.i(PlayerStatus.TAG, line);
        }
    }
}
