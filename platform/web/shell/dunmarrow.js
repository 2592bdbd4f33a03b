// The page around the game: the loading bar, the save in IndexedDB, sound
// through Web Audio, the player's input and the page's life cycle, handed to
// the game's entry points (platform/web/WebMain.cpp).
//
// Query options, for testers: seed=N (the random seed), level=N (straight
// into that battle), stepped (frames advance only through
// dunmarrow.step(n), 1/60 s each, and the game starts on dunmarrow.begin()
// once the test has written the save it wants).
'use strict';

const options = new URLSearchParams(location.search);
const stepped = options.has('stepped');
const canvas = document.getElementById('canvas');

function logLine(text) { console.log('Dunmarrow: ' + text); }

// ---- the save: /save is IndexedDB, written back after every change ----

const DunmarrowSave = {
  syncing: false,
  again: false,
  waiters: [],
  reportedFailure: false,
  // Every file synced under /save (a commit of User.db, the settings' file)
  // asks for one write-back once the game's call returns, so a commit is whole.
  changed(path) {
    if (!path.startsWith('/save/')) return;
    if (this.syncing) { this.again = true; return; }
    this.syncing = true;
    queueMicrotask(() => this.writeBack());
  },
  writeBack() {
    this.again = false;
    FS.syncfs(false, (error) => {
      if (error && !this.reportedFailure) {
        this.reportedFailure = true;
        logLine('the save cannot be written to the browser\'s storage (' + error + '): progress lasts this visit only');
      }
      if (this.again) { this.writeBack(); return; }
      this.syncing = false;
      this.waiters.splice(0).forEach((resolve) => resolve());
    });
  },
  // Resolves once every change so far is in IndexedDB.
  whenWritten() {
    return this.syncing ? new Promise((resolve) => this.waiters.push(resolve)) : Promise.resolve();
  },
  mount() {
    FS.mkdir('/save');
    FS.mount(IDBFS, {}, '/save');
    addRunDependency('save');
    FS.syncfs(true, (error) => {
      if (error) logLine('the browser\'s storage cannot be read (' + error + '): starting without a save');
      Module.dunmarrowSaveChanged = (path) => DunmarrowSave.changed(path);
      removeRunDependency('save');
    });
  },
};

// ---- sound ----

const DunmarrowAudio = {
  context: null,
  refused: false,
  buffers: new Map(),   // path -> Promise of an AudioBuffer (null when undecodable)
  music: null,          // {path, loop, source, startedAt, offset, playing}
  effects: new Map(),   // id -> source
  // Browsers let a page sound only from a user gesture; the first one opens it.
  unlock() {
    if (this.context || this.refused) return;
    try {
      const AudioContextClass = window.AudioContext || window.webkitAudioContext;
      if (!AudioContextClass) throw new Error('no Web Audio');
      this.context = new AudioContextClass();
      this.context.resume().catch((error) => this.refuse(error));
    } catch (error) {
      this.refuse(error);
      return;
    }
    if (this.music && this.music.playing) this.startMusic(this.music.offset);
  },
  refuse(error) {
    if (!this.refused) logLine('sound is off: the browser refused Web Audio (' + error + ')');
    this.refused = true;
    this.context = null;
  },
  buffer(path) {
    if (!this.buffers.has(path)) {
      let bytes;
      try { bytes = FS.readFile(path); } catch (error) { bytes = null; }
      const decoded = !bytes || !this.context ? Promise.resolve(null)
        : this.context.decodeAudioData(bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength))
            .catch(() => { logLine('cannot decode sound ' + path); return null; });
      if (!this.context) return decoded;  // decoded once there is a context
      this.buffers.set(path, decoded);
    }
    return this.buffers.get(path);
  },
  preloadMusic(path) { if (this.context) this.buffer(path); },
  playMusic(path, id, loop) {
    this.stopMusic();
    this.music = {path, loop, source: null, startedAt: 0, offset: 0, playing: true};
    this.startMusic(0);
  },
  startMusic(offset) {
    const music = this.music;
    if (!this.context || !music) return;
    this.buffer(music.path).then((buffer) => {
      if (!buffer || this.music !== music || !music.playing || music.source) return;
      const source = this.context.createBufferSource();
      source.buffer = buffer;
      source.loop = music.loop;
      source.connect(this.context.destination);
      source.start(0, offset % buffer.duration);
      music.source = source;
      music.startedAt = this.context.currentTime - offset;
    });
  },
  stopMusic() {
    if (this.music && this.music.source) this.music.source.stop();
    this.music = null;
  },
  pauseMusic() {
    const music = this.music;
    if (!music || !music.playing) return;
    music.playing = false;
    if (music.source) {
      music.offset = this.context.currentTime - music.startedAt;
      music.source.stop();
      music.source = null;
    }
  },
  resumeMusic() {
    const music = this.music;
    if (!music || music.playing) return;
    music.playing = true;
    this.startMusic(music.offset);
  },
  playEffect(path, id, loop) {
    if (!this.context) return;
    this.buffer(path).then((buffer) => {
      if (!buffer) return;
      const source = this.context.createBufferSource();
      source.buffer = buffer;
      source.loop = loop;
      source.connect(this.context.destination);
      source.onended = () => { if (this.effects.get(id) === source) this.effects.delete(id); };
      this.effects.set(id, source);
      source.start();
    });
  },
  stopEffect(path, id) {
    const source = this.effects.get(id);
    if (source) { source.stop(); this.effects.delete(id); }
  },
  stopAllEffects() {
    this.effects.forEach((source) => source.stop());
    this.effects.clear();
  },
  shutdown() {
    this.stopMusic();
    this.stopAllEffects();
    if (this.context) this.context.close();
    this.context = null;
    this.refused = true;
  },
  // For the tests: whether music is sounding now.
  musicPlaying() { return !!(this.music && this.music.playing && this.music.source); },
  // For the tests: once every sound asked for so far is decoded, and so the
  // music that waited for its decode is sounding (a loaded machine decodes
  // slower than stepped frames pass).
  settled() { return Promise.all([...this.buffers.values()]); },
};

// ---- status codes: the two vibration codes shake the device where it can ----

const kVibrations = {10500: 500, 11000: 1000};

function onPlayerStatus(code) {
  const ms = kVibrations[code];
  // Browsers refuse to shake for a page the player has not touched yet (a
  // battle opened straight from the address), and say so in the console.
  const touched = !navigator.userActivation || navigator.userActivation.hasBeenActive;
  if (ms && navigator.vibrate && touched) navigator.vibrate(ms);
}

// ---- the game ----

const dunmarrow = {
  trace: [],
  inputs: 0,  // touches and mouse events handed to the game
  started: false,
  begin() {
    if (this.started) return;
    this.started = true;
    const seed = options.has('seed') ? parseInt(options.get('seed'), 10) : -1;
    const level = options.has('level') ? parseInt(options.get('level'), 10) : 0;
    resize();
    Module._dunmarrow_start(stepped ? 1 : 0, seed, level);
  },
  step(frames) { Module._dunmarrow_step(frames); },
  // The benchmark's frames: each drawn and timed and, with `finish`, waited
  // for until WebGL has rasterised it (the rasteriser's share; reading a
  // pixel back is the one wait that Chromium's finish() does not skip).
  finishMs: 0,
  timedStep(frames, finish) {
    const gl = canvas.getContext('webgl');
    const pixel = new Uint8Array(4);
    for (let i = 0; i < frames; ++i) {
      Module._dunmarrow_timed_step(1);
      if (!finish) continue;
      const start = performance.now();
      gl.readPixels(0, 0, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, pixel);
      this.finishMs += performance.now() - start;
    }
  },
  // The benchmark's frames and fingers in one call (tests/web/drive.js):
  // ['frames', N] or ['finger', phase, id, x, y], x and y in CSS pixels from
  // the canvas's top-left corner; the fingers take the touch events' path.
  playTimed(lines, finish) {
    const box = canvas.getBoundingClientRect();
    for (const [what, ...args] of lines) {
      if (what === 'frames') this.timedStep(args[0], finish);
      else pointer(args[0], args[1], args[2] + box.left, args[3] + box.top);
    }
  },
  frameTimes() {
    const out = Module._malloc(40);
    Module._dunmarrow_frame_times(out);
    const [frames, updateMs, drawMs, webglMs, pageMs] = Module.HEAPF64.subarray(out / 8, out / 8 + 5);
    Module._free(out);
    return {frames, updateMs, drawMs, webglMs, pageMs, finishMs: this.finishMs};
  },
  dump() {
    const text = Module._dunmarrow_dump();
    const json = UTF8ToString(text);
    Module._free(text);
    return JSON.parse(json);
  },
  // The frame as a PNG data URL, drawn now so the drawing buffer holds it.
  screenshot() {
    Module._dunmarrow_draw();
    return canvas.toDataURL('image/png');
  },
  whenSaved() { return DunmarrowSave.whenWritten(); },
  audio: DunmarrowAudio,
};
window.dunmarrow = dunmarrow;

function resize() {
  const ratio = window.devicePixelRatio || 1;
  const width = canvas.clientWidth, height = canvas.clientHeight;
  canvas.width = Math.max(1, Math.round(width * ratio));
  canvas.height = Math.max(1, Math.round(height * ratio));
  if (dunmarrow.started) Module._dunmarrow_resize(width, height, canvas.width, canvas.height);
}

// ---- input ----

const kMouse = -1;  // the mouse is one more finger
const kPhases = {touchstart: 0, touchmove: 1, touchend: 2, touchcancel: 3};

function pointer(phase, id, clientX, clientY) {
  if (!dunmarrow.started) return;
  const box = canvas.getBoundingClientRect();
  dunmarrow.inputs++;
  Module._dunmarrow_pointer(phase, id, clientX - box.left, clientY - box.top);
}

function onTouch(event) {
  event.preventDefault();  // no mouse events made up from the touch, no scrolling
  DunmarrowAudio.unlock();
  const phase = kPhases[event.type];
  for (const touch of event.changedTouches) pointer(phase, touch.identifier, touch.clientX, touch.clientY);
}

let mouseDown = false;

function listen() {
  for (const type of Object.keys(kPhases)) canvas.addEventListener(type, onTouch, {passive: false});
  canvas.addEventListener('mousedown', (event) => {
    if (event.button !== 0) return;
    DunmarrowAudio.unlock();
    mouseDown = true;
    pointer(0, kMouse, event.clientX, event.clientY);
  });
  window.addEventListener('mousemove', (event) => { if (mouseDown) pointer(1, kMouse, event.clientX, event.clientY); });
  window.addEventListener('mouseup', (event) => {
    if (!mouseDown || event.button !== 0) return;
    mouseDown = false;
    pointer(2, kMouse, event.clientX, event.clientY);
  });
  window.addEventListener('keydown', (event) => {
    DunmarrowAudio.unlock();
    if (event.key !== 'Escape' && event.key !== 'Backspace') return;
    event.preventDefault();
    if (dunmarrow.started && !event.repeat) Module._dunmarrow_back_key();
  });
  document.addEventListener('visibilitychange', () => {
    if (dunmarrow.started) Module._dunmarrow_visibility(document.hidden ? 0 : 1);
  });
  // The drawing context can be taken away (a GPU reset, too many pages):
  // the renderer builds everything again once the browser gives it back.
  canvas.addEventListener('webglcontextlost', (event) => {
    event.preventDefault();
    if (dunmarrow.started) Module._dunmarrow_context_lost();
  });
  canvas.addEventListener('webglcontextrestored', () => {
    if (dunmarrow.started) Module._dunmarrow_context_restored();
  });
  window.addEventListener('resize', resize);
}

// ---- loading ----

function showProgress(text) {
  const match = /\((\d+)\/(\d+)\)/.exec(text);
  if (match) document.getElementById('fill').style.width = (100 * match[1] / match[2]) + '%';
  if (text) document.getElementById('status').textContent = text.replace(/\s*\(\d+\/\d+\)/, '…');
}

var Module = {
  canvas,
  print: (text) => console.log(text),
  printErr: (text) => console.error(text),
  setStatus: showProgress,
  dunmarrowTrace(line) {
    dunmarrow.trace.push(line);
    if (line.startsWith('status ')) onPlayerStatus(parseInt(line.slice(7), 10));
  },
  dunmarrowAudio: DunmarrowAudio,
  preRun: [() => DunmarrowSave.mount()],
  onRuntimeInitialized() {
    document.getElementById('loading').style.display = 'none';
    listen();
    if (!stepped) dunmarrow.begin();
    else dunmarrow.ready = true;
  },
};
