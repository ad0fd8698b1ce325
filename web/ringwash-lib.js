// Functions the game's C++ calls in the page: the keyboard bridge, save flushing, and the capped
// drawing resolution.
mergeInto(LibraryManager.library, {
  // SDL scales the canvas by this ratio. Capped so the drawable is at most the design height
  // (1920 px): phones' 3x screens would triple the fill for no visible gain.
  emscripten_get_device_pixel_ratio: function () {
    var ratio = (typeof devicePixelRatio == 'number' && devicePixelRatio) || 1;
    var canvas = Module['canvas'];
    var cssHeight = canvas ? canvas.getBoundingClientRect().height : 0;
    if (cssHeight > 0) ratio = Math.min(ratio, 1920 / cssHeight);
    return Math.max(ratio, 0.5);
  },

  rw_web_text_start: function (x, y, width, height) {
    Module['ringwashKeyboard'].start(x, y, width, height);
  },
  rw_web_text_stop: function () {
    Module['ringwashKeyboard'].stop();
  },
  rw_web_text_active: function () {
    return Module['ringwashKeyboard'].active ? 1 : 0;
  },

  rw_web_flush_saves: function () {
    Module['ringwashFlushSaves']();
  },
});
