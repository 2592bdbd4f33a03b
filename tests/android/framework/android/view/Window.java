package android.view;

public class Window {
    public static final int FEATURE_NO_TITLE = 1;
    private int flags;
    private final View decor = new View(null);

    public View getDecorView() {
        return decor;
    }

    public void setFlags(int newFlags, int mask) {
        flags = (flags & ~mask) | (newFlags & mask);
    }

    public void addFlags(int newFlags) {
        flags |= newFlags;
    }

    public int flags() {
        return flags;
    }
}
