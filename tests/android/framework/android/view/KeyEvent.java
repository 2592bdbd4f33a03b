package android.view;

public class KeyEvent {
    public static final int ACTION_DOWN = 0;
    public static final int KEYCODE_BACK = 4;
    public static final int KEYCODE_VOLUME_UP = 24;
    public static final int KEYCODE_VOLUME_DOWN = 25;
    public static final int KEYCODE_MENU = 82;

    private final int code;
    private final int repeat;

    public KeyEvent(int action, int code, int repeat) {
        this.code = code;
        this.repeat = repeat;
    }

    public int getKeyCode() {
        return code;
    }

    public int getRepeatCount() {
        return repeat;
    }
}
