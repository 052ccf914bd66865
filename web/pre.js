// Inside the game's module (emcc --pre-js): the data directory kept in IndexedDB, screenshots
// offered as downloads. web/loader.js sets up the page around it.
(function () {
  var DATA_DIR = '/data';
  var stored = true;        // false once the browser refused IndexedDB
  var syncing = false, again = false, timer = null;

  function refused(why) {
    if (!stored) return;
    stored = false;
    if (Module.mechlineNotice)
      Module.mechlineNotice('This browser does not keep the game\'s progress (' + why +
                            '): you can play, but progress is lost when the page closes.');
  }

  // Copies the data directory to IndexedDB; a copy asked for while one runs follows it.
  function syncOut() {
    if (!stored) return;
    if (timer) { clearTimeout(timer); timer = null; }
    if (syncing) { again = true; return; }
    syncing = true;
    FS.syncfs(false, function (err) {
      syncing = false;
      if (err) refused(String(err.message || err));
      if (again) { again = false; syncOut(); }
    });
  }
  Module.mechlineSyncOut = syncOut;
  // After a save: soon, and at most a few times a second however many records change.
  Module.mechlineDataWritten = function () {
    if (stored && !timer) timer = setTimeout(syncOut, 200);
  };

  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    ENV.MECHLINE_ASSETS = '/assets';
    ENV.MECHLINE_DATA_DIR = DATA_DIR;
    FS.mkdir(DATA_DIR);
    try {
      if (typeof indexedDB === 'undefined') throw new Error('no IndexedDB');
      FS.mount(IDBFS, {}, DATA_DIR);
    } catch (e) {
      refused(String(e.message || e));
      return;
    }
    // The stored files are read before the game starts.
    addRunDependency('mechline-data');
    FS.syncfs(true, function (err) {
      if (err) refused(String(err.message || err));
      removeRunDependency('mechline-data');
    });
  });

  // F12: the picture the game wrote is offered as a download.
  Module.mechlineDownload = function (path) {
    var bytes = FS.readFile(path);
    var url = URL.createObjectURL(new Blob([bytes], {type: 'image/png'}));
    var a = document.createElement('a');
    a.href = url;
    a.download = path.split('/').pop();
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(function () { URL.revokeObjectURL(url); }, 10000);
  };
})();
