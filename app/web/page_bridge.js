// The page's side of the web build: the launch options from the page's address, the script
// given as ?script=URL, the engine's log lines in the console, and what the page offers to
// JavaScript (Module.dump(), Module.readFile(name), Module.pointerSamples(), the first
// frame's time), and the sound's start on the player's first tap.
//
// The game runs as the mini-game flavour with the simulated mini-game platform, in the
// browser's language, its bundles from the page's own origin (StreamingAssets/ beside the
// page) and its analytics to the page's origin unless ?analytics-url= names another server.
// Options taken from the address: lang, screen, seed, frames, set (repeatable), kit,
// analytics-url, asset-url, host-config (a URL, fetched like the script).
(function() {
  var params = new URLSearchParams(location.search);
  var base = location.origin + location.pathname.replace(/[^/]*$/, '');
  var defaults = {'lang': navigator.language || 'en', 'asset-url': base + 'StreamingAssets/',
                  'analytics-url': location.origin + '/'};
  var args = ['--platform', 'wechat', '--data', '/data'];
  var passed = ['lang', 'screen', 'seed', 'frames', 'set', 'kit', 'analytics-url', 'asset-url'];
  params.forEach(function(value, key) {
    if (passed.indexOf(key) >= 0) args.push('--' + key, value);
  });
  Object.keys(defaults).forEach(function(key) {
    if (!params.has(key)) args.push('--' + key, defaults[key]);
  });
  var fetched = {};
  ['script', 'host-config'].forEach(function(key) {
    if (params.has(key)) {
      var file = '/page-' + key + '.json';
      fetched[file] = new URL(params.get(key), location.href).href;
      args.push('--' + key, file);
    }
  });
  Module['arguments'] = args;
  // A run that stops (bad options, a fault) says so, for the page and its tests.
  var pageExit = Module['onExit'], pageAbort = Module['onAbort'];
  Module['onExit'] = function(code) {
    Module['exitCode'] = code;
    if (pageExit) pageExit(code);
  };
  Module['onAbort'] = function(what) {
    Module['exitCode'] = 'abort: ' + what;
    if (pageAbort) pageAbort(what);
  };
  Module['print'] = function(text) { console.log(text); };
  Module['printErr'] = function(text) { console.error(text); };
  Module['preRun'] = Module['preRun'] || [];
  Module['preRun'].push(function() {
    Object.keys(fetched).forEach(function(file) {
      addRunDependency(file);
      fetch(fetched[file]).then(function(r) {
        if (!r.ok) throw new Error('HTTP ' + r.status);
        return r.text();
      }).then(function(text) {
        FS.writeFile(file, text);
      }).catch(function(e) {
        console.error('Cannot fetch ' + fetched[file] + ': ' + e);
      }).finally(function() {
        removeRunDependency(file);
      });
    });
  });
  Module['dump'] = function() {
    if (!runtimeInitialized) return '';
    return UTF8ToString(Module['ccall']('flushline_dump', 'number', [], []));
  };
  // The finger's changes the game's steps have read so far (each step reads at most one).
  Module['pointerSamples'] = function() {
    if (!runtimeInitialized) return 0;
    return Module['ccall']('flushline_pointer_samples', 'number', [], []);
  };
  Module['readFile'] = function(name) {
    return FS.readFile(name, {encoding: 'utf8'});
  };
  // The browser starts sound only after the player's first tap, click or key. SDL's audio
  // asks its context to resume on the first touchstart, mousedown or keydown, once each; but
  // a touchstart is not yet such an activation, and SDL takes the touches so no mousedown
  // follows them: on a phone the sound would never start. Ask again on every event that is
  // one, until the context runs.
  ['touchend', 'pointerup', 'mousedown', 'keydown', 'click'].forEach(function(type) {
    document.addEventListener(type, function() {
      var audio = Module['SDL2'] && Module['SDL2'].audioContext;
      if (audio && audio.state === 'suspended') audio.resume();
    }, true);
  });
  var firstFrame = Module['onFrameDrawn'];
  Module['onFrameDrawn'] = function(frame) {
    if (Module['firstFrameMs'] === undefined) Module['firstFrameMs'] = performance.now();
    Module['lastFrame'] = frame;
    if (firstFrame) firstFrame(frame);
  };
})();
