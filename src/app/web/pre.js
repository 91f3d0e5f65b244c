// Runs in the page before the game's main(): the command line from the
// page's address, the saved-progress folder from IndexedDB, the log into
// the console and the page, and what a phone's page needs: the wasm's
// download on the loading bar, sound after the first touch, fullscreen in
// landscape, the "turn your phone" screen, the back gesture, the safe area,
// the canvas's pixel ratio and the phone's tilt.
(function () {
  // URL parameters mirror the command-line options that make sense in a
  // page: ?level=3&autoplay is --level 3 --autoplay. Others are ignored.
  var allowed = ['level', 'autoplay', 'autoplay-level', 'autoplay-style', 'scene', 'seconds', 'frames', 'stats'];
  var args = ['--data-dir', '/data', '--content', '/content'];
  new URLSearchParams(window.location.search).forEach(function (value, name) {
    if (allowed.indexOf(name) < 0) {
      console.warn('snowfire: ignored URL parameter ' + name);
      return;
    }
    args.push('--' + name);
    if (value !== '') args.push(value);
  });
  Module['arguments'] = args;

  // The log: every line to the console (errors as errors) and to the hidden
  // element #log, where tests read it.
  function logLine(text) {
    var isError = text.indexOf('error: ') === 0;
    (isError ? console.error : console.log)(text);
    var el = document.getElementById('log');
    if (el) el.textContent += text + '\n';
  }
  Module['print'] = logLine;
  Module['printErr'] = logLine;

  // The wasm, fetched here so the loading bar counts its bytes as they
  // arrive; it compiles while it downloads.
  Module['instantiateWasm'] = function (imports, done) {
    fetch('snowfire.wasm', {credentials: 'same-origin'}).then(function (response) {
      if (!response.ok) throw new Error('snowfire.wasm: HTTP ' + response.status);
      var reader = response.body.getReader();
      var bytes = 0;
      var counted = new ReadableStream({
        pull: function (controller) {
          return reader.read().then(function (chunk) {
            if (chunk.done) { controller.close(); return; }
            bytes += chunk.value.length;
            if (Module['snowfireWasmProgress']) Module['snowfireWasmProgress'](bytes);
            controller.enqueue(chunk.value);
          });
        },
      });
      return WebAssembly.instantiateStreaming(
        new Response(counted, {headers: {'Content-Type': 'application/wasm'}}), imports);
    }).then(function (result) {
      done(result.instance, result.module);
    }).catch(function (err) {
      logLine('error: the game could not be loaded (' + err + ')');
      throw err;
    });
    return {};
  };

  // Saved progress lives in /data, kept in IndexedDB. It is read before
  // main() runs; each flush of the settings store writes it back
  // (snowfireSyncData, called from the game), one write at a time.
  var syncing = false, again = false;
  Module['snowfireSyncData'] = function () {
    if (syncing) { again = true; return; }
    syncing = true;
    FS.syncfs(false, function (err) {
      syncing = false;
      if (err) logLine('error: settings: the browser did not store the save (' + err + ')');
      if (again) { again = false; Module['snowfireSyncData'](); }
    });
  };
  // Whether a store is still on its way (tests wait on this before a reload).
  Module['snowfireSyncBusy'] = function () { return syncing || again; };
  Module['preRun'] = Module['preRun'] || [];
  Module['preRun'].push(function () {
    FS.mkdir('/data');
    FS.mount(IDBFS, {}, '/data');
    addRunDependency('snowfire-data');
    FS.syncfs(true, function (err) {
      if (err) logLine('error: settings: the stored save could not be read (' + err + ')');
      removeRunDependency('snowfire-data');
    });
  });

  // --- sound ---
  // Browsers start audio only on a user activation: touchend, pointerup,
  // click or keydown (a touchstart is none, and SDL cancels the touch so no
  // mouse event follows). Every such event resumes SDL's audio context
  // until it runs; a hidden page suspends it and a shown one resumes it.
  function audioContext() { return Module['SDL2'] && Module['SDL2'].audioContext; }
  function resumeAudio() {
    var ctx = audioContext();
    if (ctx && ctx.state === 'suspended' && !document.hidden) ctx.resume();
  }
  ['touchend', 'pointerup', 'click', 'keydown'].forEach(function (type) {
    window.addEventListener(type, resumeAudio, true);
  });
  document.addEventListener('visibilitychange', function () {
    var ctx = audioContext();
    if (!ctx) return;
    if (document.hidden) ctx.suspend();
    else if (navigator.userActivation ? navigator.userActivation.hasBeenActive : true) ctx.resume();
  });

  // --- landscape ---
  // The game is landscape: the first tap asks for fullscreen and locks the
  // orientation where the browser allows it (a page may only ask on a tap).
  // A phone or a tablet: touch, and no pointer that hovers (a laptop with a
  // touch screen keeps its window as it is, and its Escape key).
  function isPhone() { return navigator.maxTouchPoints > 0 && matchMedia('(hover: none)').matches; }
  var askedFullscreen = false;
  window.addEventListener('touchend', function () {
    if (askedFullscreen || !isPhone()) return;
    askedFullscreen = true;
    var root = document.documentElement;
    if (!root.requestFullscreen || document.fullscreenElement) return;
    root.requestFullscreen({navigationUI: 'hide'}).then(function () {
      // Escape stays the game's back key in fullscreen (held, it leaves
      // fullscreen), where a browser lets a page keep it.
      if (navigator.keyboard && navigator.keyboard.lock) navigator.keyboard.lock(['Escape']).catch(function () {});
      if (screen.orientation && screen.orientation.lock) return screen.orientation.lock('landscape');
    }).catch(function () {});
  }, true);
  // While a phone's page is portrait, the "turn your phone" screen covers
  // the game and a level in play pauses.
  var started = false;
  function checkOrientation() {
    var portrait = isPhone() && window.innerHeight > window.innerWidth;
    var turn = document.getElementById('turn');
    if (turn.hidden === !portrait) return;
    turn.hidden = !portrait;
    if (portrait && started) Module['_snowfireBackground']();
  }
  window.addEventListener('resize', checkOrientation);
  checkOrientation();

  // --- the back gesture ---
  // The page keeps one history entry of its own: going back (a phone's
  // back gesture or key, the browser's back button) lands on it, and the
  // game hears the device's back key (the exit screen in the main menu)
  // instead of the page being left.
  var guarded = false;
  function guardBack() {
    history.pushState({snowfire: true}, '', location.href);
    guarded = true;
  }
  window.addEventListener('popstate', function () {
    if (!guarded || !started) return;
    guardBack();
    Module['_snowfireBackKey']();
  });

  // The exit screen's Yes: the game has stopped; the page says goodbye
  // with a way back in, and the back gesture leaves for real.
  Module['snowfireLeave'] = function () {
    guarded = false;
    var ctx = audioContext();
    if (ctx) ctx.suspend();
    Module['canvas'].hidden = true;
    document.getElementById('turn').hidden = true;
    document.getElementById('bye').hidden = false;
  };

  // --- safe area ---
  function sendSafeArea() {
    var probe = document.getElementById('safe-area');
    if (!probe || !started) return;
    var r = probe.getBoundingClientRect();
    Module['_snowfireSetSafeArea'](r.left, r.top, window.innerWidth - r.right, window.innerHeight - r.bottom);
  }
  window.addEventListener('resize', sendSafeArea);

  // --- pixel ratio ---
  // The canvas is at the device's full pixel ratio (SDL reads it at each
  // resize), so the UI is at full sharpness; the game draws its 3D view at
  // ratio 2 at most and lower when frames run long.

  // --- tilt ---
  // The phone's tilt as a steering angle in degrees, right positive: turning
  // the phone like a wheel. In landscape that is the device's beta, in
  // portrait its gamma; the game takes its own centre and dead zone.
  // A reading before the game runs is kept for its start.
  var lastTilt = null;
  function sendTilt() { if (started && lastTilt !== null) Module['_snowfireSetTilt'](lastTilt); }
  window.addEventListener('deviceorientation', function (e) {
    if (e.beta === null || e.gamma === null) return;  // no sensor
    var angle = (screen.orientation && screen.orientation.angle) || window.orientation || 0;
    lastTilt = angle === 90 ? e.beta : angle === 270 || angle === -90 ? -e.beta : angle === 180 ? -e.gamma : e.gamma;
    sendTilt();
  });

  Module['postRun'] = Module['postRun'] || [];
  Module['postRun'].push(function () {
    started = true;
    guardBack();
    sendSafeArea();
    sendTilt();
    checkOrientation();
    if (Module['snowfireStarted']) Module['snowfireStarted']();
  });
})();
