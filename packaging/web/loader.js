// Starts the game in the page: the command line from the query string (?autoplay&levels=2 is --autoplay
// --levels 2), the phone's safe-area insets, a loading bar while the wasm and the data download, and a plain
// message instead of a blank canvas when the browser cannot run the game.
(function () {
  'use strict';
  var body = document.body;
  var fill = document.getElementById('fill');
  var message = document.getElementById('message');

  function fail(text) {
    body.classList.add('failed');
    body.classList.remove('running');
    message.textContent = text;
    window.snowcrowdFailed = text;
  }

  // ?flag&name=value... as the game's own flags, in their order.
  function commandLine(search) {
    var args = [];
    search.replace(/^\?/, '').split('&').forEach(function (part) {
      if (!part) return;
      var eq = part.indexOf('=');
      var name = decodeURIComponent((eq < 0 ? part : part.slice(0, eq)).replace(/\+/g, ' '));
      args.push('--' + name.replace(/^-+/, ''));
      if (eq >= 0) args.push(decodeURIComponent(part.slice(eq + 1).replace(/\+/g, ' ')));
    });
    return args;
  }

  // The notch and the rounded corners, in the canvas's pixels: top, bottom, left, right.
  function safeAreaInsets() {
    var style = getComputedStyle(document.getElementById('safe'));
    var ratio = window.devicePixelRatio || 1;
    var px = function (v) { return Math.round((parseFloat(v) || 0) * ratio); };
    return [px(style.paddingTop), px(style.paddingBottom), px(style.paddingLeft), px(style.paddingRight)];
  }

  var probe = document.createElement('canvas');
  if (!window.WebAssembly || !probe.getContext('webgl2')) {
    fail('This browser cannot show snowcrowd: it needs WebGL 2 and WebAssembly. ' +
         'Try a current Chrome, Firefox, Safari or Edge, with hardware acceleration on.');
    return;
  }

  var args = commandLine(location.search);
  var insets = safeAreaInsets();
  if (args.indexOf('--safe-area') < 0 && insets.some(function (v) { return v > 0; }))
    args.push('--safe-area', insets.join(','));

  var canvas = document.getElementById('canvas');
  canvas.addEventListener('webglcontextlost', function (e) {
    e.preventDefault();
    fail('The graphics were lost (the browser reset WebGL). Reload the page to play on.');
  });

  // Browsers start sound only after a gesture: the first touch, click or key wakes it.
  function unlockAudio() {
    var sdl = window.Module && Module.SDL2;
    if (sdl && sdl.audioContext && sdl.audioContext.state === 'suspended') sdl.audioContext.resume();
  }
  ['pointerdown', 'touchend', 'keydown'].forEach(function (type) {
    window.addEventListener(type, unlockAudio, { capture: true, passive: true });
  });

  // The run ended: a bad command line ends it before the first frame, a finished --levels run after it.
  // The runtime's own exit after a finished run names no status; the run has said its own already.
  function ended(status) {
    if (typeof status !== 'number') return;
    window.snowcrowdExitStatus = status;
    if (status !== 0 && !body.classList.contains('failed'))
      fail('snowcrowd could not start with this address (exit status ' + status + '); the browser ' +
           'console says why.');
  }

  window.Module = {
    canvas: canvas,
    arguments: args,
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
    setStatus: function (text) {
      var m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || '');
      if (m) fill.style.width = Math.min(100, 100 * m[1] / m[2]) + '%';
    },
    monitorRunDependencies: function (left) {
      if (left === 0) fill.style.width = '100%';
    },
    onRuntimeInitialized: function () {
      body.classList.add('running');
      canvas.focus();
    },
    onAbort: function (what) {
      fail('snowcrowd stopped: ' + what + '. Reload the page to try again.');
    },
    onGameEnd: ended,
    onExit: ended,
    snowAudioState: function () {
      var sdl = Module.SDL2;
      return sdl && sdl.audioContext ? sdl.audioContext.state : 'none';
    },
  };

  var script = document.createElement('script');
  script.src = 'snowcrowd.js';
  script.onerror = function () {
    fail('snowcrowd could not be downloaded. Check the connection and reload the page.');
  };
  // The wasm and the data file report a failed download as an uncaught error or rejection.
  function downloadFailed(reason) {
    if (!body.classList.contains('running'))
      fail('snowcrowd could not be downloaded (' + reason + '). Check the connection and reload the page.');
  }
  window.addEventListener('error', function (e) { downloadFailed(e.message); });
  window.addEventListener('unhandledrejection', function (e) { downloadFailed(e.reason); });
  document.body.appendChild(script);

  if ('serviceWorker' in navigator && location.protocol !== 'file:')
    navigator.serviceWorker.register('sw.js').catch(function (e) {
      console.warn('snowcrowd: no offline copy (' + e + ')');
    });
})();
