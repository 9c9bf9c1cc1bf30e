// C functions of the browser build written in JavaScript (linked with --js-library).
mergeInto(LibraryManager.library, {
    // SDL 2.26's Web Audio code calls $autoResumeAudioContext and $dynCall, which emscripten
    // 3.1.6 does not link on its own; as dependencies of a function the game calls they come in.
    kordan_persist_storage__deps: ['$autoResumeAudioContext', '$dynCall'],
    kordan_persist_storage: function () {
        if (Module['kordanPersist']) Module['kordanPersist']();
    },
});
