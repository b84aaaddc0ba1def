// Plays the web build in headless Chromium as a player would, against the local analytics
// server serving the page: the menu shows (pixel probes), level 1 of draw-path mode is won by
// its hint traced with a finger (touch events), the server gets the login and the level
// events in the same wire form as from the desktop game, and a reload keeps the new level.
// Where the browser lets sound start only after a gesture, it starts on the first tap.
// Then one script played by the desktop's headless runner and by the page ends in the same
// scene dump.
//   node browser_test.js --page build-web --bin build
// Writes its screenshots (menu, level, result) to --shots DIR when given.
'use strict';
const assert = require('assert');
const {spawn, execFileSync} = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const {Browser} = require('./cdp.js');
const {decodePng} = require('./png.js');

const args = {};
for (let i = 2; i < process.argv.length; i += 2) args[process.argv[i].slice(2)] = process.argv[i + 1];
const pageDir = path.resolve(args.page || 'build-web');
const binDir = path.resolve(args.bin || 'build');
const shots = args.shots ? path.resolve(args.shots) : null;
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'flushline-web-test-'));

// The page is 540 x 960 CSS pixels: the game's 1080 x 1920 screen at half size.
const kScale = 0.5;
// World units to CSS pixels: the camera shows 19.2 units of height, centred.
const worldToCss = ([x, y]) => [(540 + 100 * x) * kScale, (960 - 100 * y) * kScale];
// UI canvas units (centre origin, y up) to CSS pixels.
const canvasToCss = ([x, y]) => [(540 + x) * kScale, (960 - y) * kScale];

function startServer(name) {
  const requests = path.join(work, `${name}-requests.jsonl`);
  const server = spawn(path.join(binDir, 'tools/analytics-server/analytics-server'),
                       ['--page', pageDir, '--port', '0', '--requests', requests,
                        '--app-data', writeJson(`${name}-app-data.json`, {isHideDashHallMode: false})],
                       {stdio: ['ignore', 'pipe', 'inherit']});
  return new Promise((resolve, reject) => {
    let out = '';
    server.stdout.on('data', (d) => {
      out += d;
      const m = out.match(/listening on (\S+)/);
      if (m) resolve({url: m[1], requests, stop: () => server.kill(), readRequests: () => readLines(requests)});
    });
    server.on('exit', (code) => reject(new Error(`analytics server ended (${code}): ${out}`)));
  });
}

function writeJson(name, value) {
  const file = path.join(work, name);
  fs.writeFileSync(file, JSON.stringify(value));
  return file;
}

function readLines(file) {
  if (!fs.existsSync(file)) return [];
  return fs.readFileSync(file, 'utf8').split('\n').filter((l) => l).map((l) => JSON.parse(l));
}

const node = (dump, p) => dump.nodes.find((n) => n.path === p);
const shown = (dump, p) => { const n = node(dump, p); return !!n && n.activeInHierarchy; };

async function dumpOf(page) {
  const stopped = await page.eval('Module.exitCode');
  if (stopped !== undefined && stopped !== null) throw new Error(`the game stopped: ${stopped}`);
  return JSON.parse(await page.eval('Module.dump ? Module.dump() : "{\\"nodes\\":[]}"') || '{"nodes":[]}');
}

async function untilShown(page, p, ms) {
  return page.until(async () => shown(await dumpOf(page), p), ms, `${p} shows`);
}

function near([r, g, b], [er, eg, eb], tolerance = 40) {
  return Math.abs(r - er) <= tolerance && Math.abs(g - eg) <= tolerance && Math.abs(b - eb) <= tolerance;
}

async function saveShot(page, name) {
  const png = await page.screenshot();
  if (shots) {
    fs.mkdirSync(shots, {recursive: true});
    fs.writeFileSync(path.join(shots, name), png);
  }
  return decodePng(png);
}

// The hint lines of the level on screen, from the dump: every LineRenderer under teachLines.
function hintLines(dump) {
  return dump.nodes.filter((n) => /\/teachLines\/[^/]+$/.test(n.path) && n.linePoints)
      .map((n) => n.linePoints.map(([x, y]) => [x, y]));
}

// A finger along a polyline: down on the first point, a sample about every `spacing` world
// units on its own frame, up on the last point.
function tracePoints(points, spacing = 0.25) {
  const out = [points[0]];
  for (let k = 1; k < points.length; ++k) {
    const [ax, ay] = points[k - 1], [bx, by] = points[k];
    const n = Math.max(1, Math.ceil(Math.hypot(bx - ax, by - ay) / spacing));
    for (let i = 1; i <= n; ++i) out.push([ax + (bx - ax) * i / n, ay + (by - ay) * i / n]);
  }
  return out;
}

async function openGame(browser, url) {
  const page = await browser.newPage();
  await page.send('Emulation.setDeviceMetricsOverride',
                  {width: 540, height: 960, deviceScaleFactor: 1, mobile: true});
  await page.send('Emulation.setTouchEmulationEnabled', {enabled: true, maxTouchPoints: 1});
  await page.goto(url);
  return page;
}

// A finger's change, then the wait until a game step has taken it. The page's steps take one
// change each, so every sample is read by its own step however the machine's load spreads the
// touches over animation frames; the wait only keeps the queue short (a long one merges moves).
async function touch(page, type, x, y) {
  const before = await page.eval('Module.pointerSamples()');
  await page.touch(type, x, y);
  await page.until(async () => (await page.eval('Module.pointerSamples()')) > before, 20000,
                   `a game step takes the ${type}`);
}

async function playMenuLevelAndReload(server) {
  const browser = Browser.launch();
  try {
    const page = await openGame(browser, `${server.url}index.html?set=hasSignDays=int:7`);
    await untilShown(page, 'Root/UICanvas/MainUI', 60000);
    const menuMs = await page.eval('performance.now()');
    const firstFrameMs = await page.eval('Module.firstFrameMs');
    await new Promise((r) => setTimeout(r, 1500));  // the menu's entrance tweens settle

    const menu = await saveShot(page, 'menu.png');
    assert.strictEqual(menu.width, 540);
    const probes = [
      {what: 'the sky', at: [60, 160], rgb: [143, 211, 244]},
      {what: 'the green draw-mode button', at: [540, 1150], rgb: [72, 147, 76]},
      {what: 'the meadow', at: [100, 1800], rgb: [88, 170, 60]},
    ];
    for (const p of probes) {
      const [x, y] = [p.at[0] * kScale, p.at[1] * kScale];
      assert.ok(near(menu.pixel(x, y), p.rgb),
                `menu: ${p.what} at ${p.at} is ${menu.pixel(x, y)}, expected about ${p.rgb}`);
    }
    assert.ok(page.console.some((c) => c.text.includes('包名：gamerootbunle')),
              'the engine log lines reach the console');

    // Draw-path mode, level 1, through its button as a finger presses it.
    const button = node(await dumpOf(page), 'Root/UICanvas/MainUI/pvpMode/btnPvP');
    const [bx, by] = canvasToCss(button.position);
    await touch(page, 'touchStart', bx, by);
    await touch(page, 'touchEnd', bx, by);
    await untilShown(page, 'Root/UICanvas/GameUI', 20000);
    await page.until(async () => hintLines(await dumpOf(page)).length > 0, 20000, 'the level has hint lines');
    await new Promise((r) => setTimeout(r, 1000));
    const lines = hintLines(await dumpOf(page));
    for (const line of lines) {
      const points = tracePoints(line).map(worldToCss);
      await touch(page, 'touchStart', ...points[0]);
      for (const p of points.slice(1)) await touch(page, 'touchMove', ...p);
      if (line === lines[lines.length - 1]) await saveShot(page, 'level.png');
      await touch(page, 'touchEnd', ...points[points.length - 1]);
    }
    await untilShown(page, 'Root/UICanvas/GameOverUI/winPanel', 60000);
    await new Promise((r) => setTimeout(r, 1500));
    const result = await saveShot(page, 'result.png');
    const won = await dumpOf(page);
    assert.strictEqual(won.settings.curPvPLev.value, 2, 'winning level 1 stores level 2');

    // The stored level survives a reload once its write is on the disk.
    await page.until(() => page.eval('Module.flushlinePendingWrites() === 0'), 10000, 'the writes are stored');
    await page.reload();
    await untilShown(page, 'Root/UICanvas/MainUI', 60000);
    const again = await dumpOf(page);
    assert.strictEqual(again.settings.curPvPLev.value, 2, 'the reloaded page keeps level 2');
    assert.strictEqual(node(again, 'Root/UICanvas/MainUI/pvpMode/pvpLevel/pvpLevGe').sprite, '2',
                       'the menu shows level 2 after the reload');
    await page.send('Page.close').catch(() => {});
    return {menuMs, firstFrameMs, resultSize: [result.width, result.height]};
  } finally {
    await browser.close();
  }
}

// A browser that starts sound only after the player's gesture (as phones do): the page's sound
// waits on the menu and runs from the first tap on, a tap being a touch that starts and ends.
async function soundStartsOnTheFirstTap(server) {
  const browser = Browser.launch({autoplay: 'document-user-activation-required'});
  try {
    const page = await openGame(browser, `${server.url}index.html?set=hasSignDays=int:7`);
    await untilShown(page, 'Root/UICanvas/MainUI', 60000);
    const state = () => page.eval('Module.SDL2 && Module.SDL2.audioContext ? ' +
                                  'Module.SDL2.audioContext.state : "none"');
    await page.until(async () => (await state()) !== 'none', 20000, 'the sound is opened');
    assert.strictEqual(await state(), 'suspended', 'no sound before the player has touched the page');
    // A tap on the sky, where the menu has no button.
    await touch(page, 'touchStart', 270, 300);
    await touch(page, 'touchEnd', 270, 300);
    await page.until(async () => (await state()) === 'running', 5000, 'the sound runs after the first tap');
    return await state();
  } finally {
    await browser.close();
  }
}

// The requests' wire form without what differs from run to run (ids, times, the device).
function wireForm(request) {
  const data = JSON.parse(request.data);
  const keys = Object.keys(data).sort();
  return {path: request.path, contentType: request.content_type,
          bodyIsTheFormEncodedData: request.body === 'data=' + encodeURIComponent(request.data).replace(/%20/g, '+') ||
                                    request.body === 'data=' + encodeURIComponent(request.data),
          keys, event: data.event_name || data.event || data.level || null};
}

function checkAnalytics(server) {
  const requests = server.readRequests();
  assert.ok(requests.length > 0, 'the analytics server got requests');
  assert.strictEqual(requests[0].path, '/as/login/v2', 'the game logs in first');
  // The page runs in the browser's language (headless Chromium's is en-US), and the simulated
  // mini-game platform reports the device's language in WeChat's form.
  assert.strictEqual(JSON.parse(requests[0].data).language, 'en', 'the login names the page\'s language');
  const level = requests.filter((r) => r.path === '/ae/glevel');
  assert.ok(level.length >= 2, `level events reach the server (got ${requests.map((r) => r.path)})`);
  for (const r of requests) {
    assert.strictEqual(r.content_type, 'application/x-www-form-urlencoded', r.path);
    assert.ok(wireForm(r).bodyIsTheFormEncodedData, `${r.path}: the body is the one form field data: ${r.body}`);
  }
  return requests;
}

// The same script on the desktop's headless runner and in the page (whose screen is its
// canvas: 540 x 960 pixels).
async function sameScriptSameDump(server, desktopServer) {
  const menuFrame = 90, startFrame = menuFrame + 40;
  // The level's hint from a desktop dump of the started level.
  const probeScript = {events: [{frame: menuFrame, press: 'btnStartGamePvP'},
                                {frame: startFrame + 20, dump: path.join(work, 'probe.json')},
                                {frame: startFrame + 21, quit: true}]};
  runDesktop(probeScript, desktopServer, 'probe');
  const lines = hintLines(JSON.parse(fs.readFileSync(path.join(work, 'probe.json'), 'utf8')));
  assert.ok(lines.length > 0, 'level 1 has a hint');
  const events = [{frame: menuFrame, press: 'btnStartGamePvP'}];
  let frame = startFrame + 30;
  for (const line of lines) {
    const points = tracePoints(line);
    events.push({frame: frame++, pointer: 'down', world: points[0]});
    for (const p of points.slice(1)) events.push({frame: frame++, pointer: 'move', world: p});
    events.push({frame: frame++, pointer: 'up', world: points[points.length - 1]});
    frame += 5;
  }
  const end = frame + 420;
  events.push({frame: end, dump: '/end-dump.json'});
  const script = {events};
  const desktopScript = JSON.parse(JSON.stringify(script));
  desktopScript.events[desktopScript.events.length - 1].dump = path.join(work, 'desktop-end.json');
  desktopScript.events.push({frame: end + 1, quit: true});
  runDesktop(desktopScript, desktopServer, 'same');
  const desktop = JSON.parse(fs.readFileSync(path.join(work, 'desktop-end.json'), 'utf8'));
  assert.ok(shown(desktop, 'Root/UICanvas/GameOverUI/winPanel'), 'the script wins level 1 on the desktop');

  const browser = Browser.launch();
  try {
    const scriptUrl = 'data:application/json,' + encodeURIComponent(JSON.stringify(script));
    const page = await openGame(browser, `${server.url}index.html?set=hasSignDays=int:7&lang=en&seed=1` +
                                `&script=${encodeURIComponent(scriptUrl)}`);
    await page.until(async () => (await dumpOf(page)) && page.eval(`Module.lastFrame >= ${end}`),
                     120000, `the page plays ${end} frames`);
    const web = JSON.parse(await page.eval('Module.readFile("/end-dump.json")'));
    compareDumps(desktop, web);
    return {frames: end};
  } finally {
    await browser.close();
  }
}

function runDesktop(script, server, name) {
  const file = writeJson(`${name}-script.json`, script);
  execFileSync(path.join(binDir, 'app/flushline'),
               ['--headless', '--script', file, '--platform', 'wechat', '--lang', 'en', '--seed', '1',
                '--screen', '540x960',
                '--set', 'hasSignDays=int:7', '--data-dir', path.join(work, `${name}-data`),
                '--asset-url', `${server.url}StreamingAssets/`, '--analytics-url', server.url],
               {stdio: ['ignore', 'ignore', 'inherit'], timeout: 120000});
}

// Settings that differ between any two installs: the device's random id, the server's user id.
const kPerInstall = new Set(['st_key_uuid', 'st_key_uid']);

function compareDumps(desktop, web) {
  assert.strictEqual(web.frame, desktop.frame, 'the dumps are of the same frame');
  const paths = (d) => d.nodes.map((n) => n.path);
  assert.deepStrictEqual(paths(web), paths(desktop), 'the same nodes in the same order');
  for (let i = 0; i < desktop.nodes.length; ++i) {
    const a = desktop.nodes[i], b = web.nodes[i];
    for (const key of Object.keys(a)) {
      if (Array.isArray(a[key]) && a[key].length && typeof a[key].flat(2)[0] === 'number') {
        const x = a[key].flat(2), y = (b[key] || []).flat(2);
        assert.strictEqual(y.length, x.length, `${a.path} ${key}`);
        x.forEach((v, k) => assert.ok(Math.abs(v - y[k]) <= 1e-4, `${a.path} ${key}: ${x} vs ${y}`));
      } else if (typeof a[key] === 'number') {
        assert.ok(Math.abs(a[key] - b[key]) <= 1e-4, `${a.path} ${key}: ${a[key]} vs ${b[key]}`);
      } else {
        assert.deepStrictEqual(b[key], a[key], `${a.path} ${key}`);
      }
    }
  }
  const settings = (d) => Object.fromEntries(Object.entries(d.settings).filter(([k]) => !kPerInstall.has(k)));
  assert.deepStrictEqual(settings(web), settings(desktop), 'the same stored settings');
}

async function main() {
  const server = await startServer('page');
  const desktopServer = await startServer('desktop');
  const results = {};
  let failed = 0, passed = 0;
  const run = async (name, body) => {
    if (args.only && !name.includes(args.only)) return;
    try {
      results[name] = await body();
      passed++;
      console.log(`ok - ${name}`);
    } catch (e) {
      failed++;
      console.log(`not ok - ${name}\n  ${String(e.stack || e).split('\n').join('\n  ')}`);
    }
  };
  try {
    await run('the menu shows, level 1 is won by its hint, a reload keeps level 2',
              () => playMenuLevelAndReload(server));
    await run('the analytics server gets the login and the level events as form posts',
              () => checkAnalytics(server).length);
    await run('the sound starts on the first tap where the browser waits for one',
              () => soundStartsOnTheFirstTap(server));
    await run('one script ends in the same dump on the desktop and in the page',
              () => sameScriptSameDump(server, desktopServer));
  } finally {
    server.stop();
    desktopServer.stop();
    if (!process.env.FLUSHLINE_WEB_KEEP) fs.rmSync(work, {recursive: true, force: true});
  }
  console.log(JSON.stringify(results));
  console.log(`${passed} passed, ${failed} failed`);
  process.exit(failed ? 1 : 0);
}

main().catch((e) => { console.error(e); process.exit(1); });
