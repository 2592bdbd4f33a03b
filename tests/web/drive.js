// Plays a runner script (the headless runner's language) in the page, in
// headless Chromium: the page steps its frames 1/60 s at a time as the
// runner does, and every touch, key and page change reaches it as the
// browser's own event (DevTools input events, a real hidden page).
//   node drive.js PAGE_DIR SCRIPT OUT_DIR [QUERY] [SAVE_FOLDER]
// QUERY (e.g. "seed=7&level=1") goes to the page; SAVE_FOLDER's files (a
// User.db, a UserDefault.xml) are the save the game starts from. Prints
// every trace line, then "console LEVEL: TEXT" for each console message;
// `screenshot FILE` and `dump FILE` write into OUT_DIR. Beyond the runner's
// language: `reload [QUERY]` loads the page again (with another query if
// given) on the same storage once the save is written to it, `save FILE` copies the page's User.db into OUT_DIR,
// `losecontext` has WebGL lose the page's context and give it back,
// `check NAME EXPRESSION` prints "check NAME VALUE" of a page expression,
// `timed [finish]` has every later frame drawn and timed (the benchmark;
// `finish`: and waited for until rasterised; its fingers go to the page
// in runs, not as browser events: see queueTimed) and `times` prints
// "times {JSON}" of the totals.
// With DUNMARROW_DRIVE_NO_WEB_AUDIO=1 in the environment the browser has no
// Web Audio at all, as some embedded browsers. Exits 1 when the page fails
// or a line is not understood.
'use strict';
const fs = require('fs');
const path = require('path');
const {Browser} = require('./browser.js');

const [pageDir, scriptFile, outDir, query = '', saveFolder] = process.argv.slice(2);
const kDesign = {width: 800, height: 480};
const kFramesPerSecond = 60;

class Player {
  constructor(browser) {
    this.browser = browser;
    this.fingers = new Map();  // script id -> {x, y} in CSS pixels
    this.sent = 0;             // input events sent, to wait until the page had them all
    this.browserId = new Map();
    this.nextBrowserId = 100;  // the browser's ids are not the game's: the page maps them
  }

  async start(withSave, pageQuery = query) {
    if (process.env.DUNMARROW_DRIVE_NO_WEB_AUDIO === '1' && !this.audioRemoved) {
      this.audioRemoved = true;
      await this.browser.call('Page.addScriptToEvaluateOnNewDocument',
                              {source: 'delete window.AudioContext; delete window.webkitAudioContext;'});
    }
    await this.browser.open(`?stepped&${pageQuery}`);
    await this.browser.waitFor('window.dunmarrow && dunmarrow.ready === true');
    if (withSave) {
      for (const name of fs.readdirSync(saveFolder)) {
        const bytes = fs.readFileSync(path.join(saveFolder, name)).toString('base64');
        await this.browser.evaluate(
          `FS.writeFile('/save/${name}', Uint8Array.from(atob('${bytes}'), (c) => c.charCodeAt(0)))`);
      }
    }
    await this.browser.evaluate('dunmarrow.begin()');
    this.sent = 0;
  }

  toCss(x, y) {
    return {x: x * this.width / kDesign.width, y: (kDesign.height - y) * this.height / kDesign.height};
  }

  async touches(type) {
    const touchPoints = [...this.fingers.entries()].map(([id, at]) => ({x: at.x, y: at.y, id: this.browserId.get(id)}));
    await this.browser.call('Input.dispatchTouchEvent', {type, touchPoints});
  }

  async finger(kind, id, x, y) {
    if (kind === 'down') {
      this.browserId.set(id, this.nextBrowserId++);
      this.fingers.set(id, this.toCss(x, y));
      await this.touches('touchStart');
    } else if (kind === 'move') {
      this.fingers.set(id, this.toCss(x, y));
      await this.touches('touchMove');
    } else {
      // The browser ends the touch where it last was; the script's up or
      // cancel comes at that place too.
      this.fingers.delete(id);
      await this.touches(kind === 'up' ? 'touchEnd' : 'touchCancel');
    }
    this.sent++;
    await this.browser.waitFor(`dunmarrow.inputs >= ${this.sent}`, 10000);
  }

  async frames(n) {
    if (n <= 0) return;
    await this.browser.evaluate(`dunmarrow.step(${n})`);  // timed frames go by playQueued
  }

  async key(name) {
    const key = {key: 'Escape', code: 'Escape', windowsVirtualKeyCode: 27};
    await this.browser.call('Input.dispatchKeyEvent', {type: 'keyDown', ...key});
    await this.browser.call('Input.dispatchKeyEvent', {type: 'keyUp', ...key});
  }

  // The page really hidden: another tab in front of it.
  async visibility(visible) {
    if (!visible) {
      const {targetId} = await this.browser.send('Target.createTarget', {url: 'about:blank'});
      this.cover = targetId;
      await this.browser.waitFor('document.hidden', 10000);
    } else {
      await this.browser.send('Target.closeTarget', {targetId: this.cover});
      await this.browser.call('Page.bringToFront');
      await this.browser.waitFor('!document.hidden', 10000);
    }
  }

  // Timed frames are the benchmark's, and a DevTools round trip between two
  // of them (an input event, then polling until the page has it) is work no
  // player's page ever does: it pushes the game's code and data out of the
  // caches, and the frame after it took several times as long as the others.
  // So in timed mode each run of frame and finger lines goes to the page in
  // one call, and the fingers reach the game through the same page function
  // the touch events call. Returns whether the line was queued so.
  queueTimed(command, args) {
    const number = (i) => Number(args[i]);
    const finger = (kind, id, x, y) => {
      if (kind === 'down') this.browserId.set(id, this.nextBrowserId++);
      const moves = kind === 'down' || kind === 'move';
      const at = moves ? this.toCss(x, y) : this.fingers.get(id);  // an up where the finger last was
      if (!at) throw new Error(`finger ${id} is not down`);
      if (moves) this.fingers.set(id, at); else this.fingers.delete(id);
      this.queued.push(['finger', {down: 0, move: 1, up: 2, cancel: 3}[kind], this.browserId.get(id), at.x, at.y]);
      this.sent++;
    };
    switch (command) {
      case 'wait': this.queued.push(['frames', Math.round(number(0) * kFramesPerSecond)]); return true;
      case 'frames': this.queued.push(['frames', number(0)]); return true;
      case 'tap':
        finger('down', 0, number(0), number(1));
        this.queued.push(['frames', 1]);
        finger('up', 0);
        return true;
      case 'down': case 'move': case 'up': case 'cancel': finger(command, number(0), number(1), number(2)); return true;
      default: return false;
    }
  }

  async playQueued() {
    if (!this.queued.length) return;
    const lines = JSON.stringify(this.queued);
    this.queued = [];
    await this.browser.evaluate(`dunmarrow.playTimed(${lines}, ${this.timed === 'finish'})`);
  }

  async run(lines) {
    this.queued = [];
    for (const [index, raw] of lines.entries()) {
      const line = raw.replace(/#.*/, '').trim();
      if (!line) continue;
      const [command, ...args] = line.split(/\s+/);
      const number = (i) => Number(args[i]);
      if (this.timed && this.queueTimed(command, args)) continue;
      await this.playQueued();
      switch (command) {
        case 'wait': await this.frames(Math.round(number(0) * kFramesPerSecond)); break;
        case 'frames': await this.frames(number(0)); break;
        case 'tap':
          await this.finger('down', 0, number(0), number(1));
          await this.frames(1);
          await this.finger('up', 0, number(0), number(1));
          break;
        case 'down': case 'move': case 'up': case 'cancel':
          await this.finger(command, number(0), number(1), number(2)); break;
        case 'key': await this.key(args[0]); break;
        case 'background': await this.visibility(false); break;
        case 'foreground': await this.visibility(true); break;
        case 'screenshot': {
          const png = await this.browser.evaluate('dunmarrow.screenshot()');
          fs.writeFileSync(path.join(outDir, args[0]), Buffer.from(png.split(',')[1], 'base64'));
          break;
        }
        case 'dump': {
          const tree = JSON.stringify(await this.browser.evaluate('dunmarrow.dump()'));
          if (args[0] === '-') console.log(tree); else fs.writeFileSync(path.join(outDir, args[0]), tree);
          break;
        }
        case 'reload':
          await this.browser.evaluate('dunmarrow.whenSaved()');
          this.printTrace(await this.browser.evaluate('dunmarrow.trace'));
          await this.start(false, args[0]);
          break;
        case 'save': {
          const base64 = await this.browser.evaluate(
            "(() => { let s = ''; for (const b of FS.readFile('/save/User.db')) s += String.fromCharCode(b); return btoa(s); })()");
          fs.writeFileSync(path.join(outDir, args[0]), Buffer.from(base64, 'base64'));
          break;
        }
        case 'losecontext':
          await this.browser.evaluate(`new Promise((resolve) => {
            const canvas = document.getElementById('canvas');
            const loser = canvas.getContext('webgl').getExtension('WEBGL_lose_context');
            canvas.addEventListener('webglcontextlost', () => setTimeout(() => loser.restoreContext(), 0), {once: true});
            canvas.addEventListener('webglcontextrestored', () => setTimeout(resolve, 0), {once: true});
            loser.loseContext();
          })`);
          break;
        case 'check':
          console.log(`check ${args[0]} ${JSON.stringify(await this.browser.evaluate(args.slice(1).join(' ')))}`);
          break;
        case 'timed': this.timed = args[0] || true; break;
        case 'times': console.log(`times ${JSON.stringify(await this.browser.evaluate('dunmarrow.frameTimes()'))}`); break;
        case 'quit': return;
        default: throw new Error(`line ${index + 1}: cannot play "${line}"`);
      }
    }
    await this.playQueued();
  }

  printTrace(lines) { for (const line of lines) console.log(line); }
}

(async () => {
  const browser = await Browser.launch(pageDir, kDesign);
  const consoleLines = [];
  browser.collectConsole(consoleLines);
  let failed = false;
  try {
    const player = new Player(browser);
    player.width = kDesign.width;
    player.height = kDesign.height;
    await player.start(!!saveFolder);
    await player.run(fs.readFileSync(scriptFile, 'utf8').split('\n'));
    player.printTrace(await browser.evaluate('dunmarrow.trace'));
  } catch (error) {
    console.log(`drive: ${error.message}`);
    failed = true;
  }
  for (const line of consoleLines) console.log(`console ${line}`);
  await browser.close();
  process.exit(failed ? 1 : 0);
})();
