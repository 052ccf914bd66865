// Starts the game in the page: checks what the browser must have, hands the game its canvas and
// its options, and shows what went wrong instead of a blank page.
(function () {
  'use strict';
  var status = document.getElementById('status');
  var notice = document.getElementById('notice');
  var canvas = document.getElementById('canvas');
  var failed = false;

  function fail(text) {
    if (failed) return;
    failed = true;
    status.className = 'error';
    status.innerHTML = '';
    var p = document.createElement('p');
    p.textContent = text;
    status.appendChild(p);
    status.style.display = 'flex';
    window.mechlineState = 'failed';
    window.mechlineError = text;
  }

  // Said once; the game plays on.
  var noticed = false;
  function say(text) {
    if (noticed) return;
    noticed = true;
    notice.textContent = text;
    notice.style.display = 'block';
    setTimeout(function () { notice.style.display = 'none'; }, 8000);
    console.warn(text);
  }

  if (location.protocol === 'file:') {
    fail('Mechline cannot start from a file opened on this device: the browser does not load the ' +
         'game\'s files from file:// addresses. Serve the folder with a web server ' +
         '(for example: make serve) and open the address it prints.');
    return;
  }
  if (typeof WebAssembly !== 'object') {
    fail('This browser cannot run Mechline: it has no WebAssembly.');
    return;
  }
  var probe = document.createElement('canvas').getContext('webgl2');
  if (!probe) {
    fail('This browser cannot run Mechline: it has no WebGL 2 (or it is switched off). ' +
         'Try a current Chrome, Firefox, Safari or Edge, with hardware acceleration on.');
    return;
  }
  probe.getExtension('WEBGL_lose_context') && probe.getExtension('WEBGL_lose_context').loseContext();

  // What a link may ask for: ?autoplay=1 (the bot plays), levels=N, seed=N, sound=0. Nothing else of
  // the command line (files, console commands) comes from an address someone else can send.
  function argumentsFromUrl() {
    var q = new URLSearchParams(location.search), args = [];
    if (q.get('autoplay') === '1') args.push('--autoplay');
    var levels = q.get('levels');
    if (levels && /^[0-9]{1,2}$/.test(levels)) args.push('--levels', levels);
    var seed = q.get('seed');
    if (seed && /^[0-9]{1,19}$/.test(seed)) args.push('--seed', seed);
    if (q.get('sound') === '0') args.push('--no-sound');
    return args;
  }

  // Nothing of the page scrolls, zooms or opens a menu while playing.
  ['touchstart', 'touchmove', 'touchend', 'gesturestart', 'dblclick'].forEach(function (type) {
    document.addEventListener(type, function (e) { if (e.cancelable) e.preventDefault(); }, {passive: false});
  });
  document.addEventListener('contextmenu', function (e) { e.preventDefault(); });
  document.addEventListener('wheel', function (e) { if (e.ctrlKey) e.preventDefault(); }, {passive: false});
  // Keys go to the game; F12 is its screenshot, F1 its overlay.
  window.addEventListener('keydown', function (e) {
    if (e.key === 'F1' || e.key === 'F12' || e.key === ' ' || e.key.indexOf('Arrow') === 0) e.preventDefault();
  });
  canvas.addEventListener('webglcontextlost', function (e) {
    e.preventDefault();
    fail('The browser took the game\'s graphics away (WebGL context lost). Reload the page to play on.');
  });

  var Module = {
    canvas: canvas,
    arguments: window.mechlineArgs || argumentsFromUrl(),
    print: function (t) { console.log(t); },
    printErr: function (t) { console.warn(t); },
    setStatus: function (t) {
      if (failed) return;
      var m = /\((\d+)\/(\d+)\)/.exec(t || '');
      status.firstChild.textContent = m ? 'Loading Mechline… ' + Math.round(100 * m[1] / Math.max(1, m[2])) + ' %'
                                        : 'Loading Mechline…';
    },
    locateFile: function (path) { return path; },
    onAbort: function (what) {
      fail('Mechline could not start: ' + (what || 'the game stopped') +
           '. Check the connection and reload the page.');
    },
    mechlineNotice: say,
    mechlineStarted: function () {
      status.style.display = 'none';
      window.mechlineState = 'running';
      canvas.focus();
    },
    mechlineEnded: function (code) {
      window.mechlineState = 'ended';
      window.mechlineExitCode = code;
      if (code !== 0 && !failed) fail('The game stopped (code ' + code + '). Reload the page to play again.');
    },
  };
  window.Module = Module;
  window.mechlineState = 'loading';

  // Leaving the page or the tab: the data directory goes to IndexedDB at once.
  function keep() { if (Module.mechlineSyncOut) Module.mechlineSyncOut(); }
  document.addEventListener('visibilitychange', function () { if (document.hidden) keep(); });
  window.addEventListener('pagehide', keep);

  window.addEventListener('error', function (e) {
    var text = String(e.message || (e.error && e.error.message) || '');
    if (/NetworkError|failed to load|fetch/i.test(text))
      fail('Mechline\'s files could not be downloaded (' + text + '). Check the connection and reload the page.');
  });
  window.addEventListener('unhandledrejection', function (e) {
    var text = String((e.reason && e.reason.message) || e.reason || '');
    if (window.mechlineState === 'loading')
      fail('Mechline\'s files could not be downloaded (' + text + '). Check the connection and reload the page.');
  });

  var script = document.createElement('script');
  script.src = 'mechline.js';
  script.onerror = function () {
    fail('Mechline\'s files could not be downloaded (mechline.js). Check the connection and reload the page.');
  };
  document.body.appendChild(script);
})();
