// The page's side of the game, run before the game's own code starts (emcc --pre-js): the
// canvas it draws into, the browser storage behind its preference file, the first tap (full
// screen, permission to read tilt, sound), and the page's hooks for scripted runs:
//   window.ringwakeReady      true once the first menu frame is drawn
//   window.ringwakeReadyMs    milliseconds from the start of the page's load to then
//   window.ringwakeScript(t)  runs JSON lines on the live game; resolves to what it printed

Module.canvas = document.getElementById('canvas');

Module.setStatus = function (text) {
  var status = document.getElementById('status');
  // Emscripten reports its download as "Downloading data... (got/total)".
  var m = /\((\d+)\/(\d+)\)/.exec(text || '');
  if (status && m) status.textContent = 'Loading… ' + Math.round((100 * m[1]) / m[2]) + '%';
};

// ---- Progress that survives: the preference file lives in IndexedDB ----

// The same folder as kBrowserStorageDir in platform/backend/WebPage.h.
var ringwakeStorageDir = '/ringwake';
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir(ringwakeStorageDir);
  FS.mount(IDBFS, {}, ringwakeStorageDir);
  addRunDependency('ringwake-storage');
  FS.syncfs(true, function (err) {
    if (err) {
      console.warn('Ringwake: the browser storage could not be read (' + err +
                   '); progress is kept for this visit only');
    }
    removeRunDependency('ringwake-storage');
  });
});

// Called by the game after each write of its preference file. One copy at a time; writes
// made meanwhile go with one more copy right after.
var ringwakePersisting = false;
var ringwakePersistAgain = false;
Module.ringwakePersist = function () {
  if (ringwakePersisting) {
    ringwakePersistAgain = true;
    return;
  }
  ringwakePersisting = true;
  FS.syncfs(false, function (err) {
    ringwakePersisting = false;
    if (err) console.warn('Ringwake: progress could not be saved in the browser (' + err + ')');
    if (ringwakePersistAgain) {
      ringwakePersistAgain = false;
      Module.ringwakePersist();
    }
  });
};

// ---- The game is showing; scripted runs ----

var ringwakeStarted = new Promise(function (resolve) {
  Module.postRun = Module.postRun || [];
  Module.postRun.push(resolve);
});

Module.ringwakeShown = function () {
  window.ringwakeReadyMs = performance.now();
  window.ringwakeReady = true;
  document.body.classList.add('running');
};

window.ringwakeScript = function (text) {
  return ringwakeStarted.then(function () {
    return Module.ccall('ringwake_script', 'string', ['string'], [String(text)]);
  });
};

// ---- What the game asks of the page (platform/backend/WebPage.cpp) ----

Module.ringwakeOnline = function () {
  return navigator.onLine ? 1 : 0;
};

// The game checked the address to be http(s); "noopener" keeps the new tab away from the game.
Module.ringwakeOpen = function (address) {
  window.open(address, '_blank', 'noopener,noreferrer');
};

// The screen's turn from the device's natural orientation, counter-clockwise, in degrees.
Module.ringwakeScreenAngle = function () {
  if (screen.orientation && typeof screen.orientation.angle === 'number') {
    return screen.orientation.angle;
  }
  return typeof window.orientation === 'number' ? window.orientation : 0;
};

// ---- The first tap: full screen, tilt, sound ----

// Browsers start sound suspended until the player does something; iOS asks the player before
// a page may read the motion sensor, and only from a tap.
function ringwakeResumeSound() {
  if (typeof AL === 'undefined' || !AL.contexts) return;
  for (var id in AL.contexts) {
    var ctx = AL.contexts[id] && AL.contexts[id].audioCtx;
    if (ctx && ctx.state === 'suspended') ctx.resume();
  }
}

var ringwakeTapped = false;
function ringwakeFirstTap(event) {
  ringwakeResumeSound();
  if (ringwakeTapped) return;
  ringwakeTapped = true;
  if (window.DeviceMotionEvent && typeof DeviceMotionEvent.requestPermission === 'function') {
    DeviceMotionEvent.requestPermission().catch(function () {});
  }
  // Full screen only for touch: a mouse player keeps the window as it is (F11 toggles it).
  var touch = event.type === 'touchend' || (event.pointerType && event.pointerType !== 'mouse');
  var root = document.documentElement;
  if (touch && root.requestFullscreen && !document.fullscreenElement) {
    root.requestFullscreen({navigationUI: 'hide'}).then(function () {
      if (screen.orientation && screen.orientation.lock) {
        return screen.orientation.lock('landscape');
      }
    }).catch(function () {});
  }
}
['touchend', 'pointerup', 'keydown'].forEach(function (type) {
  window.addEventListener(type, ringwakeFirstTap, true);
});
