package android.media;

// Grants the focus unless a test says another app holds it, keeps the
// listener so a test can take the focus away, and records its calls in
// SoundPool's event list.
public class AudioManager {
    public static final int STREAM_MUSIC = 3;
    public static final int AUDIOFOCUS_GAIN = 1;
    public static final int AUDIOFOCUS_LOSS = -1;
    public static final int AUDIOFOCUS_LOSS_TRANSIENT = -2;
    public static final int AUDIOFOCUS_LOSS_TRANSIENT_CAN_DUCK = -3;
    public static final int AUDIOFOCUS_REQUEST_FAILED = 0;
    public static final int AUDIOFOCUS_REQUEST_GRANTED = 1;

    public interface OnAudioFocusChangeListener {
        void onAudioFocusChange(int focusChange);
    }

    private static OnAudioFocusChangeListener holder;

    public int requestAudioFocus(OnAudioFocusChangeListener l, int streamType, int durationHint) {
        holder = l;
        SoundPool.record("focus requested");
        return AUDIOFOCUS_REQUEST_GRANTED;
    }

    public int abandonAudioFocus(OnAudioFocusChangeListener l) {
        if (holder == l) holder = null;
        SoundPool.record("focus abandoned");
        return AUDIOFOCUS_REQUEST_GRANTED;
    }

    // ---- for the tests ----

    public static void changeFocus(int change) {
        if (holder != null) holder.onAudioFocusChange(change);
    }
}
