package com.Quillfern.Dunmarrow;

// What the host does with the game's status codes: back on the opening
// screen leaves the game, share opens the platform's share sheet, the two
// vibration codes shake the phone; every code but the vibrations is logged.
// The game calls on its GL thread; anything that touches the user interface
// goes to the UI thread.
final class PlayerStatus {
    static final String TAG = "Dunmarrow";
    static final int BACK_ON_OPENING_SCREEN = 1;
    static final int SHARE = 10;
    static final int HIT_BY_ENEMY = 10500;
    static final int BLAST = 11000;

    // The codes carry their vibration in milliseconds above 10000.
    static long vibrationMillis(int code) {
        return code == HIT_BY_ENEMY || code == BLAST ? code - 10000 : 0;
    }

    interface Host {
        void runOnUiThread(Runnable work);

        void vibrate(long milliseconds);

        // Leaves the game as the system's own back does on a launcher's
        // first screen: the task goes to the background, the game keeps its state.
        void leave();

        void share();

        void log(String line);
    }

    private static volatile Host host;

    private PlayerStatus() {}

    static void attach(Host newHost) {
        host = newHost;
    }

    static void handle(int code) {
        final Host current = host;
        if (current == null) return;  // no activity (it is being destroyed): nothing to show
        final long millis = vibrationMillis(code);
        if (millis > 0) {
            current.runOnUiThread(() -> current.vibrate(millis));
            return;
        }
        current.log("player status " + code);
        if (code == BACK_ON_OPENING_SCREEN) current.runOnUiThread(current::leave);
        if (code == SHARE) current.runOnUiThread(current::share);
    }
}
