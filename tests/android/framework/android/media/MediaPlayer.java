package android.media;

import android.content.res.AssetFileDescriptor;
import java.io.FileDescriptor;

// Records its calls in SoundPool's event list, so the tests read one order.
public class MediaPlayer {
    private String name;
    private boolean playing;

    public void setDataSource(FileDescriptor fd, long offset, long length) {
        name = AssetFileDescriptor.nameOf(fd);
        SoundPool.record("music " + name);
    }

    public void prepare() {}

    public void setLooping(boolean looping) {
        if (looping) SoundPool.record("music looping");
    }

    public void seekTo(int ms) {}

    public void start() {
        playing = true;
        SoundPool.record("music start");
    }

    public void pause() {
        playing = false;
        SoundPool.record("music pause");
    }

    public void stop() {
        playing = false;
        SoundPool.record("music stop");
    }

    public void release() {
        SoundPool.record("music release");
    }

    public boolean isPlaying() {
        return playing;
    }
}
