// Runs in the page before the game starts: its arguments and test files, the save folder in
// IndexedDB, the keyboard bridge, and flushing saves when the page goes away.
(function () {
  var SAVE_ROOT = '/libsdl';  // where SDL_GetPrefPath puts the save folder
  Module['arguments'] = Module['arguments'] || (typeof window !== 'undefined' && window.ringwashArgs) || [];

  // Saves: one IDBFS mount, loaded before main; flushes coalesce (one sync at a time, one queued).
  // A sync to IndexedDB takes a while (~0.1-0.3 s: it reads the stored copy back first) and a page
  // closed or a browser killed meanwhile drops it, so every flush first writes the (small) save
  // folder as one journal record, at once, twice: into localStorage, which survives a closed page
  // (the browser writes it to disk seconds later), and as one IndexedDB put, which commits within
  // milliseconds and so survives a killed browser. A start whose IDBFS copy is older than the
  // newest journal takes the journal's files.
  var JOURNAL = 'ringwash-saves';
  var JOURNAL_STORE = 'journal';
  var SEQ_FILE = SAVE_ROOT + '/.flush-seq';
  var seq = 0;
  var journalDb = null;
  var journalWrites = 0;  // journal transactions not yet committed
  function toBase64(bytes) {
    var text = '';
    for (var i = 0; i < bytes.length; i += 8192) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 8192));
    return btoa(text);
  }
  function savedFiles(dir, out) {
    FS.readdir(dir).forEach(function (name) {
      if (name === '.' || name === '..') return;
      var path = dir + '/' + name;
      var mode = FS.stat(path).mode;
      if (FS.isDir(mode)) savedFiles(path, out);
      else if (FS.isFile(mode)) out[path] = toBase64(FS.readFile(path));
    });
    return out;
  }
  function writeJournal() {
    var journal;
    try {
      FS.writeFile(SEQ_FILE, String(++seq));
      journal = { seq: seq, files: savedFiles(SAVE_ROOT, {}) };
    } catch (e) {
      console.warn('The save journal could not be written: ' + e);
      sync();
      return;
    }
    try {
      localStorage.setItem(JOURNAL, JSON.stringify(journal));
    } catch (e) {
      console.warn('The save journal could not be written to localStorage: ' + e);
    }
    if (!journalDb) { sync(); return; }
    try {
      var transaction = journalDb.transaction(JOURNAL_STORE, 'readwrite');
      transaction.objectStore(JOURNAL_STORE).put(journal, JOURNAL);
      // Committed now, not once the put's answer has come back to this (busy drawing) thread.
      if (transaction.commit) transaction.commit();
      ++journalWrites;
      // The IDBFS copy after the journal's last write: its reads would queue before the journal.
      transaction.oncomplete = function () { if (--journalWrites === 0) sync(); };
      transaction.onabort = function () {
        console.warn('The save journal could not be written: ' + transaction.error);
        if (--journalWrites === 0) sync();
      };
    } catch (e) {
      console.warn('The save journal could not be written: ' + e);
      sync();
    }
  }
  // The journal's database, kept open for flushes; calls done(its journal or null) either way.
  function openJournal(done) {
    var request;
    try { request = indexedDB.open(JOURNAL, 1); } catch (e) { done(null); return; }
    request.onupgradeneeded = function () { request.result.createObjectStore(JOURNAL_STORE); };
    request.onerror = function () { console.warn('The save journal could not be opened: ' + request.error); done(null); };
    request.onsuccess = function () {
      journalDb = request.result;
      var read;
      try { read = journalDb.transaction(JOURNAL_STORE).objectStore(JOURNAL_STORE).get(JOURNAL); } catch (e) { done(null); return; }
      read.onsuccess = function () { done(read.result || null); };
      read.onerror = function () { done(null); };
    };
  }
  function restoreJournal(stored) {
    var journal = null;
    try { journal = JSON.parse(localStorage.getItem(JOURNAL) || 'null'); } catch (e) { journal = null; }
    if (stored && (!journal || stored.seq > journal.seq)) journal = stored;
    try { seq = Number(FS.readFile(SEQ_FILE, { encoding: 'utf8' })) || 0; } catch (e) { seq = 0; }
    if (!journal || !(journal.seq > seq)) return false;
    Object.keys(journal.files).forEach(function (path) {
      if (path.indexOf(SAVE_ROOT + '/') !== 0) return;
      FS.mkdirTree(path.substring(0, path.lastIndexOf('/')));
      var text = atob(journal.files[path]);
      var bytes = new Uint8Array(text.length);
      for (var i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i);
      FS.writeFile(path, bytes);
    });
    seq = journal.seq;
    return true;
  }
  var syncing = false, again = false;
  function sync() {
    if (syncing) { again = true; return; }
    syncing = true;
    FS.syncfs(false, function (err) {
      syncing = false;
      if (err) console.warn('Saving to IndexedDB failed: ' + err);
      if (again) { again = false; sync(); }
    });
  }
  Module['ringwashFlushSaves'] = writeJournal;

  Module['preRun'] = Module['preRun'] || [];
  Module['preRun'].push(function () {
    var files = (typeof window !== 'undefined' && window.ringwashFiles) || {};
    Object.keys(files).forEach(function (path) {
      var dir = path.substring(0, path.lastIndexOf('/'));
      if (dir) FS.mkdirTree(dir);
      FS.writeFile(path, files[path]);
    });
    FS.mkdirTree(SAVE_ROOT);
    FS.mount(IDBFS, {}, SAVE_ROOT);
    addRunDependency('ringwash-saves');
    openJournal(function (stored) {
      FS.syncfs(true, function (err) {
        if (err) console.warn('Saved data could not be read from IndexedDB: ' + err);
        if (restoreJournal(stored)) sync();
        removeRunDependency('ringwash-saves');
      });
    });
    // Ask the browser not to evict the saves under storage pressure (it may say no).
    if (navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(function () {});
  });

  // The faces only players' names need are most of the fonts' bytes: the title draws without them,
  // so they are fetched after the game's first frame and handed to its font as they arrive. Until
  // then a name's kana and kanji draw as boxes (a ranking board is never the first screen).
  var LATER_FONTS = '/ringwash/fonts-later';
  function fetchLaterFonts() {
    Promise.all((Module['laterFonts'] || []).map(function (font) {
      return fetch(font[0]).then(function (response) {
        if (!response.ok) throw new Error('HTTP ' + response.status);
        return response.arrayBuffer();
      }).then(function (data) {
        var path = LATER_FONTS + '/' + font[1];
        FS.mkdirTree(LATER_FONTS);
        FS.writeFile(path, new Uint8Array(data));
        if (!Module.ccall('rw_web_add_font', 'number', ['string'], [path])) throw new Error('not a font the game takes');
      }).catch(function (e) {
        console.warn('The font ' + font[1] + ' could not be loaded: ' + e);
      });
    })).then(function () { if (Module['onLaterFontsSettled']) Module['onLaterFontsSettled'](); });
  }
  Module['postRun'] = Module['postRun'] || [];
  Module['postRun'].push(function () {
    // SDL sizes the drawable on the window's resize only, but the canvas's box also changes when
    // the safe-area insets do (a rotation may bring the resize first and the insets a moment
    // later): every change of the box is a resize for SDL, so the picture is never squashed.
    if (typeof ResizeObserver !== 'undefined' && Module['canvas']) {
      new ResizeObserver(function () { window.dispatchEvent(new Event('resize')); }).observe(Module['canvas']);
    }
    // The game's frame loop asked for its animation frame first: this one runs after that frame.
    requestAnimationFrame(function () { setTimeout(fetchLaterFonts, 0); });
  });

  if (typeof document !== 'undefined') {
    document.addEventListener('visibilitychange', function () {
      if (document.visibilityState === 'hidden' && typeof FS !== 'undefined') Module['ringwashFlushSaves']();
    });
    window.addEventListener('pagehide', function () {
      if (typeof FS !== 'undefined') Module['ringwashFlushSaves']();
    });
  }

  // Browsers start audio suspended and resume it only inside a user activation: a touchend, not
  // the touchstart emscripten listens to (once). Every gesture retries until the sound runs, and
  // again after the phone interrupted it (a call, another app's audio).
  if (typeof document !== 'undefined') {
    var resumeAudio = function () {
      var context = Module['SDL2'] && Module['SDL2'].audioContext;
      if (context && context.state !== 'running' && context.state !== 'closed') context.resume().catch(function () {});
    };
    ['touchend', 'pointerup', 'mousedown', 'keydown'].forEach(function (type) {
      document.addEventListener(type, resumeAudio, { capture: true, passive: true });
    });
  }

  // The phone's keyboard: a hidden input, focused while a game text field is, whose text and IME
  // composition go to the game as SDL's text events (pieces of at most 31 UTF-8 bytes).
  var encoder = typeof TextEncoder !== 'undefined' ? new TextEncoder() : null;
  function pieces(text) {
    var out = [], current = '', bytes = 0;
    for (var ch of text) {
      var n = encoder ? encoder.encode(ch).length : ch.length;
      if (bytes + n > 31 && current) { out.push(current); current = ''; bytes = 0; }
      current += ch; bytes += n;
    }
    if (current) out.push(current);
    return out;
  }
  // A C string ends at NUL: a typed NUL crosses as U+0001, another control character, so the name
  // is refused as a whole (as any name holding one is) rather than cut short and sent.
  function send(text) {
    pieces(text.replace(/\u0000/g, '\u0001')).forEach(function (p) {
      Module.ccall('rw_web_text_input', null, ['string'], [p]);
    });
  }
  var keyboard = {
    active: false, input: null, composing: false,
    element: function () {
      if (this.input) return this.input;
      var input = document.getElementById('ringwash-keyboard');
      var self = this;
      // The game handles the keys itself; SDL's window listeners must not see them twice. The
      // keyboard's Done/Enter confirms the field, unless it ends an IME composition (229: a key
      // the IME took).
      ['keydown', 'keypress', 'keyup'].forEach(function (type) {
        input.addEventListener(type, function (e) {
          if (e.key === 'Escape') return;
          e.stopPropagation();
          if (e.key !== 'Enter') return;
          e.preventDefault();
          if (type === 'keydown' && !e.repeat && !e.isComposing && !self.composing && e.keyCode !== 229) {
            Module.ccall('rw_web_text_submit', null, [], []);
          }
        });
      });
      input.addEventListener('beforeinput', function (e) {
        if (self.composing || e.isComposing) return;
        if (e.inputType === 'deleteContentBackward') {
          e.preventDefault();
          Module.ccall('rw_web_text_backspace', null, [], []);
        } else if (e.inputType === 'insertText' || e.inputType === 'insertReplacementText') {
          e.preventDefault();
          if (e.data) send(e.data);
        }
      });
      input.addEventListener('compositionstart', function () { self.composing = true; });
      input.addEventListener('compositionupdate', function (e) {
        var text = e.data || '';
        Module.ccall('rw_web_text_editing', null, ['string', 'number'], [text, [...text].length]);
      });
      input.addEventListener('compositionend', function (e) {
        self.composing = false;
        Module.ccall('rw_web_text_editing', null, ['string', 'number'], ['', 0]);
        if (e.data) send(e.data);
        input.value = '';
      });
      // Text that arrived another way (paste, a keyboard that skips beforeinput).
      input.addEventListener('input', function () {
        if (self.composing || !input.value) return;
        send(input.value);
        input.value = '';
      });
      this.input = input;
      return input;
    },
    // Called in the canvas's touchend: a finger lifted over a text field focuses the input now,
    // inside the touch (iOS opens the keyboard for no other focus); the game then starts text
    // entry in its next frame, or the focus is dropped again.
    armFromTouch: function (event) {
      var canvas = Module['canvas'];
      var touch = event.changedTouches && event.changedTouches[0];
      if (!touch || this.active || !Module['calledRun']) return;
      var rect = canvas.getBoundingClientRect();
      var x = (touch.clientX - rect.left) * canvas.width / rect.width;
      var y = (touch.clientY - rect.top) * canvas.height / rect.height;
      if (!Module.ccall('rw_web_text_field_at', 'number', ['number', 'number', 'number'], [x, y, canvas.height])) return;
      var input = this.element();
      var self = this;
      input.focus({ preventScroll: true });
      setTimeout(function () { if (!self.active) input.blur(); }, 500);
    },
    start: function (x, y, width, height) {
      var input = this.element();
      var canvas = Module['canvas'];
      var rect = canvas.getBoundingClientRect();
      var scale = rect.width / (canvas.width || 1);
      // Over the field, so the IME's candidates and the page's scroll-into-view land by it.
      input.style.left = (rect.left + x * scale) + 'px';
      input.style.top = (rect.top + y * scale) + 'px';
      input.style.width = Math.max(1, width * scale) + 'px';
      input.style.height = Math.max(1, height * scale) + 'px';
      this.active = true;
      input.value = '';
      input.focus({ preventScroll: true });
    },
    stop: function () {
      this.active = false;
      this.composing = false;
      if (this.input) { this.input.value = ''; this.input.blur(); }
    },
  };
  Module['ringwashKeyboard'] = keyboard;
  if (typeof document !== 'undefined') {
    document.addEventListener('touchend', function (e) {
      if (e.target === Module['canvas']) keyboard.armFromTouch(e);
    }, { capture: true, passive: true });
  }
})();
