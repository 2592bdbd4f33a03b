package com.Quillfern.Dunmarrow;

import android.content.res.AssetFileDescriptor;
import android.content.res.AssetManager;
import android.media.AudioAttributes;
import android.media.MediaPlayer;
import android.media.SoundPool;
import android.util.Log;
import java.io.IOException;
import java.util.ArrayList;
import java.util.HashMap;
import java.util.HashSet;
import java.util.Iterator;
import java.util.List;
import java.util.Map;
import java.util.Set;

// The game's sound on the phone, called by the native library on the GL
// thread: effects through a SoundPool, the background music through one
// MediaPlayer, both reading the app's assets by the names the engine uses.
// Effect ids are the engine's; a pool's stream ids never leave this class.
public final class DunmarrowSound {
    private static final String TAG = "Dunmarrow";
    private static final int MAX_STREAMS = 8;

    private static AssetManager assets;
    private static SoundPool pool;
    private static final Map<String, Integer> samples = new HashMap<>();  // asset name -> pool sample
    private static final Set<Integer> loadedSamples = new HashSet<>();
    private static final Map<Integer, Integer> streams = new HashMap<>();  // engine id -> pool stream
    private static final List<int[]> waiting = new ArrayList<>();  // {engine id, sample, loop} until loaded
    private static final Set<String> unplayable = new HashSet<>();

    private static MediaPlayer music;
    private static String musicName;
    private static boolean musicPaused;

    private DunmarrowSound() {}

    static synchronized void init(AssetManager appAssets) {
        assets = appAssets;
    }

    public static synchronized void preloadMusic(String name) {
        prepareMusic(name);
    }

    public static synchronized void playMusic(String name, boolean loop) {
        if (!prepareMusic(name)) return;
        music.setLooping(loop);
        music.seekTo(0);
        music.start();
        musicPaused = false;
    }

    public static synchronized void stopMusic() {
        releaseMusic();
    }

    public static synchronized void pauseMusic() {
        if (music != null && music.isPlaying()) {
            music.pause();
            musicPaused = true;
        }
    }

    public static synchronized void resumeMusic() {
        if (music != null && musicPaused) {
            music.start();
            musicPaused = false;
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
    }
}
