// The page's side of the game: the data folder kept in IndexedDB, the arguments taken from the
// address (?script=URL&seed=N plays a script first; ?shot=SCENE+world=W+level=L shows the scene
// of `bulwark shot`), the touches a script sends, and what a test or benchmark reads
// (Module.bulwarkScene, bulwarkResult, bulwarkFrames, bulwarkFirstFrameMs).

Module.bulwarkFrames = [];      // milliseconds of work per frame
Module.bulwarkFrameEnds = [];   // performance.now() at the end of each frame
Module.bulwarkScene = '';
Module.bulwarkFirstFrameMs = 0;
Module.bulwarkResult = null;  // {ok, message} once a script has run or a shot is staged
Module.bulwarkStorageNotices = 0;

// Storage that is full or refused is said once; the game plays on from memory.
Module.bulwarkStorageProblem = function (err) {
  console.warn('bulwark: browser storage: ' + err);
  if (Module.bulwarkStorageNotices++ > 0) return;
  var notice = document.getElementById('notice');
  if (!notice) return;
  notice.textContent = 'Progress cannot be kept: this browser\'s storage is full or refused. The game plays on.';
  notice.dataset.shown = String(Number(notice.dataset.shown || 0) + 1);
  notice.hidden = false;
  setTimeout(function () { notice.style.opacity = '0'; }, 8000);
  setTimeout(function () { notice.hidden = true; }, 9000);
};

// One write-back at a time; changes made meanwhile are written by one more.
var bulwarkPersisting = false;
var bulwarkPersistAgain = false;
var bulwarkStorageOk = true;
Module.bulwarkPersist = function () {
  if (!bulwarkStorageOk) return;
  if (bulwarkPersisting) {
    bulwarkPersistAgain = true;
    return;
  }
  bulwarkPersisting = true;
  FS.syncfs(false, function (err) {
    bulwarkPersisting = false;
    if (err) {
      bulwarkStorageOk = false;
      bulwarkPersistAgain = false;
      Module.bulwarkStorageProblem(err);
      return;
    }
    if (bulwarkPersistAgain) {
      bulwarkPersistAgain = false;
      Module.bulwarkPersist();
    }
  });
};
Module.bulwarkStorageIdle = function () { return !bulwarkPersisting && !bulwarkPersistAgain; };

Module.bulwarkFrameDone = function (ms, first) {
  if (first) Module.bulwarkFirstFrameMs = performance.now();
  Module.bulwarkFrames.push(ms);
  Module.bulwarkFrameEnds.push(performance.now());
  if (Module.bulwarkFrames.length > 100000) {
    Module.bulwarkFrames.splice(0, 50000);
    Module.bulwarkFrameEnds.splice(0, 50000);
  }
};

Module.bulwarkDone = function (ok, message) {
  Module.bulwarkResult = { ok: ok, message: message };
  if (!ok) console.error('bulwark: ' + message);
};

// One finger on the canvas at a point of its own (CSS pixels from its top-left corner).
Module.bulwarkTouch = function (type, x, y) {
  var canvas = Module.canvas;
  var r = canvas.getBoundingClientRect();
  var touch = new Touch({ identifier: 1, target: canvas, clientX: r.left + x, clientY: r.top + y,
                          pageX: r.left + x, pageY: r.top + y, screenX: r.left + x, screenY: r.top + y });
  var held = type === 'touchend' ? [] : [touch];
  canvas.dispatchEvent(new TouchEvent(type, { touches: held, targetTouches: held, changedTouches: [touch],
                                              bubbles: true, cancelable: true }));
};

// The mouse moved over the canvas to one of its points, without a button.
Module.bulwarkMouseMove = function (x, y) {
  var canvas = Module.canvas;
  var r = canvas.getBoundingClientRect();
  canvas.dispatchEvent(new MouseEvent('mousemove', { clientX: r.left + x, clientY: r.top + y, bubbles: true }));
};

Module.arguments = Module.arguments || [];
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir('/data');
  addRunDependency('bulwark-data');
  var ready = function () { removeRunDependency('bulwark-data'); };
  try {
    FS.mount(IDBFS, {}, '/data');
    FS.syncfs(true, function (err) {
      if (err) {
        bulwarkStorageOk = false;
        Module.bulwarkStorageProblem(err);
      }
      ready();
    });
  } catch (err) {
    bulwarkStorageOk = false;
    Module.bulwarkStorageProblem(err);
    ready();
  }

  var query = new URLSearchParams(location.search);
  if (query.has('seed')) Module.arguments.push('--seed', query.get('seed'));
  if (query.has('shot')) Module.arguments.push.apply(Module.arguments, ['--shot'].concat(query.get('shot').split(' ')));
  if (query.has('live')) Module.arguments.push('--live');
  if (query.has('script')) {
    addRunDependency('bulwark-script');
    fetch(query.get('script')).then(function (r) {
      if (!r.ok) throw new Error('HTTP ' + r.status);
      return r.text();
    }).then(function (text) {
      FS.writeFile('/script.bwk', text);
      Module.arguments.push('--script', '/script.bwk');
    }).catch(function (err) {
      Module.bulwarkDone(false, 'cannot fetch the script: ' + err);
    }).finally(function () { removeRunDependency('bulwark-script'); });
  }
});
