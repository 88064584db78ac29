// JavaScript the page's script must hold: SDL's Web Audio back end calls these two
// library functions from its own JavaScript, which the linker does not see.
mergeInto(LibraryManager.library, {
  seabed_sdl_helpers__deps: ['$autoResumeAudioContext', '$dynCall'],
  seabed_sdl_helpers: function() {},
});
