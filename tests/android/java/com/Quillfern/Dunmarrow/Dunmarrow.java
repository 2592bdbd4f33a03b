package com.Quillfern.Dunmarrow;

// The host app's side of the status bridge, as far as the game can tell:
// it records every code it is handed, and refuses one of them by throwing.
public class Dunmarrow {
    public static final int REFUSED_CODE = 4242;

    private static final StringBuilder received = new StringBuilder();

    public static synchronized void callBackPlayerStatus(int code) {
        if (received.length() > 0) received.append(',');
        received.append(code);
        if (code == REFUSED_CODE) throw new IllegalStateException("host refuses status " + code);
    }

    public static synchronized String received() {
        return received.toString();
    }

    public static synchronized void forget() {
        received.setLength(0);
    }
}
