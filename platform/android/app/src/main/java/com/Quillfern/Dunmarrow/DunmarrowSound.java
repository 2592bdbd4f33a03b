package com.Quillfern.Dunmarrow;

import android.content.res.AssetFileDescriptor;
import android.content.res.AssetManager;
import android.media.AudioAttributes;
import android.media.AudioManager;
import android.media.MediaPlayer;
import android.media.SoundPool;
import android.util.Log;
import java.io.IOException;
import java.util.ArrayList;
import java.util.HashMap;
import java.util.HashSet;
import java.util.Iterator;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;
import java.util.Set;

// The game's sound on the phone, called by the native library on the GL
// thread: effects through a SoundPool, the background music through one
// MediaPlayer, both reading the app's assets by the names the engine uses.
// Effect ids are the engine's; a pool's stream ids never leave this class.
// Every effect is loaded into the pool at launch, off the GL thread; the music
// plays only while the game holds the audio focus.
public final class DunmarrowSound {
    private static final String TAG = "Dunmarrow";
    private static final int MAX_STREAMS = 8;
    // Music files are named so; every other sound in the package is an effect.
    private static final String MUSIC_PREFIX = "bkMusic";

    private static AssetManager assets;
    private static AudioManager audio;
    private static SoundPool pool;
    private static final Map<String, Integer> samples = new HashMap<>();  // asset name -> pool sample
    private static final Set<Integer> loadedSamples = new HashSet<>();
    // Engine id -> pool stream, newest last. The pool plays MAX_STREAMS at
    // once and ends the oldest for a new one, so no more are worth keeping.
    private static final Map<Integer, Integer> streams = new LinkedHashMap<Integer, Integer>() {
        @Override
        protected boolean removeEldestEntry(Map.Entry<Integer, Integer> eldest) {
            if (size() <= MAX_STREAMS) return false;
            pool.stop(eldest.getValue());  // a looping one would never be stopped otherwise
            return true;
        }
    };
    private static final List<int[]> waiting = new ArrayList<>();  // {engine id, sample, loop} until loaded
    private static final Set<String> unplayable = new HashSet<>();

    private static MediaPlayer music;
    private static String musicName;
    private static boolean musicPaused;  // by the game (it went to the background)
    private static boolean focusLost;  // another app plays; the music waits for the focus
    private static final AudioManager.OnAudioFocusChangeListener focusListener = DunmarrowSound::focusChanged;

    private DunmarrowSound() {}

    static synchronized void init(AssetManager appAssets, AudioManager audioManager) {
        assets = appAssets;
        audio = audioManager;
    }

    // Loads every effect of the package on a thread of its own, so the GL
    // thread never waits for it and no effect is late or silent the first time.
    static void preloadEffectsInBackground() {
        final Thread loader = new Thread(DunmarrowSound::preloadEffects, "sound-preload");
        loader.setDaemon(true);
        loader.start();
        preloader = loader;
    }

    static volatile Thread preloader;  // the last one started, for whoever must wait for it

    static void preloadEffects() {
        final String[] names;
        synchronized (DunmarrowSound.class) {
            if (assets == null) return;
            try {
                names = assets.list("");
            } catch (IOException e) {
                Log.w(TAG, "cannot list the sounds: " + e.getMessage());
                return;
            }
        }
        if (names == null) return;
        for (String name : names) {
            if (!name.endsWith(".mp3") || name.startsWith(MUSIC_PREFIX)) continue;
            synchronized (DunmarrowSound.class) {
                sampleFor(name);
            }
        }
    }

    public static synchronized void preloadMusic(String name) {
        prepareMusic(name);
    }

    public static synchronized void playMusic(String name, boolean loop) {
        if (!prepareMusic(name)) return;
        music.setLooping(loop);
        music.seekTo(0);
        musicPaused = false;
        if (requestFocus()) music.start();
    }

    public static synchronized void stopMusic() {
        releaseMusic();
        abandonFocus();
    }

    public static synchronized void pauseMusic() {
        if (music == null || musicPaused) return;
        if (music.isPlaying()) music.pause();
        musicPaused = true;
        abandonFocus();
    }

    public static synchronized void resumeMusic() {
        if (music == null || !musicPaused) return;
        musicPaused = false;
        if (requestFocus()) music.start();
    }

    private static boolean requestFocus() {
        if (audio == null) return true;
        focusLost = audio.requestAudioFocus(focusListener, AudioManager.STREAM_MUSIC, AudioManager.AUDIOFOCUS_GAIN)
                != AudioManager.AUDIOFOCUS_REQUEST_GRANTED;
        return !focusLost;
    }

    private static void abandonFocus() {
        if (audio != null) audio.abandonAudioFocus(focusListener);
    }

    // On the host's main thread: a call, another player or an alarm takes the
    // focus; the music pauses and comes back where it was once the focus does.
    private static synchronized void focusChanged(int change) {
        if (change == AudioManager.AUDIOFOCUS_GAIN) {
            final boolean wasLost = focusLost;
            focusLost = false;
            if (wasLost && music != null && !musicPaused) music.start();
        } else if (change == AudioManager.AUDIOFOCUS_LOSS || change == AudioManager.AUDIOFOCUS_LOSS_TRANSIENT
                || change == AudioManager.AUDIOFOCUS_LOSS_TRANSIENT_CAN_DUCK) {
            focusLost = true;
            if (music != null && music.isPlaying()) music.pause();
        }
    }

    public static synchronized void playEffect(int id, String name, boolean loop) {
        final Integer sample = sampleFor(name);
        if (sample == null) return;
        if (loadedSamples.contains(sample)) {
            start(id, sample, loop);
        } else {
            waiting.add(new int[] {id, sample, loop ? 1 : 0});  // plays as soon as the pool has it
        }
    }

    public static synchronized void stopEffect(int id) {
        final Integer stream = streams.remove(id);
        if (stream != null) pool.stop(stream);
        for (Iterator<int[]> it = waiting.iterator(); it.hasNext();) {
            if (it.next()[0] == id) it.remove();
        }
    }

    public static synchronized void stopAllEffects() {
        for (int stream : streams.values()) pool.stop(stream);
        streams.clear();
        waiting.clear();
    }

    public static synchronized void end() {
        stopAllEffects();
        releaseMusic();
        abandonFocus();
        if (pool != null) pool.release();
        pool = null;
        samples.clear();
        loadedSamples.clear();
    }

    private static void start(int id, int sample, boolean loop) {
        final int stream = pool.play(sample, 1f, 1f, 1, loop ? -1 : 0, 1f);
        if (stream != 0) streams.put(id, stream);
    }

    private static Integer sampleFor(String name) {
        final Integer known = samples.get(name);
        if (known != null) return known;
        if (assets == null || unplayable.contains(name)) return null;
        if (pool == null) {
            pool = new SoundPool.Builder()
                           .setMaxStreams(MAX_STREAMS)
                           .setAudioAttributes(new AudioAttributes.Builder()
                                                       .setUsage(AudioAttributes.USAGE_GAME)
                                                       .setContentType(AudioAttributes.CONTENT_TYPE_SONIFICATION)
                                                       .build())
                           .build();
            pool.setOnLoadCompleteListener(DunmarrowSound::loaded);
        }
        try (AssetFileDescriptor file = assets.openFd(name)) {
            final int sample = pool.load(file, 1);
            samples.put(name, sample);
            return sample;
        } catch (IOException e) {
            unplayable.add(name);
            Log.w(TAG, "cannot play sound " + name + ": " + e.getMessage());
            return null;
        }
    }

    private static synchronized void loaded(SoundPool loadedPool, int sample, int status) {
        if (loadedPool != pool) return;  // a pool released since
        if (status == 0) loadedSamples.add(sample);
        for (Iterator<int[]> it = waiting.iterator(); it.hasNext();) {
            final int[] w = it.next();
            if (w[1] != sample) continue;
            it.remove();
            if (status == 0) start(w[0], sample, w[2] != 0);
        }
    }

    private static boolean prepareMusic(String name) {
        if (music != null && name.equals(musicName)) return true;
        releaseMusic();
        if (assets == null || unplayable.contains(name)) return false;
        final MediaPlayer player = new MediaPlayer();
        try (AssetFileDescriptor file = assets.openFd(name)) {
            player.setDataSource(file.getFileDescriptor(), file.getStartOffset(), file.getLength());
            player.prepare();
        } catch (IOException e) {
            player.release();
            unplayable.add(name);
            Log.w(TAG, "cannot play music " + name + ": " + e.getMessage());
            return false;
        }
        music = player;
        musicName = name;
        return true;
    }

    private static void releaseMusic() {
        if (music != null) {
            music.stop();
            music.release();
        }
        music = null;
        musicName = null;
        musicPaused = false;
        focusLost = false;
    }
}
