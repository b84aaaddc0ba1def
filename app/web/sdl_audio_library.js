// JavaScript helpers that SDL's browser audio calls but does not pull in by itself: asking
// for this library's one entry brings them into the page.
mergeInto(LibraryManager.library, {
  flushline_sdl_audio_helpers__deps: ['$autoResumeAudioContext', '$dynCall'],
  flushline_sdl_audio_helpers: function() {},
});
