package android.util;

import java.util.ArrayList;
import java.util.List;

// Lines go to standard error, as liblog's do here, and are kept for the tests.
public final class Log {
    private static final List<String> lines = new ArrayList<>();

    private Log() {}

    public static int i(String tag, String msg) {
        return keep("I", tag, msg);
    }

    public static int w(String tag, String msg) {
        return keep("W", tag, msg);
    }

    private static int keep(String level, String tag, String msg) {
        synchronized (lines) {
            lines.add(msg);
        }
        System.err.println(level + "/" + tag + ": " + msg);
        return 0;
    }

    public static String lines() {
        synchronized (lines) {
            return String.join("\n", lines);
        }
    }
}
