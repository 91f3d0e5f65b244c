// Runs in the page before the game's main(): the command line from the
// page's address, the saved-progress folder from IndexedDB, and the log into
// the console and the page. (Audio starts with the first touch, click or key:
// SDL's audio context resumes itself on that gesture.)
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
})();
