// For the headless runner under node, which reads and writes the real files (NODERAWFS): fsync goes
// to the disk. Emscripten's own fd_sync does nothing for such a file, so a save's temporary file could
// be renamed over the store before its bytes were on the disk, and a power cut could leave an empty
// store where the last save stood. This flushes the file (or folder) behind the descriptor and reports
// a failure as its error number, as fsync does natively.
mergeInto(LibraryManager.library, {
  fd_sync__deps: ['$FS', '$SYSCALLS', '$ERRNO_CODES'],
  fd_sync__sig: 'ii',
  fd_sync: function(fd) {
    try {
      var stream = SYSCALLS.getStreamFromFD(fd);
      if (stream.nfd !== undefined) require('fs').fsyncSync(stream.nfd);
      return 0;
    } catch (e) {
      if (e && e.code && ERRNO_CODES[e.code] !== undefined) return ERRNO_CODES[e.code];
      if (!(e instanceof FS.ErrnoError)) throw e;
      return e.errno;
    }
  },
});
