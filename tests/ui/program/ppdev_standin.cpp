/* A stand-in for the parallel port under the real program: preloaded
 * (LD_PRELOAD), it answers open() of /dev/parport0 and /dev/parport1 and the
 * ppdev ioctls on that descriptor, keeps the data and control registers, and
 * appends every register write to the file named by VX_PPDEV_LOG as a line
 * "reg=data;value=N" or "reg=control;value=N". The status register reads as
 * VX_PPDEV_STATUS (a number, 0 when unset). Every other call goes to the C
 * library. */
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <linux/ppdev.h>
#include <pthread.h>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

pthread_mutex_t lock = PTHREAD_MUTEX_INITIALIZER;
int port_fd = -1;
unsigned char data_reg = 0, control_reg = 0;
int log_fd = -1;

int is_port(const char* path) {
    return path && (strcmp(path, "/dev/parport0") == 0 || strcmp(path, "/dev/parport1") == 0);
}

int real_open(const char* path, int flags, mode_t mode) {
    using Open = int (*)(const char*, int, ...);
    static Open fn = reinterpret_cast<Open>(dlsym(RTLD_NEXT, "open"));
    return fn(path, flags, mode);
}

int open_port(void) {
    pthread_mutex_lock(&lock);
    if (log_fd < 0) {
        const char* log = getenv("VX_PPDEV_LOG");
        if (log && *log) log_fd = real_open(log, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    }
    const int fd = real_open("/dev/null", O_RDWR | O_CLOEXEC, 0);
    port_fd = fd;
    pthread_mutex_unlock(&lock);
    return fd;
}

void record(const char* reg, unsigned char v) {
    char line[64];
    const int n = snprintf(line, sizeof line, "reg=%s;value=%u\n", reg, (unsigned)v);
    if (log_fd >= 0 && n > 0) {
        const ssize_t w = write(log_fd, line, static_cast<size_t>(n));
        (void)w;
    }
}

} // namespace

extern "C" {

int open(const char* path, int flags, ...) {
    mode_t mode = 0;
    if (flags & (O_CREAT | O_TMPFILE)) {
        va_list ap;
        va_start(ap, flags);
        mode = static_cast<mode_t>(va_arg(ap, int));
        va_end(ap);
    }
    if (is_port(path)) return open_port();
    return real_open(path, flags, mode);
}

int open64(const char* path, int flags, ...) {
    mode_t mode = 0;
    if (flags & (O_CREAT | O_TMPFILE)) {
        va_list ap;
        va_start(ap, flags);
        mode = static_cast<mode_t>(va_arg(ap, int));
        va_end(ap);
    }
    if (is_port(path)) return open_port();
    return real_open(path, flags, mode);
}

int ioctl(int fd, unsigned long request, ...) noexcept {
    va_list ap;
    va_start(ap, request);
    void* arg = va_arg(ap, void*);
    va_end(ap);
    if (fd < 0 || fd != port_fd) {
        using Ioctl = int (*)(int, unsigned long, ...);
        static Ioctl fn = reinterpret_cast<Ioctl>(dlsym(RTLD_NEXT, "ioctl"));
        return fn(fd, request, arg);
    }
    auto* v = static_cast<unsigned char*>(arg);
    pthread_mutex_lock(&lock);
    int rc = 0;
    switch (request) {
    case PPCLAIM:
    case PPRELEASE: break;
    case PPWDATA: data_reg = *v; record("data", *v); break;
    case PPWCONTROL: control_reg = *v; record("control", *v); break;
    case PPRDATA: *v = data_reg; break;
    case PPRCONTROL: *v = control_reg; break;
    case PPRSTATUS: {
        const char* s = getenv("VX_PPDEV_STATUS");
        *v = static_cast<unsigned char>(s ? atoi(s) : 0);
        break;
    }
    default: errno = ENOTTY; rc = -1; break;
    }
    pthread_mutex_unlock(&lock);
    return rc;
}

int close(int fd) {
    using Close = int (*)(int);
    static Close fn = reinterpret_cast<Close>(dlsym(RTLD_NEXT, "close"));
    if (fd >= 0 && fd == port_fd) {
        pthread_mutex_lock(&lock);
        port_fd = -1;
        pthread_mutex_unlock(&lock);
    }
    return fn(fd);
}

} // extern "C"
