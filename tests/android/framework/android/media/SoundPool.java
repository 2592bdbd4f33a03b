package android.media;

import android.content.res.AssetFileDescriptor;
import java.util.ArrayList;
import java.util.List;

// Records what the pool is asked; a load completes only when the test calls
// completeLoads() (a real pool finishes loading later, on a thread of its own).
public class SoundPool {
    public interface OnLoadCompleteListener {
        void onLoadComplete(SoundPool soundPool, int sampleId, int status);
    }

    public static final class Builder {
        public Builder setMaxStreams(int n) {
            return this;
        }

        public Builder setAudioAttributes(AudioAttributes a) {
            return this;
        }

        public SoundPool build() {
            return new SoundPool();
        }
    }

    private static final List<String> events = new ArrayList<>();
    private static final List<Object[]> loading = new ArrayList<>();  // {pool, sample}
    private OnLoadCompleteListener listener;
    private int nextSample = 1;
    private int nextStream = 100;

    public void setOnLoadCompleteListener(OnLoadCompleteListener l) {
        listener = l;
    }

    public int load(AssetFileDescriptor file, int priority) {
        int sample = nextSample++;
        record("load " + AssetFileDescriptor.nameOf(file.getFileDescriptor()) + " as " + sample);
        synchronized (loading) {
            loading.add(new Object[] {this, sample});
        }
        return sample;
    }

    public int play(int sample, float left, float right, int priority, int loop, float rate) {
        int stream = nextStream++;
        record("play " + sample + (loop != 0 ? " looping" : "") + " as " + stream);
        return stream;
    }

    public void stop(int stream) {
        record("stop " + stream);
    }

    public void release() {
        record("release");
    }

    // ---- for the tests ----

    public static void completeLoads() {
        List<Object[]> done;
        synchronized (loading) {
            done = new ArrayList<>(loading);
            loading.clear();
        }
        for (Object[] d : done) {
            SoundPool pool = (SoundPool) d[0];
            if (pool.listener != null) pool.listener.onLoadComplete(pool, (Integer) d[1], 0);
        }
    }

    static void record(String event) {
        synchronized (events) {
            events.add(event);
        }
    }

    public static String events() {
        synchronized (events) {
            String all = String.join(",", events);
            events.clear();
            return all;
        }
    }
}
