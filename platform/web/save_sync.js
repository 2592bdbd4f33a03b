// The game syncs a file when what it wrote must last (SQLite at every
// commit, the settings after each change); in the browser that is the
// moment the save folder goes back to IndexedDB. The page's script writes it
// back once the game's call has returned, so a commit is whole.
mergeInto(LibraryManager.library, {
  // 0, or the errno of a file descriptor that is not open.
  $dunmarrowFileSynced__deps: ['$SYSCALLS'],
  $dunmarrowFileSynced: function(fd) {
    try {
      var stream = SYSCALLS.getStreamFromFD(fd);
      if (stream.path && Module['dunmarrowSaveChanged']) Module['dunmarrowSaveChanged'](stream.path);
      return 0;
    } catch (e) {
      if (typeof FS == 'undefined' || !(e instanceof FS.ErrnoError)) throw e;
      return e.errno;
    }
  },
  fd_sync__deps: ['$dunmarrowFileSynced'],
  fd_sync: function(fd) { return dunmarrowFileSynced(fd); },
  __syscall_fdatasync__deps: ['$dunmarrowFileSynced'],
  __syscall_fdatasync: function(fd) { return -dunmarrowFileSynced(fd); },
});
