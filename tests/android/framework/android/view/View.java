package android.view;

import android.content.Context;

public class View {
    public View(Context context) {}

    protected void onSizeChanged(int w, int h, int oldw, int oldh) {}

    public boolean onTouchEvent(MotionEvent event) {
        return false;
    }

    public boolean onKeyDown(int keyCode, KeyEvent event) {
        return false;
    }

    public void setFocusableInTouchMode(boolean focusable) {}

    public boolean requestFocus() {
        return true;
    }
}
