// Where the game's files are, before main runs. The assets and the font are preloaded at /snowcrowd/.
// Under node the program is the native one run elsewhere: the host's environment, its files at their own
// paths, and its working folder. In a page the player's data lives in /data, a folder kept in IndexedDB.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  if (ENVIRONMENT_IS_NODE) {
    for (var key in process.env) ENV[key] = process.env[key];
    var fs = require('fs');
    fs.readdirSync('/').forEach(function (name) {
      if (['dev', 'proc', 'sys', 'snowcrowd'].indexOf(name) >= 0) return;
      var host = '/' + name;
      try {
        if (!fs.statSync(host).isDirectory()) return;
      } catch (e) {
        return;
      }
      try {
        FS.mkdir(host);
      } catch (e) {
        // /tmp and /home are there already
      }
      FS.mount(NODEFS, { root: host }, host);
    });
    FS.chdir(process.cwd());
    if (!ENV.SNOW_ASSETS_DIR) ENV.SNOW_ASSETS_DIR = '/snowcrowd/assets';
    return;
  }
  ENV.SNOW_ASSETS_DIR = '/snowcrowd/assets';
  ENV.XDG_DATA_HOME = '/data';
  FS.mkdir('/data');
  FS.mount(IDBFS, {}, '/data');
  // The game starts on the player's saved data, never on an empty folder that would be written over it.
  addRunDependency('snow-data');
  FS.syncfs(true, function (err) {
    if (err) console.warn('snowcrowd: the saved progress could not be read from the browser: ' + err);
    removeRunDependency('snow-data');
  });

  // Copies of the data folder to IndexedDB: one after every write of the store (a burst of writes makes
  // one copy), and one when the page is hidden or closed.
  var copying = false;
  var again = false;
  function copy() {
    if (copying) {
      again = true;
      return;
    }
    copying = true;
    FS.syncfs(false, function (err) {
      copying = false;
      var reason = err ? String(err.message || err.name || err) : '';
      Module.ccall('snow_store_copy_result', null, ['number', 'string'], [err ? 0 : 1, reason]);
      if (Module.onDataCopied) Module.onDataCopied(!err);
      if (again) {
        again = false;
        copy();
      }
    });
  }
  Module.snowStoreWritten = function () {
    setTimeout(copy, 0);
  };
  Module.snowCopyData = copy;
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') copy();
  });
  window.addEventListener('pagehide', copy);
});
