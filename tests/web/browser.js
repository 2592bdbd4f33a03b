// Headless Chromium driven over the DevTools protocol through a pipe
// (--remote-debugging-pipe: JSON messages ended by a NUL byte on file
// descriptors 3 and 4), with the page served from a folder by a small server
// of its own on 127.0.0.1. Software WebGL (SwiftShader through ANGLE), so it
// needs no GPU.
'use strict';
const {spawn} = require('child_process');
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');

const kTypes = {'.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                '.data': 'application/octet-stream'};

function serve(folder) {
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    const file = path.join(folder, name === '/' ? 'index.html' : name);
    fs.readFile(file, (error, bytes) => {
      if (error || !file.startsWith(folder)) { response.writeHead(404); response.end(); return; }
      // Cross-origin isolated, so the page's clock is fine enough for the benchmark.
      response.writeHead(200, {'Content-Type': kTypes[path.extname(file)] || 'application/octet-stream',
                               'Cache-Control': 'no-cache', 'Cross-Origin-Opener-Policy': 'same-origin',
                               'Cross-Origin-Embedder-Policy': 'require-corp'});
      response.end(bytes);
    });
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

class Browser {
  static async launch(pageFolder, {width = 800, height = 480} = {}) {
    const browser = new Browser();
    browser.server = await serve(path.resolve(pageFolder));
    browser.origin = `http://127.0.0.1:${browser.server.address().port}`;
    browser.profile = fs.mkdtempSync(path.join(os.tmpdir(), 'dunmarrow-chromium-'));
    browser.process = spawn(process.env.DUNMARROW_CHROMIUM || 'chromium', [
      '--headless=new', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--remote-debugging-pipe',
      '--no-first-run', '--no-default-browser-check', '--disable-gpu-driver-bug-workarounds',
      '--autoplay-policy=no-user-gesture-required', '--mute-audio', `--user-data-dir=${browser.profile}`,
      `--window-size=${width},${height}`, '--force-device-scale-factor=1',
      // Chromium's sandbox refuses to start as root (CI containers run as root).
      ...(process.getuid() === 0 ? ['--no-sandbox'] : []), 'about:blank',
    ], {stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe']});
    browser.process.stderr.on('data', () => {});
    browser.out = browser.process.stdio[3];
    browser.in = browser.process.stdio[4];
    browser.pending = new Map();
    browser.listeners = [];
    browser.nextId = 1;
    let buffered = Buffer.alloc(0);
    browser.in.on('data', (chunk) => {
      buffered = Buffer.concat([buffered, chunk]);
      for (let end; (end = buffered.indexOf(0)) >= 0; buffered = buffered.subarray(end + 1))
        browser.receive(JSON.parse(buffered.subarray(0, end).toString('utf8')));
    });
    const {targetInfos} = await browser.send('Target.getTargets');
    const page = targetInfos.find((t) => t.type === 'page');
    const {sessionId} = await browser.send('Target.attachToTarget', {targetId: page.targetId, flatten: true});
    browser.session = sessionId;
    await browser.call('Emulation.setDeviceMetricsOverride', {width, height, deviceScaleFactor: 1, mobile: false});
    await browser.call('Runtime.enable');
    await browser.call('Log.enable');
    await browser.call('Page.enable');
    return browser;
  }

  receive(message) {
    if (message.id && this.pending.has(message.id)) {
      const {resolve, reject} = this.pending.get(message.id);
      this.pending.delete(message.id);
      if (message.error) reject(new Error(JSON.stringify(message.error))); else resolve(message.result);
      return;
    }
    for (const listener of this.listeners) listener(message);
  }

  send(method, params = {}, sessionId) {
    const id = this.nextId++;
    const message = {id, method, params};
    if (sessionId) message.sessionId = sessionId;
    this.out.write(JSON.stringify(message) + '\0');
    return new Promise((resolve, reject) => this.pending.set(id, {resolve, reject}));
  }

  // A call on the page's session.
  call(method, params = {}) { return this.send(method, params, this.session); }

  on(listener) { this.listeners.push(listener); }

  // Every console message and browser log entry as "level: text".
  collectConsole(into) {
    this.on((message) => {
      if (message.method === 'Runtime.consoleAPICalled') {
        const text = message.params.args.map((a) => a.value !== undefined ? String(a.value) : a.description).join(' ');
        into.push(`${message.params.type}: ${text}`);
      } else if (message.method === 'Log.entryAdded') {
        into.push(`${message.params.entry.level}: ${message.params.entry.text}`);
      } else if (message.method === 'Runtime.exceptionThrown') {
        into.push(`error: ${message.params.exceptionDetails.exception?.description || message.params.exceptionDetails.text}`);
      }
    });
  }

  async evaluate(expression) {
    const result = await this.call('Runtime.evaluate', {expression, awaitPromise: true, returnByValue: true});
    if (result.exceptionDetails) throw new Error(`${expression}: ${result.exceptionDetails.exception?.description}`);
    return result.result.value;
  }

  async open(query = '') {
    const loaded = new Promise((resolve) => this.on((m) => { if (m.method === 'Page.loadEventFired') resolve(); }));
    await this.call('Page.navigate', {url: `${this.origin}/${query}`});
    await loaded;
  }

  async waitFor(expression, timeoutMs = 120000) {
    const end = Date.now() + timeoutMs;
    while (!(await this.evaluate(expression))) {
      if (Date.now() > end) throw new Error(`timed out waiting for ${expression}`);
      await new Promise((resolve) => setTimeout(resolve, 50));
    }
  }

  async close() {
    try { await this.send('Browser.close'); } catch (error) { /* already gone */ }
    await new Promise((resolve) => { if (this.process.exitCode !== null) resolve(); else this.process.on('exit', resolve); });
    this.server.close();
    fs.rmSync(this.profile, {recursive: true, force: true});
  }
}

module.exports = {Browser};
