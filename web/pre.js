// The page's side of the game, run before the game's own code starts (emcc --pre-js): the
// canvas it draws into, the browser storage behind its saved files, the first tap (full
// screen, permission to read tilt, sound), and the page's hooks for scripted runs:
//   window.ringwakeReady      true once the first menu frame is drawn
//   window.ringwakeReadyMs    milliseconds from the start of the page's load to then
//   window.ringwakeScript(t)  runs JSON lines on the live game; resolves to what it printed
//   window.ringwakeVerify(b)  replays a run file (bytes) on the live game; resolves to the
//                             verifier's JSON line

Module.canvas = document.getElementById('canvas');

Module.setStatus = function (text) {
  var status = document.getElementById('status');
  // Emscripten reports its download as "Downloading data... (got/total)".
  var m = /\((\d+)\/(\d+)\)/.exec(text || '');
  if (status && m) status.textContent = 'Loading… ' + Math.round((100 * m[1]) / m[2]) + '%';
};

// ---- Saved files: each one in the browser's storage as soon as the game writes it ----
//
// The game's folder lives in memory (IDBFS, over the in-memory file system) and is filled
// from IndexedDB before the game starts. From then on each file the game writes, or sets
// aside, is copied on by itself at once (Module.ringwakeStore, called by the game): one
// IndexedDB entry a file, as IDBFS itself keeps them. The folder is never copied as a
// whole, so a tab deletes nothing another tab saved. The game's other tabs hear of each
// change and take it into their own folder, where their game finds it the next time it
// reads the file (best times are merged on every save): two tabs behave as two copies of
// the game on one computer.

// The same folder as kBrowserStorageDir in platform/backend/WebPage.h.
var ringwakeStorageDir = '/ringwake';
var ringwakeTabs = typeof BroadcastChannel === 'function'
    ? new BroadcastChannel('ringwake-saved-files') : null;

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

// A file of the game's folder, by a path with no way out of it.
function ringwakeOwnFile(path) {
  return typeof path === 'string' && path.indexOf(ringwakeStorageDir + '/') === 0 &&
         path.split('/').indexOf('..') < 0;
}

// What IDBFS keeps of a file (its bytes, mode and time), or null once it is gone.
function ringwakeEntryOf(path) {
  if (!FS.analyzePath(path).exists) return null;
  var stat = FS.stat(path);
  return {timestamp: stat.mtime, mode: stat.mode, contents: FS.readFile(path)};
}

Module.ringwakeStore = function (path) {
  if (!ringwakeOwnFile(path)) return;
  var entry = ringwakeEntryOf(path);
  if (ringwakeTabs) ringwakeTabs.postMessage({path: path, entry: entry});
  // The database is open from the first read on, so each change is its own transaction,
  // taken in the order of the game's writes.
  IDBFS.getDB(ringwakeStorageDir, function (err, db) {
    if (err) {
      console.warn('Ringwake: ' + path + ' could not be saved in the browser (' + err + ')');
      return;
    }
    var transaction = db.transaction([IDBFS.DB_STORE_NAME], 'readwrite');
    var files = transaction.objectStore(IDBFS.DB_STORE_NAME);
    if (entry) {
      files.put(entry, path);
    } else {
      files.delete(path);
    }
    transaction.onerror = function (event) {
      console.warn('Ringwake: ' + path + ' could not be saved in the browser (' +
                   transaction.error + ')');
      event.preventDefault();
    };
  });
};

// Another tab of the game saved a file: this tab's folder takes it as it is now.
if (ringwakeTabs) {
  ringwakeTabs.onmessage = function (event) {
    var change = event.data;
    if (!change || !ringwakeOwnFile(change.path)) return;
    try {
      if (change.entry) {
        FS.writeFile(change.path, change.entry.contents);
        var when = change.entry.timestamp.getTime();
        FS.utime(change.path, when, when);
      } else if (FS.analyzePath(change.path).exists) {
        FS.unlink(change.path);
      }
    } catch (e) {
      console.warn('Ringwake: a file saved in another tab could not be taken in (' + e + ')');
    }
  };
}

// ---- The game is showing; scripted runs ----

var ringwakeStarted = new Promise(function (resolve) {
  Module.postRun = Module.postRun || [];
  Module.postRun.push(resolve);
});

Module.ringwakeShown = function () {
  window.ringwakeReadyMs = performance.now();
  window.ringwakeReady = true;
  document.body.classList.add('running');
  window.dispatchEvent(new Event('ringwakeready'));
};

// The script is copied into the game's heap, never onto its small stack, so a long one is
// as welcome here as in a desktop run. One past the game's limit is not copied at all: the
// game answers it with its own error, and plays on.
window.ringwakeScript = function (text) {
  return ringwakeStarted.then(function () {
    var script = String(text);
    var bytes = lengthBytesUTF8(script);
    var room = bytes <= _ringwake_script_limit() ? bytes + 1 : 0;
    var at = room ? _malloc(room) : 0;
    if (room && !at) {
      return JSON.stringify({error: 'no memory for a script of ' + bytes + ' bytes', line: 0}) +
             '\n' + JSON.stringify({exit: 2}) + '\n';
    }
    try {
      if (at) stringToUTF8(script, at, room);
      return UTF8ToString(_ringwake_script(at, bytes));
    } finally {
      if (at) _free(at);
    }
  });
};

window.ringwakeVerify = function (bytes) {
  return ringwakeStarted.then(function () {
    var data = bytes instanceof Uint8Array ? bytes : new Uint8Array(bytes);
    var at = _malloc(Math.max(data.length, 1));
    if (!at) {
      return JSON.stringify({course: -1, claimed: null, time: null, rings: 0, splits: [],
                             valid: false, reason: 'no memory for a run file of ' + data.length +
                             ' bytes'});
    }
    try {
      HEAPU8.set(data, at);
      return UTF8ToString(_ringwake_verify(at, data.length));
    } finally {
      _free(at);
    }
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

// The game's requests to its world board (platform/net/HttpFetch.cpp). Never a redirect
// (the request's key goes to the address it names or nowhere), no cookies, nothing cached;
// an answer past maxBytes, or later than timeoutMs, is a failure. The answer goes back to
// the game between two frames.
Module.ringwakeFetch = function (id, method, url, headersJson, body, timeoutMs, maxBytes) {
  var done = function (status, bytes, failure, retryAfter) {
    var length = bytes ? bytes.length : 0;
    var ptr = length ? Module._malloc(length) : 0;
    if (length) HEAPU8.set(bytes, ptr);
    var why = 0;
    if (failure) {
      var size = lengthBytesUTF8(failure) + 1;
      why = Module._malloc(size);
      stringToUTF8(failure, why, size);
    }
    Module._ringwake_http_done(id, status, ptr, length, why, retryAfter);
    if (ptr) Module._free(ptr);
    if (why) Module._free(why);
  };
  var controller = new AbortController();
  var timer = setTimeout(function () { controller.abort(); }, timeoutMs);
  var init = {method: method, headers: JSON.parse(headersJson), redirect: 'error',
              credentials: 'omit', cache: 'no-store', signal: controller.signal};
  if (method === 'POST' || method === 'PUT') init.body = body;
  var status = 0;
  var retryAfter = -1;
  fetch(url, init).then(function (response) {
    status = response.status;
    var wait = parseInt(response.headers.get('Retry-After'), 10);
    if (!isNaN(wait) && wait >= 0) retryAfter = wait;
    if (!response.body) return response.arrayBuffer().then(function (b) { return new Uint8Array(b); });
    // Read piece by piece, so an endless answer stops at maxBytes.
    var reader = response.body.getReader();
    var parts = [];
    var total = 0;
    var pump = function () {
      return reader.read().then(function (r) {
        if (r.done) {
          var all = new Uint8Array(total);
          var at = 0;
          parts.forEach(function (p) { all.set(p, at); at += p.length; });
          return all;
        }
        total += r.value.length;
        if (total > maxBytes) {
          reader.cancel();
          throw new Error('the answer was larger than ' + maxBytes + ' bytes');
        }
        parts.push(r.value);
        return pump();
      });
    };
    return pump();
  }).then(function (bytes) {
    clearTimeout(timer);
    done(status, bytes, '', retryAfter);
  }, function (error) {
    clearTimeout(timer);
    var why = controller.signal.aborted ? 'no answer within ' + Math.round(timeoutMs / 1000) + ' s'
      : status ? 'the connection was closed before the whole answer came'
      : 'the board could not be reached';
    if (error && /larger than/.test(String(error.message))) why = error.message;
    done(0, null, why, -1);
  });
};

// A line of text the game asks for (a player's name): a text field of the page's own, so a
// phone brings up its keyboard. It sits under the canvas, out of sight; the game reads its
// text every frame and takes Enter as the end of typing.
var ringwakeText = null;
var ringwakeTextDone = false;
Module.ringwakeBeginText = function (current) {
  if (!ringwakeText) {
    ringwakeText = document.createElement('input');
    ringwakeText.type = 'text';
    ringwakeText.id = 'ringwake-text';
    ringwakeText.autocomplete = 'off';
    ringwakeText.setAttribute('autocapitalize', 'off');
    ringwakeText.spellcheck = false;
    ringwakeText.style.cssText = 'position:fixed;left:0;bottom:0;width:1px;height:1px;opacity:0;';
    ringwakeText.addEventListener('keydown', function (event) {
      if (event.key === 'Enter' || event.key === 'Escape') ringwakeTextDone = true;
    });
    ringwakeText.addEventListener('blur', function () { ringwakeTextDone = true; });
    document.body.appendChild(ringwakeText);
  }
  ringwakeText.value = current;
  ringwakeTextDone = false;
  ringwakeText.focus();
};
Module.ringwakeEndText = function () {
  if (!ringwakeText) return;
  ringwakeText.blur();
  ringwakeTextDone = false;
};
Module.ringwakeEnteredText = function () {
  return ringwakeText && document.activeElement === ringwakeText ? ringwakeText.value : null;
};
Module.ringwakeTextDone = function () { return ringwakeTextDone; };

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

// ---- A phone's manners: the safe area, a buzz, the screen kept on through a race ----
// (platform/backend/WebPage.cpp asks for these.)

// The insets of a notch, rounded corners and a home bar, in CSS pixels (left, top, right,
// bottom), as the browser gives them to a page that covers the whole screen
// (viewport-fit=cover). Measured when the page's size or turn changes, read every frame.
Module.ringwakeInsets = [0, 0, 0, 0];
function ringwakeMeasureInsets() {
  var probe = document.getElementById('ringwake-safe-area');
  if (!probe) {
    probe = document.createElement('div');
    probe.id = 'ringwake-safe-area';
    probe.style.cssText = 'position:fixed;left:0;top:0;visibility:hidden;pointer-events:none;' +
        'padding:env(safe-area-inset-top) env(safe-area-inset-right) ' +
        'env(safe-area-inset-bottom) env(safe-area-inset-left)';
    document.body.appendChild(probe);
  }
  var s = getComputedStyle(probe);
  Module.ringwakeInsets = [s.paddingLeft, s.paddingTop, s.paddingRight, s.paddingBottom].map(
      function (v) { return parseFloat(v) || 0; });
}
['resize', 'orientationchange'].forEach(function (type) {
  window.addEventListener(type, ringwakeMeasureInsets);
});
Module.preRun.push(ringwakeMeasureInsets);

// A short buzz (a ring, a knock); browsers without a vibrator (iOS, a computer) have none.
Module.ringwakeCanVibrate = function () {
  return typeof navigator.vibrate === 'function' ? 1 : 0;
};
Module.ringwakeVibrate = function (ms) {
  try {
    navigator.vibrate(ms);
  } catch (e) {
    // A browser may refuse before the player's first tap; the race goes on without it.
  }
};

// The screen stays on while the game asks (a race): the Screen Wake Lock, taken again when
// the page comes back into view, since the browser lets it go whenever the page is hidden.
var ringwakeAwake = {wanted: false, lock: null, asking: false};
function ringwakeHoldAwake() {
  var a = ringwakeAwake;
  if (a.wanted && !a.lock && !a.asking && navigator.wakeLock &&
      document.visibilityState === 'visible') {
    a.asking = true;
    navigator.wakeLock.request('screen').then(function (lock) {
      a.asking = false;
      a.lock = lock;
      lock.addEventListener('release', function () {
        if (a.lock === lock) a.lock = null;
      });
      if (!a.wanted) ringwakeHoldAwake();
    }).catch(function () {
      a.asking = false;
    });
  } else if (!a.wanted && a.lock) {
    var lock = a.lock;
    a.lock = null;
    lock.release().catch(function () {});
  }
}
Module.ringwakeKeepAwake = function (on) {
  ringwakeAwake.wanted = !!on;
  ringwakeHoldAwake();
};
document.addEventListener('visibilitychange', ringwakeHoldAwake);
