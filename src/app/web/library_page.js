// The page's own answers to emscripten's library calls (linked with
// --js-library). SDL sizes the canvas by the device pixel ratio; the page
// caps it (pre.js, snowfirePixelRatio): a phone's ratio of 3 would draw
// 2.25 times the pixels of 2 for little a player sees.
mergeInto(LibraryManager.library, {
  emscripten_get_device_pixel_ratio: function () {
    return Module['snowfirePixelRatio'] ? Module['snowfirePixelRatio']() : (window.devicePixelRatio || 1);
  },
});
