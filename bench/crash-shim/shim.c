/* The LD_PRELOAD shim of bench/crash-points and bench/disk-full: counts the writes and syncs
 * a process makes to the settings database and its -wal file, and kills the process with
 * SIGKILL at one of them, or has the disk fill up from one of them on.
 *
 *   CRASH_SHIM_COUNT=FILE   the number of such calls so far is kept in FILE (the game may
 *                           end without running exit handlers)
 *   CRASH_SHIM_AT=N         the Nth call (from 1) kills the process
 *   CRASH_SHIM_WHEN=before  the kill comes before the call is made (the default), or
 *                   after   right after it has returned
 *   CRASH_SHIM_FULL_FROM=N  from the Nth call on, every write fails with ENOSPC (a full
 *                           disk) without writing anything; syncs still succeed
 *
 * A call counts when its descriptor names a file ending in "/settings.db" or
 * "/settings.db-wal". Nothing else is changed. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/types.h>
#include <sys/uio.h>
#include <unistd.h>

#include <fcntl.h>

static long calls;
static long crash_at = -1;
static int after;
static int count_fd = -1;
static long full_from = -1;

static void shim_init(void) __attribute__((constructor));
static void shim_init(void) {
    const char *at = getenv("CRASH_SHIM_AT");
    const char *when = getenv("CRASH_SHIM_WHEN");
    const char *count = getenv("CRASH_SHIM_COUNT");
    const char *full = getenv("CRASH_SHIM_FULL_FROM");
    if (at) crash_at = atol(at);
    if (full) full_from = atol(full);
    after = when && strcmp(when, "after") == 0;
    if (count) count_fd = open(count, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
}

#define NEXT(name) ((__typeof__(&name))dlsym(RTLD_NEXT, #name))

static void keep_count(void) {
    char text[32];
    int n = snprintf(text, sizeof text, "%20ld\n", calls);
    if (count_fd >= 0) NEXT(pwrite)(count_fd, text, (size_t)n, 0);
}

static int ends_with(const char *s, const char *tail) {
    size_t n = strlen(s), m = strlen(tail);
    return n >= m && strcmp(s + n - m, tail) == 0;
}

static int is_settings(int fd) {
    char link[64], target[4096];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    ssize_t n = readlink(link, target, sizeof target - 1);
    if (n <= 0) return 0;
    target[n] = '\0';
    return ends_with(target, "/settings.db") || ends_with(target, "/settings.db-wal");
}

/* Counts the call; kills the process when it is the chosen one and the moment has come. */
static int counted(int fd) {
    if (!is_settings(fd)) return 0;
    ++calls;
    keep_count();
    if (calls == crash_at && !after) raise(SIGKILL);
    return calls == crash_at;
}

static void maybe_after(int chosen) {
    if (chosen && after) raise(SIGKILL);
}

/* The disk is full: the call (already counted) writes nothing. */
static int disk_full(int fd) {
    if (full_from < 0 || calls < full_from || !is_settings(fd)) return 0;
    errno = ENOSPC;
    return 1;
}

ssize_t write(int fd, const void *buf, size_t n) {
    int chosen = counted(fd);
    if (disk_full(fd)) return -1;
    ssize_t r = NEXT(write)(fd, buf, n);
    maybe_after(chosen);
    return r;
}

ssize_t pwrite(int fd, const void *buf, size_t n, off_t at) {
    int chosen = counted(fd);
    if (disk_full(fd)) return -1;
    ssize_t r = NEXT(pwrite)(fd, buf, n, at);
    maybe_after(chosen);
    return r;
}

ssize_t pwrite64(int fd, const void *buf, size_t n, off_t at) {
    int chosen = counted(fd);
    if (disk_full(fd)) return -1;
    ssize_t r = NEXT(pwrite64)(fd, buf, n, at);
    maybe_after(chosen);
    return r;
}

ssize_t writev(int fd, const struct iovec *v, int n) {
    int chosen = counted(fd);
    if (disk_full(fd)) return -1;
    ssize_t r = NEXT(writev)(fd, v, n);
    maybe_after(chosen);
    return r;
}

int fsync(int fd) {
    int chosen = counted(fd);
    int r = NEXT(fsync)(fd);
    maybe_after(chosen);
    return r;
}

int fdatasync(int fd) {
    int chosen = counted(fd);
    int r = NEXT(fdatasync)(fd);
    maybe_after(chosen);
    return r;
}
