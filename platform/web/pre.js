// The page side of the browser build, run before the game starts (linked in with --pre-js).
//
// Saves and settings: the data directory /data is a file system backed by the browser's
// IndexedDB. It is read in before main() runs, and the game asks for it to be written back
// after every file it writes (Module.hfPersist, from platform/system/page.cpp).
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

Module.preRun = Module.preRun || [];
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
  Module.hfPersist = function () {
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
  // Whatever is still in flight when the tab goes away is sent on its way now.
  if (typeof document !== 'undefined') {
    document.addEventListener('visibilitychange', function () {
      if (document.visibilityState === 'hidden' && Module.calledRun) Module.hfPersist();
    });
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
