// The web transport in headless Chromium: the fetch probe page (tests/engine/net/fetch_probe.cpp)
// sends requests to a local server that answers whole, slowly, not at all, stalls halfway or
// redirects within its origin, to another one (a second server that lets any page read it) and
// through the other one back. A stalled transfer is cut and fails as stalled, its connection
// closed; a redirect that left the request's origin fails unless the request allows it, and so
// does a chain that passes another origin on its way back.
//   node fetch_test.js --probe DIR   (DIR holds fetch_probe.js and fetch_probe.wasm)
'use strict';
const assert = require('assert');
const fs = require('fs');
const http = require('http');
const path = require('path');
const {Browser} = require('./cdp.js');

const args = {};
for (let i = 2; i < process.argv.length; i += 2) args[process.argv[i].slice(2)] = process.argv[i + 1];
const probeDir = path.resolve(args.probe || 'build-web/tests/engine/net');

const kPage = '<!doctype html><meta charset="utf-8"><script src="fetch_probe.js"></script>';
// Connections the server holds open, and which of them the page closed.
const held = new Map();

function listen(handler) {
  const server = http.createServer(handler);
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

function hold(name, res) {
  held.set(name, {closed: false});
  res.on('close', () => { held.get(name).closed = true; });
}

// `other` is the other server's address ('' on the second server); `home()` the first's.
function routes(other, home) {
  return (req, res) => {
    const url = new URL(req.url, 'http://x');
    if (process.env.FLUSHLINE_WEB_VERBOSE) console.log(`[server] ${req.method} ${req.url}`);
    const file = {'/fetch_probe.js': 'text/javascript', '/fetch_probe.wasm': 'application/wasm'}[url.pathname];
    if (file) {
      res.writeHead(200, {'Content-Type': file});
      res.end(fs.readFileSync(path.join(probeDir, url.pathname.slice(1))));
    } else if (url.pathname === '/') {
      res.writeHead(200, {'Content-Type': 'text/html'});
      res.end(kPage);
    } else if (url.pathname === '/whole') {
      res.writeHead(200, {'Content-Type': 'text/plain', 'Access-Control-Allow-Origin': '*'});
      res.end('the whole answer');
    } else if (url.pathname === '/stalls') {
      // 200 bytes of a 100000-byte answer, then nothing.
      hold('stalls', res);
      res.writeHead(200, {'Content-Type': 'application/octet-stream', 'Content-Length': '100000'});
      res.write(Buffer.alloc(200, 0x61));
    } else if (url.pathname === '/silent') {
      hold('silent', res);
    } else if (url.pathname === '/trickles') {
      // 100 bytes every 250 ms for 3 s: slow, never stalled at 64 bytes in 2 s.
      res.writeHead(200, {'Content-Type': 'text/plain', 'X-Content-Type-Options': 'nosniff'});
      let sent = 0;
      const timer = setInterval(() => {
        res.write('t'.repeat(100));
        if (++sent === 12) { clearInterval(timer); res.end(); }
      }, 250);
      res.on('close', () => clearInterval(timer));
    } else if (url.pathname === '/home') {
      res.writeHead(302, {Location: '/whole'});
      res.end();
    } else if (url.pathname === '/away') {
      res.writeHead(302, {Location: `${other}/whole`});
      res.end();
    } else if (url.pathname === '/plain') {
      // As the game's own servers answer: no page of another origin may read it.
      res.writeHead(200, {'Content-Type': 'text/plain'});
      res.end('the whole answer');
    } else if (url.pathname === '/outAndBack') {
      // To the other server, which sends the request back here (see '/back').
      res.writeHead(302, {Location: `${other}/back${url.search}`});
      res.end();
    } else if (url.pathname === '/back') {
      // Back to the first server: ?to=whole or plain; ?open lets any page read this redirect.
      const open = url.searchParams.has('open');
      res.writeHead(302, {Location: `${home()}/${url.searchParams.get('to')}`,
                          ...(open ? {'Access-Control-Allow-Origin': '*'} : {})});
      res.end();
    } else {
      res.writeHead(404);
      res.end();
    }
  };
}

const stalled = 'stalled: less than 64 bytes in 1 s';
// path, stall seconds and bytes, cross-origin redirects allowed, then what the request reports.
const cases = (page, other) => [
  {what: 'a whole answer', path: '/whole', status: 200, error: '', body: 'the whole answer'},
  {what: 'a slow answer that keeps moving', path: '/trickles', stallSeconds: 2, status: 200, error: '',
   body: 't'.repeat(1200)},
  {what: 'an answer that stops halfway', path: '/stalls', status: 200, error: stalled, body: '', held: 'stalls'},
  {what: 'no answer at all', path: '/silent', status: 0, error: stalled, body: '', held: 'silent'},
  {what: 'a redirect within the origin', path: '/home', status: 200, error: '', body: 'the whole answer'},
  {what: 'a redirect to another origin', path: '/away', status: 0, body: '',
   error: `redirect to ${other}/whole not followed: another origin`},
  {what: 'a redirect to another origin, allowed', path: '/away', crossOrigin: true, status: 200,
   error: '', body: 'the whole answer'},
  // The browser follows a chain by itself and shows only where it ended. One that passes
  // another origin reads each later answer as a page of no origin ("null"): the browser stops
  // the chain unless the other origin's redirect and the final answer let such a page read
  // them. The game's own servers let no other page read their answers.
  {what: 'a chain through another origin that lets no other page read its redirect',
   path: '/outAndBack?to=whole', status: 0, error: 'could not reach the server', body: ''},
  {what: 'a chain through another origin back to an answer only its origin may read',
   path: '/outAndBack?open&to=plain', status: 0, error: 'could not reach the server', body: ''},
].map((c) => ({stallSeconds: 1, stallBytes: 64, crossOrigin: false, ...c, url: page + c.path}));

async function main() {
  let page = '';
  const second = await listen(routes('', () => page));
  const other = `http://127.0.0.1:${second.address().port}`;
  const first = await listen(routes(other, () => page));
  page = `http://127.0.0.1:${first.address().port}`;
  const browser = Browser.launch();
  try {
    const tab = await browser.newPage();
    await tab.goto(`${page}/`);
    await tab.until(() => tab.eval('typeof Module !== "undefined" && !!Module.calledRun'), 30000,
                    'the probe runs');
    const all = cases(page, other);
    const ids = [];
    for (const c of all) {
      ids.push(await tab.eval(`Module.ccall('fetch_probe_start', 'number',
          ['string', 'number', 'number', 'number'],
          [${JSON.stringify(c.url)}, ${c.stallSeconds}, ${c.stallBytes}, ${c.crossOrigin ? 1 : 0}])`));
    }
    const results = [];
    for (const id of ids) {
      results.push(JSON.parse(await tab.until(
          () => tab.eval(`Module.ccall('fetch_probe_result', 'string', ['number'], [${id}])`),
          20000, `request ${all[id].what} ends`)));
    }
    all.forEach((c, i) => {
      const r = results[i];
      assert.deepStrictEqual({status: r.status, error: r.error, body: r.body},
                             {status: c.status, error: c.error, body: c.body}, c.what);
      if (c.held) {
        assert.ok(held.has(c.held), `${c.what}: the server saw the request`);
      }
    });
    // A cut transfer lets go of its connection (the browser aborts it), well before the server
    // would have given up.
    await tab.until(() => [...held.values()].every((h) => h.closed), 5000, 'the cut transfers are closed');
    console.log(`web transport in Chromium: ${all.length} requests ended as expected`);
  } finally {
    await browser.close();
    first.closeAllConnections && first.closeAllConnections();
    second.closeAllConnections && second.closeAllConnections();
    first.close();
    second.close();
  }
}

main().catch((e) => {
  console.error(e.stack || String(e));
  process.exit(1);
});
