// The page's lasting files: the working directory on IndexedDB, held by one
// tab of the origin at a time (a Web Lock), so two tabs never write over each
// other. A save writes only the files that changed since the tab read or last
// saved them and removes only those it deleted: entries the tab never knew are
// left alone. While the notepad has a message open for writing, leaving the
// page asks first; a save that fails says so on the page.
(function() {
  var LOCK = 'zonedial';
  var STEAL_ON_LOAD = 'zonedial-take-over';  // sessionStorage: a reload that moves the program here

  // What a file or directory holds, to tell whether a save must write it.
  function fingerprint(path) {
    var stat = FS.stat(path);
    if (FS.isDir(stat.mode)) return 'd' + stat.mode;
    var node = FS.lookupPath(path).node;
    var bytes = MEMFS.getFileDataAsTypedArray(node);
    var hash = 0x811c9dc5;
    for (var i = 0; i < bytes.length; i++) hash = Math.imul(hash ^ bytes[i], 0x01000193);
    return 'f' + stat.mode + ':' + bytes.length + ':' + (hash >>> 0);
  }

  function localPaths(mount) {
    var paths = [];
    IDBFS.getLocalSet(mount, function(error, local) {
      if (error) throw error;
      paths = Object.keys(local.entries);
    });
    return paths;
  }

  // The runtime's fstat looks a file up by the name it was opened under, so a
  // file renamed while open (a replacement put in its place, then written
  // on) would fail; its open streams take the new name.
  function renameOpenFiles() {
    var rename = FS.rename;
    FS.rename = function(from, to) {
      rename.call(FS, from, to);
      var node = FS.lookupPath(to).node;
      FS.streams.forEach(function(stream) {
        if (stream && stream.node === node) stream.path = FS.getPath(node);
      });
    };
  }

  function Storage(page) {
    this.page = page;
    this.known = {};      // path -> fingerprint as IndexedDB holds it for this tab
    this.writable = false;
    this.pending = 0;     // transactions not yet complete
    page.written = [];     // the paths each finished save wrote or removed, for the tests
    page.saveError = null;
    page.elsewhere = false;
  }

  // Mounts `dir` and reads it back once this tab holds the lock, then calls `ready`.
  Storage.prototype.open = function(dir, ready) {
    var self = this;
    var type = Object.assign({}, IDBFS, {
      syncfs: function(mount, populate, done) {
        if (populate) IDBFS.syncfs(mount, true, done);
        else self.save(mount, done);
      },
    });
    renameOpenFiles();
    FS.mkdirTree(dir);
    this.mount = FS.mount(type, {}, dir).mount;
    this.dir = dir;
    this.takeLock(function() {
      askToPersist();
      IDBFS.syncfs(self.mount, true, function(error) {
        if (error) self.showSaveError('Reading the saved files failed', error);
        localPaths(self.mount).forEach(function(path) { self.known[path] = fingerprint(path); });
        self.writable = true;
        ready();
      });
    });
    window.addEventListener('beforeunload', function(event) {
      if (!self.writable || !self.openForWriting()) return;
      event.preventDefault();
      event.returnValue = '';
    });
  };

  Storage.prototype.takeLock = function(acquired) {
    var self = this;
    if (!navigator.locks) {  // no Web Locks (an old browser): one tab is the user's to keep
      acquired();
      return;
    }
    var steal = sessionStorage.getItem(STEAL_ON_LOAD) === '1';
    sessionStorage.removeItem(STEAL_ON_LOAD);
    var taken = function() {
      // Another tab took the program: this one must not write any more.
      self.writable = false;
      self.showElsewhere();
    };
    var hold = function(lock) {
      if (!lock) {
        // Held elsewhere: say so, and start here once that tab closes.
        self.showElsewhere();
        navigator.locks.request(LOCK, hold).catch(taken);
        return null;
      }
      hideElsewhere();
      self.page.elsewhere = false;
      acquired();
      return new Promise(function() {});  // held as long as the page lives
    };
    var options = steal ? {steal: true} : {ifAvailable: true};
    navigator.locks.request(LOCK, options, hold).catch(taken);
  };

  // The second tab's notice; its button moves the program here by a reload
  // that takes the lock, so the program starts from the files as saved.
  Storage.prototype.showElsewhere = function() {
    this.page.elsewhere = true;
    var notice = document.getElementById('elsewhere');
    if (!notice) {
      notice = document.createElement('div');
      notice.id = 'elsewhere';
      notice.setAttribute('role', 'alert');
      var text = document.createElement('p');
      text.textContent = 'ZONEDIAL is open in another tab.';
      var button = document.createElement('button');
      button.type = 'button';
      button.id = 'elsewhere-move';
      button.textContent = 'Use it in this tab';
      button.addEventListener('click', function() {
        sessionStorage.setItem(STEAL_ON_LOAD, '1');
        location.reload();
      });
      notice.append(text, button);
      document.body.prepend(notice);
    }
    notice.hidden = false;
  };

  function hideElsewhere() {
    var notice = document.getElementById('elsewhere');
    if (notice) notice.hidden = true;
  }

  function askToPersist() {
    if (navigator.storage && navigator.storage.persist) {
      navigator.storage.persist().catch(function() {});
    }
  }

  // Whether the program has a file of the working directory open for writing
  // (the notepad's Write or Add keeps its message open until END).
  Storage.prototype.openForWriting = function() {
    var prefix = this.dir + '/';
    return FS.streams.some(function(stream) {
      return stream && stream.path && stream.path.indexOf(prefix) === 0 &&
             (stream.flags & 3) !== 0;  // O_WRONLY or O_RDWR
    });
  };

  Storage.prototype.showSaveError = function(what, error) {
    var text = what + ': ' + (error && (error.message || error.name) || error);
    this.page.saveError = text;
    console.error('zonedial: ' + text);
    var status = document.getElementById('save-status');
    if (!status) {
      status = document.createElement('p');
      status.id = 'save-status';
      status.setAttribute('role', 'alert');
      document.body.prepend(status);
    }
    status.textContent = text + '. The files of this visit may not be kept.';
  };

  // Puts what changed into a transaction at once, in the same task as the
  // write that asked: IndexedDB runs the transactions of one store in the
  // order they were made, and a reload right after a key does not lose what
  // the key wrote. `done(error)` is called before the transaction completes
  // (the program goes on); a save that fails later says so on the page and
  // leaves its files to be written by the next save.
  Storage.prototype.save = function(mount, done) {
    if (!this.writable) return done(null);
    var changes;
    try {
      changes = this.changes(mount);
    } catch (error) {
      this.showSaveError('Saving the files failed', error);
      return done(error);
    }
    if (changes.put.length || changes.removed.length) this.write(mount, changes);
    done(null);
  };

  Storage.prototype.saving = function() {
    return this.pending > 0;
  };

  // The paths that differ from what this tab last saved, with their fingerprints.
  Storage.prototype.changes = function(mount) {
    var self = this, now = {}, put = [], removed = [];
    localPaths(mount).forEach(function(path) {
      now[path] = fingerprint(path);
      if (self.known[path] !== now[path]) put.push(path);
    });
    Object.keys(this.known).forEach(function(path) {
      if (!(path in now)) removed.push(path);
    });
    return {now: now, put: put.sort(), removed: removed.sort().reverse()};
  };

  Storage.prototype.write = function(mount, changes) {
    var self = this;
    // Counted as known now, so the next save does not write them again;
    // forgotten again if this one fails.
    changes.put.forEach(function(path) { self.known[path] = changes.now[path]; });
    changes.removed.forEach(function(path) { delete self.known[path]; });
    var fail = function(error) {
      delete IDBFS.dbs[mount.mountpoint];  // the next save opens the database again
      changes.put.forEach(function(path) { delete self.known[path]; });
      changes.removed.forEach(function(path) { self.known[path] = 'gone'; });
      self.pending--;
      self.showSaveError('Saving the files failed', error || new Error('the save was aborted'));
    };
    this.pending++;
    IDBFS.getDB(mount.mountpoint, function(error, db) {
      if (error) return fail(error);
      var transaction;
      try {
        transaction = db.transaction([IDBFS.DB_STORE_NAME], 'readwrite');
        var store = transaction.objectStore(IDBFS.DB_STORE_NAME);
        // Directories before the files in them; files before their directories go.
        changes.put.forEach(function(path) {
          IDBFS.loadLocalEntry(path, function(loadError, entry) {
            if (loadError) throw loadError;
            store.put(entry, path);  // copied here: later writes do not change it
          });
        });
        changes.removed.forEach(function(path) { store.delete(path); });
      } catch (storeError) {
        if (transaction) transaction.abort();
        return fail(storeError);
      }
      transaction.oncomplete = function() {
        self.pending--;
        self.page.written.push(changes.put.concat(
            changes.removed.map(function(path) { return '-' + path; })));
      };
      transaction.onabort = function() { fail(transaction.error); };
      if (transaction.commit) transaction.commit();
    });
  };

  Module.zdStorage = Storage;
})();
