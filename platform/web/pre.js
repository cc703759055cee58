// The page side of the browser build, run before the game starts (linked in with --pre-js).
//
// Data: the resources come in parts (scripts/web packs them: tools/web/pack.py), each one
// blob with an index of the files in it. The first holds what the front page needs and the
// game starts once it is in; the others come one after the other in the background after the
// front page shows, and the game is told of each (hf_data_arrived) so that what it missed
// meanwhile is looked up again.
//
// Saves and settings: the data directory /data is a file system backed by the browser's
// IndexedDB. It is read in before main() runs, and the game asks for it to be written back
// after every file it writes (Module.hfPersist, from platform/base/page.cpp).
//
// Typing: phones show their keyboard only for a focused page element. While an input field of
// the game has the selection, a hidden text field holds the focus and hands what is typed to
// the game as text and key events.
//
// Back: a phone's back button is the game's Escape.
//
// Audio: browsers keep sound off until the player touches the page; the first touch, click or
// key starts it.
//
// Files for the player: the save file offered as a download, and a file picked to import
// (platform/system/page.cpp's downloadFile and chooseFile).

if (typeof performance !== 'undefined' && performance.mark) performance.mark('hf-code');
(function () {
  var parts = Module.hfParts || [];
  var total = parts.reduce(function (n, p) { return n + p.size; }, 0);
  var received = 0;

  // The part's bytes, read as they come so the loading screen can show them.
  function read(response, part, progress) {
    if (!response.ok) throw new Error(part.url + ': HTTP ' + response.status);
    if (!response.body || !response.body.getReader) return response.arrayBuffer();
    var reader = response.body.getReader();
    var buf = new Uint8Array(part.size);
    var at = 0;
    return (function pump() {
      return reader.read().then(function (r) {
        if (r.done) {
          if (at !== part.size) throw new Error(part.url + ': ' + at + ' of ' + part.size + ' bytes');
          return buf.buffer;
        }
        if (at + r.value.length > part.size) throw new Error(part.url + ': longer than its index says');
        buf.set(r.value, at);
        at += r.value.length;
        if (progress) progress(at);
        return pump();
      });
    })();
  }

  function install(part, buffer) {
    part.files.forEach(function (f) {
      var path = '/' + f[0];
      var slash = path.lastIndexOf('/');
      FS.mkdirTree(path.slice(0, slash));
      try { FS.unlink(path); } catch (e) { /* not there yet */ }
      FS.createDataFile(path.slice(0, slash), path.slice(slash + 1), new Uint8Array(buffer, f[1], f[2]), true, true, true);
    });
  }

  // The first part, before main(): the game does not start without it.
  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    if (typeof performance !== 'undefined' && performance.mark) performance.mark('hf-compiled');
    if (!parts.length) return;
    Module.addRunDependency('hf-first-part');
    var first = Module.hfFirstPart || fetch(parts[0].url);
    first.then(function (response) {
      return read(response, parts[0], function (n) {
        if (Module.hfDataProgress) Module.hfDataProgress(n, parts[0].size);
      });
    }).then(function (buffer) {
      install(parts[0], buffer);
      received = parts[0].size;
      Module.removeRunDependency('hf-first-part');
    }, function (e) {
      console.error('hourfall: the game data could not be downloaded:', e);
      if (Module.hfDataFailed) Module.hfDataFailed(e);
    });
  });

  // Until the last part is in, a picture or sound the game does not find is not missing yet.
  var pageInit = Module.onRuntimeInitialized;
  Module.onRuntimeInitialized = function () {
    if (typeof performance !== 'undefined' && performance.mark) performance.mark('hf-started');
    if (parts.length > 1) Module.ccall('hf_data_arrived', null, ['number'], [1]);
    if (pageInit) pageInit();
  };

  // The other parts, one after the other; a failed download is tried again a little later
  // (a phone walking through a dead spot), for as long as the page is open.
  Module.hfFetchRest = function () {
    var i = 1;
    var complete = Module.hfDataComplete || function () {};
    function next(wait) {
      if (i >= parts.length) {
        complete();
        return Promise.resolve();
      }
      var part = parts[i];
      return fetch(part.url).then(function (response) { return read(response, part); }).then(function (buffer) {
        install(part, buffer);
        received += part.size;
        i++;
        Module.ccall('hf_data_arrived', null, ['number'], [i < parts.length ? 1 : 0]);
        return next(1000);
      }, function (e) {
        console.log('hourfall: ' + part.url + ' did not arrive (' + e + '); trying again');
        return new Promise(function (r) { setTimeout(r, wait); }).then(function () { return next(Math.min(wait * 2, 30000)); });
      });
    }
    return next(1000);
  };
  Module.hfDataReceived = function () { return {received: received, total: total}; };
})();

Module.preRun.push(function () {
  FS.mkdir('/data');
  FS.mount(IDBFS, {}, '/data');
  Module.addRunDependency('hf-saved-data');
  FS.syncfs(true, function (err) {
    if (err) console.warn('hourfall: the saved data could not be read from the browser:', err);
    Module.removeRunDependency('hf-saved-data');
  });
});

(function () {
  var syncing = false;
  var again = false;
  var waiters = [];
  var asked = false;
  Module.hfPersist = function () {
    // Something worth keeping is being written: ask the browser not to clear the site's storage
    // when space runs short (browsers that would ask the player do so once, here).
    if (!asked && navigator.storage && navigator.storage.persist) {
      asked = true;
      navigator.storage.persisted().then(function (yes) { if (!yes) return navigator.storage.persist(); })
        .catch(function () {});
    }
    if (syncing) {
      again = true;
      return;
    }
    syncing = true;
    FS.syncfs(false, function (err) {
      syncing = false;
      if (err) console.warn('hourfall: the saved data could not be written to the browser:', err);
      if (again) {
        again = false;
        Module.hfPersist();
        return;
      }
      var w = waiters;
      waiters = [];
      w.forEach(function (f) { f(); });
    });
  };
  // Resolves once everything written so far is in the browser's storage.
  Module.hfPersisted = function () {
    return new Promise(function (resolve) {
      if (!syncing) resolve();
      else waiters.push(resolve);
    });
  };
  // Whatever is still in flight when the tab goes away is sent on its way now: a save the
  // game is writing in slices is finished first.
  function away() {
    if (!Module.calledRun) return;
    if (Module._hf_page_hidden) Module._hf_page_hidden();
    Module.hfPersist();
  }
  if (typeof document !== 'undefined') {
    document.addEventListener('visibilitychange', function () {
      if (document.visibilityState === 'hidden') away();
    });
    window.addEventListener('pagehide', away);
  }
})();

(function () {
  if (typeof document === 'undefined') return;
  var SDLK_BACKSPACE = 8, SDLK_RETURN = 13, SDLK_ESCAPE = 27;
  var SDLK_RIGHT = 0x4000004f, SDLK_LEFT = 0x40000050, SDLK_HOME = 0x4000004a, SDLK_END = 0x4000004d;
  var SENTINEL = '\u200b';  // what the field holds at rest, so a Backspace always has something to delete
  var wanted = false;
  var field = null;
  var composing = false;

  function reset() {
    field.value = SENTINEL;
    field.setSelectionRange(1, 1);
  }
  function key(k) { Module.ccall('hf_type_key', null, ['number'], [k]); }
  function text(t) { if (t) Module.ccall('hf_type_text', null, ['string'], [t]); }
  function take() {
    var v = field.value;
    if (v.indexOf(SENTINEL) !== 0) key(SDLK_BACKSPACE);  // the sentinel went: one character back
    text(v.split(SENTINEL).join(''));
    reset();
  }
  function make() {
    field = document.createElement('input');
    field.type = 'text';
    field.id = 'hf-keyboard';
    field.setAttribute('autocomplete', 'off');
    field.setAttribute('autocorrect', 'off');
    field.setAttribute('autocapitalize', 'off');
    field.setAttribute('spellcheck', 'false');
    field.setAttribute('enterkeyhint', 'done');
    field.setAttribute('aria-hidden', 'true');
    // In view (some phones refuse to focus what is off screen) but invisible; 16px keeps
    // phones from zooming in on it.
    field.style.cssText = 'position:fixed;left:0;top:0;width:1px;height:1px;opacity:0;border:0;padding:0;' +
      'font-size:16px;background:transparent;color:transparent;caret-color:transparent;z-index:-1';
    document.body.appendChild(field);
    reset();
    field.addEventListener('compositionstart', function () { composing = true; });
    field.addEventListener('compositionend', function () { composing = false; take(); });
    field.addEventListener('input', function () { if (!composing) take(); });
    // The game's own keyboard handling must not see these keys as well.
    ['keydown', 'keypress', 'keyup'].forEach(function (type) {
      field.addEventListener(type, function (e) {
        e.stopPropagation();
        if (type !== 'keydown' || composing) return;
        var k = {Enter: SDLK_RETURN, Escape: SDLK_ESCAPE, ArrowLeft: SDLK_LEFT, ArrowRight: SDLK_RIGHT,
                 Home: SDLK_HOME, End: SDLK_END}[e.key];
        if (k) {
          e.preventDefault();
          key(k);
        }
      });
    });
    field.addEventListener('blur', function () {
      // The phone's keyboard was closed by hand: focus comes back with the next touch.
      if (wanted) setTimeout(reset, 0);
    });
  }
  Module.hfKeyboard = function (on) {
    wanted = on;
    if (!field) make();
    if (on) {
      reset();
      field.focus({preventScroll: true});
    } else if (document.activeElement === field) {
      field.blur();
    }
  };
  // A touch runs its frame at once, inside the touch's own handler, so an input field that
  // takes the selection focuses the hidden field while the browser still allows a keyboard.
  function gesture() {
    if (Module.calledRun && Module._hf_frame_now) Module._hf_frame_now();
    if (wanted && field && document.activeElement !== field) field.focus({preventScroll: true});
  }
  document.addEventListener('touchend', gesture, false);
  document.addEventListener('mouseup', gesture, false);

  // A phone's back button closes the topmost panel, as Escape does, instead of leaving the
  // page: one history entry of our own stands in front of the page and is put back each time.
  if (window.history && history.pushState) {
    history.pushState({hourfall: true}, '');
    window.addEventListener('popstate', function () {
      history.pushState({hourfall: true}, '');
      if (Module.calledRun) key(SDLK_ESCAPE);
    });
  }

  function startAudio() {
    var ctx = Module.SDL2 && Module.SDL2.audioContext;
    if (ctx && ctx.state !== 'running' && ctx.resume) ctx.resume();
  }
  ['touchstart', 'touchend', 'mousedown', 'keydown', 'pointerdown'].forEach(function (type) {
    document.addEventListener(type, startAudio, true);
  });
})();

(function () {
  if (typeof document === 'undefined') return;
  Module.hfDownload = function (ptr, len, name) {
    var blob = new Blob([HEAPU8.slice(ptr, ptr + len)], {type: 'application/octet-stream'});
    var a = document.createElement('a');
    a.href = URL.createObjectURL(blob);
    a.download = name;
    a.style.display = 'none';
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(function () { URL.revokeObjectURL(a.href); }, 60000);
  };
  // Opened from the press's own frame (a touch runs its frame inside the touch handler), while
  // the browser still counts it as the player's gesture.
  Module.hfChooseFile = function (accept) {
    var input = document.createElement('input');
    input.type = 'file';
    input.accept = accept;
    input.id = 'hf-file';
    input.style.display = 'none';
    input.addEventListener('change', function () {
      var file = input.files && input.files[0];
      input.remove();
      if (!file) return;
      file.arrayBuffer().then(function (buffer) {
        var bytes = new Uint8Array(buffer);
        var p = Module._malloc(Math.max(1, bytes.length));
        HEAPU8.set(bytes, p);
        try {
          Module._hf_file_chosen(p, bytes.length);
        } finally {
          Module._free(p);
        }
      }, function (err) {
        console.warn('hourfall: the chosen file could not be read:', err);
        Module._hf_file_chosen(0, 0);
      });
    });
    document.body.appendChild(input);
    input.click();
  };
})();
