// A small client of Chromium's DevTools protocol over --remote-debugging-pipe (file
// descriptors 3 and 4, NUL-separated JSON), enough to open a page, read its console, run
// JavaScript in it, touch it and take screenshots. Headless; a fresh profile every launch.
'use strict';
const {spawn} = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');

class Browser {
  /// Starts headless Chromium; `width` x `height` is the window (CSS pixels). `autoplay` is
  /// Chromium's autoplay policy: by default sound may start without the player's gesture.
  static launch({width = 540, height = 960, lang = 'en-US',
                 autoplay = 'no-user-gesture-required'} = {}) {
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'flushline-chromium-'));
    const args = [
      '--headless=new', '--remote-debugging-pipe', '--use-angle=swiftshader',
      '--enable-unsafe-swiftshader', '--disable-background-networking',
      '--disable-component-update', '--disable-sync', '--no-first-run',
      '--no-default-browser-check', '--mute-audio', `--autoplay-policy=${autoplay}`,
      '--disable-renderer-backgrounding', '--disable-background-timer-throttling',
      '--disable-backgrounding-occluded-windows', `--lang=${lang}`,
      `--user-data-dir=${profile}`, `--window-size=${width},${height}`, 'about:blank',
    ];
    if (process.getuid && process.getuid() === 0) args.unshift('--no-sandbox');
    const child = spawn(process.env.CHROMIUM || 'chromium', args,
                        {stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe']});
    return new Browser(child, profile);
  }

  constructor(child, profile) {
    this.child = child;
    this.profile = profile;
    this.nextId = 1;
    this.waiting = new Map();
    this.listeners = [];
    this.stderr = '';
    this.exited = new Promise((resolve) => child.on('exit', resolve));
    child.stderr.on('data', (d) => { this.stderr = (this.stderr + d).slice(-20000); });
    let buffer = Buffer.alloc(0);
    child.stdio[4].on('data', (chunk) => {
      buffer = Buffer.concat([buffer, chunk]);
      let end;
      while ((end = buffer.indexOf(0)) >= 0) {
        const message = JSON.parse(buffer.subarray(0, end).toString('utf8'));
        buffer = buffer.subarray(end + 1);
        this.dispatch(message);
      }
    });
    child.on('exit', () => {
      for (const {reject} of this.waiting.values()) reject(new Error('chromium exited'));
      this.waiting.clear();
    });
  }

  dispatch(message) {
    if (message.id !== undefined) {
      const w = this.waiting.get(message.id);
      if (!w) return;
      this.waiting.delete(message.id);
      if (message.error) w.reject(new Error(`${w.method}: ${message.error.message}`));
      else w.resolve(message.result);
      return;
    }
    for (const l of this.listeners) l(message);
  }

  /// Sends one protocol command (to a page when `sessionId` is given); resolves with its result.
  send(method, params = {}, sessionId = undefined) {
    const id = this.nextId++;
    const message = {id, method, params};
    if (sessionId) message.sessionId = sessionId;
    return new Promise((resolve, reject) => {
      this.waiting.set(id, {resolve, reject, method});
      this.child.stdio[3].write(JSON.stringify(message) + '\0');
    });
  }

  /// Opens a new tab on about:blank and returns its Page.
  async newPage() {
    const {targetId} = await this.send('Target.createTarget', {url: 'about:blank'});
    const {sessionId} = await this.send('Target.attachToTarget', {targetId, flatten: true});
    const page = new Page(this, sessionId);
    await page.send('Runtime.enable');
    await page.send('Page.enable');
    return page;
  }

  async close() {
    try {
      await Promise.race([this.send('Browser.close'), new Promise((r) => setTimeout(r, 3000))]);
    } catch (e) { /* already gone */ }
    await Promise.race([this.exited, new Promise((r) => setTimeout(r, 3000))]);
    if (this.child.exitCode === null) this.child.kill('SIGKILL');
    fs.rmSync(this.profile, {recursive: true, force: true});
  }
}

class Page {
  constructor(browser, sessionId) {
    this.browser = browser;
    this.sessionId = sessionId;
    this.console = [];
    this.loads = 0;
    browser.listeners.push((m) => {
      if (m.sessionId !== sessionId) return;
      if (m.method === 'Runtime.consoleAPICalled') {
        const text = m.params.args.map((a) => (a.value !== undefined ? String(a.value) : a.description || '')).join(' ');
        this.console.push({type: m.params.type, text});
        if (process.env.FLUSHLINE_WEB_VERBOSE) console.log(`[page ${m.params.type}] ${text}`);
      } else if (m.method === 'Runtime.exceptionThrown') {
        const d = m.params.exceptionDetails;
        const text = (d.exception && d.exception.description) || d.text;
        this.console.push({type: 'exception', text});
        if (process.env.FLUSHLINE_WEB_VERBOSE) console.log(`[page exception] ${text}`);
      } else if (m.method === 'Page.loadEventFired') {
        this.loads++;
      }
    });
  }

  send(method, params = {}) {
    return this.browser.send(method, params, this.sessionId);
  }

  /// Navigates and waits for the load event.
  async goto(url) {
    const before = this.loads;
    await this.send('Page.navigate', {url});
    await this.until(() => this.loads > before, 30000, `the page ${url} loads`);
  }

  async reload() {
    const before = this.loads;
    this.console = [];
    await this.send('Page.reload', {ignoreCache: false});
    await this.until(() => this.loads > before, 30000, 'the page reloads');
  }

  /// The value of a JavaScript expression in the page (promises are awaited).
  async eval(expression) {
    const r = await this.send('Runtime.evaluate', {expression, awaitPromise: true, returnByValue: true});
    if (r.exceptionDetails) {
      const d = r.exceptionDetails;
      throw new Error(`${expression}: ${(d.exception && d.exception.description) || d.text}`);
    }
    return r.result.value;
  }

  /// Polls `check` (sync or async) until it is truthy; throws after `ms` naming `what`.
  async until(check, ms, what) {
    const end = Date.now() + ms;
    for (;;) {
      const v = await check();
      if (v) return v;
      if (Date.now() > end) throw new Error(`timed out waiting until ${what}`);
      await new Promise((r) => setTimeout(r, 20));
    }
  }

  /// A PNG of the page's viewport.
  async screenshot() {
    const {data} = await this.send('Page.captureScreenshot', {format: 'png'});
    return Buffer.from(data, 'base64');
  }

  /// One touch point's event at CSS pixel (x, y): 'touchStart', 'touchMove' or 'touchEnd'.
  touch(type, x, y) {
    return this.send('Input.dispatchTouchEvent',
                     {type, touchPoints: type === 'touchEnd' ? [] : [{x, y, id: 1}]});
  }
}

module.exports = {Browser, Page};
