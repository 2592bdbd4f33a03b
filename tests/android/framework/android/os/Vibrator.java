package android.os;

import java.util.ArrayList;
import java.util.List;

// Records each vibration with the thread it was asked on.
public class Vibrator {
    private static final List<String> done = new ArrayList<>();

    public boolean hasVibrator() {
        return true;
    }

    public void vibrate(long milliseconds) {
        synchronized (done) {
            done.add(milliseconds + " ms on " + Thread.currentThread().getName());
        }
    }

    public static String vibrations() {
        synchronized (done) {
            return String.join(",", done);
        }
    }
}
