package android.opengl;

import android.content.Context;
import android.view.View;
import javax.microedition.khronos.egl.EGLConfig;
import javax.microedition.khronos.opengles.GL10;

// The test's own thread plays the GL thread: queued events run at once, and
// the test calls the renderer itself with an EGL context it made current.
public class GLSurfaceView extends View {
    public interface Renderer {
        void onSurfaceCreated(GL10 gl, EGLConfig config);

        void onSurfaceChanged(GL10 gl, int width, int height);

        void onDrawFrame(GL10 gl);
    }

    private Renderer renderer;

    public GLSurfaceView(Context context) {
        super(context);
    }

    public void setEGLContextClientVersion(int version) {}

    private boolean preserveContext;

    public void setPreserveEGLContextOnPause(boolean preserve) {
        preserveContext = preserve;
    }

    public boolean getPreserveEGLContextOnPause() {
        return preserveContext;
    }

    public void setRenderer(Renderer r) {
        renderer = r;
    }

    public void queueEvent(Runnable r) {
        r.run();
    }

    public void onPause() {}

    public void onResume() {}

    // ---- for the tests ----

    public Renderer renderer() {
        return renderer;
    }

    public void sizeChanged(int w, int h) {
        onSizeChanged(w, h, 0, 0);
    }
}
