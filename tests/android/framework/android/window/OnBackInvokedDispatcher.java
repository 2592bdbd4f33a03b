package android.window;

// Keeps the callback so the tests can make the back gesture.
public final class OnBackInvokedDispatcher {
    public static final int PRIORITY_DEFAULT = 0;
    private OnBackInvokedCallback callback;

    public void registerOnBackInvokedCallback(int priority, OnBackInvokedCallback c) {
        callback = c;
    }

    // ---- for the tests ----

    public boolean gesture() {
        if (callback == null) return false;
        callback.onBackInvoked();
        return true;
    }
}
